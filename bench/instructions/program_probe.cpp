// The program's window as main() makes it, measured in one of two spans:
//   program_probe month-change N   N clicks on the month bar's right arrow
//   program_probe idle MS          MS milliseconds idle, the sheet focused
// Run on an X display by bench/instructions.sh, under callgrind.

#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <cstring>

#include "Probe.hpp"
#include "ui/Application.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/Talmana.hpp"
#include "ui/desktop/DeferredIconStyle.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/desktop/FontConfigurationReader.hpp"

int main(int argc, char* argv[]) {
  if (argc != 3) return 2;
  const bool monthChange = std::strcmp(argv[1], "month-change") == 0;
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
  if (monthChange) {
    auto* months = window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
    if (months == nullptr) return 1;
    // Away from December, so that every click changes the month.
    months->setValue(1);
    dodurada::bench::settle();
    dodurada::bench::measureMonthChanges(*months, amount);
  } else {
    dodurada::bench::measureIdle(*window.richEdit(), amount);
  }
  return 0;
}
