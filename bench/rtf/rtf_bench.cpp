// Speed of the RTF writer and reader: a month sheet, and a 10 MB file in MB/s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextDocument>

#include "SampleDocuments.hpp"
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

// The parsing alone, without building the document.
void BM_ParseLargeFile(benchmark::State& state) {
  const QByteArray& rtf = largeFile();
  for (auto _ : state) benchmark::DoNotOptimize(dodurada::rtf::parseRtf(rtf));
  state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ParseLargeFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
