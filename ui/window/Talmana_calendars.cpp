// The calendars of the "Calendriers" folder on the sheet: each event under
// its day as a grey line that is not a note (ui/CalendarLines.hpp). The
// folder and its files are watched; a change is read once still a moment,
// and the sheet shows the new lines without a word.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <chrono>

#include "calendar/Birthdays.hpp"
#include "calendar/NotesExport.hpp"
#include "calendar/SchoolHolidays.hpp"
#include "ui/CalendarLines.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"
#include "ui/dialogs/BirthdaysDialog.hpp"
#include "ui/dialogs/CalendarsDialog.hpp"
#include "ui/widgets/MonthGrid.hpp"
#include "ui/widgets/SheetView.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

namespace {
// Counted from the last change, not the first: see how changed restarts the timer in
// watchCalendars.
constexpr auto kCalendarsStill = std::chrono::milliseconds(300);
}  // namespace

// Must run once before the calendars can show: until calendars_ exists, readCalendars,
// calendarLinesOf, showCalendarLines and calendarLinesSoon return without doing anything. The
// watcher and the timer belong to the window, which deletes them.
void Talmana::watchCalendars() {
  calendars_ = std::make_unique<CalendarFolder>();
  // Set before the first read below, so the calendars the user hid are known from the start.
  calendars_->setHidden(
      QSet<QString>(preferences_.hiddenCalendars.cbegin(), preferences_.hiddenCalendars.cend()));
  calendarWatcher_ = new QFileSystemWatcher(this);
  calendarPause_ = new QTimer(this);
  calendarPause_->setObjectName(QStringLiteral("calendarPause"));
  calendarPause_->setSingleShot(true);
  calendarPause_->setInterval(kCalendarsStill);
  connect(calendarPause_, &QTimer::timeout, this, [this] {
    guarded(this, [this] {
      if (readCalendars()) showCalendarLines();
    });
  });
  // Starting a running timer sets it back to its full wait. With changes at 0, 200 and 250 ms, the
  // folder is read once, at 550 ms.
  const auto changed = [this] { calendarPause_->start(); };
  connect(calendarWatcher_, &QFileSystemWatcher::directoryChanged, this, changed);
  connect(calendarWatcher_, &QFileSystemWatcher::fileChanged, this, changed);
  // The cast is unchecked: RichEdit1 must have been created as a SheetView.
  static_cast<SheetView*>(RichEdit1)->calendarLineClicked = [this](const QString& message) {
    statusBar()->showMessage(message, 8000);
  };
  // This read also gives the watcher its first paths; without it no change would ever be
  // signalled. Nothing is drawn here.
  readCalendars();
}

// Reads the folder again and brings the watched paths in line with what is on disk. The result
// says whether the calendars changed, so that the timer redraws the sheet only then.
bool Talmana::readCalendars() {
  if (!calendars_) return false;
  const QString folder = calendarsFolder(monthFolders());
  // Before the paths are gathered, since entries() must list the files as they are now.
  const bool changed = calendars_->refresh(folder);
  // The folder, its files, and the month folders where it may appear.
  QStringList paths{folder};
  for (const CalendarFolder::Entry& entry : calendars_->entries()) paths << entry.path;
  for (const QString& base : {repertoire, environment_.dataFolder}) {
    if (!base.isEmpty()) paths << base;
  }
  QStringList wanted;
  for (const QString& path : paths) {
    // The watcher cannot watch a path that does not exist. While the calendars folder is missing,
    // a watched month folder signals its creation, and the next read adds it.
    if (QFileInfo::exists(path)) wanted << path;
  }
  // Only the differences are applied. A file deleted or replaced by a rename drops out of the
  // watcher by itself, so it is missing from this list and is added again below if it exists.
  const QStringList watched = calendarWatcher_->files() + calendarWatcher_->directories();
  for (const QString& path : watched) {
    if (!wanted.contains(path)) calendarWatcher_->removePath(path);
  }
  for (const QString& path : wanted) {
    if (!watched.contains(path)) calendarWatcher_->addPath(path);
  }
  return changed;
}

std::vector<CalendarLine> Talmana::calendarLinesOf(QDate first) const {
  if (!calendars_) return {};
  // Both ends count, hence the minus one: the lines cover kSheetDays days, first included.
  const QDate last = first.addDays(kSheetDays - 1);
  std::vector<CalendarLine> lines = schoolHolidayLines(preferences_.schoolZone, first, last);
  for (CalendarLine& line : calendars_->linesBetween(first, last)) lines.push_back(std::move(line));
  // The school's first, then each calendar's, day by day.
  std::stable_sort(lines.begin(), lines.end(), [](const CalendarLine& a, const CalendarLine& b) {
    return a.event.day < b.event.day;
  });
  return lines;
}

// Puts the current lines on the sheet and marks the grid to match. Callers refresh the calendars
// first when the files may have changed, as nothing is read from the folder here.
void Talmana::showCalendarLines(bool undoable) {
  if (!calendars_ || !sheetMonth_.isValid()) return;
  // Placing the lines changes the document itself. While this flag is set calendarLinesSoon
  // ignores such changes, and it is put back on every way out, exceptions included.
  const QScopedValueRollback<bool> placing(placingCalendarLines_, true);
  const std::vector<CalendarLine> lines = calendarLinesOf(sheetMonth_);
  putCalendarLines(*RichEdit1->document(), sheetMonth_, sheetForm(), lines, undoable);
  // Taken after the lines are placed: this is the count calendarLinesSoon compares with.
  calendarBlocks_ = RichEdit1->document()->blockCount();
  // The grid: a dot on the days with events, the school holidays shaded.
  QList<QDate> withEvents;
  QList<QDate> holidays;
  for (const CalendarLine& line : lines) {
    // Several events on one day give a single dot, and school holidays give none, as they are
    // shaded instead.
    if (line.calendar != kSchoolHolidaysName && !withEvents.contains(line.event.day)) {
      withEvents << line.event.day;
    }
  }
  // Only the month itself is marked, though the lines may run past it: for June the loop stops on
  // reaching 1 July.
  for (QDate day = sheetMonth_; day.month() == sheetMonth_.month(); day = day.addDays(1)) {
    if (isSchoolHoliday(preferences_.schoolZone, day)) holidays << day;
  }
  static_cast<MonthGrid*>(Calendar1)->setCalendarDays(withEvents, holidays);
}

void Talmana::calendarLinesSoon() {
  // Paragraphs came or went: the lines may be gone with a sheet replaced
  // (a file read, a join, a version brought back). Checked once the change
  // is done; an edit that keeps them changes nothing.
  if (placingCalendarLines_ || calendarCheckQueued_ || !calendars_) return;
  // A paragraph count stands in for a full comparison. Typing within a paragraph leaves it alone;
  // splitting one, say from 60 to 61, queues a check.
  if (RichEdit1->document()->blockCount() == calendarBlocks_) return;
  calendarCheckQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the redraw, so that a failure there cannot block later checks.
        calendarCheckQueued_ = false;
        guarded(this, [this] { showCalendarLines(); });
      },
      Qt::QueuedConnection);
}

void Talmana::anniversairesClick() {
  const QString folder = calendarsFolder(monthFolders());
  const QString path = QDir(folder).filePath(kBirthdaysFileName);
  std::vector<Birthday> birthdays;
  QFile file(path);
  // A missing file has size 0, so it passes the size test, then fails to open, and the dialog
  // starts with an empty list.
  if (file.size() <= kMaxCalendarBytes && file.open(QIODevice::ReadOnly)) {
    birthdays = readIcsBirthdays(file.readAll());
  }
  BirthdaysDialog dialog(birthdays, this);
  if (runModal(dialog) != QDialog::Accepted) return;
  QString problem;
  const std::vector<Birthday> chosen = dialog.birthdays(&problem);
  QSaveFile out(path);
  // The order matters: QSaveFile needs the folder to exist before it opens. The list on disk is
  // replaced only by commit, so a failure before it leaves the old one whole.
  if (!QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly) ||
      out.write(writeBirthdays(chosen)) < 0 || !out.commit()) {
    reportError(this, QStringLiteral("La liste des anniversaires n’a pas pu être enregistrée dans "
                                     "« %1 » : %2")
                          .arg(path, out.errorString()));
    return;
  }
  // Read at once rather than after the watcher's pause, so the new birthdays show as the dialog
  // closes.
  readCalendars();
  showCalendarLines();
}

void Talmana::calendriersClick() {
  readCalendars();
  CalendarsDialog dialog({[this]() -> const CalendarFolder& {
                            readCalendars();
                            return *calendars_;
                          },
                          [this](const QSet<QString>& hidden) {
                            calendars_->setHidden(hidden);
                            // The set has no fixed order, so the list is sorted to keep the saved
                            // preferences the same for the same choice.
                            preferences_.hiddenCalendars =
                                QStringList(hidden.begin(), hidden.end());
                            preferences_.hiddenCalendars.sort();
                            keepPreferences();
                            showCalendarLines();
                          }},
                         this);
  runModal(dialog);
  readCalendars();
  // Drawn whatever the read returns: a read made for the dialog may already have taken in the
  // change.
  showCalendarLines();
}

namespace {

// A day's notes as a calendar event's text: paragraph after paragraph,
// without the pictures.
QString pieceText(const QTextDocument& document, const NotePiece& piece) {
  // A cursor cannot be made from a const document directly, so it is made from its first block.
  QTextCursor cursor(document.begin());
  cursor.setPosition(piece.start);
  cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
  // Qt returns paragraph and line breaks as special separators and a picture as a placeholder
  // character. Two paragraphs become two lines, and a piece holding only a picture becomes an
  // empty text.
  QString text = cursor.selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  text.remove(QChar::ObjectReplacementCharacter);
  return text.trimmed();
}

}  // namespace

void Talmana::exporterIcalendarClick() {
  const QDate month = sheetMonth_;
  const QString monthName =
      frenchMonth(month.month()).toLower() + u' ' + QString::number(month.year());
  QMessageBox ask(
      QMessageBox::Question, QStringLiteral("Exporter en iCalendar"),
      QStringLiteral("Exporter les notes en événements d’une journée, un par jour qui a "
                     "des notes :"),
      QMessageBox::NoButton, this);
  ask.setObjectName(QStringLiteral("exporterIcalendarQuestion"));
  QPushButton* oneMonth =
      ask.addButton(QStringLiteral("Le mois (%1)").arg(monthName), QMessageBox::AcceptRole);
  QPushButton* wholeYear =
      ask.addButton(QStringLiteral("L’année %1").arg(month.year()), QMessageBox::YesRole);
  ask.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
  ask.setDefaultButton(oneMonth);
  runModal(ask);
  // Annuler and closing the box both end here, before anything is asked or written.
  if (ask.clickedButton() != oneMonth && ask.clickedButton() != wholeYear) return;
  const bool year = ask.clickedButton() == wholeYear;

  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
  const QString name = year ? QStringLiteral("Notes %1.ics").arg(month.year())
                            : QStringLiteral("Notes %1.ics").arg(monthName);
  QFileDialog dialog(this, QStringLiteral("Exporter en iCalendar"));
  dialog.setObjectName(QStringLiteral("icalendarExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("Calendriers iCalendar (*.ics)"));
  dialog.setDefaultSuffix(QStringLiteral("ics"));
  dialog.setDirectory(documents);
  dialog.selectFile(QDir(documents).filePath(name));
  if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();

  std::vector<DayNotes> notes;
  const SheetForm form = sheetForm();
  // The whole year runs from 1 to 12; a single month, say June, runs from 6 to 6, so one pass.
  for (int each = year ? 1 : month.month(); each <= (year ? 12 : month.month()); ++each) {
    const QDate first(month.year(), each, 1);
    std::unique_ptr<QTextDocument> read;
    // The shown month comes from the screen, unsaved changes included; the others are loaded by
    // sheetOffScreen. The loaded document is held by read, which must outlive the use of sheet
    // below.
    const QTextDocument* sheet = RichEdit1->document();
    if (first != sheetMonth_) {
      // A month whose file is refused is never exported as if it had no
      // notes: nothing is written, and the user hears why.
      QString refusal;
      read = sheetOffScreen(first, refusal);
      if (!read) {
        reportError(this, QStringLiteral("Les notes n’ont pas été exportées : le fichier %1 "
                                         "n’a pas pu être lu : %2")
                              .arg(ofMonth(first.month(), first.year()), refusal));
        return;
      }
      sheet = read.get();
    }
    for (const NotePiece& piece : readSheetNotes(*sheet, first, form).pieces) {
      // Days count from 0 and the sheet also shows days of the next month. In June, day 29 is the
      // 30th and is kept; day 30 is 1 July and is left out, or a year's export would hold it
      // twice.
      if (!piece.holdsNotes || piece.day < 0 || piece.day >= first.daysInMonth()) continue;
      notes.push_back({first.addDays(piece.day), pieceText(*sheet, piece)});
    }
  }
  QSaveFile out(path);
  // Every month has been read by now, and an existing file is replaced only when commit succeeds.
  if (!out.open(QIODevice::WriteOnly) || out.write(writeNotesCalendar(notes)) < 0 ||
      !out.commit()) {
    reportError(this, QStringLiteral("Les notes n’ont pas pu être exportées dans « %1 » : %2")
                          .arg(path, out.errorString()));
    return;
  }
  statusBar()->showMessage(
      QStringLiteral("%1 jour(s) de notes exporté(s) dans « %2 ».").arg(notes.size()).arg(path),
      8000);
}

}  // namespace dodurada
