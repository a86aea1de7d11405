// The program's window as main() makes it, measured in one of these spans:
//   program_probe month-change N         N clicks on the month bar's right arrow
//   program_probe month-change-notes N   the same, each month with a typical
//                                        month file (a note on every day, about
//                                        5 KB) beside the program
//   program_probe typing N               N keys typed at the end of a full sheet
//   program_probe write-months 0         only writes this year's typical month
//                                        files beside the program, and keeps them
//   program_probe idle MS                MS milliseconds idle, the sheet focused
// Run on an X display by bench/instructions.sh, under callgrind.

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cstring>

#include "Probe.hpp"
#include "store/MonthFolders.hpp"
#include "ui/Application.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/window/Talmana.hpp"
#include "ui/desktop/DeferredIconStyle.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/desktop/FontConfigurationReader.hpp"

namespace {

// Writes this year's twelve month files as a user keeps them: a note after
// every day's line.
void writeTypicalMonths(dodurada::Talmana& window, QScrollBar& months) {
  for (int month = 1; month <= 12; ++month) {
    months.setValue(month);
    QTextDocument& sheet = *window.richEdit()->document();
    for (int day = 1; day <= 31; ++day) {
      QTextCursor cursor(sheet.findBlockByNumber(2 + day));
      cursor.movePosition(QTextCursor::EndOfBlock);
      cursor.insertText(
          QStringLiteral("Rendez-vous chez le dentiste à 10 h 30, puis courses n°%1").arg(day));
    }
    window.saveMonth(month, window.yearPosition());
  }
}

void removeTypicalMonths(const QString& folder, int year) {
  for (int month = 1; month <= 12; ++month) {
    QFile::remove(folder + dodurada::monthFileName(month, year));
  }
  QDir(folder + QLatin1String(dodurada::kOldVersionsFolder)).removeRecursively();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) return 2;
  const bool withNotes = std::strcmp(argv[1], "month-change-notes") == 0;
  const bool typing = std::strcmp(argv[1], "typing") == 0;
  const bool monthChange = withNotes || std::strcmp(argv[1], "month-change") == 0;
  const int amount = std::atoi(argv[2]);
  dodurada::Application::prepareProcess();
  dodurada::FontConfigurationReader fontConfiguration;
  dodurada::Application application(argc, argv);
  fontConfiguration.wait();
  dodurada::DeferredIconStyle::install();
  // A failure would open a message box; here it must not wait.
  dodurada::setModalRunner([](QDialog&) { return 0; });
  dodurada::Talmana window(dodurada::Environment::fromSystem());
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  dodurada::bench::settle();
  auto* months = window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
  if (months == nullptr) return 1;
  if (std::strcmp(argv[1], "write-months") == 0) {
    writeTypicalMonths(window, *months);
    return 0;
  }
  if (withNotes) writeTypicalMonths(window, *months);
  if (monthChange) {
    // Away from December, so that every click changes the month.
    months->setValue(1);
    dodurada::bench::settle();
    dodurada::bench::measureMonthChanges(*months, amount);
    if (withNotes) removeTypicalMonths(window.programFolder(), window.yearPosition());
  } else if (typing) {
    // A full sheet: a note after every day.
    writeTypicalMonths(window, *months);
    removeTypicalMonths(window.programFolder(), window.yearPosition());
    dodurada::bench::measureTyping(*window.richEdit(), amount);
  } else {
    dodurada::bench::measureIdle(*window.richEdit(), amount);
  }
  return 0;
}
