#include "store/SheetJoin.hpp"

#include <QCryptographicHash>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "core/day_lines.hpp"
#include "rtf/PictureResources.hpp"
#include "store/SheetNotes.hpp"

namespace dodurada {

namespace {

// One note: what is compared, and what is moved when it is new.
struct Unit {
  enum class Kind {
    OnDayLine,  // the text typed on the day's own line, after the day's text
    DayLine,    // the day's whole line, for a day the kept side lacks
    Paragraph,
    Frame,  // a table, taken whole
  };
  Kind kind = Kind::Paragraph;
  int start = 0;
  int end = 0;
  QTextBlock block;  // the paragraph, or the day's line
  QString text;      // trimmed, pictures as their data's digest
};

// A picture compares by its data: two pictures alike in the text are
// different notes unless they are the same picture.
QString pictureToken(const QTextDocument& document, const QTextImageFormat& format) {
  const std::optional<rtf::EncodedPicture> encoded = rtf::encodePicture(document, format);
  const QByteArray data = encoded ? encoded->data : format.name().toUtf8();
  return QChar(QChar::ObjectReplacementCharacter) +
         QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// The text of the part [start, end) of a block.
void appendText(QString& out, const QTextDocument& document, const QTextBlock& block, int start,
                int end) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int from = std::max(start, fragment.position());
    const int to = std::min(end, fragment.position() + fragment.length());
    if (from >= to) continue;
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
      for (int i = from; i < to; ++i) out += pictureToken(document, format.toImageFormat());
    } else {
      out += fragment.text().mid(from - fragment.position(), to - from);
    }
  }
}

int blockEnd(const QTextBlock& block) { return block.position() + block.length() - 1; }

// The frame (a table, as a rule) right under the root that holds the block.
const QTextFrame* topFrameOf(const QTextDocument& document, const QTextBlock& block) {
  const QTextFrame* frame = QTextCursor(block).currentFrame();
  if (frame == nullptr || frame == document.rootFrame()) return nullptr;
  while (frame->parentFrame() != nullptr && frame->parentFrame() != document.rootFrame()) {
    frame = frame->parentFrame();
  }
  return frame;
}

// The notes of one piece, in order.
std::vector<Unit> unitsOf(const QTextDocument& document, const NotePiece& piece) {
  std::vector<Unit> units;
  QTextBlock block = document.findBlock(piece.start);
  if (piece.onDayLine) {
    Unit unit{Unit::Kind::OnDayLine, piece.start, blockEnd(block), block, {}};
    appendText(unit.text, document, block, unit.start, unit.end);
    unit.text = unit.text.trimmed();
    units.push_back(unit);
    block = block.next();
  }
  while (block.isValid() && block.position() < piece.end) {
    if (const QTextFrame* frame = topFrameOf(document, block)) {
      Unit unit{
          Unit::Kind::Frame, frame->firstPosition() - 1, frame->lastPosition() + 1, block, {}};
      for (; block.isValid() && block.position() < frame->lastPosition(); block = block.next()) {
        appendText(unit.text, document, block, block.position(), blockEnd(block));
        unit.text += QLatin1Char('\n');
      }
      unit.text = unit.text.trimmed();
      units.push_back(unit);
      block = document.findBlock(unit.end);
      continue;
    }
    Unit unit{Unit::Kind::Paragraph, block.position(), blockEnd(block), block, {}};
    appendText(unit.text, document, block, unit.start, unit.end);
    unit.text = unit.text.trimmed();
    units.push_back(unit);
    block = block.next();
  }
  return units;
}

// Whether `note` stands in `notes` as whole words: "Rdv" is in "Rdv 10h",
// "ok" is not in "book".
bool holdsWhole(const QString& notes, const QString& note) {
  for (qsizetype at = notes.indexOf(note); at >= 0; at = notes.indexOf(note, at + 1)) {
    const qsizetype after = at + note.size();
    const bool startsWord = at == 0 || !notes[at - 1].isLetterOrNumber();
    const bool endsWord = after == notes.size() || !notes[after].isLetterOrNumber();
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Where a day's new notes go in the kept side.
struct Site {
  int position = 0;
  // The position starts a paragraph that is not the day's (the day's notes
  // end with a table): the notes go into a new paragraph before it. Else the
  // position ends the day's last paragraph.
  bool beforeBlock = false;
};

struct Job {
  Site site;
  int day = kSheetTop;
  std::vector<Unit> units;
};

// The kept side's pieces of one day, read once.
struct KeptDay {
  QString text;  // every note, one a line
  Site end;      // after its last note
};

QTextDocumentFragment fragmentOf(const QTextDocument& document, int start, int end) {
  QTextCursor cursor(document.begin());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  return cursor.selection();
}

class Writer {
 public:
  Writer(QTextDocument& kept, const QTextDocument& other) : kept_(kept), other_(other) {}

  void write(const Job& job) {
    QTextCursor cursor(&kept_);
    cursor.setPosition(job.site.position);
    bool fresh = false;
    if (job.site.beforeBlock) {
      // The paragraph there keeps its formats and moves on; the empty one
      // left before it takes the first note.
      cursor.insertBlock();
      cursor.setPosition(job.site.position);
      cursor.setBlockFormat(QTextBlockFormat{});
      cursor.setBlockCharFormat(QTextCharFormat{});
      fresh = true;
    }
    const int start = cursor.position();
    std::map<const QTextList*, QTextList*> lists;
    for (const Unit& unit : job.units) {
      if (unit.kind == Unit::Kind::Frame) {
        if (!fresh) cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
        cursor.insertFragment(fragmentOf(other_, unit.start, unit.end));
        fresh = false;
        continue;
      }
      QTextBlockFormat blockFormat;
      QTextCharFormat charFormat;
      if (unit.kind != Unit::Kind::OnDayLine) {
        blockFormat = unit.block.blockFormat();
        // The list it belongs to is the other document's: made again below.
        blockFormat.setObjectIndex(-1);
        charFormat = unit.block.charFormat();
      }
      if (fresh) {
        cursor.setBlockFormat(blockFormat);
        cursor.setBlockCharFormat(charFormat);
      } else {
        cursor.insertBlock(blockFormat, charFormat);
      }
      fresh = false;
      if (unit.start < unit.end) cursor.insertFragment(fragmentOf(other_, unit.start, unit.end));
      const QTextList* list = unit.block.textList();
      if (list != nullptr && unit.kind != Unit::Kind::OnDayLine) {
        const auto made = lists.find(list);
        if (made == lists.end()) {
          lists.emplace(list, cursor.createList(list->format()));
        } else {
          made->second->add(cursor.block());
        }
      }
    }
    renamePictures(start, cursor.position());
  }

 private:
  // Pictures are resources of their document, numbered alike in both: each
  // one moved gets a name of the kept side's own.
  void renamePictures(int start, int end) {
    struct Image {
      int position;
      int length;
      QTextImageFormat format;
    };
    std::vector<Image> images;
    for (QTextBlock block = kept_.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() < start || !fragment.charFormat().isImageFormat()) continue;
        images.push_back(
            {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
      }
    }
    for (Image& image : images) {
      const QString name = image.format.name();
      auto renamed = names_.find(name);
      if (renamed == names_.end()) {
        renamed = names_.insert(name, rtf::adoptPicture(other_, name, kept_));
      }
      image.format.setName(*renamed);
      QTextCursor cursor(&kept_);
      cursor.setPosition(image.position);
      cursor.setPosition(image.position + image.length, QTextCursor::KeepAnchor);
      cursor.setCharFormat(image.format);
    }
  }

  QTextDocument& kept_;
  const QTextDocument& other_;
  QHash<QString, QString> names_;
};

}  // namespace

namespace {

// What joining `other` into `kept` adds, day by day, where it goes.
std::map<int, Job> planJoin(const QTextDocument& kept, const QTextDocument& other, QDate firstDay,
                            const SheetForm& form) {
  const SheetNotes keptNotes = readSheetNotes(kept, firstDay, form);
  const SheetNotes otherNotes = readSheetNotes(other, firstDay, form);

  // The kept side's notes by day (kSheetTop is -1: index day + 1).
  std::array<std::optional<KeptDay>, kSheetDays + 1> keptDays;
  for (const NotePiece& piece : keptNotes.pieces) {
    const std::vector<Unit> units = unitsOf(kept, piece);
    std::optional<KeptDay>& day = keptDays[static_cast<std::size_t>(piece.day + 1)];
    if (!day) day.emplace();
    for (const Unit& unit : units) day->text += unit.text + QLatin1Char('\n');
    day->end = {piece.end, !units.empty() && units.back().kind == Unit::Kind::Frame};
  }
  // Where the top's notes go when the kept side has none: before its first
  // day line, or at its end when it has no day line at all.
  if (!keptDays[0]) {
    keptDays[0].emplace();
    const auto firstDayLine =
        std::ranges::find_if(keptNotes.pieces, [](const NotePiece& p) { return p.onDayLine; });
    if (firstDayLine != keptNotes.pieces.end()) {
      keptDays[0]->end = {kept.findBlock(firstDayLine->start).position(), true};
    } else {
      keptDays[0]->end = {kept.characterCount() - 1, false};
    }
  }

  std::map<int, Job> jobs;
  for (const NotePiece& piece : otherNotes.pieces) {
    if (!piece.holdsNotes) continue;
    std::vector<Unit> units = unitsOf(other, piece);
    const std::optional<KeptDay>& keptDay = keptDays[static_cast<std::size_t>(piece.day + 1)];
    Job& job = jobs[piece.day];
    job.day = piece.day;
    if (!keptDay) {
      // A day the kept side lacks: it comes whole, its line first, after the
      // kept day before it.
      if (job.units.empty() && piece.onDayLine) {
        units.front().kind = Unit::Kind::DayLine;
        units.front().start = units.front().block.position();
      }
      // keptDays[day] is the day before: the top's entry is always set.
      int before = piece.day;
      while (!keptDays[static_cast<std::size_t>(before)]) --before;
      job.site = keptDays[static_cast<std::size_t>(before)]->end;
      job.units.insert(job.units.end(), units.begin(), units.end());
      continue;
    }
    job.site = keptDay->end;
    // A day's notes may stand in two pieces (its line doubled): the first
    // piece's new notes are known to the second.
    QString known = keptDay->text;
    for (const Unit& earlier : job.units) known += earlier.text + QLatin1Char('\n');
    for (Unit& unit : units) {
      if (unit.text.isEmpty() || holdsWhole(known, unit.text)) continue;
      known += unit.text + QLatin1Char('\n');
      job.units.push_back(std::move(unit));
    }
  }
  return jobs;
}

}  // namespace

int notesToJoin(const QTextDocument& kept, const QTextDocument& other, QDate firstDay,
                const SheetForm& form) {
  int added = 0;
  for (const auto& [day, job] : planJoin(kept, other, firstDay, form)) {
    added += static_cast<int>(job.units.size());
  }
  return added;
}

int joinSheets(QTextDocument& kept, const QTextDocument& other, QDate firstDay,
               const SheetForm& form) {
  const std::map<int, Job> jobs = planJoin(kept, other, firstDay, form);
  std::vector<const Job*> order;
  int added = 0;
  for (const auto& [day, job] : jobs) {
    if (job.units.empty()) continue;
    order.push_back(&job);
    added += static_cast<int>(job.units.size());
  }
  if (order.empty()) return 0;
  // From the end of the document back, so that no insertion moves a place
  // still to come; at one place, later days first, each pushed on by the
  // earlier ones.
  std::ranges::sort(order, [](const Job* a, const Job* b) {
    if (a->site.position != b->site.position) return a->site.position > b->site.position;
    return a->day > b->day;
  });
  QTextCursor edit(&kept);
  edit.beginEditBlock();
  Writer writer(kept, other);
  for (const Job* job : order) writer.write(*job);
  edit.endEditBlock();
  return added;
}

}  // namespace dodurada
