// Writes the large RTF sample the benchmarks read, for compare-readers.sh:
//   rtf_make_sample FILE [MEGABYTES]
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "SampleDocuments.hpp"

// Builds the whole sample in memory, then writes it with one call, so a short write fails like a
// failed open. Megabytes are decimal: the default 10 asks for 10 * 1000 * 1000 = 10,000,000 bytes.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: rtf_make_sample FILE [MEGABYTES]\n");
    return 2;
  }
  const qsizetype megabytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 10;
  const QByteArray data = dodurada::bench::largeRtf(megabytes * 1000 * 1000);
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
