#pragma once
// Months laid out on a printer's pages with the user's print choices: each
// sheet fitted to one page, or flowing over as many as it needs, or each
// month as a wall grid on a landscape page.

#include <QList>

#include "ui/printing/PrintChoices.hpp"
#include "ui/printing/PrintedMonth.hpp"

class QPrinter;

namespace dodurada {

// Gives the printer the margins the choices print with (kPrintMarginMillimetres,
// or the printer's own minimum where that is larger) and, for the grid, the
// landscape orientation. Called before the printer is painted on.
void preparePrinter(QPrinter& printer, const PrintChoices& choices);

// Paints the months on the printer in order, each starting a page. Throws
// std::runtime_error with a French message when the printer refuses the
// job or a page; what was painted is then dropped by the print system.
void paintMonths(QPrinter& printer, const QList<PrintedMonth>& months, const PrintChoices& choices);

}  // namespace dodurada
