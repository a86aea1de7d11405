/*
 * Clicks a watched button when Return or Enter is pressed on it without modifiers, through one
 * event filter that several buttons can share; other events go on to the button.
 */
#include "ui/widgets/EnterPressesButton.hpp"

#include <QAbstractButton>
#include <QKeyEvent>

namespace dodurada {

EnterPressesButton::EnterPressesButton(QObject* parent) : QObject(parent) {}

void EnterPressesButton::watch(QAbstractButton& button) { button.installEventFilter(this); }

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Enter alone; the keypad's Enter carries the keypad modifier.
  const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (!enter || !plain || button == nullptr || !button->isEnabled()) return false;
  // A held key sends repeats: they are consumed here without clicking again.
  if (!key->isAutoRepeat()) button->click();
  return true;
}

}  // namespace dodurada
