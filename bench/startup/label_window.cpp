// The bare window with one line of text in it: the least any window that
// shows text pays for fonts. Measured with PROGRAM=…/startup_label_window
// compare.sh, it tells how much of the program's start is that floor.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(835, 719);
  QLabel label(QStringLiteral("Dodurada"), &window);
  window.show();
  return QApplication::exec();
}
