// The recovery of unsaved notes: what the window's thread does when it is
// due (the sheet written as RTF and handed to the recovery's own thread),
// which the user must never feel, and the whole write to the disk (flushed,
// renamed, the folder flushed), which that thread does.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "rtf/RtfWriter.hpp"
#include "store/Recovery.hpp"
#include "ui/Application.hpp"
#include "ui/window/Talmana.hpp"

namespace {

// The sheet of May 2024 with a note typed on every day line.
std::unique_ptr<dodurada::Talmana> fullSheet() {
  auto window = std::make_unique<dodurada::Talmana>(dodurada::Environment{
      QDate(2024, 5, 15), QLocale(QLocale::French, QLocale::France), QStringLiteral("/tmp/")});
  QTextDocument* sheet = window->richEdit()->document();
  for (int line = 3; line < 34; ++line) {
    QTextCursor cursor(sheet->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" réunion à 10 h, appeler le plombier, rendez-vous"));
  }
  return window;
}

void recoveryOnTheWindowsThread(benchmark::State& state) {
  const auto window = fullSheet();
  QTemporaryDir dir;
  dodurada::RecoveryFile recovery(dir.filePath(QStringLiteral("Récupération")));
  const dodurada::RecoveryInfo info{5, 2024, {}};
  for (auto _ : state) {
    recovery.write(
        dodurada::recoveryBytes(dodurada::rtf::writeRtf(*window->richEdit()->document()), info));
  }
  recovery.wait();
}
BENCHMARK(recoveryOnTheWindowsThread)->Unit(benchmark::kMicrosecond);

void recoveryWrittenToTheDisk(benchmark::State& state) {
  const auto window = fullSheet();
  QTemporaryDir dir;
  dodurada::RecoveryFile recovery(dir.filePath(QStringLiteral("Récupération")));
  const dodurada::RecoveryInfo info{5, 2024, {}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(recovery.writeNow(
        dodurada::recoveryBytes(dodurada::rtf::writeRtf(*window->richEdit()->document()), info)));
  }
}
BENCHMARK(recoveryWrittenToTheDisk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  dodurada::Application::prepareProcess();
  dodurada::Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
