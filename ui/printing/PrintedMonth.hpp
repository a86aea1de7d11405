#pragma once
// One month as it is printed: its sheet (the view's, or one read off-screen
// from its month file) and what the wall grid shows of each day.

#include <QColor>
#include <QDate>
#include <QString>
#include <array>

class QTextDocument;

namespace dodurada {

struct PrintedMonth {
  QDate first;  // the month's first day
  // The sheet as the view would show it; the document outlives the print.
  const QTextDocument* sheet = nullptr;
  // Text with no colour of its own is drawn in this one.
  QColor textColour = Qt::black;
  // The grid's title, "Juin 2026".
  QString title;
  // Day by day (index 0 is the 1st): the holiday's or feast's name, and the
  // day's notes as plain text; empty when there are none.
  std::array<QString, 31> holidays;
  std::array<QString, 31> notes;
  // The moon's phase as a symbol on the days it falls, when the sheet shows
  // the phases.
  std::array<QString, 31> moons;
};

}  // namespace dodurada
