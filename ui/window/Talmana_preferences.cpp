// The user's choices: read at the start, asked for by "Préférences…", kept
// whenever one changes (the colour and font commands too), and applied at
// once to the sheet, its notes kept, and to the month grid.

#include <QCalendarWidget>
#include <QDateTime>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeZone>

#include "ui/Fonts.hpp"
#include "ui/dialogs/PreferencesDialog.hpp"
#include "ui/window/Talmana.hpp"
#include "ui/widgets/DatePicker.hpp"
#include "ui/widgets/MonthGrid.hpp"

namespace dodurada {

namespace {

// The system time zone's offset from UTC at an instant.
std::chrono::seconds systemOffset(std::chrono::sys_seconds instant) {
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(instant.time_since_epoch().count(),
                                                         QTimeZone::systemTimeZone());
  return std::chrono::seconds{moment.offsetFromUtc()};
}

}  // namespace

SheetForm Talmana::sheetForm() const {
  SheetForm form;
  form.datePattern = environment_.shortDatePattern();
  if (const HolidayRegion* region = holidayRegionOf(preferences_.region.toStdString())) {
    form.region = region;
  }
  form.weekNumbers = preferences_.weekNumbers;
  form.moonPhases = preferences_.moonPhases;
  form.utcOffset = &systemOffset;
  return form;
}

void Talmana::readPreferences() {
  preferences_ = dodurada::readPreferences(environment_.preferencesFile, chosenFont_);
  lacouleur = preferences_.colour;
  if (preferences_.fontSet) {
    chosenFont_ = preferences_.font;
    RichEdit1->setFont(chosenFont_);
    RichEdit1->document()->setDefaultFont(chosenFont_);
  }
  applyGridPreferences();
}

void Talmana::keepPreferences() {
  preferences_.colour = lacouleur;
  if (preferences_.font != chosenFont_) {
    preferences_.font = chosenFont_;
    preferences_.fontSet = true;
  }
  writePreferences(environment_.preferencesFile, preferences_);
}

void Talmana::preferencesClick() {
  Preferences chosen = preferences_;
  if (!askPreferences(this, chosen)) return;
  preferences_ = chosen;
  keepPreferences();
  applyGridPreferences();
  redrawKeepingNotes(RichEdit1->document()->defaultFont(), lacouleur);
  markDaysWithNotes();
}

void Talmana::applyGridPreferences() {
  auto* grid = static_cast<MonthGrid*>(Calendar1);
  grid->setVerticalHeaderFormat(preferences_.weekNumbers ? QCalendarWidget::ISOWeekNumbers
                                                         : QCalendarWidget::NoVerticalHeader);
  grid->startWeeksOn(preferences_.firstDayOfWeek);
  static_cast<DatePicker*>(DateTimePicker1)->matchDropDownTo(*Calendar1);
  markHolidays();
}

void Talmana::markHolidays() {
  const SheetForm form = sheetForm();
  QMap<QDate, QString> holidays;
  const QDate first(Calendar1->yearShown(), Calendar1->monthShown(), 1);
  for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
    const DaySerial serial =
        encodeDate(static_cast<unsigned>(day.year()), static_cast<unsigned>(day.month()),
                   static_cast<unsigned>(day.day()));
    if (const Holiday* holiday = holidayOn(serial, *form.region)) {
      holidays.insert(day, QString::fromUtf8(holiday->label.data(),
                                             static_cast<qsizetype>(holiday->label.size())));
    }
  }
  static_cast<MonthGrid*>(Calendar1)->setHolidays(holidays);
}

}  // namespace dodurada
