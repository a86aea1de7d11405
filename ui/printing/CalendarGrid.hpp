#pragma once
// A month drawn as a wall calendar: the month's title, a row of weekday
// names, then the weeks as rows of seven boxes from Monday to Sunday, each
// row led by its ISO week number. A box holds the day's number (red on a
// Sunday or a holiday), the holiday's name in red and the day's notes,
// shrunk to fit the box; notes that still do not fit end in "…".

#include <QRectF>

#include "ui/printing/PrintedMonth.hpp"

class QPainter;

namespace dodurada {

// Draws the month into `area` (painter coordinates), using the painter's
// device for text measures.
void drawCalendarGrid(QPainter& painter, const QRectF& area, const PrintedMonth& month);

}  // namespace dodurada
