#pragma once
// The few POSIX file calls month files need beyond what Qt offers: writes
// flushed to the disk, renames over a file, hard links and folder flushes.

#include <QByteArray>
#include <QString>
#include <functional>

namespace dodurada::fs {

// An open file descriptor, closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; false, with errno set, when the close reports an error.
  bool close();
  // Closes the one held and holds `fd` instead.
  void reset(int fd) {
    close();
    fd_ = fd;
  }
  // Hands the descriptor over, open, to the caller.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

QByteArray native(const QString& path);

// The system's reason for the error number, in the user's language (French:
// the program sets its messages so).
QString reason(int error);

// Writes all of `data`, retrying short writes; false with errno set on failure.
bool writeAll(int fd, const QByteArray& data);

// Writes the folder's entries to the disk, so that a file just renamed or
// linked in it stays after a power cut; false with errno set on failure.
bool syncFolder(const QString& folder);

// rename(2) and link(2); false with errno set on failure.
bool renameOver(const QByteArray& from, const QByteArray& to);
bool hardLink(const QByteArray& from, const QByteArray& to);
// fsync(2) of a file; false with errno set on failure.
bool syncFile(int fd);
// flock(2); false with errno set on failure.
bool lock(int fd, int operation);

// What tells that a file changed: its size, times and identity. Two stamps
// alike a moment apart say that no one is writing the file.
struct FileStamp {
  bool exists = false;
  qint64 size = 0;
  qint64 modified = 0;  // nanoseconds since the epoch
  qint64 changed = 0;   // the inode's change, likewise
  quint64 device = 0;
  quint64 inode = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file at `path`, a link followed; exists false when there is none.
FileStamp fileStamp(const QString& path);

// The steps a test may make fail as a failing disk, a file system without
// hard links or one without locks would: the injector returns the error
// number the step fails with, 0 to let it run. None is set outside tests.
enum class Step { Link, Rename, SyncFolder, Lock, SyncFile };
void setFaultInjector(std::function<int(Step)> injector);

}  // namespace dodurada::fs
