// What the writer's formats become in Debian's other RTF readers: LibreOffice
// Writer (saved as a flat OpenDocument file) and pandoc (its JSON tree). Each
// written document is read back by both, and what a reader sees is told as a
// list of plain facts ("centred paragraph: a") that the cases look for. A
// reader that is not installed is named in a skip; one that cannot read the
// file fails the case.
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtTest>
#include <csignal>

#include "DocumentDescription.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

namespace {

// The documents written, by case name, as the editor holds them after a paste.
struct Case {
  const char* name;
  const char* html;
};
constexpr Case kCases[] = {
    {"centred", "<p align=center>a</p>"},
    {"indents", "<p style=\"margin-left:48px; margin-right:24px; text-indent:-24px\">a</p>"},
    {"superscript", "a<sup>2</sup>"},
    {"subscript", "a<sub>2</sub>"},
    {"highlight", "<span style=\"background-color:#ffff00\">a</span>"},
    {"numbered list", "<ol><li>un</li><li>deux</li></ol>"},
    {"table", "<table><tr><td width=100>a</td><td width=50>b</td></tr></table>"},
};

constexpr int kConversionMilliseconds = 120000;

// Runs a reader to its end; empty, with the reason in `error`, when it fails.
QByteArray run(const QString& program, const QStringList& arguments, QString& error) {
  QProcess process;
  // A group of its own: LibreOffice's starter runs the office in a process
  // of its own, and a reader that hangs is ended with all it started.
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
  process.start(program, arguments);
  if (!process.waitForFinished(kConversionMilliseconds)) {
    ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
    error = program + QStringLiteral(" : pas de réponse");
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    error = QStringLiteral("%1 : code %2 : %3")
                .arg(program)
                .arg(process.exitCode())
                .arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return {};
  }
  return process.readAllStandardOutput();
}

// A length of OpenDocument ("0.5in", "1.27cm", "36pt") in twips, rounded.
int twips(const QString& length) {
  static const QHash<QString, double> kTwipsPer{
      {"in", 1440.0}, {"cm", 1440.0 / 2.54}, {"mm", 144.0 / 2.54}, {"pt", 20.0}};
  static const QRegularExpression kLength(QStringLiteral("^(-?[0-9.]+)([a-z]+)$"));
  const QRegularExpressionMatch match = kLength.match(length);
  if (!match.hasMatch() || !kTwipsPer.contains(match.captured(2))) return 0;
  return qRound(match.captured(1).toDouble() * kTwipsPer.value(match.captured(2)));
}

// --- LibreOffice -----------------------------------------------------------

// A flat OpenDocument text told as facts: paragraphs with their alignment and
// indents, runs raised, lowered or highlighted, lists with their items,
// tables with their cells and column widths.
class OpenDocumentFacts {
 public:
  explicit OpenDocumentFacts(const QByteArray& xml) : xml_(xml) {}

  QStringList read() {
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.isStartElement()) start();
      if (xml_.isEndElement()) end();
      if (xml_.isCharacters() && paragraph_ > 0) {
        paragraphText_ += xml_.text();
        if (!span_.isEmpty()) spanText_ += xml_.text();
      }
    }
    return facts_;
  }

 private:
  QString attribute(const char* name) const {
    for (const QXmlStreamAttribute& attribute : xml_.attributes()) {
      if (attribute.name() == QLatin1String(name)) return attribute.value().toString();
    }
    return {};
  }

  void start() {
    const auto name = xml_.name();
    if (name == QLatin1String("style") || name == QLatin1String("list-style")) {
      style_ = attribute("name");
    } else if (name.endsWith(QLatin1String("-properties")) && !style_.isEmpty()) {
      for (const QXmlStreamAttribute& attribute : xml_.attributes())
        styles_[style_][attribute.name().toString()] = attribute.value().toString();
    } else if (name == QLatin1String("list-level-style-number") && !style_.isEmpty() &&
               attribute("level") == QLatin1String("1")) {
      // The cases' lists have one level; the deeper ones keep their defaults.
      styles_[style_][QStringLiteral("numbered")] = QStringLiteral("yes");
    } else if (name == QLatin1String("list") && !attribute("style-name").isEmpty()) {
      listStyle_ = attribute("style-name");
      listItems_.clear();
    } else if (name == QLatin1String("table")) {
      cells_.clear();
      widths_.clear();
    } else if (name == QLatin1String("table-cell")) {
      inCell_ = true;
    } else if (name == QLatin1String("table-column")) {
      const int repeated = std::max(1, attribute("number-columns-repeated").toInt());
      const int width = twips(styles_.value(attribute("style-name")).value("column-width"));
      // In pixels of 15 twips: the file gives inches to four places.
      for (int i = 0; i < repeated; ++i) widths_ << QString::number(qRound(width / 15.0));
    } else if ((name == QLatin1String("p") || name == QLatin1String("h")) &&
               xml_.namespaceUri().contains(QLatin1String(":text:"))) {
      ++paragraph_;
      paragraphStyle_ = attribute("style-name");
      paragraphText_.clear();
    } else if (name == QLatin1String("span") && paragraph_ > 0) {
      span_ = attribute("style-name");
      spanText_.clear();
    }
  }

  void end() {
    const auto name = xml_.name();
    if (name == QLatin1String("style") || name == QLatin1String("list-style")) {
      style_.clear();
    } else if (name == QLatin1String("span") && !span_.isEmpty()) {
      spanFacts(styles_.value(span_), spanText_);
      span_.clear();
    } else if ((name == QLatin1String("p") || name == QLatin1String("h")) && paragraph_ > 0) {
      --paragraph_;
      paragraphFacts(styles_.value(paragraphStyle_), paragraphText_);
      if (!listStyle_.isEmpty()) listItems_ << paragraphText_;
      if (inCell_) cells_ << paragraphText_;
    } else if (name == QLatin1String("list") && !listStyle_.isEmpty()) {
      const bool numbered = styles_.value(listStyle_).contains(QStringLiteral("numbered"));
      facts_ << (numbered ? QStringLiteral("numbered list: ") : QStringLiteral("list: ")) +
                    listItems_.join(QStringLiteral(" | "));
      listStyle_.clear();
    } else if (name == QLatin1String("table")) {
      facts_ << QStringLiteral("table: ") + cells_.join(QStringLiteral(" | "));
      facts_ << QStringLiteral("column widths: ") + widths_.join(QLatin1Char(' '));
    }
    if (name == QLatin1String("table-cell")) inCell_ = false;
  }

  void paragraphFacts(const QHash<QString, QString>& style, const QString& text) {
    static const QHash<QString, QString> kAlignments{{"center", "centred"},
                                                     {"end", "right-aligned"},
                                                     {"right", "right-aligned"},
                                                     {"justify", "justified"}};
    const QString align = kAlignments.value(style.value(QStringLiteral("text-align")));
    if (!align.isEmpty()) facts_ << align + QStringLiteral(" paragraph: ") + text;
    if (style.contains(QStringLiteral("margin-left")) ||
        style.contains(QStringLiteral("text-indent"))) {
      facts_ << QStringLiteral("indents %1 %2 %3 twips: %4")
                    .arg(twips(style.value(QStringLiteral("margin-left"), QStringLiteral("0in"))))
                    .arg(twips(style.value(QStringLiteral("margin-right"), QStringLiteral("0in"))))
                    .arg(twips(style.value(QStringLiteral("text-indent"), QStringLiteral("0in"))))
                    .arg(text);
    }
  }

  void spanFacts(const QHash<QString, QString>& style, const QString& text) {
    const QString position = style.value(QStringLiteral("text-position"));
    if (position.startsWith(QLatin1String("super")))
      facts_ << QStringLiteral("superscript: ") + text;
    if (position.startsWith(QLatin1String("sub"))) facts_ << QStringLiteral("subscript: ") + text;
    const QString background = style.value(QStringLiteral("background-color"));
    if (!background.isEmpty() && background != QLatin1String("transparent"))
      facts_ << QStringLiteral("background %1: %2").arg(background.toLower(), text);
  }

  QXmlStreamReader xml_;
  QHash<QString, QHash<QString, QString>> styles_;  // automatic style -> properties
  QString style_;
  int paragraph_ = 0;
  QString paragraphStyle_;
  QString paragraphText_;
  QString span_;
  QString spanText_;
  QString listStyle_;
  QStringList listItems_;
  bool inCell_ = false;
  QStringList cells_;
  QStringList widths_;
  QStringList facts_;
};

// --- pandoc ----------------------------------------------------------------

QString inlineText(const QJsonValue& value) {
  QString text;
  if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) text += inlineText(item);
    return text;
  }
  const QJsonObject item = value.toObject();
  const QString type = item.value(QLatin1String("t")).toString();
  if (type == QLatin1String("Str")) return item.value(QLatin1String("c")).toString();
  if (type == QLatin1String("Space") || type == QLatin1String("SoftBreak"))
    return QStringLiteral(" ");
  if (type == QLatin1String("Span"))
    return inlineText(item.value(QLatin1String("c")).toArray().at(1));
  return inlineText(item.value(QLatin1String("c")));
}

// The plain text of a pandoc block list: its paragraphs joined by spaces.
QString blocksText(const QJsonArray& blocks) {
  QStringList texts;
  for (const QJsonValue& block : blocks) texts << inlineText(block.toObject().value("c"));
  return texts.join(QLatin1Char(' ')).simplified();
}

// Every table cell's blocks, in reading order, from the table's bodies.
void tableCells(const QJsonValue& value, QStringList& cells) {
  // A cell is [attr, alignment, row span, column span, blocks].
  if (value.isArray()) {
    const QJsonArray array = value.toArray();
    if (array.size() == 5 && array.at(1).isObject() && array.at(2).isDouble() &&
        array.at(4).isArray()) {
      cells << blocksText(array.at(4).toArray());
      return;
    }
    for (const QJsonValue& item : array) tableCells(item, cells);
  } else if (value.isObject()) {
    tableCells(value.toObject().value("c"), cells);
  }
}

void pandocFacts(const QJsonValue& value, QStringList& facts) {
  if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) pandocFacts(item, facts);
    return;
  }
  if (!value.isObject()) return;
  const QJsonObject item = value.toObject();
  const QString type = item.value(QLatin1String("t")).toString();
  const QJsonValue content = item.value(QLatin1String("c"));
  if (type == QLatin1String("Superscript"))
    facts << QStringLiteral("superscript: ") + inlineText(content);
  if (type == QLatin1String("Subscript"))
    facts << QStringLiteral("subscript: ") + inlineText(content);
  if (type == QLatin1String("OrderedList") || type == QLatin1String("BulletList")) {
    QStringList items;
    const QJsonArray entries = type == QLatin1String("OrderedList")
                                   ? content.toArray().at(1).toArray()
                                   : content.toArray();
    for (const QJsonValue& entry : entries) items << blocksText(entry.toArray());
    facts << (type == QLatin1String("OrderedList") ? QStringLiteral("numbered list: ")
                                                   : QStringLiteral("list: ")) +
                 items.join(QStringLiteral(" | "));
  }
  if (type == QLatin1String("Table")) {
    QStringList cells;
    tableCells(content.toArray().at(4), cells);  // the bodies
    facts << QStringLiteral("table: ") + cells.join(QStringLiteral(" | "));
    return;
  }
  pandocFacts(content, facts);
}

// --- the readers -----------------------------------------------------------

enum class Reader { LibreOffice, Pandoc };

// What each reader saw of each case, or why it saw nothing.
struct Seen {
  QHash<QString, QStringList> facts;  // by case name
  QString missing;                    // the reader is not installed: the package to install
  QString failed;                     // the reader is there but could not read what was written
};

Seen readWithLibreOffice(const QTemporaryDir& dir, const QStringList& files) {
  Seen seen;
  QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) {
    seen.missing = QStringLiteral(
        "LibreOffice (soffice) n'est pas installé : paquet libreoffice-writer-nogui");
    return seen;
  }
  // A profile of its own: no first-start dialog, no lock shared with a
  // LibreOffice the user has open.
  const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profil"))).toString();
  const QString out = dir.filePath(QStringLiteral("libreoffice"));
  QString error;
  run(office,
      QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                  QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("fodt"), QStringLiteral("--outdir"), out} +
          files,
      error);
  for (const QString& file : files) {
    const QString name = QFileInfo(file).completeBaseName();
    QFile converted(QDir(out).filePath(name + QStringLiteral(".fodt")));
    if (!converted.open(QIODevice::ReadOnly)) {
      seen.failed = QStringLiteral("LibreOffice n'a pas converti %1 : %2").arg(name, error);
      return seen;
    }
    seen.facts[name] = OpenDocumentFacts(converted.readAll()).read();
  }
  return seen;
}

Seen readWithPandoc(const QStringList& files) {
  Seen seen;
  const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
  if (pandoc.isEmpty()) {
    seen.missing = QStringLiteral("pandoc n'est pas installé : paquet pandoc");
    return seen;
  }
  for (const QString& file : files) {
    QString error;
    const QByteArray json = run(pandoc,
                                {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                 QStringLiteral("json"), file},
                                error);
    if (json.isEmpty()) {
      seen.failed = error;
      return seen;
    }
    QStringList facts;
    pandocFacts(QJsonDocument::fromJson(json).object().value("blocks"), facts);
    seen.facts[QFileInfo(file).completeBaseName()] = facts;
  }
  return seen;
}

}  // namespace

class RtfOtherReadersTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QHash<QString, QByteArray> written_;  // by case name
  Seen libreOffice_;
  Seen pandoc_;

 private slots:
  // Every case is written once and each reader started once: LibreOffice
  // takes seconds to start.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QStringList files;
    for (const Case& written : kCases) {
      QTextDocument document;
      document.setHtml(QString::fromUtf8(written.html));
      const QByteArray rtf = dodurada::rtf::writeRtf(document);
      written_[QString::fromUtf8(written.name)] = rtf;
      QString name = QString::fromUtf8(written.name).replace(QLatin1Char(' '), QLatin1Char('-'));
      QFile file(dir_.filePath(name + QStringLiteral(".rtf")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write(rtf) == rtf.size());
      files << file.fileName();
    }
    libreOffice_ = readWithLibreOffice(dir_, files);
    pandoc_ = readWithPandoc(files);
  }

  void readersSeeTheFormats_data() {
    QTest::addColumn<QString>("written");  // the case
    QTest::addColumn<int>("reader");
    QTest::addColumn<QString>("fact");

    auto row = [](const char* written, Reader reader, const QString& fact) {
      const char* by = reader == Reader::LibreOffice ? "LibreOffice" : "pandoc";
      QTest::addRow("%s, %s", written, by) << QString::fromUtf8(written) << int(reader) << fact;
    };
    // pandoc 2.17 reads no paragraph alignment or indents, no highlight and no
    // column widths from RTF (its tree keeps no alignment or indents at all):
    // those rows are LibreOffice's alone.
    row("centred", Reader::LibreOffice, QStringLiteral("centred paragraph: a"));
    // 48, 24 and -24 pixels: 720, 360 and -360 twips, left, right and first line.
    row("indents", Reader::LibreOffice, QStringLiteral("indents 720 360 -360 twips: a"));
    row("superscript", Reader::LibreOffice, QStringLiteral("superscript: 2"));
    row("superscript", Reader::Pandoc, QStringLiteral("superscript: 2"));
    row("subscript", Reader::LibreOffice, QStringLiteral("subscript: 2"));
    row("subscript", Reader::Pandoc, QStringLiteral("subscript: 2"));
    row("highlight", Reader::LibreOffice, QStringLiteral("background #ffff00: a"));
    row("numbered list", Reader::LibreOffice, QStringLiteral("numbered list: un | deux"));
    row("numbered list", Reader::Pandoc, QStringLiteral("numbered list: un | deux"));
    row("table", Reader::LibreOffice, QStringLiteral("table: a | b"));
    row("table", Reader::LibreOffice, QStringLiteral("column widths: 100 50"));
    row("table", Reader::Pandoc, QStringLiteral("table: a | b"));
  }
  void readersSeeTheFormats() {
    QFETCH(QString, written);
    QFETCH(int, reader);
    QFETCH(QString, fact);
    const Seen& seen = Reader(reader) == Reader::LibreOffice ? libreOffice_ : pandoc_;
    if (!seen.missing.isEmpty()) QSKIP(qPrintable(seen.missing));
    if (!seen.failed.isEmpty()) QFAIL(qPrintable(seen.failed));
    const QString file = QString(written).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QStringList facts = seen.facts.value(file);
    QVERIFY2(facts.contains(fact),
             qPrintable(QStringLiteral("%1\nvu : %2\nécrit : %3")
                            .arg(fact, facts.join(QStringLiteral(" ; ")),
                                 QString::fromLatin1(written_.value(written)))));
  }

  // The program reads its own writing back as it was.
  void readsItsOwnWritingBack_data() {
    QTest::addColumn<QString>("html");
    for (const Case& written : kCases)
      QTest::newRow(written.name) << QString::fromUtf8(written.html);
  }
  void readsItsOwnWritingBack() {
    QFETCH(QString, html);
    QTextDocument document;
    document.setHtml(html);
    QTextDocument read;
    QVERIFY(dodurada::rtf::readRtf(dodurada::rtf::writeRtf(document), read));
    QCOMPARE(dodurada::test::describeDocument(read), dodurada::test::describeDocument(document));
  }
};

QTEST_MAIN(RtfOtherReadersTest)
#include "tst_rtf_other_readers.moc"
