// The queue's answer is read from the libcups that Qt's print plugin loaded
// to send the job. The program does not link libcups itself: that would load
// it and some twenty libraries it needs (TLS, Kerberos, service discovery) at
// every start, for a question asked only after a print.

#include <cups/cups.h>  // status codes only
#include <dlfcn.h>

#include <memory>

#include "ui/printing/PrintQueueStatus.hpp"

namespace dodurada {
namespace {

struct CloseLibrary {
  void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, CloseLibrary>;

// The libcups already in the process, or nothing: when no libcups is loaded,
// no job went through CUPS and there is nothing to ask.
Library loadedCups() { return Library(dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD)); }

template <typename Function>
Function* symbol(const Library& library, const char* name) {
  return reinterpret_cast<Function*>(dlsym(library.get(), name));
}

QString reasonOf(ipp_status_t status, const char* cupsReason) {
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
  return cupsReason != nullptr && *cupsReason != '\0' ? QString::fromUtf8(cupsReason)
                                                      : QStringLiteral("travail refusé.");
}

}  // namespace

std::optional<QString> lastJobRefusal() {
  const Library cups = loadedCups();
  if (!cups) return std::nullopt;
  auto* const lastError = symbol<ipp_status_t()>(cups, "cupsLastError");
  auto* const lastErrorString = symbol<const char*()>(cups, "cupsLastErrorString");
  if (lastError == nullptr) return std::nullopt;
  // libcups keeps the status of its last request per thread, and the job was
  // sent by this thread's call to cupsPrintFile inside QPainter::end.
  const ipp_status_t status = lastError();
  if (status < IPP_STATUS_ERROR_BAD_REQUEST) return std::nullopt;
  return reasonOf(status, lastErrorString != nullptr ? lastErrorString() : nullptr);
}

}  // namespace dodurada
