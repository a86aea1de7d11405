#include "ui/desktop/EndingSignals.hpp"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "ui/desktop/QtMessages.hpp"

namespace dodurada {

namespace {

// A signal handler may do next to nothing: it writes the signal's number to
// a socket the event loop watches, and the loop does the rest.
int signalSockets[2] = {-1, -1};

void onSignal(int number) {
  // The interrupted code may be about to read errno.
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
  errno = saved;
}

std::function<void()>& lastWords() {
  static std::function<void()> words;
  return words;
}

void sayLastWords() {
  // Once: they may end in exit() themselves.
  std::function<void()> words = std::exchange(lastWords(), {});
  if (words) words();
}

}  // namespace

void watchEndingSignals(QObject* owner, std::function<void(EndingSignal)> handler) {
  if (signalSockets[0] != -1) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
    return;  // the signals then end the program as they would any other
  }
  auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [handler = std::move(handler)] {
    // Every signal waiting is read before the handler runs:
    // it may open a question, and wait in its loop for one
    // already read.
    int terms = 0;
    bool hangUp = false;
    char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(signalSockets[1], bytes, sizeof bytes)) > 0) {
      for (ssize_t i = 0; i < count; ++i) {
        if (bytes[i] == SIGHUP)
          hangUp = true;
        else
          ++terms;
      }
    }
    if (hangUp || terms > 1)
      handler(EndingSignal::HangUp);
    else if (terms == 1)
      handler(EndingSignal::Terminate);
  });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

void setLastWords(std::function<void()> words) {
  static const bool installed = [] {
    std::atexit(sayLastWords);
    installMessageHandler();
    setBeforeFatal(sayLastWords);
    return true;
  }();
  Q_UNUSED(installed);
  lastWords() = std::move(words);
}

}  // namespace dodurada
