// The user's choices: read at the start, asked for by "Préférences…", kept
// whenever one changes (the colour and font commands too), and applied at
// once to the sheet, its notes kept, and to the month grid.

#include <QCalendarWidget>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include "ui/FontChange.hpp"
#include "ui/Fonts.hpp"
#include "ui/TimeZones.hpp"
#include "ui/dialogs/PreferencesDialog.hpp"
#include "ui/widgets/DatePicker.hpp"
#include "ui/widgets/MonthGrid.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

SheetForm Talmana::sheetForm() const {
  SheetForm form;
  form.datePattern = environment_.shortDatePattern();
  if (const HolidayRegion* region = holidayRegionOf(preferences_.region.toStdString())) {
    form.region = region;
  }
  chooseDayLines(preferences_, form);
  form.utcOffset = &systemOffset;
  form.zoneOffset = &zoneOffset;
  return form;
}

void Talmana::readPreferences() {
  const QString& file = environment_.preferencesFile;
  preferences_ = dodurada::readPreferences(file, chosenFont_, environment_.locale);
  // A first start in Switzerland asks for the canton once, and keeps it.
  if (!file.isEmpty() && !QFileInfo::exists(file) &&
      environment_.locale.territory() == QLocale::Switzerland) {
    askSwissRegion(this, preferences_);
    writePreferences(file, preferences_);
  }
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
  const Preferences before = preferences_;
  takePreferences(chosen);
  // One step of the undo history: undone, the sheet's old lines come back
  // with the old choices, and a sheet without notes is still nothing to save.
  const QPointer<Talmana> window(this);
  const auto back = [window](Preferences preferences) {
    return [window, preferences] {
      if (window == nullptr) return;
      window->takePreferences(preferences);
      QMetaObject::invokeMethod(
          window,
          [window] {
            if (window == nullptr) return;
            if (!window->sheetNotes().holdsNotes() && !window->origin_.isSet())
              window->RichEdit1->document()->setModified(false);
            window->markDaysWithNotes();
          },
          Qt::QueuedConnection);
    };
  };
  redrawKeepingNotes(RichEdit1->document()->defaultFont(), lacouleur,
                     new SideChange(back(before), back(chosen)));
  markDaysWithNotes();
}

void Talmana::takePreferences(const Preferences& chosen) {
  preferences_ = chosen;
  keepPreferences();
  applyGridPreferences();
}

void Talmana::applyGridPreferences() {
  auto* grid = static_cast<MonthGrid*>(Calendar1);
  grid->setVerticalHeaderFormat(preferences_.dayLines.weekNumbers
                                    ? QCalendarWidget::ISOWeekNumbers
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
