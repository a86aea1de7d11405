#include "store/MonthFileVersions.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"

namespace dodurada {

namespace {

constexpr int kMaxCopies = 1'000'000;  // versions of one second, far beyond any use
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
bool copyNew(const QString& from, const QString& to) {
  fs::Descriptor in(::open(fs::native(from).constData(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return false;
  fs::Descriptor out(
      ::open(fs::native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!out.valid()) return false;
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
  if (::fsync(out.get()) != 0 || !out.close()) {
    const int error = errno;
    ::unlink(fs::native(to).constData());
    errno = error;
    return false;
  }
  return true;
}

struct Version {
  QString time;  // "2024-06-10 10.31.02", which sorts as time goes
  int copy = 1;
  QString name;
};

// The kept versions of the month file `fileName`, oldest first.
std::vector<Version> versionsOf(const QDir& folder, const QString& fileName) {
  const QRegularExpression pattern(
      QLatin1Char('^') + QRegularExpression::escape(baseName(fileName)) +
      QStringLiteral(R"( (\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d)(?: \((\d+)\))?)") +
      QRegularExpression::escape(suffix(fileName)) + QLatin1Char('$'));
  std::vector<Version> versions;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) continue;
    const int copy = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    versions.push_back({match.captured(1), copy, name});
  }
  std::sort(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
    return std::pair(a.time, a.copy) < std::pair(b.time, b.copy);
  });
  return versions;
}

}  // namespace

QString oldVersionName(const QString& fileName, const QDateTime& lastChange, int copy) {
  QString name =
      baseName(fileName) + QLatin1Char(' ') + lastChange.toString(u"yyyy-MM-dd HH.mm.ss");
  if (copy > 1) name += QStringLiteral(" (%1)").arg(copy);
  return name + suffix(fileName);
}

bool fileHolds(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() != data.size()) return false;
  const QByteArray content = file.read(data.size() + 1);
  return file.error() == QFileDevice::NoError && content == data;
}

std::optional<QString> keepOldVersion(const QString& path) {
  struct stat status {};
  if (::stat(fs::native(path).constData(), &status) != 0) return fs::reason(errno);
  const QString folder = folderBeside(path);
  if (::mkdir(fs::native(folder).constData(), 0777) != 0 && errno != EEXIST) {
    return fs::reason(errno);
  }
  const QDateTime lastChange = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec);
  const QString fileName = QFileInfo(path).fileName();
  // After the last version of the same second, so that the order of the
  // names stays the order of the saves.
  const QString time = lastChange.toString(u"yyyy-MM-dd HH.mm.ss");
  const Version* last = nullptr;
  const std::vector<Version> versions = versionsOf(QDir(folder), fileName);
  for (const Version& version : versions) {
    if (version.time == time) last = &version;
  }
  // Kept already, by a save that stopped before its rename.
  if (last != nullptr && sameFiles(path, folder + QLatin1Char('/') + last->name)) {
    return std::nullopt;
  }
  int copy = last != nullptr ? last->copy + 1 : 1;
  for (;; ++copy) {
    const QString target = folder + QLatin1Char('/') + oldVersionName(fileName, lastChange, copy);
    // A hard link keeps the old file as it is, at once, whatever its size;
    // the save's rename then gives the month file's name to the new file.
    bool kept = ::link(fs::native(path).constData(), fs::native(target).constData()) == 0;
    if (!kept && errno != EEXIST) kept = copyNew(path, target);
    if (kept) {
      if (!fs::syncFolder(folder)) return fs::reason(errno);
      return std::nullopt;
    }
    if (errno != EEXIST || copy >= kMaxCopies) return fs::reason(errno);
  }
}

void pruneOldVersions(const QString& path, int kept) {
  const QDir folder(folderBeside(path));
  const std::vector<Version> versions = versionsOf(folder, QFileInfo(path).fileName());
  if (std::cmp_less_equal(versions.size(), kept)) return;
  const auto end = versions.end() - kept;
  for (auto it = versions.begin(); it != end; ++it) QDir(folder).remove(it->name);
}

}  // namespace dodurada
