#pragma once
// The program's application object: its name (the title of its message
// boxes), Qt's own French texts, the font stand-ins, and a last guard against
// escaped errors.

#include <QApplication>
#include <QTranslator>

namespace dodurada {

class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  // The system's error reasons in French, set in the environment and the C
  // library's locale. Call it first, before any thread starts: changing
  // either while another thread reads them is undefined behaviour.
  static void prepareProcess();

  // An error that escapes a handler is reported instead of ending the program.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QTranslator qtTexts_;
};

}  // namespace dodurada
