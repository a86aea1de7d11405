#include "rtf/MonthFile.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "rtf/PlainText.hpp"
#include "rtf/RichText.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

namespace dodurada {

namespace {

template <typename Error = std::runtime_error>
[[noreturn]] void fail(const QString& pattern, const QString& path, const QString& reason) {
  throw Error(pattern.arg(QFileInfo(path).fileName(), reason).toStdString());
}

// Writes until all is written or a write fails; a write that stops short is
// retried so that the next one reports the system's reason (disk full …).
bool writeAll(QSaveFile& file, const QByteArray& data) {
  qsizetype written = 0;
  while (written < data.size()) {
    const qint64 count = file.write(data.constData() + written, data.size() - written);
    if (count <= 0) return false;
    written += static_cast<qsizetype>(count);
  }
  return true;
}

bool loadOrThrow(const QString& path, QTextDocument& out) {
  const QFileInfo info(path);
  // Directories, devices and pipes are no month files; a pipe could block the read.
  if (!info.isFile() || info.size() > kMaxMonthFileBytes) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMonthFileBytes) return false;
  // Never more than the limit, whatever the file became since it was measured.
  const QByteArray data = file.read(kMaxMonthFileBytes + 1);
  if (file.error() != QFileDevice::NoError || data.size() > kMaxMonthFileBytes) return false;
  if (std::optional<rtf::RichText> rich = rtf::parseRtf(data)) {
    if (std::ssize(rich->paragraphs) > kMaxMonthFileParagraphs) return false;
    rtf::fillDocument(*rich, out);
    return true;
  }
  if (data.contains('\0')) return false;  // binary data, not text
  const QString text = rtf::decodePlainText(data);
  const qsizetype lines = text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1);
  if (lines > kMaxMonthFileParagraphs) return false;
  rtf::setPlainTextContent(out, text);
  return true;
}

}  // namespace

void saveMonthFile(const QTextDocument& document, const QString& path) {
  const QByteArray data = rtf::writeRtf(document);
  QSaveFile file(path);
  // Unbuffered, a short write shows at once: a buffered one can be lost in the
  // final flush and the shortened file committed as if whole.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    fail<MonthFileCreateError>(QStringLiteral("Impossible de créer le fichier %1 : %2"), path,
                               file.errorString());
  }
  if (!writeAll(file, data) || !file.commit()) {
    // The temporary file goes with `file`; the old file was never touched.
    fail(QStringLiteral("Impossible d'écrire le fichier %1 : %2"), path, file.errorString());
  }
}

bool loadMonthFile(const QString& path, QTextDocument& out) {
  try {
    return loadOrThrow(path, out);
  } catch (...) {
    return false;  // out of memory while reading: nothing was replaced yet
  }
}

}  // namespace dodurada
