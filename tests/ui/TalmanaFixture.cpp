/*
 * Runs the main window under test without a user: it fixes the day and the locale, answers modal
 * dialogs from code and reads the sheet back as plain values. While a DialogScript lives, its
 * runner stands in for the previous one and sorts each dialog into the script's lists. Sheet lines
 * are text blocks counted from 0, and the same number works for typing, colours and red lines.
 */
#include "TalmanaFixture.hpp"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <utility>

#include "ui/dialogs/UnsavedNotesQuestion.hpp"
#include "ui/dialogs/UnseenNotesQuestion.hpp"

namespace dodurada::testing {

Environment frenchEnvironment(QDate today, const QString& programFolder,
                              const QString& dataFolder) {
  return Environment{today, QLocale(QLocale::French, QLocale::France), programFolder, dataFolder};
}

std::unique_ptr<Talmana> makeWindow(QDate today) {
  return std::make_unique<Talmana>(frenchEnvironment(today));
}

// The runner captures `this`, so the script must stay where it was built. `previous_` is declared
// last, so the lists exist before the runner is installed.
DialogScript::DialogScript(Answer answer)
    : previous_(setModalRunner([this, answer = std::move(answer)](QDialog& dialog) {
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog);
            box != nullptr && box->objectName() == QLatin1String(kUnsavedNotesQuestion)) {
          questions << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') +
                           box->informativeText();
          return questionAnswer;
        }
        // Tested before the general message box branch, which would answer Ok and file the text
        // under `messages`.
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog);
            box != nullptr && box->objectName() == QLatin1String(kUnseenNotesQuestion)) {
          shown << dialog.objectName();
          unseen << box->text();
          unseenDetails << box->informativeText();
          return unseenAnswer;
        }
        shown << dialog.objectName();
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
          messages << box->windowTitle() + QLatin1Char('|') + box->text();
          icons << box->icon();
          // Message boxes end here, so `answer` is called only for other dialogs.
          return int{QMessageBox::Ok};
        }
        return answer(dialog);
      })) {}

// Scripts that overlap must end in reverse order, or an older runner is put back too soon.
DialogScript::~DialogScript() { setModalRunner(std::move(previous_)); }

void typeAfterLine(QTextEdit* view, int line, const QString& note) {
  QTextCursor cursor(view->document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(note);
}

bool holdsText(const QTextEdit& view, const QString& text) {
  return view.toPlainText().contains(text);
}

void click(const Talmana& window, const char* name) {
  auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
  QVERIFY2(button != nullptr, name);
  button->click();
}

void moveMonthBar(Talmana& window, int month) {
  window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(month);
}

QList<QDate> boldDays(const Talmana& window) {
  const auto* grid = window.findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
  QList<QDate> bold;
  const QDate first(grid->yearShown(), grid->monthShown(), 1);
  // Stops at the first day of the next month: for June 2026, at 1 July.
  for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
    if (grid->dateTextFormat(day).fontWeight() == QFont::Bold) bold << day;
  }
  return bold;
}

QStringList sheetLines(const QTextEdit& view) {
  QStringList lines;
  for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
    lines << block.text();
  }
  return lines;
}

QColor lineColour(const QTextEdit& view, int line) {
  const QTextBlock block = view.document()->findBlockByNumber(line);
  QColor colour;
  for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
    const QColor here = fragment.fragment().charFormat().foreground().color();
    // Red then black text gives an invalid colour. An empty line has no fragment and gives one
    // too, so redLines passes over it.
    if (colour.isValid() && here != colour) return {};
    colour = here;
  }
  return colour;
}

QList<int> redLines(const QTextEdit& view) {
  QList<int> red;
  for (int line = 0; line < view.document()->blockCount(); ++line) {
    if (lineColour(view, line) == QColor(255, 0, 0)) red << line;
  }
  return red;
}

QString header(const QString& month, int year) {
  return month + QString(9, QLatin1Char(' ')) + QString::number(year);
}

}  // namespace dodurada::testing
