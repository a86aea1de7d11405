#pragma once
// What the main window's tests share: a window built on a chosen day in a
// French locale, a dialog runner that answers in code, and readers for the
// sheet the view shows.

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ui/ModalRunner.hpp"
#include "ui/window/Talmana.hpp"

class QTextEdit;

namespace dodurada::testing {

// A user in France on `today`, the program in `programFolder` (ends in "/"),
// the user's data folder `dataFolder` (none: no recovery is kept).
Environment frenchEnvironment(QDate today,
                              const QString& programFolder = QStringLiteral("/opt/dodurada/"),
                              const QString& dataFolder = {});
std::unique_ptr<Talmana> makeWindow(QDate today);

// Types `note` at the end of the sheet's line `line` (0 is the first rule),
// as the user adds a note to a day.
void typeAfterLine(QTextEdit* view, int line, const QString& note);
// Whether the view shows `text` somewhere.
bool holdsText(const QTextEdit& view, const QString& text);
// Clicks the window's button whose object name is `name`; fails the test
// when there is none.
void click(const Talmana& window, const char* name);

// Answers every modal dialog with `answer` while it lives, and remembers the
// object names of the dialogs it saw and the texts of the message boxes.
class DialogScript {
 public:
  using Answer = std::function<int(QDialog&)>;
  explicit DialogScript(Answer answer = [](QDialog&) { return int{QDialog::Rejected}; });
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  QStringList shown;     // object names, in order
  QStringList messages;  // "title|text" of each message box
  QList<int> icons;      // the QMessageBox::Icon of each message box

  // The question about unsaved notes is kept apart from the other boxes:
  // "title|text|informative text" of each time it was asked, and the button
  // it is answered with (Ne pas enregistrer unless a test says otherwise).
  QStringList questions;
  int questionAnswer = QMessageBox::Discard;
  // The question before a save replaces notes the sheet does not show:
  // its text each time (its name goes to `shown` too), and its informative
  // text, answered Annuler unless a test says Remplacer (Yes) or Réunir
  // (Apply). The question about unsaved notes answers Réunir with Apply too.
  QStringList unseen;
  QStringList unseenDetails;
  int unseenAnswer = QMessageBox::Cancel;

 private:
  ModalRunner previous_;
};

// Moves the month bar, as the user drags it.
void moveMonthBar(Talmana& window, int month);
// The days of the shown month the grid draws in bold: those with notes.
QList<QDate> boldDays(const Talmana& window);

QStringList sheetLines(const QTextEdit& view);
// Lines whose text is drawn in red throughout.
QList<int> redLines(const QTextEdit& view);
// The one colour a line is drawn in; invalid when it mixes colours.
QColor lineColour(const QTextEdit& view, int line);

// "Janvier", 9 spaces, "2024".
QString header(const QString& month, int year);

}  // namespace dodurada::testing
