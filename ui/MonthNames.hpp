#pragma once
// French month names as the window's texts use them.

#include <QString>

namespace dodurada {

// "Juin" for 6.
QString frenchMonth(int month);
// "juin 2024", as a sentence names a month.
QString monthInSentence(int month, int year);
// "de juin 2024", "d'avril 2025": "de" elided before a vowel.
QString ofMonth(int month, int year);

}  // namespace dodurada
