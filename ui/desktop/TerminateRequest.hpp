#pragma once
// A request to end the program from outside (SIGTERM: a session logging out,
// a service manager, `kill`) is taken as the user's closing of its windows,
// so the program ends through its own quitting path with exit status 0
// rather than being cut off by the signal.

class QObject;

namespace dodurada {

// From now on, SIGTERM closes every top-level window. `owner` carries the
// watcher (the application).
void closeWindowsOnTerminate(QObject* owner);

}  // namespace dodurada
