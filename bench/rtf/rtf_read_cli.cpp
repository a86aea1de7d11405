// Reads an RTF file into a QTextDocument, for timing against other readers:
//   rtf_read_cli FILE           prints the paragraph count and the time taken
//   rtf_read_cli --dump FILE    prints every run with its format
//   rtf_read_cli --text FILE    prints the plain text
//   rtf_read_cli --rtf FILE     prints the document written back as RTF
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cstdio>

#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

namespace {

void dump(const QTextDocument& document) {
  int number = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++number) {
    std::printf("%d:", number);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      std::printf(" [%s %g%s%s%s%s %s] \"%s\"",
                  qPrintable(format.fontFamilies().toStringList().value(0)), format.fontPointSize(),
                  format.fontWeight() >= QFont::Bold ? " b" : "", format.fontItalic() ? " i" : "",
                  format.fontUnderline() ? " u" : "", format.fontStrikeOut() ? " s" : "",
                  format.hasProperty(QTextFormat::ForegroundBrush)
                      ? qPrintable(format.foreground().color().name())
                      : "auto",
                  qPrintable(it.fragment().text()));
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: rtf_read_cli [--dump|--text|--rtf] FILE\n");
    return 2;
  }
  QFile file(args.last());
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(args.last()));
    return 1;
  }
  const QByteArray data = file.readAll();
  QTextDocument document;
  QElapsedTimer timer;
  timer.start();
  if (!dodurada::rtf::readRtf(data, document)) {
    std::fprintf(stderr, "not RTF\n");
    return 1;
  }
  const qint64 elapsed = timer.elapsed();
  if (args.at(1) == QLatin1String("--dump")) {
    dump(document);
  } else if (args.at(1) == QLatin1String("--rtf")) {
    const QByteArray written = dodurada::rtf::writeRtf(document);
    std::fwrite(written.constData(), 1, static_cast<std::size_t>(written.size()), stdout);
  } else if (args.at(1) == QLatin1String("--text")) {
    std::printf("%s\n", qPrintable(document.toPlainText()));
  } else {
    std::printf("%d paragraphs, %lld ms\n", document.blockCount(), elapsed);
  }
  return 0;
}
