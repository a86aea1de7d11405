#include "store/Recovery.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <cerrno>

#include "store/MonthFileLimits.hpp"

namespace dodurada {

namespace {

// The group every RTF reader skips ("{\*\…}"), put right after "{\rtf1".
const QByteArray kInfoGroup = "{\\*\\doduradarecovery ";

QByteArray lockPathOf(const QString& recovery) {
  const QFileInfo info(recovery);
  return fs::native(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                    QStringLiteral(".lock"));
}

// The lock of a recovery, taken without waiting; -1 when its writer holds it.
int tryLock(const QByteArray& lockPath) {
  const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

QByteArray recoveryBytesWith(const QByteArray& rtf, const RecoveryInfo& info, bool withOrigin) {
  QByteArray group = kInfoGroup;
  group += "month=" + QByteArray::number(info.month) + ';';
  group += "year=" + QByteArray::number(info.year) + ';';
  group += "origin=" + info.origin.path.toUtf8().toBase64() + ';';
  group += "fingerprint=" + info.origin.fingerprint.toHex() + ';';
  // The origin as it was read: a recovered sheet joins by its changes.
  if (withOrigin) group += "bytes=" + info.origin.bytes.toBase64() + ';';
  group += '}';
  const QByteArray start = "{\\rtf1";
  QByteArray bytes = rtf;
  if (bytes.startsWith(start)) {
    qsizetype at = start.size();
    // After the version number and the space that may end the word.
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) ++at;
    if (at < bytes.size() && bytes[at] == ' ') ++at;
    bytes.insert(at, group);
  }
  return bytes;
}

}  // namespace

QString recoveryFolder(const QString& dataFolder) {
  return dataFolder + QStringLiteral("Récupération");
}

QByteArray recoveryBytes(const QByteArray& rtf, const RecoveryInfo& info) {
  QByteArray bytes = recoveryBytesWith(rtf, info, true);
  // Near the limit, the origin's bytes go rather than the notes: a recovery
  // past it would never be offered. The join then finds no common version,
  // and keeps both sides' notes.
  if (bytes.size() > kMaxMonthFileBytes) bytes = recoveryBytesWith(rtf, info, false);
  return bytes;
}

std::optional<RecoveryInfo> readRecoveryInfo(const QByteArray& bytes) {
  const qsizetype begin = bytes.indexOf(kInfoGroup);
  if (begin < 0 || begin > 64) return std::nullopt;
  const qsizetype from = begin + kInfoGroup.size();
  const qsizetype end = bytes.indexOf('}', from);
  if (end < 0) return std::nullopt;
  RecoveryInfo info;
  bool month = false;
  bool year = false;
  for (const QByteArray& field : bytes.mid(from, end - from).split(';')) {
    const qsizetype equals = field.indexOf('=');
    if (equals < 0) continue;
    const QByteArray key = field.left(equals);
    const QByteArray value = field.mid(equals + 1);
    if (key == "month") info.month = value.toInt(&month);
    if (key == "year") info.year = value.toInt(&year);
    if (key == "origin") info.origin.path = QString::fromUtf8(QByteArray::fromBase64(value));
    if (key == "fingerprint") info.origin.fingerprint = QByteArray::fromHex(value);
    if (key == "bytes") info.origin.bytes = QByteArray::fromBase64(value);
  }
  if (!month || !year || info.month < 1 || info.month > 12) return std::nullopt;
  return info;
}

LeftRecovery::LeftRecovery(QString path, RecoveryInfo info, QDateTime stopped, int lock)
    : path_(std::move(path)),
      info_(std::move(info)),
      stopped_(std::move(stopped)),
      lock_(std::make_unique<fs::Descriptor>(lock)) {}

void LeftRecovery::remove() {
  ::unlink(fs::native(path_).constData());
  ::unlink(lockPathOf(path_).constData());
  lock_->close();
}

std::vector<LeftRecovery> leftRecoveries(const QString& folder) {
  std::vector<LeftRecovery> left;
  const QDir dir(folder);
  for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.rtf")}, QDir::Files)) {
    const QByteArray lockPath = lockPathOf(file.absoluteFilePath());
    const int lock = tryLock(lockPath);
    if (lock < 0) continue;  // its copy still runs
    fs::Descriptor held(lock);
    QFile in(file.absoluteFilePath());
    std::optional<RecoveryInfo> info;
    if (in.open(QIODevice::ReadOnly) && in.size() <= kMaxMonthFileBytes) {
      // The whole file: the origin's bytes kept in the group may be long.
      info = readRecoveryInfo(in.readAll());
    }
    if (!info) {
      // No recovery: the lock taken to look at it goes, held until gone.
      ::unlink(lockPath.constData());
      continue;
    }
    // The lock goes with the recovery, held while it is offered.
    left.emplace_back(file.absoluteFilePath(), *info, file.lastModified(), held.release());
  }
  std::sort(left.begin(), left.end(),
            [](const LeftRecovery& a, const LeftRecovery& b) { return a.stopped() < b.stopped(); });
  return left;
}

RecoveryFile::RecoveryFile(const QString& folder) : folder_(folder) {
  if (enabled()) thread_ = std::thread([this] { run(); });
}

bool RecoveryFile::claim() {
  if (!path_.isEmpty()) return true;
  // Nothing is made in the user's folder until there is something to keep.
  if (!QDir().mkpath(folder_)) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = QStringLiteral("Dodurada-%1-%2")
                             .arg(::getpid())
                             .arg(QRandomGenerator::global()->generate64(), 0, 36);
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".rtf"));
    const QByteArray lockPath = lockPathOf(path);
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    lock_.reset(fd);
    // Held for the whole run: a starting copy sees this writer runs.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      const std::lock_guard guard(pathMutex_);
      path_ = path;
      return true;
    }
    lock_.close();
  }
  return false;
}

QString RecoveryFile::path() const {
  const std::lock_guard guard(pathMutex_);
  return path_;
}

RecoveryFile::~RecoveryFile() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
  // Notes left unsaved keep their lock file, which the next start takes.
  if (!path_.isEmpty() && !QFileInfo::exists(path_)) ::unlink(lockPathOf(path_).constData());
}

void RecoveryFile::write(QByteArray bytes) {
  if (!enabled()) return;
  {
    const std::lock_guard guard(mutex_);
    pending_ = Job{false, std::move(bytes)};
  }
  changed_.notify_all();
}

void RecoveryFile::remove() {
  if (!enabled()) return;
  {
    const std::lock_guard guard(mutex_);
    pending_ = Job{true, {}};
  }
  changed_.notify_all();
}

std::optional<QString> RecoveryFile::writeNow(QByteArray bytes) {
  if (!enabled()) return QStringLiteral("aucun dossier de récupération");
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  // What waited is older than these bytes.
  pending_.reset();
  busy_ = true;
  lock.unlock();
  std::optional<QString> failure = perform(Job{false, std::move(bytes)});
  lock.lock();
  if (failure && !lastFailure_) lastFailure_ = failure;
  busy_ = false;
  lock.unlock();
  changed_.notify_all();
  return failure;
}

void RecoveryFile::wait() {
  if (!enabled()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_ && !pending_; });
}

std::optional<QString> RecoveryFile::takeFailure() {
  const std::lock_guard guard(mutex_);
  if (failureTaken_ || !lastFailure_) return std::nullopt;
  failureTaken_ = true;
  return lastFailure_;
}

void RecoveryFile::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (pending_ && !busy_); });
    if (!pending_ || busy_) {
      if (stopping_) return;
      continue;
    }
    const Job job = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    lock.unlock();
    const std::optional<QString> failure = perform(job);
    if (failure)
      qWarning("Dodurada: la récupération n'a pas pu être écrite : %s", qPrintable(*failure));
    lock.lock();
    if (failure && !lastFailure_) lastFailure_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}

std::optional<QString> RecoveryFile::perform(const Job& job) {
  if (job.remove && path_.isEmpty()) return std::nullopt;
  if (!claim()) return QStringLiteral("le dossier %1 refuse la récupération").arg(folder_);
  const QByteArray target = fs::native(path_);
  if (job.remove) {
    if (::unlink(target.constData()) != 0 && errno != ENOENT) return fs::reason(errno);
    return std::nullopt;
  }
  // Crash-safe like a save: a whole new file, then the rename.
  const QByteArray temporary = fs::native(path_ + QStringLiteral(".tmp"));
  fs::Descriptor file(
      ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file.valid()) return fs::reason(errno);
  if (!fs::writeAll(file.get(), job.bytes) || ::fsync(file.get()) != 0 || !file.close() ||
      ::rename(temporary.constData(), target.constData()) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    return fs::reason(error);
  }
  if (!fs::syncFolder(QFileInfo(path_).absolutePath())) return fs::reason(errno);
  return std::nullopt;
}

}  // namespace dodurada
