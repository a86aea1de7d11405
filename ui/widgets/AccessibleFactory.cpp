/*
 * Supplies Qt's accessibility layer with interfaces for a few widgets and declines the rest by
 * returning null, so that Qt looks further for one. A control is hidden by a dynamic property set
 * on it, which the container interface reads back whenever it lists its children; the mark
 * therefore counts only under a parent that is served by that interface.
 */
#include "ui/widgets/AccessibleFactory.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QTableView>

#include "ui/widgets/MonthGridAccessible.hpp"

namespace dodurada {

namespace {

constexpr char kKeptOut[] = "dodurada_keptFromAssistiveTechnology";

// An unmarked object yields an invalid QVariant, which reads as false, so children are shown by
// default.
bool isKeptOut(const QObject* object) { return object->property(kKeptOut).toBool(); }

// A plain container whose children, less those kept out, are what a reader
// finds in it.
class ContainerAccessible : public QAccessibleWidget {
 public:
  explicit ContainerAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  int childCount() const override { return static_cast<int>(shownChildren().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = shownChildren();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
  }
  // Positions count shown children only: with A, a kept-out B and C, the count is 2, C is at 1 and
  // B gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || !child->object() || !child->object()->isWidgetType()) return -1;
    return static_cast<int>(shownChildren().indexOf(static_cast<QWidget*>(child->object())));
  }

 private:
  // The same children as Qt's own interface gives, less those kept out.
  QList<QWidget*> shownChildren() const {
    QList<QWidget*> shown;
    // The base class is named explicitly here and for child(): the overrides call this method, so
    // a virtual call would recurse without end.
    const int count = QAccessibleWidget::childCount();
    for (int index = 0; index < count; ++index) {
      QAccessibleInterface* child = QAccessibleWidget::child(index);
      QObject* object = child != nullptr ? child->object() : nullptr;
      if (object != nullptr && object->isWidgetType() && !isKeptOut(object)) {
        shown.append(static_cast<QWidget*>(object));
      }
    }
    return shown;
  }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // The About box is a window of its own with one button: to a reader, a dialog.
  if (className == QLatin1String("dodurada::Tlapropo")) {
    return new QAccessibleWidget(widget, QAccessible::Dialog);
  }
  if (auto* view = qobject_cast<QTableView*>(widget);
      view != nullptr && qobject_cast<QCalendarWidget*>(widget->parentWidget()) != nullptr) {
    return new MonthGridAccessible(view);
  }
  // Compares the exact meta-object, so a QWidget subclass declaring Q_OBJECT doesn't match and
  // keeps Qt's interface.
  if (widget->metaObject() == &QWidget::staticMetaObject) {
    return new ContainerAccessible(widget);
  }
  return nullptr;
}

}  // namespace

void installAccessibleFactory() {
  // The static's initialiser runs on the first call only.
  static const bool installed = [] {
    QAccessible::installFactory(&makeInterface);
    return true;
  }();
  Q_UNUSED(installed);
}

void keepFromAssistiveTechnology(QWidget& control) { control.setProperty(kKeptOut, true); }

}  // namespace dodurada
