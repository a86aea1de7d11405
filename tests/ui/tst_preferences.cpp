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
#include "ui/Fonts.hpp"
#include "ui/widgets/MonthGrid.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

const QDate kSeptember2026(2026, 9, 1);

std::unique_ptr<Talmana> windowWith(const QString& preferences, QDate today = kSeptember2026) {
  Environment environment = frenchEnvironment(today);
  environment.preferencesFile = preferences;
  return std::make_unique<Talmana>(std::move(environment));
}

// Answers "Préférences…" with a region and the two extras.
DialogScript::Answer choose(const QString& region, bool weeks, bool moon, bool monday) {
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
constexpr int kMonday7 = 3 + 6;

}  // namespace

class PreferencesTest : public QObject {
  Q_OBJECT

 private slots:
  void aChangeRedrawsTheSheetKeepingNotes();
  void choicesAreFoundAgainAtTheNextStart();
  void damagedFileGivesTheDefaultsSilently_data();
  void damagedFileGivesTheDefaultsSilently();
  void gridNamesTheHolidays();
  void captionFollowsAnUndoOfTheFont();
};

void PreferencesTest::aChangeRedrawsTheSheetKeepingNotes() {
  QTemporaryDir home;
  const auto window = windowWith(home.filePath(QStringLiteral("Dodurada.conf")));
  QTextEdit* sheet = sheetOf(*window);
  typeAfterLine(sheet, kJeune, QStringLiteral("Dentiste"));
  DialogScript script(choose(QStringLiteral("ch-ge"), true, false, false));
  openPreferences(*window);
  const QStringList lines = sheetLines(*sheet);
  QVERIFY2(lines[kJeune].contains(QStringLiteral("10/09/2026:Jeûne genevois")),
           qPrintable(lines[kJeune]));
  QVERIFY(lines[kJeune].endsWith(QStringLiteral("Dentiste")));
  QVERIFY2(lines[kMonday7].contains(QStringLiteral(": – semaine 37")), qPrintable(lines[kMonday7]));
  QCOMPARE(window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"))->verticalHeaderFormat(),
           QCalendarWidget::ISOWeekNumbers);
  QVERIFY(script.messages.isEmpty());
}

void PreferencesTest::choicesAreFoundAgainAtTheNextStart() {
  QTemporaryDir home;
  const QString file = home.filePath(QStringLiteral("Dodurada/Dodurada.conf"));
  {
    const auto window = windowWith(file);
    DialogScript script(choose(QStringLiteral("ch-ge"), true, true, true));
    openPreferences(*window);
  }
  {
    const QSettings written(file, QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("region")).toString(), QStringLiteral("ch-ge"));
    QCOMPARE(written.value(QStringLiteral("weekNumbers")).toString(), QStringLiteral("true"));
    QCOMPARE(written.value(QStringLiteral("moonPhases")).toString(), QStringLiteral("true"));
    QCOMPARE(written.value(QStringLiteral("firstDayOfWeek")).toString(), QStringLiteral("lundi"));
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
  QTest::newRow("binary") << QByteArray("\x00\xff\xfe[General\n\x01region=\x80", 20);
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
  damaged.close();
  DialogScript script;
  const auto window = windowWith(file, QDate(2024, 5, 1));
  const QStringList lines = sheetLines(*sheetOf(*window));
  QVERIFY2(lines[3].contains(QStringLiteral("01/05/2024:Fête travail")), qPrintable(lines[3]));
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
  QVERIFY(!grid->dateTextFormat(QDate(2024, 5, 2)).hasProperty(QTextFormat::ForegroundBrush));
  // A day with notes and a holiday: bold and red.
  typeAfterLine(sheetOf(*window), 3 + 7, QStringLiteral("Défilé"));
  const QTextCharFormat victory = grid->dateTextFormat(QDate(2024, 5, 8));
  QCOMPARE(victory.fontWeight(), int{QFont::Bold});
  QCOMPARE(victory.foreground().color(), QColor(Qt::red));
}

void PreferencesTest::captionFollowsAnUndoOfTheFont() {
  const auto window = windowWith({}, QDate(2024, 5, 1));
  const QLabel* caption = window->findChild<QLabel*>(QStringLiteral("lafonte"));
  const QString before = caption->text();
  QFont picked(QStringLiteral("DejaVu Serif"), 17);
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
  QVERIFY(caption->text() != after);
  document->redo();
  QCOMPARE(caption->text(), after);
}

DODURADA_UI_TEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
