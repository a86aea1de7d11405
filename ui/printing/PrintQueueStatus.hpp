#pragma once
// Whether the system's print queue took the last job handed to it. Qt sends
// the job when the painter ends but does not say whether the queue refused it.

#include <QString>
#include <optional>

namespace dodurada {

// The queue's reason when it refused the job that was just sent from this
// thread; nothing when it accepted it (or when the system gives no word).
std::optional<QString> lastJobRefusal();

}  // namespace dodurada
