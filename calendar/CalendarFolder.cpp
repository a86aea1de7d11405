/*
 * Finds the calendars folder, keeps its files parsed in memory and gathers the lines to show for a
 * stretch of days. refresh() reuses the entries whose size and time are unchanged and reads the
 * others; linesBetween() then draws on a cache of expanded years that refresh() discards for
 * changed or vanished files. Call refresh() first: without it there are no entries to show.
 */
#include "calendar/CalendarFolder.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace dodurada {

QString calendarsFolder(const MonthFolders& folders) {
  for (const QString& base : {folders.program, folders.data}) {
    // The base and the folder name are joined without a separator, so the base must end with one.
    // An empty base would test a path relative to the working directory.
    if (!base.isEmpty() && QFileInfo(base + kCalendarsFolderName).isDir()) {
      return base + kCalendarsFolderName;
    }
  }
  // Where a month file would be saved now.
  return monthFileHome(folders, monthFileName(1, 2000)) + kCalendarsFolderName;
}

QString calendarLineText(const DayEvent& event) {
  if (!event.time.isValid()) return event.summary;
  return event.time.toString(QStringLiteral("HH:mm")) + u' ' + event.summary;
}

namespace {

CalendarFolder::Entry readEntry(const QFileInfo& file) {
  CalendarFolder::Entry entry;
  entry.name = file.completeBaseName();
  entry.path = file.absoluteFilePath();
  entry.size = file.size();
  entry.modified = file.lastModified();
  if (entry.size > kMaxCalendarBytes) {
    entry.refusal =
        QStringLiteral("le fichier dépasse %1 Mo, la taille qu’un calendrier peut avoir")
            .arg(kMaxCalendarBytes / (1024 * 1024));
    // A refused file keeps its size and time, so refresh() does not read it again until one of
    // them changes.
    return entry;
  }
  QFile in(entry.path);
  if (!in.open(QIODevice::ReadOnly)) {
    entry.refusal = QStringLiteral("le fichier ne s’ouvre pas (%1)").arg(in.errorString());
    return entry;
  }
  // One byte more than the limit is asked for, so that a file which has grown since its size was
  // taken is refused rather than cut short.
  IcsCalendar::Read read = IcsCalendar::read(in.read(kMaxCalendarBytes + 1));
  entry.calendar = std::move(read.calendar);
  entry.refusal = read.refusal;
  return entry;
}

}  // namespace

bool CalendarFolder::refresh(const QString& folder) {
  bool changed = folder != folder_;
  if (changed) {
    entries_.clear();
    years_.clear();
  }
  folder_ = folder;
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.ics"), QStringLiteral("*.ICS")},
                                 QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  std::vector<Entry> now;
  for (const QFileInfo& file : files) {
    const auto old = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
      return entry.path == file.absoluteFilePath();
    });
    if (old != entries_.end() && old->size == file.size() && old->modified == file.lastModified()) {
      // The move empties the old entry's path, which the cleanup loop below uses to skip it.
      now.push_back(std::move(*old));
      continue;
    }
    changed = true;
    years_.remove(file.absoluteFilePath());
    now.push_back(readEntry(file));
  }
  // Catches a file that went away while the others stayed the same: three entries before, two now.
  if (now.size() != entries_.size()) changed = true;
  for (const Entry& entry : entries_) {
    if (!entry.path.isEmpty() && std::none_of(now.begin(), now.end(), [&](const Entry& e) {
          return e.path == entry.path;
        })) {
      years_.remove(entry.path);
    }
  }
  entries_ = std::move(now);
  return changed;
}

void CalendarFolder::setHidden(const QSet<QString>& names) { hidden_ = names; }

std::vector<CalendarLine> CalendarFolder::linesBetween(QDate from, QDate to) const {
  std::vector<CalendarLine> lines;
  if (!from.isValid() || !to.isValid() || to < from) return lines;
  for (const Entry& entry : entries_) {
    if (!entry.calendar || hidden_.contains(entry.name)) continue;
    // This const method fills the cache without a lock, so calls on the same object must not
    // overlap.
    auto& years = years_[entry.path];
    // Whole years are expanded whatever the stretch: 15 December 2023 to 10 January 2024 fills
    // both 2023 and 2024.
    for (int year = from.year(); year <= to.year(); ++year) {
      auto found = years.find(year);
      if (found == years.end()) {
        found = years.insert(
            year, std::make_shared<const std::vector<DayEvent>>(
                      entry.calendar->eventsBetween(QDate(year, 1, 1), QDate(year, 12, 31))));
      }
      const std::vector<DayEvent>& events = **found;
      // The binary search needs the lines sorted by day, as eventsBetween() returns them.
      auto first =
          std::lower_bound(events.begin(), events.end(), from,
                           [](const DayEvent& event, QDate day) { return event.day < day; });
      for (; first != events.end() && first->day <= to; ++first) {
        lines.push_back({*first, entry.name});
      }
    }
  }
  // The sort must be stable, to keep each calendar's order by time within a day.
  std::stable_sort(lines.begin(), lines.end(), [](const CalendarLine& a, const CalendarLine& b) {
    return a.event.day < b.event.day;
  });
  return lines;
}

}  // namespace dodurada
