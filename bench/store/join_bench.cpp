// A join of two sheets of one month by their changes from the version both
// came from, on a full month: a note on every day, each side having edited,
// added and deleted notes of its own days. planSheetJoin is the whole work
// of the join but the one edit that writes its result; joinSheets adds that
// edit, on a copy of the kept sheet made in the loop.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "core/date_text.hpp"
#include "core/sheet_form.hpp"
#include "store/SheetJoin.hpp"
#include "ui/Application.hpp"
#include "ui/window/Talmana.hpp"

namespace {

constexpr int kFirstDayLine = 3;

// The sheet of May 2024 with a note typed on every day line.
std::unique_ptr<QTextDocument> fullSheet() {
  const dodurada::Talmana window(dodurada::Environment{
      QDate(2024, 5, 15), QLocale(QLocale::French, QLocale::France), QStringLiteral("/tmp/")});
  std::unique_ptr<QTextDocument> sheet(window.richEdit()->document()->clone());
  for (int line = kFirstDayLine; line < kFirstDayLine + 31; ++line) {
    QTextCursor cursor(sheet->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" réunion à 10 h, appeler le plombier, rendez-vous"));
  }
  return sheet;
}

// Each side edits, adds under and deletes notes of days of its own.
void change(QTextDocument& sheet, int firstDay) {
  for (int day = firstDay; day < firstDay + 15; day += 3) {
    QTextCursor cursor(sheet.findBlockByNumber(kFirstDayLine + day));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" (déplacé)"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Une note ajoutée le %1").arg(day + 1));
  }
}

struct Sides {
  std::unique_ptr<QTextDocument> base = fullSheet();
  std::unique_ptr<QTextDocument> kept{base->clone()};
  std::unique_ptr<QTextDocument> other{base->clone()};
  dodurada::SheetForm form{std::string(dodurada::kDefaultShortDatePattern)};
  Sides() {
    change(*kept, 0);
    change(*other, 1);
  }
};

void planOfAFullMonthJoin(benchmark::State& state) {
  const Sides sides;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dodurada::planSheetJoin(*sides.kept, sides.base.get(), *sides.other,
                                                     QDate(2024, 5, 1), sides.form,
                                                     dodurada::ChangesOf::Other));
  }
}
BENCHMARK(planOfAFullMonthJoin)->Unit(benchmark::kMillisecond);

void fullMonthJoinWritten(benchmark::State& state) {
  const Sides sides;
  for (auto _ : state) {
    const std::unique_ptr<QTextDocument> kept(sides.kept->clone());
    benchmark::DoNotOptimize(dodurada::joinSheets(*kept, sides.base.get(), *sides.other,
                                                  QDate(2024, 5, 1), sides.form,
                                                  dodurada::ChangesOf::Other));
  }
}
BENCHMARK(fullMonthJoinWritten)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  dodurada::Application::prepareProcess();
  dodurada::Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
