#include "store/MonthFileVersions.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "store/ConflictCopies.hpp"
#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"

namespace dodurada {

namespace {

constexpr qint64 kChunk = 64 * 1024;

QString folderBeside(const QString& path) {
  return QFileInfo(path).absolutePath() + QLatin1Char('/') + QLatin1String(kOldVersionsFolder);
}

QString baseName(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? fileName.left(dot) : fileName;
}

QString suffix(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? fileName.mid(dot) : QString();
}

bool sameFiles(const QString& first, const QString& second) {
  QFile a(first);
  QFile b(second);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size()) {
    return false;
  }
  while (!a.atEnd()) {
    if (a.read(kChunk) != b.read(kChunk)) return false;
  }
  return a.error() == QFileDevice::NoError && b.error() == QFileDevice::NoError;
}

// A copy for file systems without hard links; false with errno set.
bool copyNew(const QString& from, const QString& to, const struct stat& source) {
  fs::Descriptor in(::open(fs::native(from).constData(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return false;
  // Readable by whom the month file was, never more: created without any
  // permission for others, then given the month file's own mode.
  fs::Descriptor out(::open(fs::native(to).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!out.valid()) return false;
  if (::fchmod(out.get(), source.st_mode & 07777) != 0) {
    const int error = errno;
    ::unlink(fs::native(to).constData());
    errno = error;
    return false;
  }
  QByteArray buffer(kChunk, Qt::Uninitialized);
  for (;;) {
    const ssize_t count = ::read(in.get(), buffer.data(), static_cast<std::size_t>(kChunk));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 || !fs::writeAll(out.get(), buffer.left(count))) {
      const int error = errno;
      ::unlink(fs::native(to).constData());
      errno = error;
      return false;
    }
    if (count == 0) break;
  }
  // The copy keeps the version's own time, which orders the versions.
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (::futimens(out.get(), times) != 0 || ::fsync(out.get()) != 0 || !out.close()) {
    const int error = errno;
    ::unlink(fs::native(to).constData());
    errno = error;
    return false;
  }
  return true;
}

struct Version {
  timespec changed{};  // the version file's own last change
  qint64 copy = 1;     // a hand-placed name may hold any number: never counted on
  QString name;
  qint64 size = 0;
};

bool savedBefore(const Version& a, const Version& b) {
  return std::tuple(a.changed.tv_sec, a.changed.tv_nsec, a.copy, a.name) <
         std::tuple(b.changed.tv_sec, b.changed.tv_nsec, b.copy, b.name);
}

// The kept versions of the month file `fileName`, oldest first.
std::vector<Version> versionsOf(const QDir& folder, const QString& fileName) {
  const QRegularExpression pattern(
      QLatin1Char('^') + QRegularExpression::escape(baseName(fileName)) +
      QStringLiteral(R"( \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d(?: \((\d+)\))?)") +
      QRegularExpression::escape(suffix(fileName)) + QLatin1Char('$'));
  std::vector<Version> versions;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) continue;
    // A link is no version: it would show, or remove, a file of elsewhere.
    struct stat status {};
    if (::lstat(fs::native(folder.filePath(name)).constData(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
      continue;
    }
    bool ok = true;
    const qint64 copy = match.captured(1).isEmpty() ? 1 : match.captured(1).toLongLong(&ok);
    versions.push_back({status.st_mtim, ok ? copy : std::numeric_limits<qint64>::max(), name,
                        static_cast<qint64>(status.st_size)});
  }
  std::sort(versions.begin(), versions.end(), savedBefore);
  return versions;
}

// The versions folder beside the month file at `path`, made when missing,
// and checked: in a folder others may write to, another user can plant a
// link or a folder of theirs under this name, to read or remove the
// versions. The French reason when it is refused.
std::optional<QString> preparedFolder(const QString& folder) {
  if (::mkdir(fs::native(folder).constData(), 0777) != 0 && errno != EEXIST) {
    return fs::reason(errno);
  }
  struct stat place {};
  if (::lstat(fs::native(folder).constData(), &place) != 0) return fs::reason(errno);
  if (S_ISLNK(place.st_mode)) return QStringLiteral("ce dossier est un lien symbolique");
  if (!S_ISDIR(place.st_mode)) return QStringLiteral("ce n'est pas un dossier");
  if (place.st_uid != ::geteuid()) {
    return QStringLiteral("ce dossier appartient à un autre utilisateur");
  }
  return std::nullopt;
}

}  // namespace

QString oldVersionName(const QString& fileName, const QDateTime& lastChange, int copy) {
  QString name = baseName(fileName) + QLatin1Char(' ') +
                 lastChange.toLocalTime().toString(u"yyyy-MM-dd HH.mm.ss");
  if (copy > 1) name += QStringLiteral(" (%1)").arg(copy);
  return name + suffix(fileName);
}

bool fileHolds(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() != data.size()) return false;
  const QByteArray content = file.read(data.size() + 1);
  return file.error() == QFileDevice::NoError && content == data;
}

std::vector<KeptVersion> keptVersions(const QString& monthFile) {
  const QDir folder(folderBeside(monthFile));
  const QString fileName = QFileInfo(monthFile).fileName();
  std::vector<Version> versions = versionsOf(folder, fileName);
  // The conflict copies kept there, ordered with the versions by their time;
  // never pruned, so apart from versionsOf.
  std::vector<bool> isCopy(versions.size(), false);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    if (!isConflictCopyName(name, fileName)) continue;
    struct stat status {};
    if (::lstat(fs::native(folder.filePath(name)).constData(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
      continue;
    }
    versions.push_back({status.st_mtim, 1, name, static_cast<qint64>(status.st_size)});
    isCopy.push_back(true);
  }
  std::vector<std::size_t> order(versions.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return savedBefore(versions[b], versions[a]); });
  std::vector<KeptVersion> kept;
  kept.reserve(versions.size());
  for (const std::size_t i : order) {
    const Version& version = versions[i];
    const qint64 ms = qint64(version.changed.tv_sec) * 1000 + version.changed.tv_nsec / 1'000'000;
    kept.push_back({folder.filePath(version.name), QDateTime::fromMSecsSinceEpoch(ms), version.size,
                    isCopy[i] ? version.name : QString()});
  }
  return kept;
}

std::optional<QString> moveIntoVersions(const QString& path) {
  const QByteArray source = fs::native(path);
  struct stat status {};
  if (::lstat(source.constData(), &status) != 0) return fs::reason(errno);
  if (S_ISLNK(status.st_mode)) return QStringLiteral("c'est un lien symbolique");
  if (!S_ISREG(status.st_mode)) return QStringLiteral("ce n'est pas un fichier ordinaire");
  const QString folder = folderBeside(path);
  if (std::optional<QString> refused = preparedFolder(folder)) {
    return QStringLiteral("le dossier « %1 » est refusé : %2")
        .arg(QLatin1String(kOldVersionsFolder), *refused);
  }
  const QFileInfo info(path);
  const QString base = baseName(info.fileName());
  const QString extension = suffix(info.fileName());
  const QDir dir(folder);
  for (int number = 1; number < 1000; ++number) {
    const QString name = number == 1
                             ? info.fileName()
                             : QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(extension);
    const QByteArray target = fs::native(dir.filePath(name));
    struct stat taken {};
    if (::lstat(target.constData(), &taken) == 0) continue;
    // A link, never over another file: the name is taken first.
    if (fs::hardLink(source, target)) {
      ::unlink(source.constData());
      return fs::syncFolder(folder) ? std::nullopt : std::optional<QString>(fs::reason(errno));
    }
    if (errno == EEXIST) continue;
    // Another file system (a folder mounted there), or one without hard
    // links: a copy with the copy's own mode and time.
    if (!copyNew(path, dir.filePath(name), status)) {
      if (errno == EEXIST) continue;
      return fs::reason(errno);
    }
    ::unlink(source.constData());
    return fs::syncFolder(folder) ? std::nullopt : std::optional<QString>(fs::reason(errno));
  }
  return QStringLiteral("trop de copies portent ce nom");
}

std::optional<QString> keepOldVersion(const QString& path, QString& keptName) {
  struct stat status {};
  if (::stat(fs::native(path).constData(), &status) != 0) return fs::reason(errno);
  const QString folder = folderBeside(path);
  if (std::optional<QString> refused = preparedFolder(folder)) return refused;
  const QDateTime lastChange = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec);
  const QString fileName = QFileInfo(path).fileName();
  const QDir dir(folder);
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
  // The first free name: a name can only be taken by a file that is there,
  // so this ends within one try more than there are files.
  const qsizetype tries = names.size() + 2;
  for (int copy = 1; copy <= tries; ++copy) {
    const QString name = oldVersionName(fileName, lastChange, copy);
    const QString target = dir.filePath(name);
    if (names.contains(name)) {
      // Kept already, by a save that stopped before its rename.
      if (sameFiles(path, target)) {
        keptName = name;
        return std::nullopt;
      }
      continue;
    }
    // A hard link keeps the old file as it is, at once, whatever its size;
    // the save's rename then gives the month file's name to the new file.
    bool kept = fs::hardLink(fs::native(path), fs::native(target));
    if (!kept && errno != EEXIST) kept = copyNew(path, target, status);
    if (kept) {
      if (!fs::syncFolder(folder)) return fs::reason(errno);
      keptName = name;
      return std::nullopt;
    }
    if (errno != EEXIST) return fs::reason(errno);
  }
  return fs::reason(EEXIST);
}

void pruneOldVersions(const QString& path, int kept, const QString& justKept) {
  const QDir folder(folderBeside(path));
  std::vector<Version> versions = versionsOf(folder, QFileInfo(path).fileName());
  // The version just kept is the newest, whatever its file's time says.
  const auto just = std::find_if(versions.begin(), versions.end(),
                                 [&](const Version& version) { return version.name == justKept; });
  if (just != versions.end()) std::rotate(just, just + 1, versions.end());
  if (std::cmp_less_equal(versions.size(), kept)) return;
  const auto end = versions.end() - kept;
  for (auto it = versions.begin(); it != end; ++it) QDir(folder).remove(it->name);
}

}  // namespace dodurada
