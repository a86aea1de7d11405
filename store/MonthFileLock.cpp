#include "store/MonthFileLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <QSet>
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

// The folders whose lock this thread holds: a second lock of one would wait
// for the first, on another descriptor, for ever.
QSet<QString>& heldByThisThread() {
  thread_local QSet<QString> held;
  return held;
}
}  // namespace

MonthFileLock::MonthFileLock(const QString& folder, const QString& fileName) {
  if (heldByThisThread().contains(folder)) return;
  // The folder itself is locked: no file of the lock's own lies among the
  // user's, and reading the folder is enough.
  descriptor_.reset(::open(fs::native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!descriptor_.valid()) {
    throw MonthFileCreateError(QStringLiteral("Impossible de créer le fichier %1 : %2")
                                   .arg(fileName, fs::reason(errno))
                                   .toStdString());
  }
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (::flock(descriptor_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: saves there are only as safe as before.
      if (errno == ENOLCK || errno == EOPNOTSUPP) break;
      throw std::runtime_error(QStringLiteral("Impossible d'enregistrer le fichier %1 : %2.")
                                   .arg(fileName, fs::reason(errno))
                                   .toStdString());
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error(
          QStringLiteral("Impossible d'enregistrer le fichier %1 : une autre copie de Dodurada "
                         "enregistre dans ce dossier depuis plus de 5 secondes.")
              .arg(fileName)
              .toStdString());
    }
    std::this_thread::sleep_for(kPoll);
  }
  taken_ = folder;
  heldByThisThread().insert(folder);
}

MonthFileLock::~MonthFileLock() {
  if (!taken_.isEmpty()) heldByThisThread().remove(taken_);
}

}  // namespace dodurada
