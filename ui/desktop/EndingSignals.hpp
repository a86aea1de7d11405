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

// Terminate: a first SIGTERM, a close that may ask about unsaved notes.
// HangUp: SIGHUP, or SIGTERM again: an end at once that keeps the notes.
enum class EndingSignal { Terminate, HangUp };

// From now on, SIGTERM and SIGHUP call `handler` from the event loop. The
// signals that arrived together (a session manager sends SIGTERM and SIGHUP
// at once) are read together and call it once, with the strongest: HangUp
// when one was SIGHUP or two were SIGTERM. A handler that opens a question
// is called again, from the question's loop, for the signals after.
// `owner` carries the watcher (the application).
void watchEndingSignals(QObject* owner, std::function<void(EndingSignal)> handler);

// `words` runs once if the process ends through exit() or a fatal Qt message
// while they are set; an empty function unsets them.
void setLastWords(std::function<void()> words);

}  // namespace dodurada
