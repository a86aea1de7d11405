#include <cups/cups.h>

#include "ui/printing/PrintQueueStatus.hpp"

namespace dodurada {

std::optional<QString> lastJobRefusal() {
  // libcups keeps the status of its last request per thread, and the job was
  // sent by this thread's call to cupsPrintFile inside QPainter::end.
  const ipp_status_t status = cupsLastError();
  if (status < IPP_STATUS_ERROR_BAD_REQUEST) return std::nullopt;
  // The reasons a user can act on are said in French; the others keep the
  // print system's own words.
  switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return QStringLiteral("l'imprimante n'accepte pas de travaux.");
    case IPP_STATUS_ERROR_NOT_FOUND:
      return QStringLiteral("l'imprimante est introuvable.");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return QStringLiteral("le service d'impression ne répond pas.");
    default:
      break;
  }
  const char* reason = cupsLastErrorString();
  return reason != nullptr && *reason != '\0' ? QString::fromUtf8(reason)
                                              : QStringLiteral("travail refusé.");
}

}  // namespace dodurada
