#pragma once
// A month drawn as a wall calendar: the month's title between the previous
// and the next month in miniature, a row of weekday names, then the weeks as
// rows of seven boxes from Monday to Sunday, each row led by its ISO week
// number. A box holds the day's number (red on a Sunday or a holiday), as
// large in a month of six weeks as in one of four, the moon's phase as a
// symbol, the holiday's name in red at the notes' largest size and the
// day's notes, shrunk to fit the box; notes that still do not fit end in
// "…". The neighbouring months' days show their numbers in grey, without
// notes. With lines to write on, ruled lines fill each box below its notes.

#include <QRectF>
#include <QString>

#include "core/moon_phases.hpp"

#include "ui/printing/PrintedMonth.hpp"

class QPainter;

namespace dodurada {

// Draws the month into `area` (painter coordinates), using the painter's
// device for text measures.
void drawCalendarGrid(QPainter& painter, const QRectF& area, const PrintedMonth& month,
                      bool writingLines = false);

// The grid's symbol of a phase: ● ◐ ○ ◑.
QString moonSymbol(MoonPhase phase);

}  // namespace dodurada
