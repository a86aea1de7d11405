#pragma once
// Saves of month files are serialised across processes: two copies of the
// program saving the same month take turns, so neither can slip between the
// other's check of the file and its rename. An advisory lock (flock) on a
// file of the user's own, mode 0600, in the user's lock folder, named after
// the month files' folder: no other user can open it, so none can hold it
// and stop the saves (a lock on the folder itself could be taken by anyone
// who may read it), and no file of the lock's lies among the user's. The
// system lets it go when its holder ends, however it ends. Advisory: it binds
// the copies of this program run by the same user, not other programs
// writing the files. The lock file is removed as the lock is let go.
//
// Every copy of one user's program must find the same lock, whatever its
// environment (a terminal without XDG_RUNTIME_DIR, `su` or `sudo -E` keeping
// another user's variables): the lock folder follows from the user's id and
// the password database alone, never from environment variables. See
// docs/locks.md.

#include <sys/types.h>

#include <QString>

#include "store/FileSystem.hpp"

namespace dodurada {

// Where lock folders are looked for. The program uses the system's; tests
// point them into a folder of their own.
struct LockPlaces {
  QString runtimeRoot = QStringLiteral("/run/user");  // the users' runtime folders
  // The user's home; empty: the password database's entry for the user.
  QString home;
  QString temporaryRoot = QStringLiteral("/tmp");  // shared, sticky
};
void setLockPlaces(const LockPlaces& places);

// The lock folder of the user `user`, chosen by what stands on the disk:
// "<runtimeRoot>/<uid>/Dodurada" when that runtime folder is a folder (not a
// link) owned by the user with no access for others; else
// "<home>/.cache/Dodurada" when the home is a folder owned by the user; else
// "<temporaryRoot>/Dodurada-<uid>" (a user with no home, such as "nobody").
QString locksFolderOf(uid_t user, const LockPlaces& places);

// The lock file of saves in the month files' folder `folder`; empty when the
// folder cannot be found.
QString monthFileLockPath(const QString& folder);

class MonthFileLock {
 public:
  // Waits, a few seconds at most, for the other copies' saves in `folder`.
  // Throws MonthFileCreateError when the folder cannot be found (no save
  // could create a file there either), std::runtime_error with a French
  // reason when another copy holds the lock too long, when the lock folder
  // cannot be made, or when it or the lock file is a symbolic link or not the
  // user's. Only on a file system without locks (ENOLCK, EOPNOTSUPP: some
  // network ones) does the save go on unlocked, and held() is false.
  MonthFileLock(const QString& folder, const QString& fileName);
  ~MonthFileLock();
  MonthFileLock(const MonthFileLock&) = delete;
  MonthFileLock& operator=(const MonthFileLock&) = delete;

  // Whether the lock is held: only then is every other save known to wait.
  bool held() const { return held_; }

 private:
  QByteArray path_;
  fs::Descriptor descriptor_;  // closed after the file is removed
  bool held_ = false;
  // The folder this lock took; empty when it took none (held by this thread
  // already, or saves go on unlocked).
  QString taken_;
};

}  // namespace dodurada
