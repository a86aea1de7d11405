#pragma once
// The birthdays list, kept as "Anniversaires.ics" in the calendars folder:
// one yearly all-day event a person, the birth year in DTSTART (1604, as
// Apple's programs write it, with X-APPLE-OMIT-YEAR when the year is not
// known), so any calendar program opens it. Read back from it, or imported
// from another program's .ics or a vCard (.vcf) export of contacts.

#include <QByteArray>
#include <QString>
#include <vector>

namespace dodurada {

inline const QString kBirthdaysFileName = QStringLiteral("Anniversaires.ics");

struct Birthday {
  QString name;
  int day = 0;
  int month = 0;
  int year = 0;  // 0: not known

  friend bool operator==(const Birthday&, const Birthday&) = default;
};

// "Anniversaire de Léa", "Anniversaire d’Inès".
QString birthdaySummary(const QString& name);
// " (12 ans)", " (1 an)"; empty when the year is not known or not past.
QString ageText(int birthYear, int year);

// The list as the file keeps it, written through libical.
QByteArray writeBirthdays(const std::vector<Birthday>& birthdays);
// The birthdays of an .ics file: this program's list, or another program's
// yearly all-day events (a contacts' birthdays calendar).
std::vector<Birthday> readIcsBirthdays(const QByteArray& data);
// The birthdays (BDAY) of the contacts of a vCard file.
std::vector<Birthday> readVCardBirthdays(const QByteArray& data);

}  // namespace dodurada
