/*
 * Thin wrappers over POSIX calls that mostly report failure as false with errno set, which
 * reason() turns into text. Rename, link, flock and both kinds of flush first ask one process-wide
 * injector, and an injected error skips the real call. A Descriptor closes what it holds on
 * destruction, but only an explicit close() tells whether that failed.
 */
#include "store/FileSystem.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace dodurada::fs {

Descriptor::~Descriptor() { close(); }

bool Descriptor::close() {
  if (fd_ < 0) return true;
  const int result = ::close(fd_);
  // Forgotten even when the close failed: the number may already belong to another open file,
  // which a second close would hit.
  fd_ = -1;
  return result == 0;
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString reason(int error) { return qt_error_string(error); }

bool writeAll(int fd, const QByteArray& data) {
  qsizetype written = 0;
  while (written < data.size()) {
    // A short write goes on where it stopped: if 4 of 10 bytes went out, the next call starts at
    // byte 4 with 6 left.
    const ssize_t count =
        ::write(fd, data.constData() + written, static_cast<std::size_t>(data.size() - written));
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 0) {
      // A count of zero sets no errno, so one is given here rather than looping without progress.
      errno = EIO;
      return false;
    }
    written += static_cast<qsizetype>(count);
  }
  return true;
}

FileStamp fileStamp(const QString& path) {
  struct stat status {};
  // Any failure of stat, not just a missing file, gives the default stamp, so two failed looks
  // compare equal.
  if (::stat(native(path).constData(), &status) != 0) return {};
  const auto nanoseconds = [](const timespec& time) {
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
  };
  return {true,
          static_cast<qint64>(status.st_size),
          nanoseconds(status.st_mtim),
          nanoseconds(status.st_ctim),
          static_cast<quint64>(status.st_dev),
          static_cast<quint64>(status.st_ino)};
}

namespace {

std::function<int(Step)>& injector() {
  static std::function<int(Step)> instance;
  return instance;
}

// True when a test made the step fail; errno is then its error.
bool injected(Step step) {
  if (!injector()) return false;
  const int error = injector()(step);
  if (error == 0) return false;
  errno = error;
  return true;
}

}  // namespace

void setFaultInjector(std::function<int(Step)> function) { injector() = std::move(function); }

bool renameOver(const QByteArray& from, const QByteArray& to) {
  return !injected(Step::Rename) && ::rename(from.constData(), to.constData()) == 0;
}

bool hardLink(const QByteArray& from, const QByteArray& to) {
  return !injected(Step::Link) && ::link(from.constData(), to.constData()) == 0;
}

bool syncFile(int fd) { return !injected(Step::SyncFile) && ::fsync(fd) == 0; }

bool lock(int fd, int operation) { return !injected(Step::Lock) && ::flock(fd, operation) == 0; }

bool syncFolder(const QString& folder) {
  if (injected(Step::SyncFolder)) return false;
  Descriptor fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return false;
  // Some file systems cannot flush a folder on its own and say so; they
  // write its entries with the files.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return false;
  return fd.close();
}

}  // namespace dodurada::fs
