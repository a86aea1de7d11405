#pragma once
// Saves of month files are serialised across processes: two copies of the
// program saving the same month take turns, so neither can slip between the
// other's check of the file and its rename. An advisory lock (flock) on the
// month files' folder; the system lets it go when its holder ends, however
// it ends.

#include <QString>

#include "store/FileSystem.hpp"

namespace dodurada {

class MonthFileLock {
 public:
  // Waits, a few seconds at most, for the other copies' saves in `folder`.
  // Throws MonthFileCreateError when the folder cannot be opened (no save
  // could create a file there either), std::runtime_error with a French
  // reason when another copy holds the lock too long.
  MonthFileLock(const QString& folder, const QString& fileName);
  ~MonthFileLock();
  MonthFileLock(const MonthFileLock&) = delete;
  MonthFileLock& operator=(const MonthFileLock&) = delete;

 private:
  fs::Descriptor descriptor_;
  // The folder this lock took; empty when the thread held it already.
  QString taken_;
};

}  // namespace dodurada
