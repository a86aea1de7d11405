// The floor the program's start is measured against: a plain Qt window, shown
// and left to the event loop, with nothing of the program in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(835, 719);
  window.show();
  return QApplication::exec();
}
