#include "store/MonthFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cerrno>
#include <new>
#include <optional>
#include <stdexcept>

#include "store/FileSystem.hpp"
#include "store/MonthFileVersions.hpp"
#include "rtf/PictureResources.hpp"
#include "store/PlainText.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

namespace dodurada {

namespace {

template <typename Error = std::runtime_error>
[[noreturn]] void fail(const QString& pattern, const QString& path, const QString& reason) {
  throw Error(pattern.arg(QFileInfo(path).fileName(), reason).toStdString());
}

const QString kCannotSave = QStringLiteral("Impossible d'enregistrer le fichier %1 : %2.");
const QString kCannotWrite = QStringLiteral("Impossible d'écrire le fichier %1 : %2");

// The temporary file a save writes before the rename, one name for each
// month file: one left by a stop is taken again by the next save.
QString temporaryPath(const QString& path) {
  const QFileInfo info(path);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
}

// A link's target is saved, as the user sees it, and the link stays.
QString resolved(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
}

QString tooLong() {
  return QStringLiteral("il dépasse %1 caractères").arg(frenchNumber(kMaxMonthFileCharacters));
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

// Reads the file, which exists, into `scratch`; the French reason when it is
// no month file.
std::optional<QString> readInto(const QString& path, QTextDocument& scratch) {
  const QFileInfo info(path);
  // Devices and pipes are no month files; a pipe could block the read.
  if (info.isDir()) return QStringLiteral("c'est un dossier");
  if (!info.isFile()) return QStringLiteral("ce n'est pas un fichier ordinaire");
  const QString tooBig = QStringLiteral("il dépasse %1 Mo").arg(kMaxMonthFileBytes / (1024 * 1024));
  if (info.size() > kMaxMonthFileBytes) return tooBig;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  if (file.size() > kMaxMonthFileBytes) return tooBig;
  // Never more than the limit, whatever the file became since it was measured.
  const QByteArray data = file.read(kMaxMonthFileBytes + 1);
  if (file.error() != QFileDevice::NoError) return file.errorString();
  if (data.size() > kMaxMonthFileBytes) return tooBig;
  switch (rtf::readRtf(data, scratch, monthFileReadLimits())) {
    case rtf::ReadResult::Read:
      break;
    case rtf::ReadResult::TooLong:
      return tooLong();
    case rtf::ReadResult::NotRtf: {
      if (data.contains('\0')) {
        return QStringLiteral("il contient un octet nul : ce n'est ni du RTF ni du texte");
      }
      QString text = rtf::decodePlainText(data);
      if (text.size() > kMaxMonthFileCharacters) return tooLong();
      rtf::setPlainTextContent(scratch, std::move(text));
      break;
    }
  }
  return monthFileLimitExceeded(scratch);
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

void saveMonthFile(const QTextDocument& document, const QString& requested) {
  const QString path = resolved(requested);
  if (const std::optional<QString> reason = monthFileLimitExceeded(document)) {
    fail(kCannotSave, path, *reason);
  }
  const QByteArray data = rtf::writeRtf(document);
  if (data.size() > kMaxMonthFileBytes) {
    fail(kCannotSave, path,
         QStringLiteral("il dépasserait %1 Mo").arg(kMaxMonthFileBytes / (1024 * 1024)));
  }
  const QByteArray target = fs::native(path);
  struct stat old {};
  const bool exists = ::stat(target.constData(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      fail<MonthFileCreateError>(QStringLiteral("Impossible de créer le fichier %1 : %2."), path,
                                 QStringLiteral("un dossier porte ce nom"));
    }
    if (!S_ISREG(old.st_mode)) {
      fail(kCannotSave, path, QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    // The rename would replace a file the user made read-only: it is left
    // as the user wanted it.
    if (::access(target.constData(), W_OK) != 0) {
      fail(kCannotSave, path,
           errno == EACCES ? QStringLiteral("le fichier est en lecture seule") : fs::reason(errno));
    }
  }

  const QString temporary = temporaryPath(path);
  const QByteArray temporaryName = fs::native(temporary);
  if (exists && fileHolds(path, data)) {
    // Nothing to replace: the file is made sure to be on the disk, which a
    // stopped save may not have done, and a temporary file it left goes.
    fs::Descriptor same(::open(target.constData(), O_RDONLY | O_CLOEXEC));
    if (!same.valid() || ::fsync(same.get()) != 0) fail(kCannotWrite, path, fs::reason(errno));
    ::unlink(temporaryName.constData());
    pruneOldVersions(path, kKeptVersions);
    return;
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
  fs::Descriptor file(::open(temporaryName.constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
  if (!file.valid()) {
    fail<MonthFileCreateError>(QStringLiteral("Impossible de créer le fichier %1 : %2"), path,
                               fs::reason(errno));
  }
  const auto abandon = [&](const QString& pattern, const QString& reason) {
    ::unlink(temporaryName.constData());
    fail(pattern, path, reason);
  };
  // A temporary file left by an earlier stop may have had another mode.
  if (exists) ::fchmod(file.get(), mode);
  // On the disk before the rename: a power cut after it finds the new file
  // whole, never an empty one.
  if (!fs::writeAll(file.get(), data) || ::fsync(file.get()) != 0 || !file.close()) {
    abandon(kCannotWrite, fs::reason(errno));
  }
  if (exists) {
    if (const std::optional<QString> reason = keepOldVersion(path)) {
      abandon(
          kCannotSave,
          QStringLiteral("l'ancienne version n'a pas pu être gardée dans le dossier « %1 » (%2)")
              .arg(QLatin1String(kOldVersionsFolder), *reason));
    }
  }
  // Before the rename: a stop between keeping and pruning leaves one version
  // more than kept, never more, as the next save prunes before its own.
  if (exists) pruneOldVersions(path, kKeptVersions);
  if (::rename(temporaryName.constData(), target.constData()) != 0) {
    abandon(kCannotWrite, fs::reason(errno));
  }
  if (!fs::syncFolder(QFileInfo(path).absolutePath())) fail(kCannotWrite, path, fs::reason(errno));
}

MonthFileLoad loadMonthFile(const QString& path, QTextDocument& out) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  std::optional<QString> reason;
  try {
    QTextDocument scratch;
    shapeLike(out, scratch);
    reason = readInto(path, scratch);
    if (!reason) {
      adopt(scratch, out);
      return {MonthFileLoad::Outcome::Read, {}};
    }
  } catch (...) {
    // The file was read into the scratch document, not `out`.
    reason = QStringLiteral("la mémoire manque");
  }
  return {MonthFileLoad::Outcome::Refused, QStringLiteral("Impossible de lire le fichier %1 : %2.")
                                               .arg(QDir::toNativeSeparators(path), *reason)};
}

}  // namespace dodurada
