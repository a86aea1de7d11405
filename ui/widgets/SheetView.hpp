#pragma once
// The rich text view that shows the month sheet. Every day line ends in
// spaces whose underline is the day's rule: the view wraps the text at its
// width, draws each rule as far as its spaces go or to its own edge, and
// never moves sideways because of the spaces.

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextCharFormat>
#include <QTextEdit>
#include <functional>
#include <optional>

class QTextBlock;

namespace dodurada {

// Lines shown from a calendar (rtf/ShownOnly.hpp) are not the user's: while
// the caret or the selection is on one, the view only selects; a key never
// joins a note to one, nothing is dropped into one, and a click on one says
// which calendar it comes from.
class SheetView : public QTextEdit {
 public:
  explicit SheetView(QWidget* parent = nullptr);

  // What a click on a calendar's line says, with the calendar's name.
  static QString calendarLineMessage(const QString& calendar);
  // Told when a calendar's line is clicked; the view shows it beside the line.
  std::function<void(const QString& message)> calendarLineClicked;
  // A bar shown above the text, inside the view's frame, while `shown`: the
  // text moves down to make room for it and scrolls beneath it. Shown again,
  // it takes the height its content now needs.
  void setTopBar(QWidget* bar);
  void showTopBar(bool shown);
  // Where a key typed at the caret starts a note of its own, below the
  // caret's line: the format of that note; nothing elsewhere.
  using NoteStart = std::function<std::optional<QTextCharFormat>(const QTextCursor&)>;
  void setNoteStart(NoteStart noteStart) { noteStart_ = std::move(noteStart); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // One underline of a run of trailing spaces in one format, placed from the
  // block's top left, as the text engine would draw it.
  struct RuleStroke {
    qreal left = 0;
    qreal right = 0;  // where the spaces end; the paint stops at the view's edge
    qreal y = 0;
    qreal thickness = 1;
    QColor colour;
  };
  using Rule = QList<RuleStroke>;

  const Rule& ruleOf(const QTextBlock& block);
  Rule measureRule(const QTextBlock& block) const;
  void forgetRules();
  // The view edits, or only selects while on a calendar's line.
  void followShownOnly();
  bool onShownOnly_ = false;
  // The block layouts keep their shaped glyphs, so painting does not shape
  // the text the layout has just shaped.
  void keepGlyphs(int from, int length);

  void placeTopBar();
  QWidget* topBar_ = nullptr;

  // The rules of the blocks painted since the text or its look last changed,
  // by block number.
  QHash<int, Rule> rules_;
  NoteStart noteStart_;
};

}  // namespace dodurada
