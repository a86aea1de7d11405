#pragma once
// A month's or a year's notes as an iCalendar file: one all-day event a day
// with notes, its first line as the summary and its whole text as the
// description, written through libical so calendar programs read it.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace dodurada {

struct DayNotes {
  QDate day;
  QString text;  // the day's notes, paragraphs on lines of their own
};

QByteArray writeNotesCalendar(const std::vector<DayNotes>& notes);

}  // namespace dodurada
