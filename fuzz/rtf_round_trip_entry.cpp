// One fuzzing input for the round trip: read it as RTF, write what was read,
// then read and write that again. The two writings must be the same bytes:
// whatever the reader makes of a file, the writer keeps it. Shared by the
// libFuzzer target and the replay of the corpus.
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "offscreen_application.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  static char name[] = "rtf_round_trip_fuzz";
  dodurada::fuzzing::startOffscreenApplication(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input(data, static_cast<qsizetype>(size));
  QTextDocument document;
  if (!dodurada::rtf::readRtf(input, document)) return 0;
  const QByteArray written = dodurada::rtf::writeRtf(document);
  QTextDocument again;
  if (!dodurada::rtf::readRtf(written, again)) {
    std::fprintf(stderr, "written RTF is not read as RTF:\n%s\n", written.constData());
    std::abort();
  }
  const QByteArray rewritten = dodurada::rtf::writeRtf(again);
  if (rewritten != written) {
    std::fprintf(stderr, "written RTF is written back differently:\n%s\n---\n%s\n",
                 written.constData(), rewritten.constData());
    std::abort();
  }
  return 0;
}
