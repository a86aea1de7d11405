// What a join did, said once in a box, and the notes it kept twice marked on
// the sheet until the user settles them. The conflicts are recorded with the
// sheet's document and its month file (store/NoteConflicts.hpp); the marks
// are drawn from that record in the view, never in the document, so no save
// writes them as the notes' own formatting. A bar above the sheet, shown
// while the month holds conflicts, counts them and settles the one at the
// caret: keep this text, keep the other, keep both, or go to the next.

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include "store/NoteConflicts.hpp"
#include "store/SheetJoin.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/widgets/SheetView.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

namespace {

// Light amber: read as "look here", beside the user's own colours; the
// other computer's text a shade deeper.
const QColor kConflictMark(255, 226, 140);
const QColor kOtherConflictMark(255, 200, 110);

// The description serves twice, as tooltip and for screen readers. A "&" in the text marks a
// shortcut letter, so it is stripped from the accessible name.
QPushButton* barButton(QWidget* bar, const char* name, const QString& text,
                       const QString& description) {
  auto* button = new QPushButton(text, bar);
  button->setObjectName(QLatin1String(name));
  button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
  button->setAccessibleDescription(description);
  button->setToolTip(description);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// Needs RichEdit1 and lenregistrer already built: the first takes the bar and the event filters,
// the second ends the tab order. Until this has run conflictBar_ is null, and the methods that
// draw the marks and the caret's text return at once.
void Talmana::buildConflictBar() {
  conflictBar_ = new QFrame;
  conflictBar_->setObjectName(QStringLiteral("conflictBar"));
  conflictBar_->setAccessibleName(QStringLiteral("Notes en conflit"));
  conflictBar_->setFrameShape(QFrame::StyledPanel);
  conflictBar_->setAutoFillBackground(true);
  // Text colour is set along with the background, so a dark desktop theme cannot leave pale text
  // on amber.
  QPalette colours = conflictBar_->palette();
  colours.setColor(QPalette::Window, kConflictMark.lighter(110));
  colours.setColor(QPalette::WindowText, Qt::black);
  conflictBar_->setPalette(colours);
  // A plain small font, not the sheet's large bold underlined one: the
  // four buttons fit across the sheet's width.
  QFont plain = QApplication::font();
  plain.setBold(false);
  plain.setUnderline(false);
  plain.setPixelSize(11);
  conflictBar_->setFont(plain);
  auto* rows = new QVBoxLayout(conflictBar_);
  rows->setContentsMargins(4, 2, 4, 2);
  rows->setSpacing(2);
  conflictCount_ = new QLabel(conflictBar_);
  conflictCount_->setObjectName(QStringLiteral("conflictCount"));
  conflictCount_->setWordWrap(true);
  rows->addWidget(conflictCount_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  keepThis_ = barButton(conflictBar_, "garderCeluiCi", QStringLiteral("Garder celui-ci"),
                        QStringLiteral("Garde le texte où est le curseur, et efface l'autre"));
  keepOther_ = barButton(conflictBar_, "garderAutre", QStringLiteral("Garder l'autre"),
                         QStringLiteral("Garde l'autre texte, et efface celui où est le curseur"));
  keepBoth_ = barButton(conflictBar_, "garderLesDeux", QStringLiteral("Garder les deux"),
                        QStringLiteral("Garde les deux textes comme deux notes"));
  nextConflict_ = barButton(conflictBar_, "conflitSuivant", QStringLiteral("Suivant"),
                            QStringLiteral("Va au conflit suivant"));
  for (QPushButton* button : {keepThis_, keepOther_, keepBoth_, nextConflict_}) {
    buttons->addWidget(button);
  }
  rows->addLayout(buttons);
  static_cast<SheetView*>(RichEdit1)->setTopBar(conflictBar_);
  // Makes one click handler per choice. The choice is captured by value because the handler
  // outlives this call.
  const auto run = [this](Settling how) {
    return [this, how] { guarded(this, [this, how] { settleConflict(how); }); };
  };
  connect(keepThis_, &QPushButton::clicked, this, run(Settling::KeepThis));
  connect(keepOther_, &QPushButton::clicked, this, run(Settling::KeepOther));
  connect(keepBoth_, &QPushButton::clicked, this, run(Settling::KeepBoth));
  connect(nextConflict_, &QPushButton::clicked, this,
          [this] { guarded(this, [this] { goToNextConflict(); }); });
  // Each caret move rewrites the bar's text and enables or disables the buttons that need a text
  // under the caret.
  connect(RichEdit1, &QTextEdit::cursorPositionChanged, this, [this] { showConflictAtCaret(); });
  // The record changed without the text (Garder les deux, or its undo).
  RichEdit1->document()->installEventFilter(this);
  // Whose text is under the pointer.
  RichEdit1->viewport()->installEventFilter(this);
  // Puts the four buttons between the sheet and lenregistrer. setTabChain links those two
  // directly, so it has to run before this; run later, it would push the buttons out of that
  // place.
  QWidget::setTabOrder(RichEdit1, keepThis_);
  QWidget::setTabOrder(keepThis_, keepOther_);
  QWidget::setTabOrder(keepOther_, keepBoth_);
  QWidget::setTabOrder(keepBoth_, nextConflict_);
  QWidget::setTabOrder(nextConflict_, lenregistrer);
}

// Serves the two objects watched by buildConflictBar. A change of the conflict record only
// schedules a redraw and passes on to the base class; a tooltip request on the sheet is answered
// here and goes no further.
bool Talmana::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichEdit1->document() && event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kNoteConflictsProperty) {
    // Within an edit block the text may be half replaced: drawn once it ends.
    QMetaObject::invokeMethod(this, &Talmana::showConflictMarks, Qt::QueuedConnection);
  } else if (watched == RichEdit1->viewport() && event->type() == QEvent::ToolTip) {
    // The event was sent to the viewport, so its position is already in the coordinates
    // cursorForPosition expects. That call returns the nearest text position, so a pointer in the
    // blank past a line's end takes that line's end.
    auto* help = static_cast<QHelpEvent*>(event);
    const int position = RichEdit1->cursorForPosition(help->pos()).position();
    const QString whose = conflictTextAt(position);
    if (whose.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), whose, RichEdit1->viewport());
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// An empty computer name is never taken for this computer. Without a valid time the label leaves
// the time out; otherwise it is shown in local time and in French, whatever the desktop's
// language, as in "Texte de l'autre ordinateur, 8 mars 14:05".
QString Talmana::whoseText(const ConflictText& side) const {
  if (!side.computer.isEmpty() && side.computer == thisComputer()) {
    return QStringLiteral("Votre texte");
  }
  if (!side.written.isValid()) return QStringLiteral("Texte de l'autre ordinateur");
  return QStringLiteral("Texte de l'autre ordinateur, %1")
      .arg(QLocale(QLocale::French, QLocale::France)
               .toString(side.written.toLocalTime(), QStringLiteral("d MMMM HH:mm")));
}

// Both ends count as inside, so a caret just after the last character still finds its text: a
// range of 10 to 25 matches 10 and 25. Where ranges touch, the earlier place in the list wins, and
// its first text before its second. When nothing matches, the result is null and *first is left as
// it was. The pointer is into conflictPlaces_ and lasts only until showConflictMarks replaces that
// list.
const ConflictPlace* Talmana::conflictPlaceAt(int position, bool* first) const {
  for (const ConflictPlace& place : conflictPlaces_) {
    for (const bool isFirst : {true, false}) {
      const std::pair<int, int>& range = isFirst ? place.first : place.second;
      if (position >= range.first && position <= range.second) {
        if (first != nullptr) *first = isFirst;
        return &place;
      }
    }
  }
  return nullptr;
}

// Returns an empty string where no conflict text stands; callers use that as their test for "not
// in a conflict".
QString Talmana::conflictTextAt(int position) const {
  bool first = true;
  const ConflictPlace* place = conflictPlaceAt(position, &first);
  if (place == nullptr) return {};
  const NoteConflicts record = noteConflicts(*RichEdit1->document());
  // The places can be older than the record, since the redraw after a change of the record is
  // queued. An index past the end is treated as no conflict.
  if (place->conflict >= record.size()) return {};
  const NoteConflict& conflict = record[place->conflict];
  return whoseText(first ? conflict.first : conflict.second);
}

// Rebuilds conflictPlaces_ from the document, then everything drawn from it: marks, bar, caret
// text and calendar days. The order matters, as the later steps read the new places.
void Talmana::showConflictMarks() {
  if (conflictBar_ == nullptr) return;
  const QTextDocument& sheet = *RichEdit1->document();
  // Most sheets hold no conflict: nothing read.
  const bool none = noteConflicts(sheet).empty();
  // With no conflict left but places still held, it goes on once more, to clear the old marks and
  // hide the bar.
  if (none && conflictPlaces_.empty()) return;
  conflictPlaces_ =
      none ? std::vector<ConflictPlace>{} : conflictPlaces(sheet, sheetMonth_, sheetForm());
  QList<QTextEdit::ExtraSelection> marks;
  for (const ConflictPlace& place : conflictPlaces_) {
    for (const bool first : {true, false}) {
      const std::pair<int, int>& range = first ? place.first : place.second;
      QTextEdit::ExtraSelection mark;
      mark.cursor = QTextCursor(RichEdit1->document());
      mark.cursor.setPosition(range.first);
      mark.cursor.setPosition(range.second, QTextCursor::KeepAnchor);
      mark.format.setBackground(first ? kConflictMark : kOtherConflictMark);
      marks << mark;
    }
  }
  // Replaces the whole former list, so an empty one removes every mark.
  RichEdit1->setExtraSelections(marks);
  static_cast<SheetView*>(RichEdit1)->showTopBar(!conflictPlaces_.empty());
  showConflictAtCaret();
  markConflictDays();
}

// Composes the count and the caret's side, for example "3 notes modifiées des deux côtés. Ici :
// Votre texte."
void Talmana::showConflictAtCaret() {
  if (conflictBar_ == nullptr || conflictPlaces_.empty()) return;
  const qsizetype count = static_cast<qsizetype>(conflictPlaces_.size());
  QString text = count == 1 ? QStringLiteral("1 note modifiée des deux côtés.")
                            : QStringLiteral("%1 notes modifiées des deux côtés.").arg(count);
  const QString whose = conflictTextAt(RichEdit1->textCursor().position());
  if (whose.isEmpty()) {
    text += QStringLiteral(" Placez le curseur dans un texte surligné.");
  } else {
    text += QStringLiteral(" Ici : %1.").arg(whose);
  }
  conflictCount_->setText(text);
  conflictCount_->setAccessibleName(text);
  static_cast<SheetView*>(RichEdit1)->showTopBar(true);
  // Only the three settling buttons depend on the caret; nextConflict_ stays usable from anywhere
  // in the sheet.
  for (QPushButton* button : {keepThis_, keepOther_, keepBoth_}) {
    button->setEnabled(!whose.isEmpty());
  }
}

// The caret decides which conflict is settled and which of its texts is "this" one. Outside any
// conflict text nothing changes.
void Talmana::settleConflict(Settling how) {
  bool first = true;
  const ConflictPlace* found = conflictPlaceAt(RichEdit1->textCursor().position(), &first);
  if (found == nullptr) return;
  // A copy, because found points into conflictPlaces_, which the redraw at the end replaces.
  const ConflictPlace place = *found;
  QTextDocument& sheet = *RichEdit1->document();
  NoteConflicts record = noteConflicts(sheet);
  QTextCursor edit(&sheet);
  // One step of the undo history, the record with the text.
  edit.beginEditBlock();
  if (how != Settling::KeepBoth) {
    // With the caret in the first text, KeepOther gives true == true and erases the first, while
    // KeepThis gives false == true and erases the second. With the caret in the second text both
    // results are reversed.
    const bool eraseFirst = (how == Settling::KeepOther) == first;
    const std::pair<int, int> erased = eraseFirst ? place.first : place.second;
    // Must be worked out before the text is removed. A block's length counts its paragraph
    // separator, hence the -1: a block at 40 of length 13 is wholly covered by the range 40 to 52.
    // A text that shares its paragraph, as on a day line, leaves the rest of the line standing.
    const QTextBlock block = sheet.findBlock(erased.first);
    const bool wholeParagraph =
        erased.first == block.position() && erased.second == block.position() + block.length() - 1;
    edit.setPosition(erased.first);
    edit.setPosition(erased.second, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    // The paragraph it stood in goes with it.
    if (wholeParagraph) {
      // Removing the separator before the emptied paragraph joins it to the one above. The first
      // paragraph has none before it, so the separator after it goes instead.
      if (block.previous().isValid()) {
        edit.deletePreviousChar();
      } else {
        edit.deleteChar();
      }
    }
  }
  // Later entries move down by one, so the indices held in conflictPlaces_ are stale until the
  // marks are redrawn.
  if (place.conflict < record.size()) {
    record.erase(record.begin() + static_cast<std::ptrdiff_t>(place.conflict));
  }
  setNoteConflicts(sheet, record);
  edit.endEditBlock();
  // After the edit block has ended, so the places are computed from the finished text. Called
  // directly, it leaves the bar and marks up to date without waiting for the queued redraw.
  showConflictMarks();
}

// Takes the first place in the list that begins after the caret, and goes back to the front when
// there is none. A place begins at the earlier of its two texts: with beginnings at 30, 120 and
// 300, a caret at 150 goes to 300 and one at 310 to 30.
void Talmana::goToNextConflict() {
  if (conflictPlaces_.empty()) return;
  const int caret = RichEdit1->textCursor().position();
  const ConflictPlace* next = &conflictPlaces_.front();
  for (const ConflictPlace& place : conflictPlaces_) {
    if (std::min(place.first.first, place.second.first) > caret &&
        conflictPlaceAt(caret) != &place) {
      next = &place;
      break;
    }
  }
  QTextCursor cursor(RichEdit1->document());
  // The start of a range counts as inside it, so the settling buttons apply as soon as the caret
  // lands.
  cursor.setPosition(std::min(next->first.first, next->second.first));
  RichEdit1->setTextCursor(cursor);
  RichEdit1->ensureCursorVisible();
  // Clicking the button may have taken the focus; giving it back lets the user type at the
  // conflict.
  RichEdit1->setFocus(Qt::OtherFocusReason);
}

// The marks are drawn before the box opens, so they already stand on the sheet behind it.
void Talmana::showJoin(const SheetJoinSummary& summary) {
  showConflictMarks();
  // Raises asking_ while the box is open; the former value returns on leaving, by an exception
  // too.
  const QScopedValueRollback<int> asking(asking_, asking_ + 1);
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(),
                  joinSummaryText(summary), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("joinSummary"));
  runModal(box);
}

// Computed afresh from the document, not from conflictPlaces_, so it does not depend on a redraw
// having run. Each conflict gives two ranges, first text then second: two conflicts give four.
QList<QPair<int, int>> Talmana::conflictMarks() const {
  QList<QPair<int, int>> ranges;
  for (const ConflictPlace& place :
       conflictPlaces(*RichEdit1->document(), sheetMonth_, sheetForm())) {
    ranges << qMakePair(place.first.first, place.first.second)
           << qMakePair(place.second.first, place.second.second);
  }
  return ranges;
}

}  // namespace dodurada
