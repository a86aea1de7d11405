#pragma once
// The program is asked to end from outside: SIGTERM (a session logging out,
// a service manager, `kill`) or SIGHUP (the terminal or the session gone).
// Neither cuts the program off: each reaches the event loop, where the window
// ends through its own path and keeps the notes not yet saved. The program
// also has last words for the ways out it cannot refuse: a display server
// that dies ends it through exit() (X11) or a fatal message (Wayland).

#include <functional>

class QObject;

namespace dodurada {

enum class EndingSignal { Terminate, HangUp };

// From now on, SIGTERM and SIGHUP call `handler` from the event loop.
// `owner` carries the watcher (the application).
void watchEndingSignals(QObject* owner, std::function<void(EndingSignal)> handler);

// `words` runs once if the process ends through exit() or a fatal Qt message
// while they are set; an empty function unsets them.
void setLastWords(std::function<void()> words);

}  // namespace dodurada
