#pragma once
// The rich text view that shows the month sheet. Every day line ends in
// spaces whose underline is the day's rule: the view wraps the text at its
// width, draws each rule as far as its spaces go or to its own edge, and
// never moves sideways because of the spaces.

#include <QTextEdit>

class QTextBlock;

namespace dodurada {

class SheetView : public QTextEdit {
 public:
  explicit SheetView(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawTrailingRule(QPainter& painter, const QTextBlock& block, const QPointF& origin) const;
};

}  // namespace dodurada
