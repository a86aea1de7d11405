// Two copies of the program on one month folder, as two computers whose
// folder is synced or two windows of one user: each is a real process with
// the real main window, driven by keys typed into its sheet and its Save
// button, the questions answered through the dialogs' seam. Both read June
// 2026 before either saves; A saves first, then B saves over a file it never
// showed, answers Réunir, and the file must hold both copies' changes, each
// once, and B's box say what A brought.
//
// Run without arguments, this program starts itself once to write the month
// file, then twice per case as the copies A and B. A copy takes one command
// a line on its input (fields split by tabs) and answers on its output,
// ending each answer with "ok"; what happens meanwhile (a box, a question,
// the month file checked after a change on the disk) is said when it
// happens.

#include <unistd.h>

#include <cstdio>
#include <vector>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QMetaEnum>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "store/MonthFile.hpp"
#include "tests/store/ProcessCheck.hpp"
#include "ui/Application.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/dialogs/UnseenNotesQuestion.hpp"
#include "ui/window/Talmana.hpp"

using dodurada::test::check;

namespace {

const QString kFileName = QStringLiteral("Dodurada_6_2026.rtf");
constexpr int kWaitMs = 30000;

// One line of output; a box's lines joined with " / ".
void say(const QString& line) {
  QString flat = line;
  flat.replace(QLatin1Char('\n'), QStringLiteral(" / "));
  std::printf("%s\n", qPrintable(flat));
  std::fflush(stdout);
}

// ---- A copy of the program ----

// The line of day `day` of June in a sheet, found by its date: notes in
// paragraphs of their own push the days below them down.
QTextBlock dayLineIn(const QTextDocument& document, int day) {
  return document.find(QStringLiteral("%1/06/2026").arg(day, 2, 10, QLatin1Char('0'))).block();
}
QTextBlock dayLine(const dodurada::Talmana& window, int day) {
  return dayLineIn(*window.richEdit()->document(), day);
}

// Puts the caret at `position`, as a click there does.
void placeCaret(QTextEdit& view, int position) {
  QTextCursor cursor(view.document());
  cursor.setPosition(position);
  view.setTextCursor(cursor);
}

// Backspace over `old`, the first after the day's line, then types `typed`:
// keys, as the user edits a note. A paragraph left empty goes too.
bool retype(dodurada::Talmana& window, int day, const QString& old, const QString& typed) {
  QTextEdit& view = *window.richEdit();
  const QTextCursor found = view.document()->find(old, dayLine(window, day).position());
  if (old.isEmpty() || found.isNull()) return false;
  placeCaret(view, found.selectionEnd());
  for (qsizetype i = 0; i < old.size(); ++i) QTest::keyClick(&view, Qt::Key_Backspace);
  QTest::keyClicks(&view, typed);
  if (view.textCursor().block().text().isEmpty()) QTest::keyClick(&view, Qt::Key_Backspace);
  return true;
}

// Commands: "type DAY TEXT" (on the day's line), "paragraph DAY
// TEXT" (Enter there, then the text), "edit DAY OLD NEW", "erase DAY TEXT",
// "save", "origin", "line DAY", "marks", "quit".
void obey(dodurada::Talmana& window, const QStringList& command) {
  const QString& verb = command.value(0);
  const int day = command.value(1).toInt();
  bool done = true;
  if (verb == QLatin1String("type") && command.size() == 3) {
    // On the line itself, as files saved before notes got paragraphs of
    // their own hold them (typed there now, a note starts its own).
    QTextCursor end(dayLine(window, day));
    end.movePosition(QTextCursor::EndOfBlock);
    end.insertText(command[2]);
  } else if (verb == QLatin1String("paragraph") && command.size() == 3) {
    const QTextBlock line = dayLine(window, day);
    placeCaret(*window.richEdit(), line.position() + line.length() - 1);
    QTest::keyClick(window.richEdit(), Qt::Key_Return);
    QTest::keyClicks(window.richEdit(), command[2]);
  } else if (verb == QLatin1String("edit") && command.size() == 4) {
    done = retype(window, day, command[2], command[3]);
  } else if (verb == QLatin1String("erase") && command.size() == 3) {
    done = retype(window, day, command[2], {});
  } else if (verb == QLatin1String("save")) {
    dodurada::testing::click(window, "lenregistrer");
  } else if (verb == QLatin1String("origin")) {
    say(QStringLiteral("origin ") + QString::fromLatin1(window.sheetOrigin().fingerprint.toHex()));
  } else if (verb == QLatin1String("line") && command.size() == 2) {
    say(QStringLiteral("line ") + dayLine(window, day).text());
  } else if (verb == QLatin1String("marks")) {
    const QString text = window.richEdit()->document()->toPlainText();
    for (const auto& [start, end] : window.conflictMarks()) {
      say(QStringLiteral("mark ") + text.mid(start, end - start).trimmed());
    }
  } else if (verb == QLatin1String("quit")) {
    window.richEdit()->document()->setModified(false);
    QCoreApplication::quit();
  } else {
    done = false;
  }
  say(done ? QStringLiteral("ok") : QStringLiteral("ok refused ") + command.join(u' '));
}

int runCopy(const QString& folder) {
  // Every dialog answered as the user would: Réunir at the question before
  // unseen notes are replaced, OK elsewhere; each said as it comes.
  dodurada::setModalRunner([](QDialog& dialog) {
    const auto* box = qobject_cast<QMessageBox*>(&dialog);
    if (dialog.objectName() == QLatin1String(dodurada::kUnseenNotesQuestion)) {
      say(QStringLiteral("question ") + (box != nullptr ? box->text() : QString()));
      return int{QMessageBox::Apply};
    }
    say(QStringLiteral("box %1 %2").arg(dialog.objectName(), box != nullptr ? box->text() : ""));
    return int{QMessageBox::Ok};
  });
  dodurada::Talmana window(dodurada::testing::frenchEnvironment(QDate(2026, 6, 10), folder));
  window.show();
  QObject::connect(
      &window, &dodurada::Talmana::sheetFileChecked,
      [&window](dodurada::Talmana::ReloadOutcome outcome) {
        // With the file as it was then: which save it heard of.
        const char* name = QMetaEnum::fromType<dodurada::Talmana::ReloadOutcome>().valueToKey(
            static_cast<int>(outcome));
        say(QStringLiteral("checked %1 %2")
                .arg(
                    QLatin1String(name),
                    QString::fromLatin1(
                        dodurada::monthFileAsItIs(window.sheetOrigin().path).fingerprint.toHex())));
      });
  // The commands come while the event loop runs, as a user's clicks do: the
  // folder's watch and the reload's pause go on between them.
  QByteArray pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      input.setEnabled(false);
      QCoreApplication::quit();
      return;
    }
    pending.append(buffer, got);
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
      const QString line = QString::fromUtf8(pending.left(end));
      pending.remove(0, end + 1);
      obey(window, line.split(u'\t'));
    }
  });
  say(QStringLiteral("origin ") + QString::fromLatin1(window.sheetOrigin().fingerprint.toHex()));
  return QCoreApplication::exec();
}

// ---- The test ----

// A copy started as its own process, and what it said.
class Copy {
 public:
  Copy(const QString& name, const QString& folder) : name_(name) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--copy"), folder});
  }
  ~Copy() {
    if (process_.state() != QProcess::NotRunning) {
      process_.write("quit\n");
      if (!process_.waitForFinished(kWaitMs)) process_.kill();
    }
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;

  // The next line the copy says; empty when it says nothing in time.
  QString next() {
    while (!process_.canReadLine()) {
      if (!process_.waitForReadyRead(kWaitMs)) {
        check(false, QStringLiteral("%1 ne répond pas").arg(name_));
        return {};
      }
    }
    QString line = QString::fromUtf8(process_.readLine()).chopped(1);
    said << line;
    return line;
  }
  // Lines up to the first that starts with `start`, that one included.
  QStringList until(const QString& start) {
    QStringList lines;
    for (QString line = next(); !line.isEmpty(); line = next()) {
      lines << line;
      if (line.startsWith(start)) return lines;
    }
    return lines;
  }
  // What the copy said while doing `command` (its fields), "ok" left out.
  QStringList run(const QStringList& command) {
    process_.write((command.join(u'\t') + QLatin1Char('\n')).toUtf8());
    QStringList lines = until(QStringLiteral("ok"));
    check(lines.value(lines.size() - 1) == QLatin1String("ok"),
          QStringLiteral("%1 : « %2 » : %3")
              .arg(name_, command.join(u' '), lines.value(lines.size() - 1)));
    if (!lines.isEmpty()) lines.removeLast();
    return lines;
  }
  // The answers to `command` that start with `word` and a space, without
  // them: what else the copy said meanwhile left out.
  QStringList answers(const QStringList& command, const QString& word) {
    QStringList found;
    for (const QString& line : run(command)) {
      if (line.startsWith(word + QLatin1Char(' '))) found << line.mid(word.size() + 1);
    }
    return found;
  }
  QString origin() {
    return answers({QStringLiteral("origin")}, QStringLiteral("origin")).value(0);
  }

  QStringList said;  // everything, in order

 private:
  QString name_;
  QProcess process_;
};

// The lines that say a box or a question, their kind kept.
QStringList dialogsIn(const QStringList& lines) {
  QStringList dialogs;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("box ")) || line.startsWith(QLatin1String("question "))) {
      dialogs << line;
    }
  }
  return dialogs;
}

QString fingerprintOf(const QString& path) {
  return QString::fromLatin1(dodurada::monthFileAsItIs(path).fingerprint.toHex());
}

using Edits = std::vector<QStringList>;

struct Case {
  const char* name;
  Edits a;  // A's commands before its save
  Edits b;  // B's
  // B's box, after the question.
  QString joined;
  // The day lines of the 3rd and the 25th in the file as the join wrote it,
  // after the date's colon.
  QString third;
  QString twentyFifth;
  QStringList otherNotes;  // in the file, each once, beyond the day lines
  QStringList gone;        // nowhere in the file
  QStringList marked;      // on B's sheet
};

QStringList edit(int day, const char* old, const char* typed) {
  return {QStringLiteral("edit"), QString::number(day), QString::fromUtf8(old),
          QString::fromUtf8(typed)};
}
QStringList erase(int day, const char* text) {
  return {QStringLiteral("erase"), QString::number(day), QString::fromUtf8(text)};
}

// The day's first note in `document`: the text after the date on its line,
// or the first paragraph under the line (a note typed at the end of a day's
// line starts a paragraph of its own).
QString noteOfDay(const QTextDocument& document, int day) {
  const QTextBlock line = dayLineIn(document, day);
  const QString after = line.text().mid(line.text().indexOf(QLatin1Char(':')) + 1).trimmed();
  if (!after.isEmpty()) return after;
  const QTextBlock next = dayLineIn(document, day + 1);
  for (QTextBlock block = line.next(); block.isValid() && block != next; block = block.next()) {
    if (!block.text().trimmed().isEmpty()) return block.text().trimmed();
  }
  return {};
}

bool runCase(const Case& test, const QString& folder, const QString& start) {
  const QString path = folder + kFileName;
  const QString name = QString::fromUtf8(test.name);
  bool ok = true;
  Copy a(QStringLiteral("A"), folder);
  Copy b(QStringLiteral("B"), folder);
  // Both read the month file as it was written, before either saves.
  const QString aRead = a.next().mid(7);
  const QString bRead = b.next().mid(7);
  ok &= check(aRead == start && bRead == start,
              QStringLiteral("%1 : lu %2 et %3, pas %4").arg(name, aRead, bRead, start));
  for (const QStringList& command : test.a) a.run(command);
  for (const QStringList& command : test.b) b.run(command);

  const QStringList aSaved = dialogsIn(a.run({QStringLiteral("save")}));
  ok &= check(aSaved == QStringList{QStringLiteral("box monthFileMessage Fichier enregistré.")},
              QStringLiteral("%1 : A a vu %2").arg(name, aSaved.join(u" ; ")));
  const QString afterA = fingerprintOf(path);
  ok &= check(afterA != start, QStringLiteral("%1 : A n'a rien écrit").arg(name));
  // B hears of A's save, and keeps its unsaved sheet: it still comes from
  // the file A replaced.
  const QString heard = b.until(QStringLiteral("checked Kept ") + afterA).join(u" ; ");
  ok &= check(heard.endsWith(QStringLiteral("checked Kept ") + afterA) &&
                  !heard.contains(QLatin1String("checked Shown")),
              QStringLiteral("%1 : B a vu %2").arg(name, heard));
  ok &= check(b.origin() == start, QStringLiteral("%1 : B ne vient plus de %2").arg(name, start));

  const QStringList bSaved = dialogsIn(b.run({QStringLiteral("save")}));
  const QStringList expected{
      QStringLiteral("question Le fichier de juin 2026 contient des notes que cette feuille "
                     "n'affiche pas."),
      QStringLiteral("box joinSummary ") + test.joined,
      QStringLiteral("box monthFileMessage Fichier enregistré.")};
  ok &= check(bSaved == expected, QStringLiteral("%1 : B a vu\n  %2\nau lieu de\n  %3")
                                      .arg(name, bSaved.join(u"\n  "), expected.join(u"\n  ")));

  // The file holds each change once; B's sheet shows it.
  QTextDocument file;
  ok &= check(dodurada::loadMonthFile(path, file).outcome == dodurada::MonthFileLoad::Outcome::Read,
              QStringLiteral("%1 : fichier illisible").arg(name));
  const QString text = file.toPlainText();
  ok &= check(noteOfDay(file, 3) == test.third && noteOfDay(file, 25) == test.twentyFifth,
              QStringLiteral("%1 : le 3 « %2 », le 25 « %3 »")
                  .arg(name, noteOfDay(file, 3), noteOfDay(file, 25)));
  for (const QString& note : test.otherNotes) {
    ok &= check(text.count(note) == 1,
                QStringLiteral("%1 : « %2 » %3 fois").arg(name, note).arg(text.count(note)));
  }
  for (const QString& note : test.gone) {
    ok &= check(!text.contains(note), QStringLiteral("%1 : « %2 » revenue").arg(name, note));
  }
  ok &= check(b.origin() == fingerprintOf(path),
              QStringLiteral("%1 : B n'affiche pas le fichier écrit").arg(name));
  const QStringList marked = b.answers({QStringLiteral("marks")}, QStringLiteral("mark"));
  ok &= check(marked == test.marked,
              QStringLiteral("%1 : surligné %2").arg(name, marked.join(u" ; ")));
  // A, with nothing unsaved, shows the joined file once it has been still.
  const QString shown = QStringLiteral("checked Shown ") + fingerprintOf(path);
  ok &= check(a.until(shown).contains(shown),
              QStringLiteral("%1 : A n'a pas relu le fichier").arg(name));
  const QString aThird =
      a.answers({QStringLiteral("line"), QStringLiteral("3")}, QStringLiteral("line")).value(0);
  ok &= check(a.origin() == fingerprintOf(path) && aThird.endsWith(test.third),
              QStringLiteral("%1 : A n'affiche pas le fichier écrit").arg(name));
  return ok;
}

int runCases() {
  const std::vector<Case> cases{
      {"une note modifiée ici, une supprimée là",
       {edit(3, "14h", "15h30")},
       {erase(25, " Payer le loyer")},
       QStringLiteral("Réunies : 1 note modifiée."),
       QStringLiteral("Dentiste 15h30"),
       QString(),
       {QStringLiteral("Dentiste 15h30")},
       {QStringLiteral("Dentiste 14h"), QStringLiteral("Payer le loyer")},
       {}},
      {"la même note modifiée des deux côtés",
       {edit(3, "14h", "15h30"),
        {QStringLiteral("type"), QStringLiteral("12"), QStringLiteral(" Garage")}},
       {edit(3, "14h", "16h"), erase(25, " Payer le loyer")},
       QStringLiteral("Réunies : 1 note ajoutée. / 1 note modifiée des deux côtés : les deux "
                      "textes sont gardés et surlignés."),
       QStringLiteral("Dentiste 15h30"),
       QString(),
       {QStringLiteral("Dentiste 15h30"), QStringLiteral("Dentiste 16h"), QStringLiteral("Garage")},
       {QStringLiteral("Dentiste 14h"), QStringLiteral("Payer le loyer")},
       {QStringLiteral("Dentiste 15h30"), QStringLiteral("Dentiste 16h")}},
      // Next to each other in one day: both changes are made, and B hears of
      // A's edit as an edit.
      {"une note modifiée ici, la suivante du même jour supprimée là",
       {edit(3, "14h", "15h30")},
       {erase(3, "Apporter la carte")},
       QStringLiteral("Réunies : 1 note modifiée."),
       QStringLiteral("Dentiste 15h30"),
       QStringLiteral("Payer le loyer"),
       {QStringLiteral("Dentiste 15h30"), QStringLiteral("Payer le loyer")},
       {QStringLiteral("Dentiste 14h"), QStringLiteral("Apporter la carte")},
       {}},
  };
  bool ok = true;
  for (const Case& test : cases) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("programme/"));
    QDir().mkpath(folder);
    // The month as a copy of the program saved it.
    {
      Copy writer(QStringLiteral("écriture"), folder);
      writer.next();
      writer.run({QStringLiteral("type"), QStringLiteral("3"), QStringLiteral(" Dentiste 14h")});
      writer.run(
          {QStringLiteral("paragraph"), QStringLiteral("3"), QStringLiteral("Apporter la carte")});
      writer.run({QStringLiteral("type"), QStringLiteral("25"), QStringLiteral(" Payer le loyer")});
      writer.run({QStringLiteral("save")});
    }
    const QString start = fingerprintOf(folder + kFileName);
    if (!check(!start.isEmpty(), QStringLiteral("mois non écrit"))) return 1;
    const bool passed = runCase(test, folder, start);
    say(QStringLiteral("%1 : %2").arg(passed ? QStringLiteral("réussi") : QStringLiteral("ÉCHEC"),
                                      QString::fromUtf8(test.name)));
    ok &= passed;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  dodurada::Application::prepareProcess();
  dodurada::Application application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() == 3 && arguments[1] == QLatin1String("--copy")) {
    return runCopy(arguments[2]);
  }
  return runCases();
}
