// The search of every month's notes: what matches (case, accents,
// ligatures, several words, words cut by formatting, table cells, never the
// sheet's own day text), the order of the results, refused files, the sheet
// on screen in place of its file, and files read again once they change.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QThread>
#include <atomic>

#include "core/date.hpp"
#include "core/date_text.hpp"
#include "core/day_line_text.hpp"
#include "core/french_names.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/TextOnlyReader.hpp"
#include "search/MonthNotes.hpp"
#include "search/NoteInDocument.hpp"
#include "search/NoteSearch.hpp"
#include "search/TextFolding.hpp"
#include "store/MonthFolders.hpp"

using namespace dodurada;
using namespace dodurada::search;

namespace {

// Text as RTF: accented letters as \uN escapes.
QByteArray rtfText(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      out += static_cast<char>(c.unicode());
    } else {
      out += "\\u" + QByteArray::number(c.unicode()) + '?';
    }
  }
  return out;
}

// A month sheet as the program writes it, with `notes[day]` (raw RTF, day
// 0 … 30) after each day's text, and `top` above the first day line.
QByteArray sheetRtf(int month, int year, const QHash<int, QByteArray>& notes,
                    const QByteArray& top = {}) {
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Sans;}}"
      "{\\colortbl;\\red0\\green0\\blue0;}\n";
  rtf += "\\pard\\plain {\\f0\\fs18 " + QByteArray(72, ' ') + "\\par}\n";
  const std::string_view name = frenchMonthName(static_cast<unsigned>(month));
  rtf += "\\pard\\plain {\\f0\\fs18 " + QByteArray(name.data(), qsizetype(name.size())) +
         "         " + QByteArray::number(year) + "\\par}\n";
  rtf += top;
  rtf += "\\pard\\plain {\\f0\\fs18 " + QByteArray(72, ' ') + "\\par}\n";
  const DaySerial first = encodeDate(unsigned(year), unsigned(month), 1U);
  for (int day = 0; day < 31; ++day) {
    const DaySerial date = first + std::chrono::days(day);
    // The line as the sheet writes it: its holiday's label, if any, then the
    // rule's spaces; the note typed after them.
    rtf += "\\pard\\plain {\\f0\\fs18 " +
           rtfText(QString::fromStdString(dayLineText(date, SheetForm{"dd/MM/yyyy"}))) +
           notes.value(day) + "\\par}\n";
  }
  return rtf + "}";
}

void write(const QString& path, const QByteArray& data) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(data), data.size());
}

// Dates the file's last change an hour back, as a file long untouched.
void settle(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                           QFileDevice::FileModificationTime));
}

QStringList linesOf(const SearchResults& results) {
  QStringList lines;
  for (const NoteHit& hit : results.hits) lines << hit.line;
  return lines;
}

}  // namespace

class NoteSearchTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString program_;
  QString data_;

  SearchResults searchFor(const QString& text, std::optional<SheetOnScreen> sheet = {},
                          NoteIndex* index = nullptr) {
    NoteIndex own;
    SearchQuery query;
    query.form = SheetForm{"dd/MM/yyyy"};
    query.text = text;
    query.folders = {program_, data_};
    query.sheet = std::move(sheet);
    const std::atomic<bool> cancel{false};
    std::optional<SearchResults> results = (index ? *index : own).search(query, cancel);
    return results ? *results : SearchResults{};
  }

 private slots:
  void init() {
    QVERIFY(root_.isValid());
    program_ = root_.filePath(QStringLiteral("programme/"));
    data_ = root_.filePath(QStringLiteral("données/"));
    QDir(program_).removeRecursively();
    QDir(data_).removeRecursively();
    QVERIFY(QDir().mkpath(program_));
    QVERIFY(QDir().mkpath(data_));
  }

  void matches_data() {
    QTest::addColumn<QByteArray>("note");  // June 2024, on the 14th (a Friday)
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("found");  // the result line, empty for none

    const QString friday = QStringLiteral("vendredi 14 juin 2024 — ");
    QTest::newRow("accent ignored")
        << QByteArray("Kin\\'e9 18 h") << "kine" << friday + QStringLiteral("Kiné 18 h");
    QTest::newRow("accent typed, none written")
        << QByteArray("Kine 18 h") << QStringLiteral("kiné") << friday + "Kine 18 h";
    QTest::newRow("case ignored") << QByteArray("DENTISTE") << "Dentiste" << friday + "DENTISTE";
    QTest::newRow("diaeresis") << QByteArray("R\\'e9veillon de No\\'ebl") << "noel"
                               << friday + QStringLiteral("Réveillon de Noël");
    QTest::newRow("oe from \\u") << QByteArray("Chef-d'\\u339?uvre") << "oeuvre"
                                 << friday + QStringLiteral("Chef-d'œuvre");
    QTest::newRow("oe from the code page") << QByteArray("\\'8cuvres compl\\'e8tes") << "OEUVRES"
                                           << friday + QStringLiteral("Œuvres complètes");
    QTest::newRow("ae") << QByteArray("Cours de latin : \\u230?tas") << "aetas"
                        << friday + QStringLiteral("Cours de latin : ætas");
    QTest::newRow("sharp s") << QByteArray("Stra\\'dfe") << "strasse"
                             << friday + QStringLiteral("Straße");
    QTest::newRow("curly apostrophe") << QByteArray("l\\rquote h\\'f4pital") << "l'hopital"
                                      << friday + QStringLiteral("l’hôpital");
    QTest::newRow("several words, any order")
        << QByteArray("Dentiste dix heures") << "heures  DENTISTE"
        << friday + "Dentiste dix heures";
    QTest::newRow("several words, one missing")
        << QByteArray("Dentiste dix heures") << "dentiste midi" << QString();
    QTest::newRow("word cut by bold")
        << QByteArray("den{\\b tis}te") << "dentiste" << friday + "dentiste";
    QTest::newRow("word cut by a font change")
        << QByteArray("r\\'e9{\\f0\\i union}") << "reunion" << friday + QStringLiteral("réunion");
    QTest::newRow("paragraph below the day")
        << QByteArray("\\par Courses\\par Appeler le plombier") << "plombier"
        << friday + "Courses Appeler le plombier";
    QTest::newRow("table cell")
        << QByteArray(
               "\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl Matin\\cell Ost\\'e9o\\cell\\row"
               "\\pard ")
        << "osteo" << friday + QStringLiteral("Matin Ostéo");
    QTest::newRow("picture data is not text")
        << QByteArray("Photo {\\pict\\pngblip\\picw1\\pich1 89504e47cafe}") << "cafe" << QString();
    QTest::newRow("hidden text is not text")
        << QByteArray("Vu {\\v cach\\'e9}") << "cache" << QString();
    QTest::newRow("weekday of the day line") << QByteArray("Dentiste") << "vendredi" << QString();
    QTest::newRow("weekday in a note")
        << QByteArray("Rappeler vendredi") << "vendredi" << friday + "Rappeler vendredi";
    QTest::newRow("date of the day line") << QByteArray("Dentiste") << "14/06/2024" << QString();
    QTest::newRow("month of the heading") << QByteArray("Dentiste") << "juin" << QString();
  }

  void matches() {
    QFETCH(QByteArray, note);
    QFETCH(QString, query);
    QFETCH(QString, found);
    write(program_ + QStringLiteral("Dodurada_6_2024.rtf"), sheetRtf(6, 2024, {{13, note}}));
    const SearchResults results = searchFor(query);
    QCOMPARE(linesOf(results), found.isEmpty() ? QStringList() : QStringList{found});
    QVERIFY(results.refused.isEmpty());
  }

  // Every word in one day's notes: a day holding only the query's last
  // word, the first in the day before, is no result.
  void dayHoldingOnlyTheLastWord() {
    write(program_ + QStringLiteral("Dodurada_6_2024.rtf"),
          sheetRtf(6, 2024, {{13, "Dentiste"}, {14, "midi"}}));
    QVERIFY(searchFor(QStringLiteral("dentiste midi")).hits.empty());
    QCOMPARE(linesOf(searchFor(QStringLiteral("midi"))),
             QStringList{QStringLiteral("samedi 15 juin 2024 — midi")});
  }

  // The holiday word is the sheet's, not a note.
  void holidayWordIsNoNote() {
    write(program_ + QStringLiteral("Dodurada_12_2024.rtf"),
          sheetRtf(12, 2024, {{24, "Dentiste"}}));
    QCOMPARE(linesOf(searchFor(QStringLiteral("dentiste"))),
             QStringList{QStringLiteral("mercredi 25 décembre 2024 — Dentiste")});
    QVERIFY(searchFor(QStringLiteral("noel")).hits.empty());
  }

  // Newest month first, then by day, the top of a sheet before its days;
  // a refused file after the results, once, with its reason.
  void orderAndRefusedFiles() {
    write(program_ + QStringLiteral("Dodurada_6_2024.rtf"),
          sheetRtf(6, 2024, {{0, "Dentiste"}, {29, "dentiste encore"}}));
    write(program_ + QStringLiteral("Dodurada_3_2025.rtf"),
          sheetRtf(3, 2025, {{13, "Dentiste dix heures"}}, "\\pard Penser au dentiste\\par\n"));
    write(data_ + QStringLiteral("Dodurada_12_2023.rtf"), sheetRtf(12, 2023, {{24, "dentiste"}}));
    write(program_ + QStringLiteral("Dodurada_1_2024.rtf"), QByteArray("dentiste\0", 9));
    write(program_ + QStringLiteral("Dodurada_2_2024.rtf"), sheetRtf(2, 2024, {{1, "Rien"}}));
    write(program_ + QStringLiteral("Dodurada_5_2007.rtf"), sheetRtf(5, 2007, {{1, "dentiste"}}));
    write(program_ + QStringLiteral("Dodurada_05_2024.rtf"), sheetRtf(5, 2024, {{1, "dentiste"}}));

    const SearchResults results = searchFor(QStringLiteral("dentiste"));
    QCOMPARE(linesOf(results), (QStringList{
                                   QStringLiteral("mars 2025 — Penser au dentiste"),
                                   QStringLiteral("vendredi 14 mars 2025 — Dentiste dix heures"),
                                   QStringLiteral("samedi 1er juin 2024 — Dentiste"),
                                   QStringLiteral("dimanche 30 juin 2024 — dentiste encore"),
                                   QStringLiteral("lundi 25 décembre 2023 — dentiste"),
                               }));
    QCOMPARE(results.months, 3);
    QCOMPARE(results.refused,
             QStringList{QStringLiteral("Impossible de lire le fichier %1 : il contient un octet "
                                        "nul : ce n'est ni du RTF ni du texte.")
                             .arg(program_ + QStringLiteral("Dodurada_1_2024.rtf"))});
  }

  // A file in both folders: the one a load reads, at home (the program's
  // folder, which accepts files here).
  void fileInBothFolders() {
    write(program_ + QStringLiteral("Dodurada_6_2024.rtf"), sheetRtf(6, 2024, {{2, "chez soi"}}));
    write(data_ + QStringLiteral("Dodurada_6_2024.rtf"), sheetRtf(6, 2024, {{2, "ailleurs"}}));
    QCOMPARE(searchFor(QStringLiteral("chez")).hits.size(), std::size_t{1});
    QVERIFY(searchFor(QStringLiteral("ailleurs")).hits.empty());
    QCOMPARE(monthFileToLoad({program_, data_}, QStringLiteral("Dodurada_6_2024.rtf")),
             program_ + QStringLiteral("Dodurada_6_2024.rtf"));
  }

  // A link at home that leads nowhere: the search reads the file a load
  // reads, whichever folder holds it.
  void brokenLinkAtHome_data() {
    QTest::addColumn<bool>("fileInData");
    QTest::newRow("the data folder holds the file") << true;
    QTest::newRow("no file elsewhere") << false;
  }
  void brokenLinkAtHome() {
    QFETCH(bool, fileInData);
    const QString name = QStringLiteral("Dodurada_6_2024.rtf");
    QVERIFY(QFile::link(program_ + QStringLiteral("nulle-part.rtf"), program_ + name));
    if (fileInData) write(data_ + name, sheetRtf(6, 2024, {{2, "ailleurs"}}));
    const QString loaded = monthFileToLoad({program_, data_}, name);
    QCOMPARE(loaded, (fileInData ? data_ : program_) + name);
    QCOMPARE(monthFilesToLoad({program_, data_}), QStringList{loaded});
    QCOMPARE(searchFor(QStringLiteral("ailleurs")).hits.size(), std::size_t(fileInData ? 1 : 0));
  }

  // The sheet on screen, unsaved notes and all, counts instead of its file.
  void sheetOnScreenReplacesItsFile() {
    write(program_ + QStringLiteral("Dodurada_6_2024.rtf"),
          sheetRtf(6, 2024, {{2, "ancienne note"}}));
    rtf::ParagraphTexts sheet;
    QCOMPARE(rtf::readParagraphTexts(sheetRtf(6, 2024, {{4, "nouvelle note"}}), sheet),
             rtf::ReadResult::Read);
    const SheetOnScreen onScreen{6, 2024, sheet};
    const SearchResults results = searchFor(QStringLiteral("note"), onScreen);
    QCOMPARE(linesOf(results), QStringList{QStringLiteral("mercredi 5 juin 2024 — nouvelle note")});
    QVERIFY(results.hits.front().path.isEmpty());
    // A month with no file at all.
    const SheetOnScreen july{7, 2024, sheet};
    QCOMPARE(searchFor(QStringLiteral("nouvelle"), july).hits.size(), std::size_t{1});
  }

  // June's last line is 1 July: a note there is July's, listed once, in
  // July's place among the results, and opens July.
  void nextMonthDaysAreThatMonths_data() {
    QTest::addColumn<QByteArray>("julyFirst");  // July 2026's own note on the 1st
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("files");  // the file of each hit
    const QString first = QStringLiteral("mercredi 1er juillet 2026 — ");
    const QString fifth = QStringLiteral("dimanche 5 juillet 2026 — Départ du train");
    const QString june = QStringLiteral("mardi 2 juin 2026 — Départ prévu");
    QTest::newRow("only on June's line")
        << QByteArray() << QStringList{first + QStringLiteral("Départ en vacances"), fifth, june}
        << QStringList{"Dodurada_6_2026.rtf", "Dodurada_7_2026.rtf", "Dodurada_6_2026.rtf"};
    QTest::newRow("also in July's file")
        << QByteArray("D\\'e9part en vacances")
        << QStringList{first + QStringLiteral("Départ en vacances"), fifth, june}
        << QStringList{"Dodurada_7_2026.rtf", "Dodurada_7_2026.rtf", "Dodurada_6_2026.rtf"};
    QTest::newRow("July's file has another note")
        << QByteArray("Ap\\'e9ro")
        << QStringList{first + QStringLiteral("Départ en vacances"), fifth, june}
        << QStringList{"Dodurada_6_2026.rtf", "Dodurada_7_2026.rtf", "Dodurada_6_2026.rtf"};
  }

  void nextMonthDaysAreThatMonths() {
    QFETCH(QByteArray, julyFirst);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, files);
    write(program_ + QStringLiteral("Dodurada_6_2026.rtf"),
          sheetRtf(6, 2026, {{1, "D\\'e9part pr\\'e9vu"}, {30, "D\\'e9part en vacances"}}));
    write(program_ + QStringLiteral("Dodurada_7_2026.rtf"),
          sheetRtf(7, 2026, {{0, julyFirst}, {4, "D\\'e9part du train"}}));
    const SearchResults results = searchFor(QStringLiteral("depart"));
    QCOMPARE(linesOf(results), lines);
    QStringList found;
    for (const NoteHit& hit : results.hits) found << QFileInfo(hit.path).fileName();
    QCOMPARE(found, files);
    QCOMPARE(results.hits.front().month, 7);
    QCOMPARE(results.hits.front().day, 0);
    QCOMPARE(results.months, 2);
  }

  // What was read is kept while the file stays; a changed file is read again.
  void changedFilesAreReadAgain() {
    const QString path = program_ + QStringLiteral("Dodurada_6_2024.rtf");
    write(path, sheetRtf(6, 2024, {{2, "avant"}}));
    settle(path);
    NoteIndex index;
    QCOMPARE(searchFor(QStringLiteral("avant"), {}, &index).hits.size(), std::size_t{1});
    QCOMPARE(searchFor(QStringLiteral("avant"), {}, &index).hits.size(), std::size_t{1});
    QCOMPARE(index.filesRead(), 1);
    write(path, sheetRtf(6, 2024, {{2, "apres"}}));
    QVERIFY(searchFor(QStringLiteral("avant"), {}, &index).hits.empty());
    QCOMPARE(index.filesRead(), 2);
    QVERIFY(QFile::remove(path));
    QVERIFY(searchFor(QStringLiteral("apres"), {}, &index).hits.empty());
  }

  // A file changed within the coarsest time a file system keeps (FAT's two
  // seconds) could be rewritten with the same size and times: what was read
  // of it is read again until it has been still longer than that.
  void recentFilesAreReadAgain_data() {
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("reads");
    QTest::newRow("changed an hour ago") << true << 1;
    QTest::newRow("changed just now") << false << 2;
  }
  void recentFilesAreReadAgain() {
    QFETCH(bool, settled);
    QFETCH(int, reads);
    const QString path = program_ + QStringLiteral("Dodurada_6_2024.rtf");
    write(path, sheetRtf(6, 2024, {{2, "avant"}}));
    if (settled) settle(path);
    NoteIndex index;
    QCOMPARE(searchFor(QStringLiteral("avant"), {}, &index).hits.size(), std::size_t{1});
    QCOMPARE(searchFor(QStringLiteral("avant"), {}, &index).hits.size(), std::size_t{1});
    QCOMPARE(index.filesRead(), reads);
  }

  // A search started while another runs replaces it: only the last one's
  // results come back, though the first finished before anyone listened.
  void newSearchCancelsTheOneBefore() {
    write(program_ + QStringLiteral("Dodurada_6_2024.rtf"),
          sheetRtf(6, 2024, {{2, "premier"}, {3, "second"}}));
    NoteSearch search;
    QList<QStringList> delivered;
    connect(&search, &NoteSearch::finished, this,
            [&delivered](const SearchResults& results) { delivered << linesOf(results); });
    SearchQuery query;
    query.form = SheetForm{"dd/MM/yyyy"};
    query.folders = {program_, data_};
    query.text = QStringLiteral("premier");
    search.start(query);
    // The first search is done, its results waiting for this thread.
    QThread::msleep(200);
    query.text = QStringLiteral("second");
    search.start(query);
    QTRY_VERIFY(!search.running());
    QTest::qWait(100);
    QCOMPARE(delivered, QList<QStringList>{{QStringLiteral("mardi 4 juin 2024 — second")}});
  }

  // A long note is cut around the match, at spaces.
  void excerptAroundTheMatch() {
    const std::string text =
        "Un très long début de note qui parle de tout et de rien avant le mot Zanzibar puis "
        "continue encore longtemps après lui pour remplir la ligne bien au-delà de ce qui se lit";
    const QString excerpt = excerptAround(text, text.find("Zanzibar"));
    QVERIFY2(excerpt.startsWith(QStringLiteral("… ")), qPrintable(excerpt));
    QVERIFY2(excerpt.endsWith(QStringLiteral(" …")), qPrintable(excerpt));
    QVERIFY2(excerpt.contains(QStringLiteral("avant le mot Zanzibar puis")), qPrintable(excerpt));
    QVERIFY(!excerpt.contains(QStringLiteral("Un très")));
  }

  // The text-only reader finds the paragraphs the full reader puts into the
  // view, with the same text, in files written by other word processors.
  void sameTextAsTheFullReader_data() {
    QTest::addColumn<QString>("path");
    for (const QString& folder : {QStringLiteral(DODURADA_SOURCE_DIR "/tests/data/rtf/"),
                                  QStringLiteral(DODURADA_SOURCE_DIR "/fuzz/corpus/")}) {
      for (const QString& name : QDir(folder).entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
        QTest::newRow(qPrintable(name)) << folder + name;
      }
    }
  }
  void sameTextAsTheFullReader() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QTextDocument document;
    QVERIFY(rtf::readRtf(data, document));
    rtf::ParagraphTexts light;
    QCOMPARE(rtf::readParagraphTexts(data, light), rtf::ReadResult::Read);
    // Paragraphs holding text, spaces simplified: empty ones (a cell's
    // last, a picture's) do not count for a search.
    const auto texts = [](const rtf::ParagraphTexts& paragraphs) {
      QStringList out;
      for (std::size_t i = 0; i < paragraphs.paragraphs.size(); ++i) {
        const QString text = QString::fromStdString(std::string(paragraphs.paragraph(i)))
                                 .replace(QChar::Nbsp, u' ')
                                 .simplified();
        if (!text.isEmpty()) out << text;
      }
      return out;
    };
    QCOMPARE(texts(light), texts(paragraphsOf(document)));
  }

  void folding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accents") << QStringLiteral("ÉÈÊËéèêëàâçîïôûùüÿ") << "eeeeeeeeaaciiouuuy";
    QTest::newRow("ligatures") << QStringLiteral("Œœ Ææ ß ﬁ") << "oeoe aeae ss fi";
    QTest::newRow("decomposed input") << QStringLiteral("Noe\u0308l") << "noel";
    QTest::newRow("spaces") << QStringLiteral("a\u00A0b\u202Fc") << "a b c";
  }

  void folding() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(folded(text.toStdString())), expected);
  }

  void fileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("month");  // 0: not a month file
    QTest::addColumn<int>("year");
    QTest::newRow("May") << "Dodurada_5_2024.rtf" << 5 << 2024;
    QTest::newRow("December") << "Dodurada_12_2058.rtf" << 12 << 2058;
    QTest::newRow("leading zero") << "Dodurada_05_2024.rtf" << 0 << 0;
    QTest::newRow("month 13") << "Dodurada_13_2024.rtf" << 0 << 0;
    QTest::newRow("month 0") << "Dodurada_0_2024.rtf" << 0 << 0;
    QTest::newRow("lower case") << "dodurada_5_2024.rtf" << 0 << 0;
    QTest::newRow("other extension") << "Dodurada_5_2024.rtf.tmp" << 0 << 0;
    QTest::newRow("sign") << "Dodurada_+5_2024.rtf" << 0 << 0;
    QTest::newRow("no year") << "Dodurada_5_.rtf" << 0 << 0;
  }

  void fileNames() {
    QFETCH(QString, name);
    QFETCH(int, month);
    QFETCH(int, year);
    const std::optional<MonthOfFile> of = monthOfFileName(name);
    QCOMPARE(of.has_value(), month != 0);
    if (of) {
      QCOMPARE(*of, (MonthOfFile{month, year}));
      QCOMPARE(monthFileName(month, year), name);
    }
  }
};

QTEST_GUILESS_MAIN(NoteSearchTest)
#include "tst_search_engine.moc"
