#include "store/SheetJoin.hpp"

#include <QCryptographicHash>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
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
#include <set>
#include <vector>

#include "core/day_lines.hpp"
#include "rtf/PictureResources.hpp"
#include "store/DocumentBlocks.hpp"
#include "store/SheetNotes.hpp"
#include "store/ThreeWayMerge.hpp"

namespace dodurada {

namespace {

// One note: what is compared, and what is moved when it is new.
struct Unit {
  enum class Kind {
    OnDayLine,  // the text typed on the day's own line, after the day's text
    DayLine,    // the day's line up to its note, the sheet's own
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

// What makes a note itself: its text and the formats that show in it, a
// picture by its data, so a strike-out added makes another note. Formats are
// read as they show, not as stored, so that a note read from a word
// processor's file is the same note; where a text stands (on the day's line,
// or in a paragraph of its own) does not make it another.
void appendCharFormat(QDataStream& out, const QTextCharFormat& format, bool withFace) {
  const QFont font = format.font();
  if (withFace) out << font.family() << qRound(font.pointSizeF() * 2);
  out << font.bold() << font.italic() << font.underline() << font.strikeOut()
      << static_cast<int>(format.verticalAlignment());
  out << (format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().rgba()
                                                           : 0u);
  out << (format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().rgba()
                                                           : 0u);
}

void appendBlockFormat(QDataStream& out, const QTextBlock& block) {
  const QTextBlockFormat format = block.blockFormat();
  const QTextList* list = block.textList();
  const bool plain = list == nullptr &&
                     (format.alignment() & Qt::AlignHorizontal_Mask) ==
                         (Qt::AlignLeft & Qt::AlignHorizontal_Mask) &&
                     format.indent() == 0;
  if (plain) return;
  out << static_cast<int>(format.alignment() & Qt::AlignHorizontal_Mask) << format.indent();
  if (list != nullptr) out << static_cast<int>(list->format().style()) << list->format().indent();
}

std::string keyOf(const QTextDocument& document, const Unit& unit, bool withFace = true) {
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const bool frame = unit.kind == Unit::Kind::Frame;
    out << frame;
    for (QTextBlock block = unit.block; block.isValid() && block.position() < unit.end;
         block = block.next()) {
      if (unit.kind != Unit::Kind::OnDayLine) appendBlockFormat(out, block);
      std::vector<std::pair<QString, QTextCharFormat>> runs;
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int from = std::max(unit.start, fragment.position());
        const int to = std::min(unit.end, fragment.position() + fragment.length());
        if (from >= to) continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
          runs.emplace_back(pictureToken(document, format.toImageFormat()), QTextCharFormat{});
        } else {
          runs.emplace_back(fragment.text().mid(from - fragment.position(), to - from), format);
        }
      }
      // Spaces around a paragraph's text are no part of the note.
      while (!runs.empty() && runs.front().first.trimmed().isEmpty()) runs.erase(runs.begin());
      while (!runs.empty() && runs.back().first.trimmed().isEmpty()) runs.pop_back();
      if (!runs.empty()) {
        const auto isSpace = [](QChar c) { return c.isSpace(); };
        QString& first = runs.front().first;
        first.remove(0, std::ranges::find_if_not(first, isSpace) - first.begin());
        QString& last = runs.back().first;
        while (!last.isEmpty() && last.back().isSpace()) last.chop(1);
      }
      for (const auto& [text, format] : runs) {
        out << text;
        appendCharFormat(out, format, withFace);
      }
      out << qint8(0);
    }
  }
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toStdString();
}

// One side's notes of one day, in order, each with its key.
struct DayNotes {
  std::vector<Unit> units;
  std::vector<std::string> keys;
  std::vector<std::string> facelessKeys;  // the keys without the font's family and size
  std::vector<bool> blank;                // holds nothing but white space
  QTextBlock line;                        // the day's line; invalid: the side lacks it
  int lineEnd = 0;                        // where the day's own text ends on it
};

// A sheet's notes, day by day: index day + 1 (the top first).
struct SideNotes {
  const QTextDocument* document = nullptr;
  SheetNotes notes;
  std::array<DayNotes, kSheetDays + 1> days;
};

SideNotes readSide(const QTextDocument& document, QDate firstDay, const SheetForm& form) {
  SideNotes side;
  side.document = &document;
  side.notes = readSheetNotes(document, firstDay, form);
  for (const NotePiece& piece : side.notes.pieces) {
    DayNotes& day = side.days[static_cast<std::size_t>(piece.day + 1)];
    std::vector<Unit> units = unitsOf(document, piece);
    // A day's line doubled: the second line's text is a paragraph of the day.
    if (piece.onDayLine) {
      if (!day.line.isValid()) {
        day.line = document.findBlock(piece.start);
        day.lineEnd = piece.start;
      } else {
        units.front().kind = Unit::Kind::Paragraph;
      }
    }
    for (Unit& unit : units) {
      day.keys.push_back(keyOf(document, unit));
      day.facelessKeys.push_back(keyOf(document, unit, false));
      day.blank.push_back(unit.kind != Unit::Kind::Frame && unit.text.isEmpty());
      day.units.push_back(std::move(unit));
    }
  }
  return side;
}

// The base of a day when none is known: its line with nothing typed on it.
DayNotes blankDay(const DayNotes& like) {
  DayNotes day;
  if (!like.units.empty() && like.units.front().kind == Unit::Kind::OnDayLine) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << false << qint8(0);
    day.keys.push_back(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toStdString());
    day.blank.push_back(true);
  }
  return day;
}

// One note of the joined day.
struct Placed {
  const Unit* unit = nullptr;
  const QTextDocument* source = nullptr;
  bool marked = false;
};

struct Plan {
  std::array<std::vector<Placed>, kSheetDays + 1> days;
  // Each side's days in the order joined, which `days` points into.
  std::array<DayNotes, kSheetDays + 1> ours;
  std::array<DayNotes, kSheetDays + 1> theirs;
  std::array<bool, kSheetDays + 1> changed{};
  SheetJoinSummary summary;
};

int notable(const DayNotes& day, Stretch stretch) {
  int count = 0;
  for (std::size_t i = stretch.begin; i < stretch.end; ++i) count += day.blank[i] ? 0 : 1;
  return count;
}

void countChange(SheetJoinSummary& summary, int before, int after) {
  const int edited = std::min(before, after);
  summary.changed += edited;
  summary.added += after - edited;
  summary.removed += before - edited;
}

// Counts a hunk both sides changed as the user's side sees it: the sheet
// here when the other side's changes are counted, else the other side. Its
// notes the join dropped are removed, the notes it gained added, each pair
// of one dropped and one gained an edit. A note changed differently on both
// sides is a conflict, counted apart: neither the other side's text kept
// beside it nor, when the user's side is the other, the kept side's text.
void countConflictHunk(SheetJoinSummary& summary, const MergeHunk& hunk,
                       const std::vector<MergedElement>& merged, const DayNotes& ours,
                       const DayNotes& theirs, ChangesOf counted, bool withBase) {
  const bool userIsOurs = counted == ChangesOf::Other;
  const DayNotes& user = userIsOurs ? ours : theirs;
  const Stretch stretch = userIsOurs ? hunk.ours : hunk.theirs;
  std::map<std::string, int> before;
  for (std::size_t i = stretch.begin; i < stretch.end; ++i) {
    if (!user.blank[i]) ++before[user.keys[i]];
  }
  int gained = 0;
  int conflicts = 0;
  for (const MergedElement& element : merged) {
    const DayNotes& side = element.fromOurs ? ours : theirs;
    if (side.blank[element.index]) continue;
    const bool marked = !element.fromOurs && element.conflict && withBase;
    conflicts += marked ? 1 : 0;
    auto held = before.find(side.keys[element.index]);
    if (held != before.end() && held->second > 0) {
      --held->second;
    } else if (!marked) {
      ++gained;
    }
  }
  if (!userIsOurs) gained = std::max(0, gained - conflicts);
  int dropped = 0;
  for (const auto& [key, count] : before) dropped += count;
  countChange(summary, dropped, gained);
}

// A day's notes in the order the join reads them (joinOrder).
DayNotes inOrder(const DayNotes& day, const std::vector<std::size_t>& order) {
  DayNotes out;
  out.line = day.line;
  out.lineEnd = day.lineEnd;
  for (const std::size_t i : order) {
    if (i < day.units.size()) out.units.push_back(day.units[i]);
    out.keys.push_back(day.keys[i]);
    if (i < day.facelessKeys.size()) out.facelessKeys.push_back(day.facelessKeys[i]);
    out.blank.push_back(day.blank[i]);
  }
  return out;
}

Plan planJoin(const SideNotes& kept, const SideNotes* base, const SideNotes& other,
              ChangesOf counted) {
  Plan plan;
  plan.summary.withoutBase = base == nullptr;
  for (std::size_t d = 0; d < plan.days.size(); ++d) {
    const DayNotes& keptDay = kept.days[d];
    const DayNotes& baseDay =
        base ? base->days[d] : blankDay(keptDay.line.isValid() ? keptDay : other.days[d]);
    // Blank lines are matched where they stand, never as moved.
    std::set<std::string> blankKeys;
    for (const DayNotes* side : {&keptDay, &baseDay, &other.days[d]}) {
      for (std::size_t i = 0; i < side->keys.size(); ++i) {
        if (side->blank[i]) blankKeys.insert(side->keys[i]);
      }
    }
    const Movable movable = [&blankKeys](const std::string& key) {
      return !blankKeys.contains(key);
    };
    const JoinOrder order = joinOrder(baseDay.keys, keptDay.keys, other.days[d].keys, movable);
    const DayNotes origin = inOrder(baseDay, order.base);
    const DayNotes& ours = plan.ours[d] = inOrder(keptDay, order.ours);
    const DayNotes& theirs = plan.theirs[d] = inOrder(other.days[d], order.theirs);
    std::vector<MergeHunk> hunks = mergeThreeWay(origin.keys, ours.keys, theirs.keys);
    std::vector<std::vector<MergedElement>> mergedOf;
    std::vector<MergedElement> all;
    for (MergeHunk& hunk : hunks) {
      // Both sides typed where the base held nothing: additions, not edits.
      if (hunk.kind == MergeHunk::Kind::Conflict && notable(origin, hunk.base) == 0) {
        hunk.kind = MergeHunk::Kind::Added;
      }
      mergedOf.push_back(mergedSequence(std::span(&hunk, 1), origin.keys, ours.keys, theirs.keys));
      all.insert(all.end(), mergedOf.back().begin(), mergedOf.back().end());
    }
    // Each note as many times as the join keeps it: one both sides added at
    // different places, or one side moved, is kept once.
    const std::vector<bool> beyond =
        beyondJoinedCounts(all, origin.keys, ours.keys, theirs.keys, movable);
    std::vector<Placed>& placed = plan.days[d];
    std::size_t at = 0;
    for (std::size_t h = 0; h < hunks.size(); ++h) {
      const MergeHunk& hunk = hunks[h];
      std::vector<MergedElement> merged;
      int dropped = 0;
      for (const MergedElement& element : mergedOf[h]) {
        if (!beyond[at++]) {
          merged.push_back(element);
        } else if (!(element.fromOurs ? ours : theirs).blank[element.index]) {
          ++dropped;
        }
      }
      const bool keptChanges = hunk.kind == MergeHunk::Kind::Ours;
      const bool otherChanges = hunk.kind == MergeHunk::Kind::Theirs;
      if ((counted == ChangesOf::Kept && keptChanges) ||
          (counted == ChangesOf::Other && otherChanges)) {
        const DayNotes& side = keptChanges ? ours : theirs;
        countChange(plan.summary, notable(origin, hunk.base),
                    notable(side, keptChanges ? hunk.ours : hunk.theirs) - dropped);
      }
      // Where both sides changed, what the user's side lost and gained in the
      // join: a note gone and another come in its place is an edit.
      if (hunk.kind == MergeHunk::Kind::Conflict) {
        countConflictHunk(plan.summary, hunk, merged, ours, theirs, counted, base != nullptr);
      }
      for (const MergedElement& element : merged) {
        const bool conflict = element.conflict && base != nullptr;
        const DayNotes& side = element.fromOurs ? ours : theirs;
        const bool extra =
            hunk.kind == MergeHunk::Kind::Conflict || hunk.kind == MergeHunk::Kind::Added;
        // Both sides' notes kept: blank lines once, from the kept side.
        if (extra && !element.fromOurs && side.blank[element.index]) continue;
        // The kept side's own text where both sides changed one note.
        if (base != nullptr && hunk.kind == MergeHunk::Kind::Conflict && element.fromOurs &&
            !side.blank[element.index] &&
            std::ranges::any_of(merged, [](const MergedElement& e) { return e.conflict; }) &&
            std::ranges::find(theirs.keys.begin() + static_cast<std::ptrdiff_t>(hunk.theirs.begin),
                              theirs.keys.begin() + static_cast<std::ptrdiff_t>(hunk.theirs.end),
                              side.keys[element.index]) ==
                theirs.keys.begin() + static_cast<std::ptrdiff_t>(hunk.theirs.end)) {
          plan.summary.keptMarked.push_back(
              {static_cast<int>(d) - 1, static_cast<int>(placed.size())});
        }
        if (extra && !element.fromOurs && conflict) {
          ++plan.summary.conflicts;
          plan.summary.marked.push_back({static_cast<int>(d) - 1, static_cast<int>(placed.size())});
        }
        placed.push_back({&side.units[element.index],
                          element.fromOurs ? kept.document : other.document,
                          extra && !element.fromOurs && conflict});
      }
      // Without a base, each side's notes the other lacked are news to it.
      if (hunk.kind == MergeHunk::Kind::Added) {
        const bool keptNews = counted == ChangesOf::Kept;
        const DayNotes& holder = keptNews ? theirs : ours;
        const DayNotes& news = keptNews ? ours : theirs;
        const Stretch held = keptNews ? hunk.theirs : hunk.ours;
        const Stretch fresh = keptNews ? hunk.ours : hunk.theirs;
        std::map<std::string, int> holds;
        for (std::size_t i = held.begin; i < held.end; ++i) ++holds[holder.keys[i]];
        for (std::size_t i = fresh.begin; i < fresh.end; ++i) {
          if (news.blank[i]) continue;
          if (holds[news.keys[i]]-- > 0) continue;
          ++plan.summary.added;
        }
      }
    }
    // The kept side changes when the day is not its own notes, in order.
    bool same = placed.size() == keptDay.units.size();
    for (std::size_t i = 0; same && i < placed.size(); ++i) {
      same = placed[i].source == kept.document && placed[i].unit->start == keptDay.units[i].start;
    }
    plan.changed[d] = !same;
    if (!same) plan.summary.keptChanged = true;
  }
  // A note placed after the day's line that is not its text stands one further.
  for (NoteRef& ref : plan.summary.keptMarked) {
    const std::vector<Placed>& placed = plan.days[static_cast<std::size_t>(ref.day + 1)];
    if (ref.day != kSheetTop &&
        (placed.empty() || placed.front().unit->kind != Unit::Kind::OnDayLine)) {
      ++ref.index;
    }
  }
  for (NoteRef& ref : plan.summary.marked) {
    const std::vector<Placed>& placed = plan.days[static_cast<std::size_t>(ref.day + 1)];
    if (ref.day != kSheetTop &&
        (placed.empty() || placed.front().unit->kind != Unit::Kind::OnDayLine)) {
      ++ref.index;
    }
  }
  return plan;
}

QTextDocumentFragment fragmentOf(const QTextDocument& document, int start, int end) {
  QTextCursor cursor(document.begin());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  return cursor.selection();
}

// Writes the joined sheet into an empty document, one note after another.
class Writer {
 public:
  Writer(QTextDocument& out, const QTextDocument& kept, const QTextDocument& other)
      : out_(out), cursor_(&out), kept_(kept), other_(other) {
    rtf::copyPictures(kept, out);
  }

  // The day's line up to where its own text ends.
  void dayLine(const QTextDocument& source, const QTextBlock& line, int lineEnd) {
    paragraph(line.blockFormat(), line.charFormat());
    insert(source, line.position(), lineEnd);
    onLine_ = true;
  }

  void note(const QTextDocument& source, const Unit& unit) {
    if (unit.kind == Unit::Kind::Frame) {
      // A table goes after the paragraph at the cursor, and the paragraph a
      // table is always followed by takes what comes next: a paragraph made
      // for either would be a blank one more at each join.
      insert(source, unit.start, unit.end);
      fresh_ = cursor_.block().length() == 1 && topFrameOf(out_, cursor_.block()) == nullptr;
      onLine_ = false;
      return;
    }
    if (unit.kind == Unit::Kind::OnDayLine && onLine_) {
      insert(source, unit.start, unit.end);
      onLine_ = false;
      return;
    }
    onLine_ = false;
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
    if (unit.kind != Unit::Kind::OnDayLine) {
      blockFormat = unit.block.blockFormat();
      blockFormat.setObjectIndex(-1);
      charFormat = unit.block.charFormat();
    }
    paragraph(blockFormat, charFormat);
    insert(source, unit.start, unit.end);
    const QTextList* list = unit.block.textList();
    if (list != nullptr && unit.kind != Unit::Kind::OnDayLine) {
      const auto made = lists_.find(list);
      if (made == lists_.end()) {
        lists_.emplace(list, cursor_.createList(list->format()));
      } else {
        made->second->add(cursor_.block());
      }
    }
  }

  // The other side's pictures, renamed for this document.
  void finish() {
    for (const auto& [start, end] : fromOther_) renamePictures(start, end);
  }

 private:
  void paragraph(const QTextBlockFormat& blockFormat, const QTextCharFormat& charFormat) {
    if (fresh_) {
      cursor_.setBlockFormat(blockFormat);
      cursor_.setBlockCharFormat(charFormat);
    } else {
      cursor_.insertBlock(blockFormat, charFormat);
    }
    fresh_ = false;
  }

  void insert(const QTextDocument& source, int start, int end) {
    if (start >= end) return;
    const int from = cursor_.position();
    cursor_.insertFragment(fragmentOf(source, start, end));
    if (&source == &other_ && &other_ != &kept_) fromOther_.emplace_back(from, cursor_.position());
  }

  void renamePictures(int start, int end) {
    struct Image {
      int position;
      int length;
      QTextImageFormat format;
    };
    std::vector<Image> images;
    for (QTextBlock block = out_.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() < start || fragment.position() >= end ||
            !fragment.charFormat().isImageFormat()) {
          continue;
        }
        images.push_back(
            {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
      }
    }
    for (Image& image : images) {
      const QString name = image.format.name();
      auto renamed = names_.find(name);
      if (renamed == names_.end()) {
        renamed = names_.insert(name, rtf::adoptPicture(other_, name, out_));
      }
      image.format.setName(*renamed);
      QTextCursor cursor(&out_);
      cursor.setPosition(image.position);
      cursor.setPosition(image.position + image.length, QTextCursor::KeepAnchor);
      cursor.setCharFormat(image.format);
    }
  }

  QTextDocument& out_;
  QTextCursor cursor_;
  const QTextDocument& kept_;
  const QTextDocument& other_;
  bool fresh_ = true;
  bool onLine_ = false;
  std::map<const QTextList*, QTextList*> lists_;
  std::vector<std::pair<int, int>> fromOther_;
  QHash<QString, QString> names_;
};

// The joined sheet: the kept side's lines and headings, each day's joined
// notes after its line; a day only the other side lists comes with its line.
void writeJoined(QTextDocument& out, const SideNotes& kept, const SideNotes& other,
                 const Plan& plan) {
  Writer writer(out, *kept.document, *other.document);
  const auto writeDay = [&](int day) {
    for (const Placed& placed : plan.days[static_cast<std::size_t>(day + 1)]) {
      writer.note(*placed.source, *placed.unit);
    }
  };
  // The days up to `day` that only the other side lists.
  int nextDay = 0;
  const auto catchUp = [&](int day) {
    for (; nextDay < day; ++nextDay) {
      const DayNotes& theirs = other.days[static_cast<std::size_t>(nextDay + 1)];
      if (kept.days[static_cast<std::size_t>(nextDay + 1)].line.isValid()) continue;
      if (!theirs.line.isValid()) continue;
      writer.dayLine(*other.document, theirs.line, theirs.lineEnd);
      writeDay(nextDay);
    }
  };
  const std::vector<NotePiece>& pieces = kept.notes.pieces;
  std::size_t next = 0;
  std::array<bool, kSheetDays + 1> written{};
  QTextBlock block = kept.document->begin();
  while (block.isValid()) {
    if (next < pieces.size() && pieces[next].start < block.position() + block.length()) {
      const NotePiece& piece = pieces[next++];
      if (piece.day != kSheetTop) {
        // The other side's notes above the first day, when the kept side has none.
        if (!written[0]) writeDay(kSheetTop);
        written[0] = true;
        catchUp(piece.day);
      }
      if (piece.onDayLine) {
        writer.dayLine(*kept.document, block, piece.start);
      }
      bool& done = written[static_cast<std::size_t>(piece.day + 1)];
      if (!done) writeDay(piece.day);
      done = true;
      if (piece.day != kSheetTop) nextDay = std::max(nextDay, piece.day + 1);
      while (block.isValid() && block.position() < piece.end) block = block.next();
      continue;
    }
    // A line of the sheet's own: the heading, a blank line.
    writer.note(*kept.document,
                Unit{Unit::Kind::Paragraph, block.position(), blockEnd(block), block, {}});
    block = block.next();
  }
  if (!written[0] && !plan.days[0].empty()) writeDay(kSheetTop);
  catchUp(kSheetDays);
  writer.finish();
}

// Whether `side` had its fonts rewritten throughout since `base`, as a word
// processor's save does: most of its notes whose text and visible formats
// the base holds differ from it only by the font's family or size.
bool facesRewritten(const SideNotes& side, const SideNotes& base) {
  std::map<std::string, int> baseKeys;
  std::map<std::string, int> baseFaceless;
  for (const DayNotes& day : base.days) {
    for (std::size_t i = 0; i < day.keys.size(); ++i) {
      if (day.blank[i]) continue;
      ++baseKeys[day.keys[i]];
      ++baseFaceless[day.facelessKeys[i]];
    }
  }
  int same = 0;
  int rewritten = 0;
  for (const DayNotes& day : side.days) {
    for (std::size_t i = 0; i < day.keys.size(); ++i) {
      if (day.blank[i] || baseFaceless[day.facelessKeys[i]] <= 0) continue;
      if (baseKeys[day.keys[i]] > 0) {
        ++same;
      } else {
        ++rewritten;
      }
    }
  }
  return rewritten > same;
}

// A join where one side's fonts were rewritten throughout compares notes
// without the font's family and size: that rewrite is no edit of each note.
void setAsideRewrittenFaces(SideNotes& ours, SideNotes* base, SideNotes& theirs) {
  if (base == nullptr || (!facesRewritten(ours, *base) && !facesRewritten(theirs, *base))) return;
  for (SideNotes* side : {&ours, base, &theirs}) {
    for (DayNotes& day : side->days) day.keys = day.facelessKeys;
  }
}

SheetJoinSummary join(QTextDocument* kept, const QTextDocument& keptSide, const QTextDocument* base,
                      const QTextDocument& other, QDate firstDay, const SheetForm& form,
                      ChangesOf counted) {
  SideNotes ours = readSide(keptSide, firstDay, form);
  SideNotes theirs = readSide(other, firstDay, form);
  std::optional<SideNotes> origin;
  if (base != nullptr) origin = readSide(*base, firstDay, form);
  setAsideRewrittenFaces(ours, origin ? &*origin : nullptr, theirs);
  const Plan plan = planJoin(ours, origin ? &*origin : nullptr, theirs, counted);
  if (kept == nullptr || !plan.summary.keptChanged) return plan.summary;
  QTextDocument out;
  out.setDefaultFont(kept->defaultFont());
  out.setUndoRedoEnabled(false);
  writeJoined(out, ours, theirs, plan);
  // One step, undone as one.
  QTextCursor cursor(kept);
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  rtf::copyPictures(out, *kept);
  cursor.insertFragment(QTextDocumentFragment(&out));
  cursor.endEditBlock();
  return plan.summary;
}

}  // namespace

SheetJoinSummary joinSheets(QTextDocument& kept, const QTextDocument* base,
                            const QTextDocument& other, QDate firstDay, const SheetForm& form,
                            ChangesOf counted) {
  return join(&kept, kept, base, other, firstDay, form, counted);
}

SheetJoinSummary planSheetJoin(const QTextDocument& kept, const QTextDocument* base,
                               const QTextDocument& other, QDate firstDay, const SheetForm& form,
                               ChangesOf counted) {
  return join(nullptr, kept, base, other, firstDay, form, counted);
}

int notesToJoin(const QTextDocument& kept, const QTextDocument& other, QDate firstDay,
                const SheetForm& form) {
  return planSheetJoin(kept, nullptr, other, firstDay, form, ChangesOf::Other).added;
}

QByteArray noteIdentity(const QTextDocument& document, int start, int end, bool onDayLine) {
  Unit unit{Unit::Kind::Paragraph, start, end, document.findBlock(start), {}};
  const QTextFrame* frame = topFrameOf(document, document.findBlock(start + 1));
  if (onDayLine) {
    unit.kind = Unit::Kind::OnDayLine;
  } else if (frame != nullptr && frame->firstPosition() - 1 == start) {
    unit.kind = Unit::Kind::Frame;
    unit.block = document.findBlock(start + 1);
  }
  if (unit.kind != Unit::Kind::Frame) {
    appendText(unit.text, document, unit.block, start, end);
    if (unit.text.trimmed().isEmpty()) return {};
  }
  return QByteArray::fromStdString(keyOf(document, unit));
}

QString joinSummaryText(const SheetJoinSummary& summary) {
  struct Count {
    int count;
    const char* one;
    const char* many;
  };
  const std::array<Count, 3> counts{{{summary.added, "ajoutée", "ajoutées"},
                                     {summary.changed, "modifiée", "modifiées"},
                                     {summary.removed, "supprimée", "supprimées"}}};
  QStringList parts;
  for (const Count& count : counts) {
    if (count.count == 0) continue;
    const QString word = QString::fromUtf8(count.count == 1 ? count.one : count.many);
    if (parts.isEmpty()) {
      parts << QStringLiteral("%1 %2 %3")
                   .arg(count.count)
                   .arg(count.count == 1 ? QStringLiteral("note") : QStringLiteral("notes"), word);
    } else {
      parts << QStringLiteral("%1 %2").arg(count.count).arg(word);
    }
  }
  QStringList lines;
  // "Aucune note changée" would belie the conflicts' line: it goes then.
  if (!parts.isEmpty()) {
    lines << QStringLiteral("Réunies : %1.").arg(parts.join(QStringLiteral(", ")));
  } else if (summary.conflicts == 0) {
    lines << QStringLiteral("Réunies : aucune note changée.");
  }
  if (summary.conflicts > 0) {
    lines << QStringLiteral("%1 %2 des deux côtés : les deux textes sont gardés et surlignés.")
                 .arg(summary.conflicts)
                 .arg(summary.conflicts == 1 ? QStringLiteral("note modifiée")
                                             : QStringLiteral("notes modifiées"));
  }
  QString text = lines.join(QLatin1Char('\n'));
  if (summary.withoutBase) {
    text += QStringLiteral("\nSans version commune, les notes des deux côtés sont gardées.");
  }
  return text;
}

std::vector<std::pair<int, int>> noteRanges(const QTextDocument& document, QDate firstDay,
                                            const SheetForm& form,
                                            const std::vector<NoteRef>& refs) {
  const SideNotes side = readSide(document, firstDay, form);
  std::vector<std::pair<int, int>> ranges;
  for (const NoteRef& ref : refs) {
    if (ref.day < kSheetTop || ref.day >= kSheetDays) continue;
    const DayNotes& day = side.days[static_cast<std::size_t>(ref.day + 1)];
    if (ref.index < 0 || static_cast<std::size_t>(ref.index) >= day.units.size()) continue;
    const Unit& unit = day.units[static_cast<std::size_t>(ref.index)];
    ranges.emplace_back(unit.start, unit.end);
  }
  return ranges;
}

}  // namespace dodurada
