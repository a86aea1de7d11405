#pragma once
// Saves of month files are serialised across processes: two copies of the
// program saving the same month take turns, so neither can slip between the
// other's check of the file and its rename. An advisory lock (flock) on a
// file of the user's own, mode 0600, in the user's runtime folder
// ($XDG_RUNTIME_DIR/Dodurada, else ~/.cache/Dodurada), named after the month
// files' folder: no other user can open it, so none can hold it and stop the
// saves (a lock on the folder itself could be taken by anyone who may read
// it), and no file of the lock's lies among the user's. The system lets it go
// when its holder ends, however it ends. Advisory: it binds the copies of
// this program run by the same user, not other programs writing the files.
// The lock file is removed as the lock is let go.

#include <QString>

#include "store/FileSystem.hpp"

namespace dodurada {

// The lock file of saves in the month files' folder `folder`; empty when the
// folder cannot be found.
QString monthFileLockPath(const QString& folder);

class MonthFileLock {
 public:
  // Waits, a few seconds at most, for the other copies' saves in `folder`.
  // Throws MonthFileCreateError when the folder cannot be found (no save
  // could create a file there either), std::runtime_error with a French
  // reason when another copy holds the lock too long, or when the lock file
  // or its folder is a symbolic link or not the user's. On a file system
  // without locks (ENOLCK, EOPNOTSUPP: some network ones), or when the user
  // has no folder for it, the save goes on unlocked, and held() is false.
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
