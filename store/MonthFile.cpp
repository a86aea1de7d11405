#include "store/MonthFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <array>
#include <cerrno>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "rtf/ParentLink.hpp"
#include "rtf/PictureResources.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfTokenizer.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/FileSystem.hpp"
#include "store/MessageSubject.hpp"
#include "store/MonthFileLock.hpp"
#include "store/MonthFileVersions.hpp"
#include "store/NoteConflicts.hpp"
#include "store/PlainText.hpp"

namespace dodurada {

namespace {

template <typename Error = std::runtime_error>
[[noreturn]] void fail(const QString& pattern, const QString& path, const QString& reason) {
  throw Error(pattern.arg(QFileInfo(path).fileName(), reason).toStdString());
}

const QString kCannotSave = QStringLiteral("Impossible d'enregistrer le fichier %1 : %2.");
const QString kCannotWrite = QStringLiteral("Impossible d'écrire le fichier %1 : %2");

// The temporary files of saves of one month file: ".Dodurada_6_2024.rtf.",
// a random part, ".tmp". The name without a random part is an older
// program's, left by a stop as well.
QString temporaryPrefix(const QString& path) {
  const QFileInfo info(path);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
}

// A temporary file of this save alone, created exclusively; invalid with
// errno set on failure.
int createTemporary(const QString& path, mode_t mode, QString& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryPrefix(path) +
                QString::number(QRandomGenerator::global()->generate64(), 36) +
                QStringLiteral(".tmp");
    const int fd = ::open(fs::native(temporary).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Under the lock no other save writes: every temporary file of this month
// file is left by a save that stopped.
void removeLeftTemporaries(const QString& path) {
  const QFileInfo info(path);
  const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
  QDir folder(info.absolutePath());
  const QStringList left = folder.entryList({prefix + QStringLiteral("*tmp")},
                                            QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : left) folder.remove(name);
}

// A link's target is saved, as the user sees it, and the link stays.
QString resolved(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
}

// True when the RTF data's groups close, up to the brace that ends the
// document: a file cut before its end (a copy or a sync not finished, a disk
// full) does not. What follows that brace is no part of the document.
bool groupsComplete(const QByteArray& data) {
  const qsizetype start = data.indexOf('{');
  if (start < 0) return false;
  rtf::Tokenizer tokens(data, start);
  qsizetype depth = 0;
  for (rtf::Token token = tokens.next(); token.kind != rtf::Token::Kind::End;
       token = tokens.next()) {
    if (token.kind == rtf::Token::Kind::GroupStart) {
      ++depth;
    } else if (token.kind == rtf::Token::Kind::GroupEnd) {
      if (--depth == 0) return true;
    } else if (token.kind == rtf::Token::Kind::Word && token.word == "bin" && token.hasParameter &&
               token.parameter > 0 && tokens.takeBinary(token.parameter).size() < token.parameter) {
      return false;
    }
  }
  return false;
}

// How many versions before its parents a month file names, so that the
// version two files share is found when it is no longer kept.
constexpr std::size_t kEarlierVersionsNamed = 64;

QString tooLong() {
  return QStringLiteral("il dépasse %1 caractères").arg(frenchNumber(kMaxMonthFileCharacters));
}

// Reads the file, which exists, into `scratch`; the French reason when it is
// no month file.
std::optional<QString> readInto(const QString& path, QTextDocument& scratch,
                                QByteArray& fingerprint, QByteArray& bytes) {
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
  fingerprint = monthFileFingerprint(data);
  bytes = data;
  return decodeInto(data, scratch);
}

}  // namespace

std::optional<QString> decodeInto(const QByteArray& data, QTextDocument& scratch) {
  // Shown whole or not at all: the end of a file cut short may be a note's.
  if (rtf::looksLikeRtf(data) && !groupsComplete(data)) {
    return QStringLiteral(
        "il est incomplet : il s'arrête avant la fin de son texte RTF (coupé, ou pas encore "
        "entièrement copié)");
  }
  switch (rtf::readRtf(data, scratch, monthFileReadLimits())) {
    case rtf::ReadResult::Read:
      setNoteConflicts(scratch, noteConflictsIn(data));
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

namespace {

// Puts the content read into the view's document in one step.
bool holdsPictures(const QTextDocument& document) {
  const QList<QTextFormat> formats = document.allFormats();
  return std::any_of(formats.begin(), formats.end(),
                     [](const QTextFormat& format) { return format.isImageFormat(); });
}

void adopt(const QTextDocument& scratch, QTextDocument& out) {
  const QTextDocumentFragment content(&scratch);
  const bool undo = out.isUndoRedoEnabled();
  out.setUndoRedoEnabled(false);
  QTextCursor cursor(&out);
  cursor.beginEditBlock();
  if (holdsPictures(out)) {
    // Only a clear lets go of the old pictures.
    out.clear();
    cursor = QTextCursor(&out);
  } else {
    // Replaced in one edit, the view lays the new content out once: a clear
    // first would lay out an empty page, hide the scroll bar, and lay the
    // content out a second time at the other width.
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
  }
  rtf::copyPictures(scratch, out);
  cursor.insertFragment(content);
  cursor.endEditBlock();
  setNoteConflicts(out, noteConflicts(scratch));
  out.setUndoRedoEnabled(undo);
  out.setModified(false);
}

}  // namespace

void shapeScratch(const QTextDocument& model, QTextDocument& document) {
  document.setDefaultFont(model.defaultFont());
  document.setDefaultTextOption(model.defaultTextOption());
  document.setDocumentMargin(model.documentMargin());
  document.setIndentWidth(model.indentWidth());
  document.setUseDesignMetrics(model.useDesignMetrics());
  document.setUndoRedoEnabled(false);
}

QByteArray monthFileFingerprint(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString monthFileIdentity(const QString& path) {
  return QDir::cleanPath(QFileInfo(resolved(path)).absoluteFilePath());
}

MonthFileOrigin monthFileAsItIs(const QString& path) {
  MonthFileOrigin origin{monthFileIdentity(path), {}, {}};
  QFile file(origin.path);
  if (QFileInfo(origin.path).isFile() && file.open(QIODevice::ReadOnly) &&
      file.size() <= kMaxMonthFileBytes) {
    const QByteArray data = file.read(kMaxMonthFileBytes + 1);
    if (file.error() == QFileDevice::NoError) {
      origin.fingerprint = monthFileFingerprint(data);
      origin.bytes = data;
    }
  }
  return origin;
}

MonthFileSave saveMonthFile(const QTextDocument& document, const QString& requested,
                            const MonthFileOrigin& origin, SaveGuard guard,
                            const QByteArray& joinedFrom) {
  const QString path = monthFileIdentity(requested);
  if (const std::optional<QString> reason = monthFileLimitExceeded(document)) {
    fail(kCannotSave, path, *reason);
  }
  QByteArray content = rtf::writeRtf(document);
  if (content.size() > kMaxMonthFileBytes) {
    fail(kCannotSave, path,
         QStringLiteral("il dépasserait %1 Mo").arg(kMaxMonthFileBytes / (1024 * 1024)));
  }
  // The notes kept twice stay marked on the other computer too; at the
  // limit, the marks go rather than the notes.
  if (QByteArray marked = withNoteConflicts(content, noteConflicts(document));
      marked.size() <= kMaxMonthFileBytes) {
    content = std::move(marked);
  }
  const QString fileName = QFileInfo(path).fileName();
  // From here to the rename, no other copy of the program saves in the folder.
  const MonthFileLock lock(QFileInfo(path).absolutePath(), fileName);
  // Unlocked (a file system without locks), another copy may be writing
  // its temporary file now: it is left alone.
  if (lock.held()) removeLeftTemporaries(path);

  const QByteArray target = fs::native(path);
  struct stat old {};
  const bool exists = ::stat(target.constData(), &old) == 0;
  // The file replaced, read once: the parent of the new one.
  QByteArray oldBytes;
  if (exists && S_ISREG(old.st_mode)) {
    QFile oldFile(path);
    if (oldFile.open(QIODevice::ReadOnly)) oldBytes = oldFile.read(kMaxMonthFileBytes + 1);
  }
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      fail<MonthFileCreateError>(QStringLiteral("Impossible de créer le fichier %1 : %2."), path,
                                 QStringLiteral("un dossier porte ce nom"));
    }
    if (!S_ISREG(old.st_mode)) {
      fail(kCannotSave, path, QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    // The rename would replace a file the user made read-only: it is left
    // as the user wanted it. The owner's permission is asked, not access():
    // root may write anything, but should not replace what its owner locked.
    if ((old.st_mode & S_IWUSR) == 0) {
      fail(kCannotSave, path, QStringLiteral("le fichier est en lecture seule"));
    }
    if (::access(target.constData(), W_OK) != 0) {
      fail(kCannotSave, path,
           errno == EACCES ? QStringLiteral("le fichier est en lecture seule") : fs::reason(errno));
    }
    if (rtf::withoutParents(oldBytes) == content) {
      // Nothing to replace: the file is made sure to be on the disk, which a
      // stopped save may not have done.
      fs::Descriptor same(::open(target.constData(), O_RDONLY | O_CLOEXEC));
      if (!same.valid() || ::fsync(same.get()) != 0) fail(kCannotWrite, path, fs::reason(errno));
      // A save stopped between keeping a version and pruning left one too
      // many: pruned now, as that save would have.
      pruneOldVersions(path, kKeptVersions, {});
      return {MonthFileSave::Outcome::Saved, {path, monthFileFingerprint(oldBytes), oldBytes}, {}};
    }
    if (guard == SaveGuard::OriginOnly &&
        (origin.path != path || monthFileAsItIs(path).fingerprint != origin.fingerprint)) {
      return {MonthFileSave::Outcome::NotShown, {}, {}};
    }
  }

  std::vector<QByteArray> parents;
  if (!oldBytes.isEmpty()) parents.push_back(monthFileFingerprint(oldBytes));
  for (const QByteArray& parent : {origin.fingerprint, joinedFrom}) {
    if (!parent.isEmpty() && std::ranges::find(parents, parent) == parents.end()) {
      parents.push_back(parent);
    }
  }
  // The versions before those, as the parents known here name them: the
  // line of versions holds when old versions are no longer kept.
  std::vector<QByteArray> earlier;
  const std::array<const QByteArray*, 2> knownParents{&oldBytes, &origin.bytes};
  for (const QByteArray* known : knownParents) {
    for (const auto& named : {rtf::parentsOf(*known), rtf::earlierOf(*known)}) {
      for (const QByteArray& version : named) {
        if (std::ranges::find(parents, version) == parents.end() &&
            std::ranges::find(earlier, version) == earlier.end()) {
          earlier.push_back(version);
        }
      }
    }
  }
  if (earlier.size() > kEarlierVersionsNamed) earlier.resize(kEarlierVersionsNamed);
  QByteArray data = rtf::withParents(content, parents, earlier);
  // At the limit, the link goes rather than the notes: a load would refuse more.
  if (data.size() > kMaxMonthFileBytes) data = content;
  const MonthFileSave saved{
      MonthFileSave::Outcome::Saved, {path, monthFileFingerprint(data), data}, {}};
  const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
  QString temporary;
  fs::Descriptor file(createTemporary(path, mode, temporary));
  if (!file.valid()) {
    fail<MonthFileCreateError>(QStringLiteral("Impossible de créer le fichier %1 : %2"), path,
                               fs::reason(errno));
  }
  const QByteArray temporaryName = fs::native(temporary);
  const auto abandon = [&](const QString& pattern, const QString& reason) {
    ::unlink(temporaryName.constData());
    fail(pattern, path, reason);
  };
  // The old file's mode, whatever the umask made of it at creation.
  if (exists) ::fchmod(file.get(), mode);
  // On the disk before the rename: a power cut after it finds the new file
  // whole, never an empty one.
  if (!fs::writeAll(file.get(), data) || !fs::syncFile(file.get()) || !file.close()) {
    abandon(kCannotWrite, fs::reason(errno));
  }
  QString keptVersion;
  if (exists) {
    if (const std::optional<QString> reason = keepOldVersion(path, keptVersion)) {
      abandon(
          kCannotSave,
          QStringLiteral("l'ancienne version n'a pas pu être gardée dans le dossier « %1 » (%2)")
              .arg(QLatin1String(kOldVersionsFolder), *reason));
    }
  }
  if (!fs::renameOver(temporaryName, target)) {
    abandon(kCannotWrite, fs::reason(errno));
  }
  // Only once the new file stands: a failed save never costs a version.
  if (exists) pruneOldVersions(path, kKeptVersions, keptVersion);
  if (!fs::syncFolder(QFileInfo(path).absolutePath())) {
    MonthFileSave flushed = saved;
    flushed.warning =
        QStringLiteral(
            "Le fichier %1 a été enregistré, mais le système n'a pas confirmé son "
            "écriture sur le disque (%2) : l'enregistrement pourrait ne pas survivre à "
            "une coupure de courant.")
            .arg(fileName, fs::reason(errno));
    return flushed;
  }
  return saved;
}

MonthFileLoad loadMonthFile(const QString& path, QTextDocument& out) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  std::optional<QString> reason;
  const MessageSubject subject(path);
  try {
    QTextDocument scratch;
    shapeScratch(out, scratch);
    QByteArray fingerprint;
    QByteArray bytes;
    reason = readInto(path, scratch, fingerprint, bytes);
    if (!reason) {
      adopt(scratch, out);
      return {MonthFileLoad::Outcome::Read, {}, {monthFileIdentity(path), fingerprint, bytes}};
    }
  } catch (...) {
    // The file was read into the scratch document, not `out`.
    reason = QStringLiteral("la mémoire manque");
  }
  return {MonthFileLoad::Outcome::Refused,
          QStringLiteral("Impossible de lire le fichier %1 : %2.")
              .arg(QDir::toNativeSeparators(path), *reason),
          {}};
}

}  // namespace dodurada
