// The floor of a text editor's start: a main window with a menu bar and an
// empty text view, shown and left to the event loop. The program's start and
// peak memory are given beside it too (compare.sh, instructions.sh).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextEdit>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("&Mois"))->addAction(QStringLiteral("&Quitter"));
  window.setCentralWidget(new QTextEdit(&window));
  window.resize(835, 719);
  window.show();
  return QApplication::exec();
}
