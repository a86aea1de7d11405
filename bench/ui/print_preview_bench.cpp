// The preview of a year: from the click on "Aperçu avant impression…" to
// the twelve pages generated and the dialog drawn, each month read from a
// month file with a note on every day, as the sheet or as the wall grid;
// with the process's peak memory (VmHWM, set back before each run).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <fstream>
#include <string>

#include "ui/Application.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/dialogs/PrintPreviewDialog.hpp"
#include "ui/window/Talmana.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/printing/PrintChoices.hpp"

namespace {

constexpr int kYear = 2027;

void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

dodurada::Environment environmentIn(const QString& folder, int month) {
  return {QDate(kYear, month, 15), QLocale(QLocale::French, QLocale::France), folder};
}

// A month file for each month of the year, a note on every day.
void writeYear(const QString& folder) {
  for (int month = 1; month <= 12; ++month) {
    dodurada::Talmana window(environmentIn(folder, month));
    QTextDocument& sheet = *window.richEdit()->document();
    for (int day = 0; day < 31; ++day) {
      QTextCursor cursor(sheet.findBlockByNumber(3 + day));
      cursor.movePosition(QTextCursor::EndOfBlock);
      cursor.insertText(
          QStringLiteral(" Rendez-vous à dix heures, puis courses et appel à Claire"));
    }
    window.saveMonth(month, kYear);
  }
}

void previewYear(benchmark::State& state) {
  QTemporaryDir folder;
  const QString program = folder.path() + QLatin1Char('/');
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
  writeYear(program);
  dodurada::PrintChoices choices;
  choices.thisMonth = false;
  choices.from = QDate(kYear, 1, 1);
  choices.to = QDate(kYear, 12, 1);
  choices.layout = static_cast<dodurada::PrintLayout>(state.range(0));
  dodurada::Talmana window(environmentIn(program, 6));
  auto* preview = window.findChild<QAction*>(QStringLiteral("ApercuAvantImpression"));
  int pages = 0;
  dodurada::setModalRunner([&pages](QDialog& dialog) {
    // Shown, the preview generates its pages; the events after it draw them.
    dialog.show();
    QCoreApplication::processEvents();
    pages = static_cast<dodurada::PrintPreviewDialog&>(dialog).preview()->pageCount();
    dialog.hide();
    return int{QDialog::Rejected};
  });
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dodurada::rememberPrintChoices(choices);
    resetPeakMemory();
    state.ResumeTiming();
    preview->trigger();
    peak = std::max(peak, peakMegabytes());
  }
  dodurada::setModalRunner([](QDialog&) { return 0; });
  if (pages != 12) state.SkipWithError("the preview did not show twelve pages");
  state.counters["peak_MB"] = peak;
}
BENCHMARK(previewYear)
    ->Arg(static_cast<int>(dodurada::PrintLayout::Sheet))
    ->Arg(static_cast<int>(dodurada::PrintLayout::Grid))
    ->ArgName("grid")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  dodurada::Application application(argc, argv);
  dodurada::setModalRunner([](QDialog&) { return 0; });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
