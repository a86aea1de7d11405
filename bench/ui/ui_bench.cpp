// One rendering of the sheet, and one step of the month bar (which renders).

#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <QTextEdit>

#include "ui/Application.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/window/Talmana.hpp"

namespace {

dodurada::Environment benchEnvironment() {
  return {QDate(2024, 5, 15), QLocale(QLocale::French, QLocale::France), QStringLiteral("/tmp/")};
}

void renderSheet(benchmark::State& state) {
  dodurada::Talmana window(benchEnvironment());
  for (auto _ : state) {
    window.misenformClick();
    benchmark::DoNotOptimize(window.richEdit()->document()->blockCount());
  }
}
BENCHMARK(renderSheet)->Unit(benchmark::kMicrosecond);

void stepMonthBar(benchmark::State& state) {
  dodurada::Talmana window(benchEnvironment());
  auto* months = window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
  int month = months->value();
  for (auto _ : state) {
    month = month % 12 + 1;
    months->setValue(month);
    benchmark::DoNotOptimize(window.richEdit()->document()->blockCount());
  }
}
BENCHMARK(stepMonthBar)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  dodurada::Application application(argc, argv);
  // A failure would open a message box; in a benchmark it must not wait.
  dodurada::setModalRunner([](QDialog&) { return 0; });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
