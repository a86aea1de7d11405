#pragma once
// The main window: the month sheet in a rich text view, the bars, the date
// picker and the month grid that choose its month, and the commands around it.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>

#include "ui/Environment.hpp"
#include "ui/MonthFolders.hpp"

class QAction;
class QCalendarWidget;
class QColorDialog;
class QDateEdit;
class QFontDialog;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTextEdit;
class QToolButton;

namespace dodurada {

class Talmana : public QMainWindow {
  Q_OBJECT

 public:
  // The years the year bar offers.
  static constexpr int kFirstYear = 2008;
  static constexpr int kLastYear = 2058;
  // The window's size with the window manager's frame.
  static constexpr QSize kOuterSize{835, 749};

  explicit Talmana(Environment environment, QWidget* parent = nullptr);
  ~Talmana() override;

  // Handlers. Connected ones run guarded: an error ends in the error report.
  void FormCreate();
  void ScrollBar1Change();
  void ScrollBar2Change();
  void touteladate();
  void misenformClick();
  void fetesClick();
  void boutoncouleurClick();
  void latailleimpressClick();
  void lquitterClick();
  void Quitter1Click();
  void leapropoClick();
  // Month files and printing live in their own files.
  void lenregistrerClick();
  void lirelemoisClick();
  void pourimprimerClick();

  QTextEdit* richEdit() const;
  QString programFolder() const;
  int yearPosition() const;
  int monthPosition() const;
  // The main colour of the sheet's lines (Sundays are red whatever it is).
  QColor mainColour() const;
  // The year whose holidays and feasts the last rendering showed.
  std::uint16_t sheetYear() const;

  // The About box that leapropo shows; the window does not own it.
  void setAboutBox(QWidget* box);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void buildMenu();
  void setTabChain();
  void connectHandlers();

  // The colour and font choosers, made when first asked for: building them
  // (every installed font family listed, a colour field drawn) would cost the
  // start more than anything the window shows. They then live for the run.
  QColorDialog& colourDialog();
  QFontDialog& fontDialog();

  QDate gridDate() const;
  // Beside the program, and the user's data folder for when that is closed.
  MonthFolders monthFolders() const;
  // Saves the view as the month file of `month` and `year`; throws on failure.
  void saveMonth(int month, int year);
  // Sets the displayed month and day; the grid only lets the user pick days
  // of that month.
  void setGridDate(QDate date);
  void setGridYear(int year);
  void setGridMonth(int month);
  void setGridDay(int day);
  void setPickerDate(QDate date);
  void setLabelText(QLabel* label, const QString& text);

  Environment environment_;
  bool centred_ = false;
  QPointer<QWidget> aboutBox_;
  // The font last confirmed in the font dialog; the dialog reopens on it.
  QFont chosenFont_;

  // Shared state of the handlers.
  QColor lacouleur{Qt::black};
  QString nomdumois;
  std::uint16_t anneecourante = 0;
  QString datepaques;
  QString datepentecote;
  QString dateascension;
  QString repertoire;

  QAction* Quitter1 = nullptr;
  QColorDialog* ColorDialog1 = nullptr;
  QFontDialog* FontDialog1 = nullptr;

  QLabel* Label11 = nullptr;
  QLabel* lafonte = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QPushButton* leapropo = nullptr;
  QPushButton* lquitter = nullptr;
  QPushButton* lenregistrer = nullptr;
  QPushButton* lirelemois = nullptr;
  QLabel* lannee = nullptr;
  QLabel* Labelan = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QLabel* lmois = nullptr;
  QLabel* lesmois = nullptr;
  QScrollBar* ScrollBar2 = nullptr;
  QLabel* Label9 = nullptr;
  QFrame* Panel1 = nullptr;
  QToolButton* pourimprimer = nullptr;
  QLabel* Label4 = nullptr;
  QToolButton* boutoncouleur = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QToolButton* latailleimpress = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QFrame* Panel2 = nullptr;
  QDateEdit* DateTimePicker1 = nullptr;
  QCalendarWidget* Calendar1 = nullptr;
  QFrame* Panel3 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* misenform = nullptr;
  QPushButton* fetes = nullptr;
};

}  // namespace dodurada
