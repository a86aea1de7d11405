// The floors the program is measured against: bare Qt doing what is needed
// and no more. Modes:
//   floor_window start-plain      a main window with a menu bar and an empty
//                                 text view, shown: any text editor's start
//   floor_window start            the text window: a menu and a text view of
//                                 the sheet's size showing its first month,
//                                 shown and left to the event loop
//   floor_window month-change N   the text window with a month bar, a
//                                 label, a date field and a plain grid of
//                                 day numbers drawn with drawText; N clicks
//                                 on the bar's right arrow: the same 34
//                                 lines replaced, the grid and the small
//                                 widgets set anew
//   floor_window idle MS          MS milliseconds idle, the text focused
// Run on an X display by bench/instructions.sh, under callgrind.

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <cstring>
#include <string>

#include "Probe.hpp"
#include "core/date.hpp"
#include "core/month_sheet.hpp"
#include "core/movable_feasts.hpp"

namespace {

// Day numbers in rows of seven, as a calendar shows them.
class PlainGrid : public QWidget {
 public:
  explicit PlainGrid(QWidget* parent) : QWidget(parent) {}
  void setMonth(QDate first) {
    first_ = first;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int lead = first_.dayOfWeek() % 7;
    const int cellWidth = width() / 7;
    const int cellHeight = height() / 7;
    for (int day = 1; day <= first_.daysInMonth(); ++day) {
      const int place = lead + day - 1;
      const QRect cell((place % 7) * cellWidth, (place / 7 + 1) * cellHeight, cellWidth,
                       cellHeight);
      painter.drawText(cell, Qt::AlignCenter, QString::number(day));
    }
  }

 private:
  QDate first_{2024, 1, 1};
};

class FloorWindow : public QMainWindow {
 public:
  explicit FloorWindow(bool withControls) {
    menuBar()->addAction(QStringLiteral("&Quitter"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    text_ = new QTextEdit(client);
    text_->setGeometry(0, 24, 401, 641);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    font.setUnderline(true);
    text_->setFont(font);
    text_->document()->setDefaultFont(font);
    resize(835, 719);
    if (!withControls) return;
    months_ = new QScrollBar(Qt::Horizontal, client);
    months_->setGeometry(440, 192, 297, 17);
    months_->setRange(1, 12);
    months_->setPageStep(1);
    monthLabel_ = new QLabel(client);
    monthLabel_->move(544, 160);
    date_ = new QDateEdit(client);
    date_->setGeometry(520, 380, 177, 21);
    grid_ = new PlainGrid(client);
    grid_->setGeometry(447, 410, 338, 183);
    connect(months_, &QScrollBar::valueChanged, this, [this](int month) { showMonth(month); });
  }

  QScrollBar& months() { return *months_; }
  QTextEdit& text() { return *text_; }

  void showMonth(int month) {
    const QDate first(2024, month, 1);
    const std::string year = "2024";
    const dodurada::SheetForm form{"dd/MM/yyyy"};
    const dodurada::MonthSheet sheet = dodurada::composeMonthSheet(
        {dodurada::encodeDate(2024U, static_cast<unsigned>(month), 1U), "Mois", year, form});
    QTextDocument& document = *text_->document();
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (std::size_t line = 0; line < sheet.size(); ++line) {
      QTextCharFormat format;
      format.setForeground(sheet[line].red ? QColor(255, 0, 0) : QColor(0, 0, 0));
      if (line > 0) cursor.insertBlock(QTextBlockFormat{}, format);
      cursor.insertText(QString::fromStdString(sheet[line].text), format);
    }
    cursor.endEditBlock();
    if (months_ == nullptr) return;
    monthLabel_->setText(QString::number(month));
    monthLabel_->adjustSize();
    date_->setDate(first);
    grid_->setMonth(first);
  }

 private:
  QTextEdit* text_ = nullptr;
  QScrollBar* months_ = nullptr;
  QLabel* monthLabel_ = nullptr;
  QDateEdit* date_ = nullptr;
  PlainGrid* grid_ = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return 2;
  QApplication application(argc, argv);
  if (std::strcmp(argv[1], "start-plain") == 0) {
    QMainWindow plain;
    plain.menuBar()->addMenu(QStringLiteral("&Mois"))->addAction(QStringLiteral("&Quitter"));
    plain.setCentralWidget(new QTextEdit(&plain));
    plain.resize(835, 719);
    plain.show();
    return QApplication::exec();
  }
  const bool start = std::strcmp(argv[1], "start") == 0;
  FloorWindow window(!start);
  window.showMonth(1);
  window.show();
  if (start) return QApplication::exec();
  if (argc != 3 || !QTest::qWaitForWindowExposed(&window)) return 1;
  dodurada::bench::settle();
  const int amount = std::atoi(argv[2]);
  if (std::strcmp(argv[1], "month-change") == 0) {
    dodurada::bench::measureMonthChanges(window.months(), amount);
  } else {
    dodurada::bench::measureIdle(window.text(), amount);
  }
  return 0;
}
