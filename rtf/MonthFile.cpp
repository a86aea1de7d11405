#include "rtf/MonthFile.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "rtf/PictureResources.hpp"
#include "rtf/PlainText.hpp"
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

// An empty document that lays text out as `model` does.
void shapeLike(const QTextDocument& model, QTextDocument& document) {
  document.setDefaultFont(model.defaultFont());
  document.setDefaultTextOption(model.defaultTextOption());
  document.setDocumentMargin(model.documentMargin());
  document.setIndentWidth(model.indentWidth());
  document.setUseDesignMetrics(model.useDesignMetrics());
  document.setUndoRedoEnabled(false);
}

// Reads the file into `scratch`; false when it is no month file.
bool readInto(const QString& path, QTextDocument& scratch) {
  const QFileInfo info(path);
  // Directories, devices and pipes are no month files; a pipe could block the read.
  if (!info.isFile() || info.size() > kMaxMonthFileBytes) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMonthFileBytes) return false;
  // Never more than the limit, whatever the file became since it was measured.
  const QByteArray data = file.read(kMaxMonthFileBytes + 1);
  if (file.error() != QFileDevice::NoError || data.size() > kMaxMonthFileBytes) return false;
  switch (rtf::readRtf(data, scratch, kMaxMonthFileCharacters)) {
    case rtf::ReadResult::Read:
      break;
    case rtf::ReadResult::TooLong:
      return false;
    case rtf::ReadResult::NotRtf: {
      if (data.contains('\0')) return false;  // binary data, not text
      QString text = rtf::decodePlainText(data);
      if (text.size() > kMaxMonthFileCharacters) return false;
      rtf::setPlainTextContent(scratch, std::move(text));
      break;
    }
  }
  return !monthFileLimitExceeded(scratch).has_value();
}

// Puts the content read into the view's document in one step.
void adopt(const QTextDocument& scratch, QTextDocument& out) {
  const QTextDocumentFragment content(&scratch);
  const bool undo = out.isUndoRedoEnabled();
  out.setUndoRedoEnabled(false);
  QTextCursor cursor(&out);
  cursor.beginEditBlock();
  out.clear();
  rtf::copyPictures(scratch, out);
  cursor = QTextCursor(&out);
  cursor.insertFragment(content);
  cursor.endEditBlock();
  out.setUndoRedoEnabled(undo);
  out.setModified(false);
}

}  // namespace

void saveMonthFile(const QTextDocument& document, const QString& path) {
  if (const std::optional<QString> reason = monthFileLimitExceeded(document)) {
    fail(QStringLiteral("Impossible d'enregistrer le fichier %1 : %2."), path, *reason);
  }
  const QByteArray data = rtf::writeRtf(document);
  if (data.size() > kMaxMonthFileBytes) {
    fail(QStringLiteral("Impossible d'enregistrer le fichier %1 : %2."), path,
         QStringLiteral("il dépasserait %1 Mo").arg(kMaxMonthFileBytes / (1024 * 1024)));
  }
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
    QTextDocument scratch;
    shapeLike(out, scratch);
    if (!readInto(path, scratch)) return false;
    adopt(scratch, out);
    return true;
  } catch (...) {
    return false;  // out of memory: the file was read into the scratch document, not `out`
  }
}

}  // namespace dodurada
