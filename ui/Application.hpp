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
  // The few texts of Qt's print dialogs that its French catalogue lacks.
  class MissingQtTexts : public QTranslator {
   public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
  };

  QTranslator qtTexts_;
  MissingQtTexts missingQtTexts_;
};

}  // namespace dodurada
