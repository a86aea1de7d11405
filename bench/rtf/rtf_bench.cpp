// Speed of the RTF writer and reader: a month sheet, a 10 MB file in MB/s, and
// paragraphs of many runs.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "SampleDocuments.hpp"
#include "store/MonthFile.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

namespace {

constexpr qsizetype kLargeBytes = 10 * 1000 * 1000;

const QByteArray& largeFile() {
  static const QByteArray data = dodurada::bench::largeRtf(kLargeBytes);
  return data;
}

void BM_WriteMonthSheet(benchmark::State& state) {
  QTextDocument sheet;
  dodurada::bench::writeMaySheet(sheet);
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray rtf = dodurada::rtf::writeRtf(sheet);
    bytes += rtf.size();
    benchmark::DoNotOptimize(rtf.constData());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteMonthSheet);

// A save of the month sheet as the user makes it: written to the disk and
// renamed over the old file, the old file kept as a version (its content
// always differs: two sheets take turns) and the versions beyond the newest
// twenty removed.
void BM_SaveMonthSheetKeepingAVersion(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
  QTextDocument sheets[2];
  for (QTextDocument& sheet : sheets) dodurada::bench::writeMaySheet(sheet);
  QTextCursor(&sheets[1]).insertText(QStringLiteral("note du jour "));
  // Old file and a full versions folder, as after a month of saves.
  for (int turn = 0; turn <= dodurada::kKeptVersions; ++turn) {
    dodurada::saveMonthFile(sheets[turn % 2], path);
  }
  int turn = 0;
  for (auto _ : state) dodurada::saveMonthFile(sheets[++turn % 2], path);
}
BENCHMARK(BM_SaveMonthSheetKeepingAVersion)->Unit(benchmark::kMillisecond);

void BM_ReadMonthSheet(benchmark::State& state) {
  QTextDocument sheet;
  dodurada::bench::writeMaySheet(sheet);
  const QByteArray rtf = dodurada::rtf::writeRtf(sheet);
  QTextDocument document;
  for (auto _ : state) benchmark::DoNotOptimize(dodurada::rtf::readRtf(rtf, document));
  state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadMonthSheet);

// Reading into a document, as a load does.
void BM_ReadLargeFile(benchmark::State& state) {
  const QByteArray& rtf = largeFile();
  for (auto _ : state) {
    QTextDocument document;
    benchmark::DoNotOptimize(dodurada::rtf::readRtf(rtf, document));
  }
  state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadLargeFile)->Unit(benchmark::kMillisecond);

// One paragraph of N runs in turn bold and plain: the time must grow with N,
// not with its square.
void BM_ReadRunsOfOneParagraph(benchmark::State& state) {
  const QByteArray rtf =
      "{\\rtf1 " + QByteArray("{\\b gras}{\\i italique}").repeated(state.range(0) / 2) + "}";
  for (auto _ : state) {
    QTextDocument document;
    benchmark::DoNotOptimize(dodurada::rtf::readRtf(rtf, document));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadRunsOfOneParagraph)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
