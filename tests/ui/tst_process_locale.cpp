// The system's error reasons are French whatever the user's locale, and stay
// so once the application has started (it sets the locale again from the
// environment). Run under LC_ALL=C, the plain locale that has no catalogue.

#include <cerrno>
#include <clocale>

#include <QTest>

#include "TestMain.hpp"

class ProcessLocaleTest : public QObject {
  Q_OBJECT

 private slots:
  void systemReasonsAreFrenchAfterTheStart() {
    QCOMPARE(qgetenv("LANGUAGE"), QByteArray("fr"));
    QCOMPARE(QByteArray(std::setlocale(LC_MESSAGES, nullptr)), QByteArray("C.UTF-8"));
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    const QString reason = qt_error_string(ENOENT);
    QVERIFY2(reason != QLatin1String("No such file or directory"), qPrintable(reason));
    // What QApplication would set from the environment is what is set.
    const QByteArray now = std::setlocale(LC_ALL, nullptr);
    QCOMPARE(QByteArray(std::setlocale(LC_ALL, "")), now);
  }
};

DODURADA_UI_TEST_MAIN(ProcessLocaleTest)
#include "tst_process_locale.moc"
