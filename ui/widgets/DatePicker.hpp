#pragma once
// The window's date picker. It shows the date in the user's long pattern
// ("mercredi 1 mai 2024") and is typed into one part at a time like an
// ordinary date field: the day, the month (by its number) and the year take
// digits; the weekday follows. What is typed counts once the date is
// complete (Enter, Tab or leaving the field); an incomplete or impossible
// entry gives the shown date back. Tab leaves the picker at once, like every
// other control of the window.

#include <QDateEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <cstddef>

class QCalendarWidget;

namespace dodurada {

class DatePicker : public QDateEdit {
 public:
  explicit DatePicker(QWidget* parent = nullptr);

  // The drop-down calendar takes the grid's look: its first day of the week,
  // its header and the colours of its weekdays. Made at start, the drop-down
  // would cost as much as the grid: it is made and matched when first opened
  // or asked for.
  void matchDropDownTo(const QCalendarWidget& grid);
  // The drop-down calendar, matched to the grid.
  QCalendarWidget* dropDown();

 protected:
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& text, int& position) const override;
  void fixup(QString& text) const override;

 private:
  enum class Part { Day, Month, Year };
  static constexpr std::size_t slot(Part part) { return static_cast<std::size_t>(part); }
  // One run of the display pattern: a date part, the weekday, or text.
  struct Piece {
    enum class Kind { Text, Weekday, Day, Month, Year, Other } kind;
    QString format;  // the pattern letters, or the literal text
  };
  // What the user has typed and not yet confirmed.
  struct Entry {
    QDate from;  // the shown date the entry started from
    std::array<QString, 3> digits;
    bool active() const { return from.isValid(); }
  };

  QList<Piece> pieces() const;
  static Piece::Kind kindOf(Part part);
  int valueOf(Part part) const;
  bool isComplete(Part part) const;
  QDate entered() const;  // invalid unless every part is complete and real
  QString pieceText(const Piece& piece) const;
  QString composedText(int* start, int* length) const;

  void showEntry();
  void selectPart(Part part);
  void moveToPart(int offset);
  void partAt(int cursor);
  void typeDigit(QChar digit);
  void eraseDigit();
  void commit();
  void dropEntry();
  void dropStaleEntry();

  void applyGridLook();

  QPointer<const QCalendarWidget> grid_;
  bool dropDownMade_ = false;
  Entry entry_;
  Part part_ = Part::Day;
  bool fresh_ = true;  // the next digit replaces the part instead of adding to it
};

}  // namespace dodurada
