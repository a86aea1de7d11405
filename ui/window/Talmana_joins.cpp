// What a join did, said once in a box, and the notes it kept twice marked on
// the sheet until the user edits them. The marks live in the view, never in
// the document, so no save writes them as the notes' own formatting.

#include <QApplication>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTextEdit>

#include "store/SheetJoin.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

namespace {

// Light amber: read as "look here", beside the user's own colours.
const QColor kConflictMark(255, 226, 140);

}  // namespace

void Talmana::showJoin(const SheetJoinSummary& summary) {
  QList<QTextEdit::ExtraSelection> marks;
  for (const auto& [start, end] :
       noteRanges(*RichEdit1->document(), sheetMonth_, sheetForm(), summary.marked)) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(RichEdit1->document());
    mark.cursor.setPosition(start);
    mark.cursor.setPosition(end, QTextCursor::KeepAnchor);
    mark.format.setBackground(kConflictMark);
    marks << mark;
  }
  RichEdit1->setExtraSelections(marks);
  const QScopedValueRollback<int> asking(asking_, asking_ + 1);
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(),
                  joinSummaryText(summary), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("joinSummary"));
  runModal(box);
}

void Talmana::unmarkEdited(int position, int removed, int added) {
  QList<QTextEdit::ExtraSelection> marks = RichEdit1->extraSelections();
  if (marks.isEmpty()) return;
  const int end = position + std::max(removed, added);
  const auto edited = [&](const QTextEdit::ExtraSelection& mark) {
    return mark.cursor.selectionStart() <= end && mark.cursor.selectionEnd() >= position;
  };
  if (marks.removeIf(edited) > 0) RichEdit1->setExtraSelections(marks);
}

QList<QPair<int, int>> Talmana::conflictMarks() const {
  QList<QPair<int, int>> ranges;
  for (const QTextEdit::ExtraSelection& mark : RichEdit1->extraSelections()) {
    ranges << qMakePair(mark.cursor.selectionStart(), mark.cursor.selectionEnd());
  }
  return ranges;
}

}  // namespace dodurada
