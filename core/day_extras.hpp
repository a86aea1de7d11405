#pragma once
// The extras a day line may carry after its holiday (" – semaine 23",
// " – Pleine lune"), one entry each: the choice that asks for it, how it is
// written from a date and the sheet's form, and the forms a sheet may have
// been written with as far as its texts go. The sheet writes the chosen
// entries in the table's order; the reader of notes recognises every text
// any entry writes for the line's date under any of those forms, so an
// extra is recognised as soon as it is written.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date.hpp"
#include "core/sheet_form.hpp"

namespace dodurada {

// The separator before each extra: a space, an en dash and a space.
inline constexpr std::string_view kExtraSeparator = " \xE2\x80\x93 ";

using SheetForms = std::vector<SheetForm>;

struct DayExtra {
  // The choice's name where the user's choices are kept ("weekNumbers").
  std::string_view key;
  // As the user is offered it ("Numéros de semaine").
  std::string_view label;
  // The form's field that asks for it.
  bool SheetForm::*chosen;
  // Appends its texts on `day`, each starting with kExtraSeparator.
  void (*write)(DaySerial day, const SheetForm& form, std::vector<std::string>& texts);
  // Its short form of one of its texts, for a line whose words do not fit
  // (" – semaine 21" is " – sem. 21"). Null: the same text.
  std::string (*shorten)(std::string_view text);
  // The forms whose texts the reader accepts, from the reader's own (with
  // the choice on): another time zone, another region. Null: that one alone.
  SheetForms (*writerForms)(const SheetForm& form);
};

// Every extra, in the order a line writes them. A line whose holiday and
// extras do not fit the holiday's width writes its extras' short forms; the
// reader accepts both.
std::span<const DayExtra> dayExtras();

// The form that writes every extra.
SheetForm withEveryExtra(SheetForm form);

}  // namespace dodurada
