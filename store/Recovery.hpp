#pragma once
// Notes typed but not saved survive the program's end, however it ends: each
// running copy keeps a recovery file of its sheet in the user's data folder
// ("Récupération"), written crash-safe like a month file. A copy holds a lock
// on its own recovery for its whole run, so a later start offers only the
// recoveries whose writer no longer runs.
//
// A recovery file is an RTF document (a word processor opens it) that also
// says, in a group every RTF reader skips, which month's sheet it holds and
// the month file that sheet came from, its bytes with it.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"

namespace dodurada {

// The folder, in the user's data folder (ending in "/"), that holds the
// recoveries: "…/Dodurada/Récupération".
QString recoveryFolder(const QString& dataFolder);

// Which sheet a recovery holds.
struct RecoveryInfo {
  int month = 0;  // 1 … 12
  int year = 0;
  MonthFileOrigin origin;  // the month file the sheet came from, if any
};

// The recovery file's bytes: the sheet's RTF with `info` inside it.
QByteArray recoveryBytes(const QByteArray& rtf, const RecoveryInfo& info);
// What recoveryBytes put in; nothing when the bytes are no recovery.
std::optional<RecoveryInfo> readRecoveryInfo(const QByteArray& bytes);

// A recovery left by a copy that no longer runs. While it lives, its lock is
// held, so no other copy starting now offers it too.
class LeftRecovery {
 public:
  LeftRecovery(QString path, RecoveryInfo info, QDateTime stopped, int lock);
  LeftRecovery(LeftRecovery&&) noexcept = default;
  LeftRecovery& operator=(LeftRecovery&&) noexcept = default;

  const QString& path() const { return path_; }
  const RecoveryInfo& info() const { return info_; }
  // When its copy last wrote it: about when that copy stopped.
  const QDateTime& stopped() const { return stopped_; }
  // Removes the recovery for good.
  void remove();

 private:
  QString path_;
  RecoveryInfo info_;
  QDateTime stopped_;
  std::unique_ptr<fs::Descriptor> lock_;
};

// The recoveries in `folder` left by copies that no longer run, oldest first.
std::vector<LeftRecovery> leftRecoveries(const QString& folder);

// This copy's own recovery, written on a thread of its own so typing never
// waits for the disk. Writes and removals are done in the order asked; a
// write asked while another waits replaces it.
class RecoveryFile {
 public:
  // Keeps its recovery in `folder`, made at the first write, under a name of
  // its own whose lock it then holds for its life. An empty folder: nothing
  // is ever written.
  explicit RecoveryFile(const QString& folder);
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  bool enabled() const { return !folder_.isEmpty(); }
  // The recovery's file once one was written; empty before.
  QString path() const;

  // Writes `bytes` soon, off this thread.
  void write(QByteArray bytes);
  // Removes the recovery soon, off this thread.
  void remove();
  // Writes `bytes` now and returns once they are on the disk, with the
  // French reason when they could not be written.
  std::optional<QString> writeNow(QByteArray bytes);
  // Returns once every write and removal asked is done.
  void wait();
  // The French reason the first write that failed gave, once: a recovery
  // that cannot be written is said to the user one time, not at every key.
  std::optional<QString> takeFailure();

 private:
  struct Job {
    bool remove = false;
    QByteArray bytes;
  };
  void run();
  std::optional<QString> perform(const Job& job);
  // Takes a name of its own and its lock, once; false when the folder refuses.
  bool claim();

  QString folder_;
  mutable std::mutex pathMutex_;
  QString path_;  // written by claim() under pathMutex_
  fs::Descriptor lock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  std::optional<QString> lastFailure_;  // under mutex_
  bool failureTaken_ = false;
  std::thread thread_;
};

}  // namespace dodurada
