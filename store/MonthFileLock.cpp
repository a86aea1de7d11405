#include "store/MonthFileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <thread>

#include "store/MonthFile.hpp"

namespace dodurada {

namespace {
// A save takes milliseconds; a copy that holds the lock this long is stuck
// (stopped in a debugger, its disk gone), and the user hears why.
constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(5);

[[noreturn]] void refuse(const QString& fileName, const QString& reason) {
  throw std::runtime_error(QStringLiteral("Impossible d'enregistrer le fichier %1 : %2.")
                               .arg(fileName, reason)
                               .toStdString());
}

// The user's own folder for locks: the session's runtime folder, private to
// the user by its rules, else the user's cache; empty when there is neither.
QString locksFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString base = !runtime.isEmpty() && QDir::isAbsolutePath(runtime)
                           ? runtime
                           : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  return base.isEmpty() ? QString() : base + QStringLiteral("/Dodurada");
}

// Whether the entry is the user's alone: no link, owned by the user.
bool ownedByUser(const struct stat& status) {
  return !S_ISLNK(status.st_mode) && status.st_uid == ::geteuid();
}

// The folders whose lock this thread holds: a second lock of one would wait
// for the first, on another descriptor, for ever.
QSet<QString>& heldByThisThread() {
  thread_local QSet<QString> held;
  return held;
}
}  // namespace

QString monthFileLockPath(const QString& folder) {
  // Named after the folder itself, whatever path leads to it.
  struct stat status {};
  if (::stat(fs::native(folder).constData(), &status) != 0) return {};
  return locksFolder() + QStringLiteral("/%1-%2.lock")
                             .arg(quint64(status.st_dev), 0, 16)
                             .arg(quint64(status.st_ino), 0, 16);
}

MonthFileLock::MonthFileLock(const QString& folder, const QString& fileName) {
  // Taken already by this thread (a save within a join): the outer lock
  // serves both.
  if (heldByThisThread().contains(folder)) {
    held_ = true;
    return;
  }
  const QString path = monthFileLockPath(folder);
  if (path.isEmpty()) {
    throw MonthFileCreateError(QStringLiteral("Impossible de créer le fichier %1 : %2")
                                   .arg(fileName, fs::reason(errno))
                                   .toStdString());
  }
  const QString locks = locksFolder();
  const QByteArray nativeLocks = fs::native(locks);
  // No folder of the user's for it (no runtime folder, a home that cannot
  // be written): the save goes on unlocked, as on a file system without
  // locks.
  if (locks.isEmpty() ||
      (::mkdir(nativeLocks.constData(), 0700) != 0 && errno != EEXIST && !QDir().mkpath(locks))) {
    return;
  }
  struct stat place {};
  if (::lstat(nativeLocks.constData(), &place) != 0 || !S_ISDIR(place.st_mode) ||
      !ownedByUser(place)) {
    refuse(fileName, QStringLiteral("le dossier des verrous %1 n'est pas un dossier à vous")
                         .arg(QDir::toNativeSeparators(locks)));
  }
  const QByteArray nativePath = fs::native(path);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    // Readable and writable by its user alone: no one else can open it, so
    // no one else can hold its lock.
    descriptor_.reset(
        ::open(nativePath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat status {};
    if (!descriptor_.valid() || ::fstat(descriptor_.get(), &status) != 0 ||
        !S_ISREG(status.st_mode) || !ownedByUser(status)) {
      refuse(fileName, QStringLiteral("son verrou %1 n'est pas un fichier à vous")
                           .arg(QDir::toNativeSeparators(path)));
    }
    while (!fs::lock(descriptor_.get(), LOCK_EX | LOCK_NB)) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        // A file system without locks: the save goes on unlocked, as a save
        // made with no other copy of the program running would.
        if (errno == ENOLCK || errno == EOPNOTSUPP) return;
        refuse(fileName, fs::reason(errno));
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        refuse(fileName, QStringLiteral("une autre copie de Dodurada enregistre dans ce dossier "
                                        "depuis plus de 5 secondes"));
      }
      std::this_thread::sleep_for(kPoll);
    }
    // The holder before removed the file as it let go: this lock is on a
    // file no other copy will open, and the name is taken afresh.
    struct stat named {};
    if (::stat(nativePath.constData(), &named) == 0 && named.st_dev == status.st_dev &&
        named.st_ino == status.st_ino) {
      break;
    }
  }
  path_ = nativePath;
  held_ = true;
  taken_ = folder;
  heldByThisThread().insert(folder);
}

MonthFileLock::~MonthFileLock() {
  // Removed while held, so the locks of the folders saved in do not pile
  // up; a copy waiting on this file sees it gone and takes the name afresh.
  if (taken_.isEmpty()) return;
  heldByThisThread().remove(taken_);
  ::unlink(path_.constData());
}

}  // namespace dodurada
