#include "ui/widgets/DatePicker.hpp"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <climits>

namespace dodurada {
namespace {

// How many digits each part takes, and its largest value.
constexpr std::array<int, 3> kMaxDigits{2, 2, 4};
constexpr std::array<int, 3> kMaxValue{31, 12, 9999};

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
  // Qt's own text editing cannot follow a weekday whose name changes length
  // as the date is typed; the picker composes its text itself, so the line
  // takes no keys of its own.
  lineEdit()->setReadOnly(true);
  lineEdit()->installEventFilter(this);
  // A date set by the drop-down or the program ends what was being typed.
  connect(this, &QDateEdit::dateChanged, this, [this] { dropStaleEntry(); });
}

void DatePicker::matchDropDownTo(const QCalendarWidget& grid) {
  grid_ = &grid;
  // Made already: the grid's new look now.
  if (dropDownMade_) applyGridLook();
}

QCalendarWidget* DatePicker::dropDown() {
  if (!dropDownMade_) {
    dropDownMade_ = true;
    applyGridLook();
  }
  return calendarWidget();
}

void DatePicker::applyGridLook() {
  QCalendarWidget* dropDown = calendarWidget();
  if (dropDown == nullptr || grid_ == nullptr) return;
  const QCalendarWidget& grid = *grid_;
  dropDown->setLocale(locale());
  dropDown->setFirstDayOfWeek(grid.firstDayOfWeek());
  dropDown->setHorizontalHeaderFormat(grid.horizontalHeaderFormat());
  dropDown->setVerticalHeaderFormat(grid.verticalHeaderFormat());
  dropDown->setHeaderTextFormat(grid.headerTextFormat());
  for (const Qt::DayOfWeek day : {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday,
                                  Qt::Saturday, Qt::Sunday}) {
    dropDown->setWeekdayTextFormat(day, grid.weekdayTextFormat(day));
  }
  // The drop-down would take the picker's own background; it has the grid's.
  QPalette palette = dropDown->palette();
  for (const QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::Text,
                                         QPalette::Window, QPalette::WindowText}) {
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, role, grid.palette().color(group, role));
    }
  }
  dropDown->setPalette(palette);
}

bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void DatePicker::mousePressEvent(QMouseEvent* event) {
  // The arrow drops the calendar down.
  dropDown();
  QDateEdit::mousePressEvent(event);
}

QList<DatePicker::Piece> DatePicker::pieces() const {
  QList<Piece> result;
  const QString format = displayFormat();
  auto addText = [&result](const QString& text) {
    if (!result.isEmpty() && result.back().kind == Piece::Kind::Text) {
      result.back().format += text;
    } else {
      result.push_back({Piece::Kind::Text, text});
    }
  };
  for (qsizetype i = 0; i < format.size();) {
    const QChar letter = format[i];
    if (letter == u'\'') {
      // Two quotes stand for one; otherwise the text up to the closing quote.
      if (i + 1 < format.size() && format[i + 1] == u'\'') {
        addText(QStringLiteral("'"));
        i += 2;
        continue;
      }
      QString text;
      qsizetype end = i + 1;
      for (; end < format.size(); ++end) {
        if (format[end] != u'\'') {
          text += format[end];
        } else if (end + 1 < format.size() && format[end + 1] == u'\'') {
          text += u'\'';
          ++end;
        } else {
          break;
        }
      }
      addText(text);
      i = end + 1;
      continue;
    }
    qsizetype end = i;
    while (end < format.size() && format[end] == letter) ++end;
    const QString run = format.mid(i, end - i);
    if (letter == u'd') {
      result.push_back({run.size() <= 2 ? Piece::Kind::Day : Piece::Kind::Weekday, run});
    } else if (letter == u'M') {
      result.push_back({Piece::Kind::Month, run});
    } else if (letter == u'y') {
      result.push_back({Piece::Kind::Year, run});
    } else if (letter.isLetter()) {
      result.push_back({Piece::Kind::Other, run});
    } else {
      addText(run);
    }
    i = end;
  }
  return result;
}

DatePicker::Piece::Kind DatePicker::kindOf(Part part) {
  switch (part) {
    case Part::Day:
      return Piece::Kind::Day;
    case Part::Month:
      return Piece::Kind::Month;
    case Part::Year:
      break;
  }
  return Piece::Kind::Year;
}

int DatePicker::valueOf(Part part) const {
  const QString& digits = entry_.digits[slot(part)];
  if (!digits.isEmpty()) return digits.toInt();
  const QDate shown = entry_.active() ? entry_.from : date();
  switch (part) {
    case Part::Day:
      return shown.day();
    case Part::Month:
      return shown.month();
    case Part::Year:
      break;
  }
  return shown.year();
}

bool DatePicker::isComplete(Part part) const {
  const QString& digits = entry_.digits[slot(part)];
  if (digits.isEmpty()) return true;
  // A year needs all four digits: "19" is not yet 2019 nor 1990.
  if (part == Part::Year) return digits.size() == kMaxDigits[slot(part)];
  return digits.toInt() >= 1;
}

QDate DatePicker::entered() const {
  for (const Part part : {Part::Day, Part::Month, Part::Year}) {
    if (!isComplete(part)) return {};
  }
  const QDate typed(valueOf(Part::Year), valueOf(Part::Month), valueOf(Part::Day));
  if (!typed.isValid() || typed < minimumDate() || typed > maximumDate()) return {};
  return typed;
}

QString DatePicker::pieceText(const Piece& piece) const {
  const QDate shown = entry_.active() ? entry_.from : date();
  const QDate typed = entered();
  const QDate whole = typed.isValid() ? typed : shown;
  auto typedDigits = [this](Part part) -> const QString& { return entry_.digits[slot(part)]; };
  switch (piece.kind) {
    case Piece::Kind::Text:
      return piece.format;
    case Piece::Kind::Weekday:
    case Piece::Kind::Other:
      return locale().toString(whole, piece.format);
    case Piece::Kind::Day: {
      const QString& digits = typedDigits(Part::Day);
      if (!digits.isEmpty()) return digits;
      return locale().toString(QDate(2000, 1, valueOf(Part::Day)), piece.format);
    }
    case Piece::Kind::Month: {
      const QString& digits = typedDigits(Part::Month);
      const int month = valueOf(Part::Month);
      // A month shown by name takes its name as soon as the digits make one.
      if (!digits.isEmpty() && (piece.format.size() <= 2 || month < 1 || month > 12)) {
        return digits;
      }
      return locale().toString(QDate(2000, month, 1), piece.format);
    }
    case Piece::Kind::Year: {
      const QString& digits = typedDigits(Part::Year);
      if (!digits.isEmpty()) return digits;
      return locale().toString(QDate(valueOf(Part::Year), 1, 1), piece.format);
    }
  }
  return {};
}

QString DatePicker::composedText(int* start, int* length) const {
  QString text;
  *start = -1;
  *length = 0;
  for (const Piece& piece : pieces()) {
    const QString here = pieceText(piece);
    if (piece.kind == kindOf(part_) && *start < 0) {
      *start = static_cast<int>(text.size());
      *length = static_cast<int>(here.size());
    }
    text += here;
  }
  return text;
}

void DatePicker::showEntry() {
  int start = 0;
  int length = 0;
  const QString text = composedText(&start, &length);
  // The spin box must not read this text as a typed value of its own.
  const QSignalBlocker blocker(lineEdit());
  if (lineEdit()->text() != text) lineEdit()->setText(text);
  if (start >= 0 && hasFocus()) {
    lineEdit()->setSelection(start, length);
  } else {
    lineEdit()->deselect();
  }
}

void DatePicker::selectPart(Part part) {
  part_ = part;
  fresh_ = true;
  showEntry();
}

void DatePicker::moveToPart(int offset) {
  // The parts in the order the pattern shows them.
  QList<Part> order;
  for (const Piece& piece : pieces()) {
    for (const Part part : {Part::Day, Part::Month, Part::Year}) {
      if (piece.kind == kindOf(part) && !order.contains(part)) order << part;
    }
  }
  const qsizetype here = order.indexOf(part_);
  if (here < 0 || order.isEmpty()) return;
  const qsizetype next = std::clamp<qsizetype>(here + offset, 0, order.size() - 1);
  selectPart(order[next]);
}

void DatePicker::partAt(int cursor) {
  // The part under the cursor, or the nearest one (a click on the weekday
  // lands on the day).
  int position = 0;
  int bestDistance = INT_MAX;
  Part best = part_;
  for (const Piece& piece : pieces()) {
    const int size = static_cast<int>(pieceText(piece).size());
    for (const Part part : {Part::Day, Part::Month, Part::Year}) {
      if (piece.kind != kindOf(part)) continue;
      const int distance = cursor < position
                               ? position - cursor
                               : (cursor > position + size ? cursor - position - size : 0);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = part;
      }
    }
    position += size;
  }
  selectPart(best);
}

void DatePicker::typeDigit(QChar digit) {
  dropStaleEntry();
  if (!entry_.active()) entry_.from = date();
  const std::size_t index = slot(part_);
  QString& digits = entry_.digits[index];
  if (fresh_ || digits.size() >= kMaxDigits[index]) digits.clear();
  digits += digit;
  // A part that can take no further digit is full; the next one starts it again.
  fresh_ = digits.size() >= kMaxDigits[index] || digits.toInt() * 10 > kMaxValue[index];
  showEntry();
}

void DatePicker::eraseDigit() {
  dropStaleEntry();
  if (!entry_.active()) entry_.from = date();
  const std::size_t index = slot(part_);
  QString& digits = entry_.digits[index];
  if (digits.isEmpty()) digits = QString::number(valueOf(part_));
  digits.chop(1);
  fresh_ = false;
  showEntry();
}

void DatePicker::commit() {
  dropStaleEntry();
  if (!entry_.active()) return;
  const QDate typed = entered();
  dropEntry();
  // The change signal is the user's choice: it runs once, for a new date.
  if (typed.isValid() && typed != date()) setDate(typed);
  showEntry();
}

void DatePicker::dropEntry() {
  entry_ = Entry{};
  fresh_ = true;
}

void DatePicker::dropStaleEntry() {
  if (entry_.active() && entry_.from != date()) {
    dropEntry();
    showEntry();
  }
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers command = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const QString text = event->text();
  if ((event->modifiers() & command) == 0 && text.size() == 1) {
    if (text[0].isDigit()) {
      typeDigit(text[0]);
      event->accept();
      return;
    }
    // A separator moves on to the next part, as in other date fields.
    if (QStringLiteral("/.- ").contains(text[0])) {
      moveToPart(1);
      event->accept();
      return;
    }
  }
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      if ((event->modifiers() & command) == 0) {
        moveToPart(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
      }
      break;
    case Qt::Key_Home:
    case Qt::Key_End:
      moveToPart(event->key() == Qt::Key_Home ? -3 : 3);
      event->accept();
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      eraseDigit();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      commit();
      event->accept();
      return;
    case Qt::Key_Escape:
      if (entry_.active()) {
        dropEntry();
        showEntry();
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  if (event->text().isEmpty() || (event->modifiers() & command) != 0) {
    // Arrows up and down, page keys, the drop-down's keys, shortcuts.
    if (entry_.active()) {
      dropEntry();
      showEntry();
    }
    // Should a key drop the calendar down, as F4 does in some versions of Qt.
    if (event->key() == Qt::Key_F4 || (event->modifiers() & Qt::AltModifier) != 0) dropDown();
    QDateEdit::keyPressEvent(event);
    showEntry();
    return;
  }
  event->accept();  // other letters have no place in a date
}

void DatePicker::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason) {
    moveToPart(-3);
  } else if (event->reason() == Qt::BacktabFocusReason) {
    moveToPart(3);
  }
  showEntry();
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  // Leaving the field completes the entry. The drop-down or the menu opening,
  // or another program's window coming to the front, leave the entry as it
  // is; so does the window closing, when there is no month left to show.
  const Qt::FocusReason reason = event->reason();
  const bool left = reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason &&
                    reason != Qt::ActiveWindowFocusReason;
  if (left && window()->isVisible()) commit();
  QDateEdit::focusOutEvent(event);
  showEntry();
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
    // The click has placed the cursor; select the part it fell in.
    const bool handled = QDateEdit::eventFilter(watched, event);
    partAt(lineEdit()->cursorPosition());
    return handled;
  }
  return QDateEdit::eventFilter(watched, event);
}

void DatePicker::stepBy(int steps) {
  dropEntry();
  QDate stepped = date();
  switch (part_) {
    case Part::Day:
      stepped = stepped.addDays(steps);
      break;
    case Part::Month:
      stepped = stepped.addMonths(steps);
      break;
    case Part::Year:
      stepped = stepped.addYears(steps);
      break;
  }
  stepped = std::clamp(stepped, minimumDate(), maximumDate());
  if (stepped != date()) setDate(stepped);
  showEntry();
}

QValidator::State DatePicker::validate(QString& text, int& position) const {
  // The picker writes every text itself: the entry as it is being typed
  // stands unchanged, and only the shown date's own text counts as a value.
  Q_UNUSED(position);
  return text == textFromDateTime(dateTime()) ? QValidator::Acceptable : QValidator::Intermediate;
}

void DatePicker::fixup(QString& text) const { Q_UNUSED(text); }

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (date() > minimumDate()) enabled |= StepDownEnabled;
  if (date() < maximumDate()) enabled |= StepUpEnabled;
  return enabled;
}

}  // namespace dodurada
