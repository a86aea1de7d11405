// One fuzzing input: read it as RTF and, when it is RTF, write the result and
// read that again; the second reading must give the same text. Shared by the
// libFuzzer target and the replay of the corpus.
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "offscreen_application.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

namespace {

QStringList blockTexts(const QTextDocument& document) {
  QStringList texts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    texts << block.text();
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  static char name[] = "rtf_fuzz";
  dodurada::fuzzing::startOffscreenApplication(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input(data, static_cast<qsizetype>(size));
  QTextDocument document;
  if (!dodurada::rtf::readRtf(input, document)) return 0;
  const QByteArray written = dodurada::rtf::writeRtf(document);
  QTextDocument again;
  if (!dodurada::rtf::readRtf(written, again) || blockTexts(again) != blockTexts(document)) {
    std::fprintf(stderr, "written RTF reads back differently:\n%s\n", written.constData());
    std::abort();
  }
  return 0;
}
