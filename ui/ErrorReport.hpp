#pragma once
// The standard error report: a failed handler ends in a critical message box
// with the error's text, one "OK" button and the application's title; the
// program then goes on with the next event.

#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace dodurada {

void reportError(QWidget* parent, const QString& message);

// Runs a handler; any exception it throws becomes the error report, so none
// ever reaches Qt's event loop.
template <typename Handler>
void guarded(QWidget* parent, Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    reportError(parent, QString::fromUtf8(error.what()));
  } catch (...) {
    reportError(parent, QStringLiteral("Erreur inconnue"));
  }
}

}  // namespace dodurada
