#include "ui/printing/PrintQueueStatus.hpp"

namespace dodurada {

// Without libcups the program cannot ask the queue; Qt's own checks stand.
std::optional<QString> lastJobRefusal() { return std::nullopt; }

}  // namespace dodurada
