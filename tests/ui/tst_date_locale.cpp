// The sheet's dates follow the user's regional settings, read from the
// environment as the program reads them at its start; the plain C and POSIX
// locales, which have no date pattern of their own, give day/month/year.
// Run once for each locale, with LANG set and the expected date in EXPECTED.

#include <QTest>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"

using namespace dodurada;

class DateLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void sheetWritesTheUsersDates() {
    Environment environment = Environment::fromSystem();
    environment.today = QDate(2024, 12, 1);
    // The user's own cache is no test's to write.
    environment.captionFitsFile.clear();
    Talmana window(environment);
    const QStringList lines = testing::sheetLines(*window.richEdit());
    // The texts stay French whatever the locale.
    QCOMPARE(lines.value(1), testing::header(QStringLiteral("Décembre"), 2024));
    const QString firstDay = lines.value(3);
    QVERIFY2(firstDay.startsWith(QStringLiteral("Dimanche")), qPrintable(firstDay));
    const QString expected = qEnvironmentVariable("EXPECTED");
    QVERIFY2(
        firstDay.contains(expected),
        qPrintable(QStringLiteral("%1 (LANG=%2)").arg(firstDay, qEnvironmentVariable("LANG"))));
  }
};

DODURADA_UI_TEST_MAIN(DateLocaleTest)
#include "tst_date_locale.moc"
