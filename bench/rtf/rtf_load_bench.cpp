// What one load costs the user: a month file read into the view's document and
// laid out in a 401 px wide view, the width of the program's window, until the
// whole text is placed. Two families: the layouts that grow worst with a
// paragraph's shape, read without any limit (why the limits are what they
// are), and the largest files of each kind that a load accepts.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <fstream>
#include <string>

#include "rtf/PictureResources.hpp"
#include "rtf/RtfReader.hpp"
#include "store/MonthFile.hpp"

namespace {

constexpr int kViewWidth = 401;

QTextEdit& view() {
  static QTextEdit* edit = [] {
    auto* made = new QTextEdit;
    made->resize(kViewWidth, 600);
    made->show();
    QApplication::processEvents();
    return made;
  }();
  return *edit;
}

// The process's peak memory is set back to what it uses now, so that each load
// shows its own peak (Linux: /proc/self/clear_refs, "5").
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Megabytes of the process's peak memory (VmHWM) since the last reset.
double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void layOut(QTextDocument& document) {
  benchmark::DoNotOptimize(document.documentLayout()->documentSize());
}

QString writeFile(const QByteArray& data) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) std::abort();
  return path;
}

// --- Worst-case paragraphs, read without limits --------------------------------

// One word of n letters: the view can break it only by force.
QByteArray unbreakableWord(int n) { return "{\\rtf1 " + QByteArray(n, 'a') + "}"; }
// One word of n letters in turn bold and plain.
QByteArray alternatingWord(int n) {
  return "{\\rtf1 " + QByteArray("\\b a\\b0 a").repeated(n / 2) + "}";
}
// A paragraph of n runs in turn bold, plain, italic and plain, words apart.
QByteArray alternatingRuns(int n) {
  return "{\\rtf1 " + QByteArray("{\\b gras} {\\i ital} ").repeated(n / 4) + "}";
}
// One paragraph of n characters of ordinary words.
QByteArray longParagraph(int n) {
  return "{\\rtf1 " + QByteArray("notes du jour ").repeated(n / 14) + "}";
}
// n characters in lines of 39, as notes are typed.
QByteArray manyParagraphs(int n) {
  return "{\\rtf1 " + QByteArray("Lundi 06/05/2024: rendez-vous \\'e0 9h\\par\n").repeated(n / 39) +
         "}";
}

template <QByteArray (*make)(int)>
void BM_LayoutWithoutLimits(benchmark::State& state) {
  const QByteArray rtf = make(static_cast<int>(state.range(0)));
  QTextDocument& document = *view().document();
  for (auto _ : state) {
    dodurada::rtf::readRtf(rtf, document);
    layOut(document);
  }
  state.counters["chars"] = static_cast<double>(document.characterCount());
}
BENCHMARK_TEMPLATE(BM_LayoutWithoutLimits, unbreakableWord)
    ->Arg(4000)
    ->Arg(16384)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_TEMPLATE(BM_LayoutWithoutLimits, alternatingWord)
    ->Arg(4000)
    ->Arg(8192)
    ->Arg(16384)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_TEMPLATE(BM_LayoutWithoutLimits, alternatingRuns)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_TEMPLATE(BM_LayoutWithoutLimits, longParagraph)
    ->Arg(200000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_TEMPLATE(BM_LayoutWithoutLimits, manyParagraphs)
    ->Arg(2000000)
    ->Arg(3900000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// --- The largest files a load accepts -----------------------------------------

// Notes at the character limit, in lines of 100 characters: as RTF and as
// Windows-1252 text.
QByteArray notesLine() {
  return "Lundi 06/05/2024: rendez-vous \xe0 9h, r\xe9union du comit\xe9 des f\xeates, "
         "courses pour No\xebl et cadeaux de fin d'ann\xe9"
         "e";
}
QByteArray rtfAtCharacterLimit() {
  QByteArray line = notesLine();
  line.replace("\xe0", "\\'e0")
      .replace("\xe9", "\\'e9")
      .replace("\xea", "\\'ea")
      .replace("\xeb", "\\'eb");
  return "{\\rtf1 " + (line + "\\par\n").repeated(dodurada::kMaxMonthFileCharacters / 115 - 1) +
         "}";
}

QByteArray textAtCharacterLimit() {
  return (notesLine() + "\r\n").repeated(dodurada::kMaxMonthFileCharacters / 115 - 1);
}

// A photo: a JPEG of about `bytes`, 4000 × 3000 pixels of gradients and noise.
QByteArray photo(int seed) {
  QImage image(4000, 3000, QImage::Format_RGB32);
  QRandomGenerator random(static_cast<quint32>(seed));
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int noise = static_cast<int>(random.bounded(12));
      line[x] = qRgb((x / 16 + noise) & 0xFF, (y / 12 + noise) & 0xFF, ((x + y) / 28) & 0xFF);
    }
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return data;
}

// A sheet's notes and as many 12-megapixel photos as a month file takes.
QByteArray rtfWithPhotos() {
  QByteArray rtf = "{\\rtf1 Notes de mai\\par\n";
  for (int seed = 1; seed <= dodurada::rtf::kMaxPicturePixels / (4000 * 3000); ++seed) {
    rtf += "{\\pict\\jpegblip\\picwgoal4500\\pichgoal3375\n" + photo(seed).toHex() + "}\\par\n";
  }
  return rtf + "}";
}

// The most bytes: one metafile the view shows as a placeholder.
QByteArray rtfAtByteLimit() {
  const QByteArray start = "{\\rtf1 Plan{\\pict\\emfblip\\picwgoal1500\\pichgoal1500\n";
  const qsizetype digits = (dodurada::kMaxMonthFileBytes - start.size() - 16) / 2 * 2;
  return start + QByteArray(digits, 'a') + "}\\par}";
}

// The most paragraphs, short ones.
QByteArray paragraphsAtLimit() {
  return "{\\rtf1 " +
         QByteArray("Note\\par\n")
             .repeated(static_cast<int>(dodurada::kMaxMonthFileParagraphs) - 1) +
         "}";
}

QByteArray wordAtLimit() {
  return alternatingWord(static_cast<int>(dodurada::kMaxUnbreakableCharacters));
}
QByteArray runsAtLimit() {
  return alternatingRuns(static_cast<int>(dodurada::kMaxParagraphRuns) - 2);
}
QByteArray paragraphAtLimit() {
  return longParagraph(static_cast<int>(dodurada::kMaxParagraphCharacters) - 20);
}

// Numbered paragraphs of one list.
QByteArray numberedList(qsizetype paragraphs) {
  return "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\n" +
         QByteArray("\\pard\\ls1 Note\\par\n").repeated(paragraphs) + "}";
}
QByteArray numberedListAtLimit() { return numberedList(dodurada::kMaxListParagraphs); }
// Refused, as soon as the reader passes the limit.
QByteArray numberedListAtParagraphLimit() {
  return numberedList(dodurada::kMaxMonthFileParagraphs - 1);
}

// Table rows of one cell each.
QByteArray oneCellRows(qsizetype rows) {
  return "{\\rtf1 " + QByteArray("\\trowd\\cellx2000\\intbl Note\\cell\\row\n").repeated(rows) +
         "}";
}
QByteArray oneCellRowsAtLimit() { return oneCellRows(dodurada::kMaxTableParagraphs); }
// Refused: the table's cells and the paragraphs before and after it are the
// paragraphs of the file.
QByteArray oneCellRowsAtParagraphLimit() {
  return oneCellRows(dodurada::kMaxMonthFileParagraphs - 2);
}

// One row with as many cells as a file may hold: the cells beyond the 64th go
// into the last column, each a paragraph.
QByteArray widestRow() {
  return "{\\rtf1\\trowd\\intbl " + QByteArray("a\\cell ").repeated(dodurada::kMaxTableParagraphs) +
         "\\row}";
}

// Pictures whose data no reader can decode, each wanting a large size, as
// many as a file may hold, filling its bytes.
QByteArray undecodablePicturesAtByteLimit() {
  const QByteArray start = "{\\pict\\pngblip\\picwgoal250000\\pichgoal250000 ";
  const qsizetype digits =
      (dodurada::kMaxMonthFileBytes - 16) / dodurada::kMaxPictures - start.size() - 4;
  return "{\\rtf1 " + (start + QByteArray(digits, '7') + "}\n").repeated(dodurada::kMaxPictures) +
         "}";
}
// The smallest such pictures, as many as the bytes of a file hold: refused as
// soon as the reader passes the limit on pictures.
QByteArray tinyUndecodablePictures() {
  const QByteArray picture = "{\\pict\\pngblip\\picwgoal250000\\pichgoal250000 0123}\n";
  return "{\\rtf1 " + picture.repeated((dodurada::kMaxMonthFileBytes - 16) / picture.size()) + "}";
}

// The text file of notes that an earlier version saved into a file it refused.
QByteArray textFile39MB() {
  const QByteArray line = "Lundi 06/05/2024: r\xe9union \xe0 10h, f\xeate\r\n";
  return line.repeated(3900000 / line.size());
}

template <QByteArray (*make)()>
void BM_LoadMonthFile(benchmark::State& state) {
  const QByteArray data = make();
  const QString path = writeFile(data);
  QTextDocument& document = *view().document();
  bool loaded = false;
  double peak = 0;
  for (auto _ : state) {
    document.setPlainText(QStringLiteral("avant"));
    state.PauseTiming();
    resetPeakMemory();
    state.ResumeTiming();
    loaded = static_cast<bool>(dodurada::loadMonthFile(path, document));
    layOut(document);
    peak = std::max(peak, peakMegabytes());
  }
  state.counters["peak_MB"] = peak;
  state.counters["bytes"] = static_cast<double>(data.size());
  state.counters["loaded"] = loaded ? 1 : 0;
  state.counters["chars"] = static_cast<double>(document.characterCount());
}
BENCHMARK_TEMPLATE(BM_LoadMonthFile, rtfAtCharacterLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, textAtCharacterLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, rtfWithPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, rtfAtByteLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, paragraphsAtLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, wordAtLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, runsAtLimit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, paragraphAtLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, numberedListAtLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, numberedListAtParagraphLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, oneCellRowsAtLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, oneCellRowsAtParagraphLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, widestRow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, undecodablePicturesAtByteLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, tinyUndecodablePictures)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(BM_LoadMonthFile, textFile39MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
