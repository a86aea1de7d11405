#pragma once
// The About box: the program's name and version, and a smiling face that
// winks once a second. Created hidden at start-up; it lives for the whole run
// and its timer keeps running while it is hidden.

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace dodurada {

class Tlapropo : public QWidget {
  Q_OBJECT

 public:
  explicit Tlapropo(QWidget* parent = nullptr);

  // Creation handler, run by the constructor: centres the box on the screen,
  // fills the texts, stacks both faces at one place with the open-eyed one
  // showing.
  void FormCreate();
  // "OK": closes the box, which only hides it; it keeps its state and can be
  // shown again.
  void commande1Click();
  // The wink: 1000 ms with eyes open, then 200 ms winking, and again.
  void Timer1Timer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* Image1 = nullptr;
  QLabel* Etiquette2 = nullptr;
  QLabel* ouvert = nullptr;
  QLabel* letrait = nullptr;
  QLabel* Etiquette3 = nullptr;
  QLabel* Etiquette4 = nullptr;
  QLabel* borgne = nullptr;
  QPushButton* commande1 = nullptr;
  QTimer* Timer1 = nullptr;
};

}  // namespace dodurada
