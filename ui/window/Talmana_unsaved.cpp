// Notes are never dropped without a word: before a sheet holding unsaved
// notes is replaced (a move of the bars or the picker, the colour and font
// commands, a load) or the program ends, the user is asked whether to save
// them.

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>

#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/window/Talmana.hpp"
#include "ui/dialogs/UnsavedNotesQuestion.hpp"

namespace dodurada {

bool Talmana::holdsUnsavedNotes() const { return RichEdit1->document()->isModified(); }

bool Talmana::maySheetGo(bool* join) {
  // The program is ending: the notes are in the recovery, and nothing may
  // replace them now.
  if (ending_) return false;
  if (replacing_ || !holdsUnsavedNotes()) return true;
  releaseHeldControls();
  const int month = sheetMonth_.month();
  const int year = sheetMonth_.year();
  UnsavedNotesAnswer answer = UnsavedNotesAnswer::Cancel;
  {
    const QScopedValueRollback<int> asking(asking_, asking_ + 1);
    answer = askAboutUnsavedNotes(this, month, year, join != nullptr);
  }
  if (ending_) return false;
  switch (answer) {
    case UnsavedNotesAnswer::Save: {
      bool saved = false;
      guarded(this, [&] { saved = saveMonth(month, year); });
      return saved;
    }
    case UnsavedNotesAnswer::Discard:
      // Let go: no recovery keeps them, and nothing asks about them again.
      RichEdit1->document()->setModified(false);
      return true;
    case UnsavedNotesAnswer::Join:
      *join = true;
      return true;
    case UnsavedNotesAnswer::Cancel:
      break;
  }
  return false;
}

void Talmana::releaseHeldControls() {
  // A bar pressed by its arrow or its thumb would never see the button go up
  // (the question takes it) and would go on stepping by itself: it is told
  // now. A bar not held ignores this.
  for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), bar->mapToGlobal(QPointF()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
  }
  // An open drop-down would keep the keys from the question.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
}

bool Talmana::mayEndSession(const std::function<bool()>& mayInteract) {
  if (!holdsUnsavedNotes()) return true;
  // Whatever comes next (no one at the screen, the session killing the
  // program), the notes are kept first.
  writeRecoveryNow();
  // A question already open asks no other: the program ends with the notes
  // in the recovery.
  if (asking_ > 0 || openModals() > 0) {
    endNow();
    return true;
  }
  if (!mayInteract()) return true;
  bool mayEnd = false;
  guarded(this, [&] { mayEnd = maySheetGo(); });
  return mayEnd || ending_;
}

}  // namespace dodurada
