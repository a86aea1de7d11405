// The user's choices: asked in "Préférences…", applied at once with the notes
// kept, found again at the next start, and a damaged file read as the
// defaults without a word. The grid names the holidays; the font's caption
// follows an undo.

#include <QAccessible>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "core/date_text.hpp"
#include "core/day_extras.hpp"
#include "core/day_line_text.hpp"
#include "core/holidays.hpp"
#include "ui/Fonts.hpp"
#include "ui/TimeZones.hpp"
#include "ui/widgets/MonthGrid.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// The month most tests open on. It holds a holiday of Geneva on the 10th, a new moon on the 11th
// and the start of an ISO week on the 7th, so each choice leaves a visible mark. Changing it
// breaks the line numbers below and the expected week 37.
const QDate kSeptember2026(2026, 9, 1);

// Builds a window as a start of the program would, with the day and the choices' file injected.
// Two calls with the same path stand for two starts, so the second window must find what the first
// one wrote.
std::unique_ptr<Talmana> windowWith(const QString& preferences, QDate today = kSeptember2026) {
  Environment environment = frenchEnvironment(today);
  environment.preferencesFile = preferences;
  return std::make_unique<Talmana>(std::move(environment));
}

// Answers "Préférences…" with a region and the two extras.
DialogScript::Answer choose(const QString& region, bool weeks, bool moon, bool monday) {
  // Captured by value, since the answer runs after this function has returned. Other dialogs are
  // rejected, and boxes beyond these two keep the state they had. An unknown region gives index -1
  // and clears the selection; the first day is index 0 for Sunday, 1 for Monday.
  return [=](QDialog& dialog) {
    if (dialog.objectName() != QLatin1String("Preferences")) return int{QDialog::Rejected};
    auto* regions = dialog.findChild<QComboBox*>(QStringLiteral("Region"));
    regions->setCurrentIndex(regions->findData(region));
    dialog.findChild<QCheckBox*>(QStringLiteral("WeekNumbers"))->setChecked(weeks);
    dialog.findChild<QCheckBox*>(QStringLiteral("MoonPhases"))->setChecked(moon);
    dialog.findChild<QComboBox*>(QStringLiteral("FirstDayOfWeek"))->setCurrentIndex(monday ? 1 : 0);
    return int{QDialog::Accepted};
  };
}

// The DialogScript has to exist before this call: trigger() runs the action's slots at once, so
// the dialog needs its answer ready. A failed QVERIFY leaves only this helper, and the calling
// test goes on to its next line.
void openPreferences(Talmana& window) {
  QAction* item = window.findChild<QAction*>(QStringLiteral("Preferences"));
  QVERIFY(item != nullptr);
  item->trigger();
}

QTextEdit* sheetOf(const Talmana& window) {
  return window.findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
}

// The sheet's line of 10 September 2026 and of Monday 7 September.
constexpr int kJeune = 3 + 9;
// Three lines come before the first day, so day d stands at index 3 + (d - 1), counted from 0: the
// 7th at 9, the 10th at 12. The tests on other months use the same sum.
constexpr int kMonday7 = 3 + 6;

}  // namespace

// Drives whole windows through scripted dialogs, then checks the sheet, the grid and the settings
// file against each other. The tests share no state: each makes its own window and, where the file
// matters, its own temporary folder. A second window on the same file plays the next start.
class PreferencesTest : public QObject {
  Q_OBJECT

 private slots:
  void aChangeRedrawsTheSheetKeepingNotes();
  void choicesAreFoundAgainAtTheNextStart();
  // Qt Test calls a slot ending in _data to fill the rows, then runs the slot of the same name
  // once a row, so the two names must stay paired.
  void damagedFileGivesTheDefaultsSilently_data();
  void damagedFileGivesTheDefaultsSilently();
  void gridNamesTheHolidays();
  void captionFollowsAnUndoOfTheFont();
  void firstStartTakesTheLocalesRegion_data();
  void firstStartTakesTheLocalesRegion();
  void easterPanelTakesTheSheetsDateForm();
  void eachExtraHasItsBoxAndKey();
  void anUndoTakesTheChoicesBackWithTheLines();
  void clockChangesFollowTheZoneDatabase();
};

void PreferencesTest::aChangeRedrawsTheSheetKeepingNotes() {
  QTemporaryDir home;
  const auto window = windowWith(home.filePath(QStringLiteral("Dodurada.conf")));
  QTextEdit* sheet = sheetOf(*window);
  typeAfterLine(sheet, kJeune, QStringLiteral("Dentiste"));
  DialogScript script(choose(QStringLiteral("ch-ge"), true, false, false));
  openPreferences(*window);
  const QStringList lines = sheetLines(*sheet);
  // The redrawn line must hold the new holiday after its date and still end with the note typed
  // before the change. Checking one end alone would miss a redraw that drops the other.
  QVERIFY2(lines[kJeune].contains(QStringLiteral("10/09/2026:Jeûne genevois")),
           qPrintable(lines[kJeune]));
  QVERIFY(lines[kJeune].endsWith(QStringLiteral("Dentiste")));
  // A day without a holiday has its extra right after the colon. Week 1 of 2026 starts on Monday
  // 29 December 2025; 7 September comes 252 days later, which is 36 full weeks, hence week 37.
  QVERIFY2(lines[kMonday7].contains(QStringLiteral(": – semaine 37")), qPrintable(lines[kMonday7]));
  QCOMPARE(window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"))->verticalHeaderFormat(),
           QCalendarWidget::ISOWeekNumbers);
  QVERIFY(script.messages.isEmpty());
}

void PreferencesTest::choicesAreFoundAgainAtTheNextStart() {
  QTemporaryDir home;
  // The Dodurada folder does not exist in the fresh temporary directory, so saving the choices has
  // to create it as well.
  const QString file = home.filePath(QStringLiteral("Dodurada/Dodurada.conf"));
  {
    // The inner scope destroys the window before the file is read, so the checks see what a
    // finished run leaves behind.
    const auto window = windowWith(file);
    DialogScript script(choose(QStringLiteral("ch-ge"), true, true, true));
    openPreferences(*window);
  }
  {
    const QSettings written(file, QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("region")).toString(), QStringLiteral("ch-ge"));
    QCOMPARE(written.value(QStringLiteral("weekNumbers")).toString(), QStringLiteral("true"));
    QCOMPARE(written.value(QStringLiteral("moonPhases")).toString(), QStringLiteral("true"));
    // Choices are stored as words, not numbers: the first day by its French name and the boxes as
    // true or false. Changing these spellings would make existing files unreadable.
    QCOMPARE(written.value(QStringLiteral("firstDayOfWeek")).toString(), QStringLiteral("lundi"));
    // The dialog's answer never touched the colour, yet it is in the file: the whole set of
    // choices is written, unchanged ones with their current value.
    QCOMPARE(written.value(QStringLiteral("colour")).toString(), QStringLiteral("#000000"));
  }
  const auto again = windowWith(file);
  const QStringList lines = sheetLines(*sheetOf(*again));
  QVERIFY2(lines[kJeune].contains(QStringLiteral("Jeûne genevois")), qPrintable(lines[kJeune]));
  // 11 September 2026, 03:27 UTC: the new moon.
  QVERIFY2(lines[kJeune + 1].contains(QStringLiteral("– Nouvelle lune")),
           qPrintable(lines[kJeune + 1]));
  const auto* grid = again->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
  QCOMPARE(grid->firstDayOfWeek(), Qt::Monday);
  QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
}

void PreferencesTest::damagedFileGivesTheDefaultsSilently_data() {
  QTest::addColumn<QByteArray>("content");
  // The length is passed because the content starts with a zero byte. Without it QByteArray would
  // stop there and this row would be the same as the empty one.
  QTest::newRow("binary") << QByteArray("\x00\xff\xfe[General\n\x01region=\x80", 20);
  // Well-formed INI text this time, so the parser accepts it and the values themselves have to be
  // refused, one key at a time.
  QTest::newRow("invalid values") << QByteArray(
      "[General]\nregion=xx\nweekNumbers=peut-etre\nmoonPhases=2\n"
      "firstDayOfWeek=mardi\ncolour=bleu\nfont=,,,\n");
  QTest::newRow("empty") << QByteArray();
}

void PreferencesTest::damagedFileGivesTheDefaultsSilently() {
  QFETCH(QByteArray, content);
  QTemporaryDir home;
  const QString file = home.filePath(QStringLiteral("Dodurada.conf"));
  QFile damaged(file);
  QVERIFY(damaged.open(QIODevice::WriteOnly));
  damaged.write(content);
  // Closed before the window is made, since the bytes may stay in QFile's buffer until then and
  // the window would read an incomplete file.
  damaged.close();
  // Set up before the window so that a dialog opened during its construction is recorded too; the
  // last two checks rely on that.
  DialogScript script;
  const auto window = windowWith(file, QDate(2024, 5, 1));
  const QStringList lines = sheetLines(*sheetOf(*window));
  QVERIFY2(lines[3].contains(QStringLiteral("01/05/2024:Fête travail")), qPrintable(lines[3]));
  // Index 8 is 6 May 2024, a Monday, where a week number would show if the damaged value had been
  // taken for yes.
  QVERIFY(!lines[3 + 5].contains(QStringLiteral("semaine")));
  const auto* grid = window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
  QCOMPARE(grid->firstDayOfWeek(), Qt::Sunday);
  QCOMPARE(lineColour(*sheetOf(*window), 4), QColor(Qt::black));
  QVERIFY(script.messages.isEmpty());
  QVERIFY(script.shown.isEmpty());
}

void PreferencesTest::gridNamesTheHolidays() {
  const auto window = windowWith({}, QDate(2024, 5, 1));
  auto* grid = window->findChild<MonthGrid*>(QStringLiteral("Calendar1"));
  QCOMPARE(grid->holidayOn(QDate(2024, 5, 1)), QStringLiteral("Fête travail"));
  QCOMPARE(grid->dateTextFormat(QDate(2024, 5, 1)).foreground().color(), QColor(Qt::red));
  QCOMPARE(grid->holidayOn(QDate(2024, 5, 20)), QStringLiteral("Lundi de Pentecôte"));
  QVERIFY(grid->holidayOn(QDate(2024, 5, 2)).isEmpty());
  // Asks whether the property is set at all, because foreground() on a format without one returns
  // a default brush that says nothing about the grid.
  QVERIFY(!grid->dateTextFormat(QDate(2024, 5, 2)).hasProperty(QTextFormat::ForegroundBrush));
  // A day with notes and a holiday: bold and red.
  typeAfterLine(sheetOf(*window), 3 + 7, QStringLiteral("Défilé"));
  // Fetched after the note is typed, since the format is a value and an earlier copy would not
  // turn bold. Index 3 + 7 is 8 May, a holiday that now has a note, so neither mark may replace
  // the other.
  const QTextCharFormat victory = grid->dateTextFormat(QDate(2024, 5, 8));
  QCOMPARE(victory.fontWeight(), int{QFont::Bold});
  QCOMPARE(victory.foreground().color(), QColor(Qt::red));
}

void PreferencesTest::captionFollowsAnUndoOfTheFont() {
  const auto window = windowWith({}, QDate(2024, 5, 1));
  const QLabel* caption = window->findChild<QLabel*>(QStringLiteral("lafonte"));
  const QString before = caption->text();
  QFont picked(QStringLiteral("DejaVu Serif"), 17);
  // The font is captured by reference and so must be declared before the script. Any dialog other
  // than the font one is rejected.
  DialogScript script([&picked](QDialog& dialog) {
    if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
      fonts->setCurrentFont(picked);
      return int{QDialog::Accepted};
    }
    return int{QDialog::Rejected};
  });
  click(*window, "latailleimpress");
  const QString after = caption->text();
  QVERIFY(after != before);
  QTextDocument* document = sheetOf(*window)->document();
  document->undo();
  // The caption names the font the sheet has again, not the one undone.
  QCOMPARE(caption->text(), fontCaption(document->defaultFont()));
  // Guards the check before it, which would also pass if the undo had changed neither the font nor
  // the caption.
  QVERIFY(caption->text() != after);
  document->redo();
  QCOMPARE(caption->text(), after);
}

void PreferencesTest::firstStartTakesTheLocalesRegion_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("region");
  QTest::addColumn<Qt::DayOfWeek>("firstDay");
  QTest::addColumn<bool>("asked");
  QTest::newRow("France") << "fr_FR"
                          << "fr" << Qt::Sunday << false;
  QTest::newRow("Belgique") << "fr_BE"
                            << "be" << Qt::Monday << false;
  QTest::newRow("Luxembourg") << "fr_LU"
                              << "lu" << Qt::Monday << false;
  QTest::newRow("Monaco") << "fr_MC"
                          << "mc" << Qt::Monday << false;
  QTest::newRow("Québec") << "fr_CA"
                          << "ca-qc" << Qt::Sunday << false;
  // The only row with a question: the locale tells the country but not the canton. The region
  // expected here is thus the one the script picks, not one derived from the locale.
  QTest::newRow("Suisse") << "fr_CH"
                          << "ch-vd" << Qt::Monday << true;
}

void PreferencesTest::firstStartTakesTheLocalesRegion() {
  QFETCH(QString, locale);
  QFETCH(QString, region);
  QFETCH(Qt::DayOfWeek, firstDay);
  QFETCH(bool, asked);
  QTemporaryDir home;
  const QString file = home.filePath(QStringLiteral("Dodurada.conf"));
  // Both starts go through this function with the same locale and file, so only what the first one
  // saved can make the second differ.
  const auto start = [&] {
    Environment environment = frenchEnvironment(kSeptember2026);
    environment.locale = QLocale(locale);
    environment.preferencesFile = file;
    return std::make_unique<Talmana>(std::move(environment));
  };
  {
    // The Swiss user is offered the federal days and the cantons, and picks Vaud.
    QStringList offered;
    // In place before start(), because the question comes while the window is being built. The
    // list of offered codes is filled only if the dialog appears, so it stays empty in the other
    // rows.
    DialogScript script([&offered](QDialog& dialog) {
      if (dialog.objectName() != QLatin1String("SwissRegion")) return int{QDialog::Rejected};
      auto* regions = dialog.findChild<QComboBox*>(QStringLiteral("Region"));
      for (int i = 0; i < regions->count(); ++i) offered << regions->itemData(i).toString();
      regions->setCurrentIndex(regions->findData(QStringLiteral("ch-vd")));
      return int{QDialog::Accepted};
    });
    const auto window = start();
    // Compares both ways: the question must come in the Swiss row and must not come in the others.
    QCOMPARE(script.shown.contains(QStringLiteral("SwissRegion")), asked);
    if (asked) {
      QCOMPARE(offered.first(), QStringLiteral("ch"));
      QVERIFY(offered.contains(QStringLiteral("ch-ge")));
      QVERIFY(!offered.contains(QStringLiteral("fr")));
    }
    const auto* grid = window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
    QCOMPARE(grid->firstDayOfWeek(), firstDay);
    // 1 August: the Swiss national day; the grid names the region's holidays.
    auto* days = window->findChild<MonthGrid*>(QStringLiteral("Calendar1"));
    // 7 September 2026 is the first Monday of the month, Labour Day in Québec. The ca-qc row
    // expects a name there, and the other rows expect none.
    QCOMPARE(days->holidayOn(QDate(2026, 9, 7)).isEmpty(), region != QLatin1String("ca-qc"));
  }
  // Asked once: the next start finds the choice.
  DialogScript again;
  const auto window = start();
  QVERIFY(again.shown.isEmpty());
  const QSettings written(file, QSettings::IniFormat);
  if (asked) QCOMPARE(written.value(QStringLiteral("region")).toString(), region);
  // Accepts the dialog with the values already in force, so that the region is in the file for
  // every row, including those where it came from the locale without a question.
  DialogScript script(choose(region, false, false, firstDay == Qt::Monday));
  openPreferences(*window);
  QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("region")).toString(),
           region);
}

// The Canadian locale writes dates year first, and the panel must follow. Pentecost is Easter plus
// 49 days and Ascension Easter plus 39: from 5 April, 24 May and 14 May. This locale asks no
// question at the first start, so no script is needed.
void PreferencesTest::easterPanelTakesTheSheetsDateForm() {
  Environment environment = frenchEnvironment(kSeptember2026);
  environment.locale = QLocale(QStringLiteral("fr_CA"));
  const Talmana window(std::move(environment));
  // Easter 2026: 5 April; Pentecost 24 May; Ascension 14 May.
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "2026-04-05");
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(), "2026-05-24");
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label3"))->text(), "2026-05-14");
}

void PreferencesTest::eachExtraHasItsBoxAndKey() {
  // Each entry of the extras' table, alone: its box in "Préférences…", its
  // key in the file, its text on the sheet, and its notes kept.
  for (const DayExtra& extra : dayExtras()) {
    const QString key = QString::fromUtf8(extra.key.data(), qsizetype(extra.key.size()));
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("Dodurada.conf"));
    const auto window = windowWith(file);
    QTextEdit* sheet = sheetOf(*window);
    typeAfterLine(sheet, kJeune, QStringLiteral("Dentiste"));
    const QStringList before = sheetLines(*sheet);
    DialogScript script([&](QDialog& dialog) {
      QCheckBox* chosen = nullptr;
      for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        // Object names and keys differ only in case, as WeekNumbers and weekNumbers do, so a new
        // extra needs a box named after its key. The other boxes are unticked, which leaves this
        // extra alone on the sheet.
        const bool mine = box->objectName().compare(key, Qt::CaseInsensitive) == 0;
        box->setChecked(mine);
        if (mine) chosen = box;
      }
      // A missing box or one without a caption rejects the dialog. The sheet then stays as it was,
      // and the comparison below fails with the key's name.
      if (chosen == nullptr || chosen->text().isEmpty()) return int{QDialog::Rejected};
      return int{QDialog::Accepted};
    });
    openPreferences(*window);
    QVERIFY2(script.shown.contains(QStringLiteral("Preferences")), qPrintable(key));
    const QStringList after = sheetLines(*sheet);
    QVERIFY2(after != before, qPrintable(key));
    QVERIFY(after[kJeune].endsWith(QStringLiteral("Dentiste")));
    for (const DayExtra& other : dayExtras()) {
      const QString otherKey = QString::fromUtf8(other.key.data(), qsizetype(other.key.size()));
      QCOMPARE(QSettings(file, QSettings::IniFormat).value(otherKey).toString(),
               otherKey == key ? QStringLiteral("true") : QStringLiteral("false"));
    }
    const auto again = windowWith(file);
    // The note was never saved, so the second window lacks it and it is removed from the expected
    // lines. Taking 31 lines from index 3 covers the 30 days of September and what follows them.
    QCOMPARE(sheetLines(*sheetOf(*again)).mid(3, 31),
             after.mid(3, 31).replaceInStrings(QStringLiteral("Dentiste"), QString()));
  }
}

void PreferencesTest::anUndoTakesTheChoicesBackWithTheLines() {
  QTemporaryDir home;
  const QString file = home.filePath(QStringLiteral("Dodurada.conf"));
  const auto window = windowWith(file);
  QTextEdit* sheet = sheetOf(*window);
  const QStringList fresh = sheetLines(*sheet);
  const auto* grid = window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
  {
    DialogScript script(choose(QStringLiteral("fr"), true, false, false));
    openPreferences(*window);
  }
  QVERIFY(sheetLines(*sheet)[kMonday7].contains(QStringLiteral("semaine 37")));
  // Redrawing for a choice must not count as an edit, or the user would be asked to save a month
  // without any new notes.
  QVERIFY(!sheet->document()->isModified());
  // One Ctrl+Z too many: the lines and the choices go back together.
  sheet->setFocus();
  QTest::keyClick(sheet, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  QCOMPARE(sheetLines(*sheet), fresh);
  QCOMPARE(grid->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
  // The undo has to reach the file too, otherwise the next start would bring back a choice the
  // sheet no longer shows.
  QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("weekNumbers")).toString(),
           QStringLiteral("false"));
  QVERIFY(!sheet->document()->isModified());
  // Nothing to save: the next month comes without a question.
  DialogScript leaving;
  moveMonthBar(*window, 10);
  QVERIFY(leaving.questions.isEmpty());
  QVERIFY(!sheetLines(*sheet)[3].contains(QStringLiteral("semaine")));
  // Redone, the choice comes back with the lines.
  moveMonthBar(*window, 9);
  {
    DialogScript script(choose(QStringLiteral("fr"), false, true, false));
    openPreferences(*window);
  }
  typeAfterLine(sheet, kJeune, QStringLiteral("Dentiste"));
  // Two steps to go back: the first undo takes the typed note, the second the redrawn lines
  // together with the choice. The single redo further down therefore restores the moon phases but
  // not the note.
  sheet->document()->undo();
  sheet->document()->undo();
  QCoreApplication::processEvents();
  QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("moonPhases")).toString(),
           QStringLiteral("false"));
  QVERIFY(!sheetLines(*sheet)[kJeune + 1].contains(QStringLiteral("lune")));
  sheet->document()->redo();
  QCoreApplication::processEvents();
  QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("moonPhases")).toString(),
           QStringLiteral("true"));
  QVERIFY(sheetLines(*sheet)[kJeune + 1].contains(QStringLiteral("Nouvelle lune")));
}

void PreferencesTest::clockChangesFollowTheZoneDatabase() {
  // Against Python's zoneinfo (tests/data/clock-changes.txt): each region's
  // days of clock change, 2008 to 2058, as the sheet writes them.
  QFile data(QStringLiteral(DODURADA_CLOCK_CHANGES_DATA));
  QVERIFY(data.open(QIODevice::ReadOnly | QIODevice::Text));
  QMap<QString, QStringList> expected;  // zone → "YYYY-MM-DD été|hiver"
  while (!data.atEnd()) {
    const QStringList fields = QString::fromUtf8(data.readLine()).trimmed().split(QLatin1Char(' '));
    // Lines that do not have exactly three fields are skipped. The first field is the zone; the
    // date and the season are joined again as one entry. Entries keep the file's order, so each
    // zone's dates must be listed chronologically to match the day loop.
    if (fields.size() == 3) expected[fields[0]] << fields[1] + QLatin1Char(' ') + fields[2];
  }
  // Catches a data file that is empty or in another format before the regions are compared.
  QVERIFY(expected.size() > 5);
  for (const HolidayRegion& region : holidayRegions()) {
    SheetForm form{"yyyy-MM-dd"};
    form.region = &region;
    form.observances = true;
    form.zoneOffset = &zoneOffset;
    QStringList shown;
    for (DaySerial day = encodeDate(2008, 1, 1); day <= encodeDate(2058, 12, 31);
         day += std::chrono::days{1}) {
      for (const std::string& extra : dayLineExtras(day, form)) {
        // The extras of a day also carry other texts, so only those announcing a clock change are
        // kept; the season is then read from the wording, summer unless it says hiver.
        if (extra.find("Passage") == std::string::npos) continue;
        const bool summer = extra.find("hiver") == std::string::npos;
        shown << QString::fromStdString(shortDateText(day, "yyyy-MM-dd")) +
                     (summer ? QStringLiteral(" été") : QStringLiteral(" hiver"));
      }
    }
    const QString zone =
        QString::fromUtf8(region.timeZone.data(), qsizetype(region.timeZone.size()));
    // A zone absent from the file gives an empty list, so its region passes only if the sheet
    // shows no change in all those years. Regions in the same zone are held to the same list.
    QCOMPARE(shown, expected.value(zone));
  }
}

DODURADA_UI_TEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
