#include "ui/desktop/TerminateRequest.hpp"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QObject>
#include <QSocketNotifier>

namespace dodurada {

namespace {

// A signal handler may do next to nothing: it writes one byte to a socket
// the event loop watches, and the loop does the rest.
int signalSockets[2] = {-1, -1};

void onTerminate(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

}  // namespace

void closeWindowsOnTerminate(QObject* owner) {
  if (signalSockets[0] != -1) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
    return;  // SIGTERM then ends the program as it would any other
  }
  auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char bytes[16];
    while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
    }
    QApplication::closeAllWindows();
  });
  struct sigaction action = {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace dodurada
