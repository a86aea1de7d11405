#include "store/MonthFileLock.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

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

LockPlaces& lockPlaces() {
  static LockPlaces places;
  return places;
}

// The user's home as the password database gives it; empty when unknown.
QString homeOf(uid_t user, const LockPlaces& places) {
  if (!places.home.isEmpty()) return places.home;
  const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  return QFile::decodeName(found->pw_dir);
}

// Whether the entry is the user's alone: no link, owned by the user.
bool ownedByUser(const struct stat& status) {
  return !S_ISLNK(status.st_mode) && status.st_uid == ::geteuid();
}

// Whether the folder at `path` (a link not followed) is the user's, with
// none of the `forbidden` permission bits.
bool isPrivateFolder(const QString& path, uid_t user, mode_t forbidden) {
  struct stat status {};
  return ::lstat(fs::native(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == user && (status.st_mode & forbidden) == 0;
}

// Makes the lock folder, its parent too when that is the home's cache;
// nothing when it is there.
bool makeFolder(const QString& folder) {
  const QByteArray parent = fs::native(QFileInfo(folder).absolutePath());
  if (QFileInfo(folder).absolutePath().endsWith(QLatin1String("/.cache")) &&
      ::mkdir(parent.constData(), 0700) != 0 && errno != EEXIST) {
    return false;
  }
  return ::mkdir(fs::native(folder).constData(), 0700) == 0 || errno == EEXIST;
}

// The lock folder made and checked: the user's, a folder, written by no one
// else. A folder of another user's in the user's own place (left by a run
// as root with the user's variables, before the folder stopped following
// them) is removed when empty, so it never blocks the user.
void prepareLocksFolder(const QString& folder, const QString& fileName) {
  if (!makeFolder(folder)) {
    refuse(fileName, QStringLiteral("le dossier des verrous %1 n'a pas pu être créé (%2)")
                         .arg(QDir::toNativeSeparators(folder), fs::reason(errno)));
  }
  const QByteArray native = fs::native(folder);
  struct stat place {};
  if (::lstat(native.constData(), &place) == 0 && S_ISDIR(place.st_mode) &&
      place.st_uid != ::geteuid() && ::rmdir(native.constData()) == 0 && !makeFolder(folder)) {
    refuse(fileName, QStringLiteral("le dossier des verrous %1 n'a pas pu être créé (%2)")
                         .arg(QDir::toNativeSeparators(folder), fs::reason(errno)));
  }
  if (::lstat(native.constData(), &place) != 0 || !S_ISDIR(place.st_mode) || !ownedByUser(place)) {
    refuse(fileName, QStringLiteral("le dossier des verrous %1 n'est pas un dossier à vous")
                         .arg(QDir::toNativeSeparators(folder)));
  }
  // Made by an older program under a loose umask: the user's own, closed.
  if ((place.st_mode & 022) != 0 && ::chmod(native.constData(), 0700) != 0) {
    refuse(fileName, QStringLiteral("le dossier des verrous %1 est ouvert à d'autres (%2)")
                         .arg(QDir::toNativeSeparators(folder), fs::reason(errno)));
  }
}

// The folders whose lock this thread holds: a second lock of one would wait
// for the first, on another descriptor, for ever.
QSet<QString>& heldByThisThread() {
  thread_local QSet<QString> held;
  return held;
}
}  // namespace

void setLockPlaces(const LockPlaces& places) { lockPlaces() = places; }

QString locksFolderOf(uid_t user, const LockPlaces& places) {
  const QString id = QString::number(user);
  const QString runtime = places.runtimeRoot + QLatin1Char('/') + id;
  // The session's runtime folder, as the system makes it: private.
  if (isPrivateFolder(runtime, user, 077)) return runtime + QStringLiteral("/Dodurada");
  const QString home = homeOf(user, places);
  struct stat status {};
  if (QDir::isAbsolutePath(home) && ::stat(fs::native(home).constData(), &status) == 0 &&
      S_ISDIR(status.st_mode) && status.st_uid == user) {
    return home + QStringLiteral("/.cache/Dodurada");
  }
  return places.temporaryRoot + QStringLiteral("/Dodurada-") + id;
}

QString monthFileLockPath(const QString& folder) {
  // Named after the folder itself, whatever path leads to it.
  struct stat status {};
  if (::stat(fs::native(folder).constData(), &status) != 0) return {};
  return locksFolderOf(::getuid(), lockPlaces()) + QStringLiteral("/%1-%2.lock")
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
  prepareLocksFolder(QFileInfo(path).absolutePath(), fileName);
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
