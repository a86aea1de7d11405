// The names to wish: the name or names French printed calendars give each
// day of the year (" – Ste Geneviève" on 3 January), as they abbreviate
// them: "S." saint, "Ste" sainte, "Sts" saints.
//
// Sources:
// - The list of Debian's `calendar` package (12.1.8),
//   /usr/share/calendar/fr_FR/calendar.fetes, from FreeBSD
//   (usr.bin/calendar/calendars/fr_FR.ISO8859-1/calendar.fetes, r212163),
//   under the BSD licence below: one of its names is kept for each of the 351
//   days it covers, as printed calendars spell it (Barthélemy, Baudouin,
//   Hippolyte); its line of 1 April that is no name is left out.
// - The General Roman Calendar (Calendarium Romanum, 1969, and its later
//   additions), for the feasts on the days the list lacks or names
//   otherwise: Ste Marie, Mère de Dieu (1 January), the Conversion of
//   S. Paul (25 January), the Presentation (2 February), Notre-Dame de
//   Lourdes (11 February), the Annunciation (25 March), Ste Catherine de
//   Sienne (29 April), S. Joseph, artisan (1 May), S. Augustin de Cantorbéry
//   (27 May), the Visitation (31 May), Notre-Dame du Mont-Carmel (16 July),
//   the Transfiguration (6 August), the Nativity of Mary (8 September), the
//   Holy Cross (14 September), All Saints and All Souls (1 and 2 November),
//   the Presentation of Mary (21 November), the Immaculate Conception
//   (8 December), Ste Jeanne-Françoise de Chantal (12 December).
// - France's printed calendars (the Calendrier des Postes) for the saints of
//   the days left: Ste Julie (8 April), S. Paterne (15 April), S. Désiré
//   (8 May), Ste Rolande (13 May), S. Landry (10 June).
// tests/core/names_to_wish_test.cpp compares every day with the Debian list
// (tests/data/saints/fetes.txt) and names the days where they differ.
//
// The Debian list's licence:
//
// Copyright (C) 1980 -1998 The Regents of the University of California.
// All rights reserved.
//
// Redistribution and use in source and binary forms, with or without
// modification, are permitted provided that the following conditions
// are met:
// 1. Redistributions of source code must retain the above copyright
//    notice, this list of conditions and the following disclaimer.
// 2. Redistributions in binary form must reproduce the above copyright
//    notice, this list of conditions and the following disclaimer in the
//    documentation and/or other materials provided with the distribution.
// 4. Neither the name of the University nor the names of its contributors
//    may be used to endorse or promote products derived from this software
//    without specific prior written permission.
//
// THIS SOFTWARE IS PROVIDED BY THE REGENTS AND CONTRIBUTORS ``AS IS'' AND
// ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE
// IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE
// ARE DISCLAIMED.  IN NO EVENT SHALL THE REGENTS OR CONTRIBUTORS BE LIABLE
// FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL
// DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS
// OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION)
// HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT
// LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY
// OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF
// SUCH DAMAGE.

#include "core/extras/extras.hpp"

namespace dodurada::extras {

namespace {

// Every day of a leap year, from 1 January.
constexpr std::array<std::string_view, 366> kNames = {{
    // janvier
    "Ste Marie, Mère de Dieu",
    "S. Basile",
    "Ste Geneviève",
    "S. Odilon",
    "S. Édouard",
    "S. Mélaine",
    "S. Raymond",
    "S. Lucien",
    "Ste Alix",
    "S. Guillaume",
    "S. Paulin",
    "Ste Tatiana",
    "Ste Yvette",
    "Ste Nina",
    "S. Rémi",
    "S. Marcel",
    "Ste Roseline",
    "Ste Prisca",
    "S. Marius",
    "S. Sébastien",
    "Ste Agnès",
    "S. Vincent",
    "S. Barnard",
    "S. François de Sales",
    "Conversion de S. Paul",
    "Ste Paule",
    "Ste Angèle",
    "S. Thomas d'Aquin",
    "S. Gildas",
    "Ste Martine",
    "Ste Marcelle",

    // février
    "Ste Ella",
    "Présentation du Seigneur",
    "S. Blaise",
    "Ste Véronique",
    "Ste Agathe",
    "S. Gaston",
    "Ste Eugénie",
    "Ste Jacqueline",
    "Ste Apolline",
    "S. Arnaud",
    "Notre-Dame de Lourdes",
    "S. Félix",
    "Ste Béatrice",
    "S. Valentin",
    "S. Claude",
    "Ste Julienne",
    "S. Alexis",
    "Ste Bernadette",
    "S. Gabin",
    "Ste Aimée",
    "S. Pierre Damien",
    "Ste Isabelle",
    "S. Lazare",
    "S. Modeste",
    "S. Roméo",
    "S. Nestor",
    "Ste Honorine",
    "S. Romain",
    "S. Auguste",

    // mars
    "S. Aubin",
    "S. Charles le Bon",
    "S. Guénolé",
    "S. Casimir",
    "Ste Olive",
    "Ste Colette",
    "Ste Félicité",
    "S. Jean de Dieu",
    "Ste Françoise",
    "S. Vivien",
    "Ste Rosine",
    "Ste Justine",
    "S. Rodrigue",
    "Ste Mathilde",
    "Ste Louise",
    "Ste Bénédicte",
    "S. Patrice",
    "S. Cyrille",
    "S. Joseph",
    "S. Herbert",
    "Ste Clémence",
    "Ste Léa",
    "S. Victorien",
    "Ste Catherine de Suède",
    "Annonciation",
    "Ste Larissa",
    "S. Habib",
    "S. Gontran",
    "Ste Gwladys",
    "S. Amédée",
    "S. Benjamin",

    // avril
    "S. Hugues",
    "Ste Sandrine",
    "S. Richard",
    "S. Isidore",
    "Ste Irène",
    "S. Marcellin",
    "S. Jean-Baptiste de la Salle",
    "Ste Julie",
    "S. Gautier",
    "S. Fulbert",
    "S. Stanislas",
    "S. Jules",
    "Ste Ida",
    "S. Maxime",
    "S. Paterne",
    "S. Benoît-Joseph Labre",
    "S. Anicet",
    "S. Parfait",
    "Ste Emma",
    "Ste Odette",
    "S. Anselme",
    "S. Alexandre",
    "S. Georges",
    "S. Fidèle",
    "S. Marc",
    "Ste Alida",
    "Ste Zita",
    "Ste Valérie",
    "Ste Catherine de Sienne",
    "S. Robert",

    // mai
    "S. Joseph, artisan",
    "S. Boris",
    "S. Philippe, S. Jacques",
    "S. Sylvain",
    "Ste Judith",
    "Ste Prudence",
    "Ste Gisèle",
    "S. Désiré",
    "S. Pacôme",
    "Ste Solange",
    "Ste Estelle",
    "S. Achille",
    "Ste Rolande",
    "S. Matthias",
    "Ste Denise",
    "S. Honoré",
    "S. Pascal",
    "S. Éric",
    "S. Yves",
    "S. Bernardin",
    "S. Constantin",
    "S. Émile",
    "S. Didier",
    "S. Donatien",
    "Ste Sophie",
    "S. Bérenger",
    "S. Augustin de Cantorbéry",
    "S. Germain",
    "S. Aymard",
    "S. Ferdinand",
    "Visitation de la Vierge Marie",

    // juin
    "S. Justin",
    "Ste Blandine",
    "S. Kévin",
    "Ste Clotilde",
    "S. Igor",
    "S. Norbert",
    "S. Gilbert",
    "S. Médard",
    "Ste Diane",
    "S. Landry",
    "S. Barnabé",
    "S. Guy",
    "S. Antoine de Padoue",
    "S. Élisée",
    "Ste Germaine",
    "S. Jean-François Régis",
    "S. Hervé",
    "S. Léonce",
    "S. Romuald",
    "S. Silvère",
    "S. Rodolphe",
    "S. Alban",
    "Ste Audrey",
    "S. Jean-Baptiste",
    "S. Prosper",
    "S. Anthelme",
    "S. Fernand",
    "S. Irénée",
    "S. Pierre, S. Paul",
    "S. Martial",

    // juillet
    "S. Thierry",
    "S. Martinien",
    "S. Thomas",
    "S. Florent",
    "S. Antoine",
    "Ste Mariette",
    "S. Raoul",
    "S. Thibaut",
    "Ste Amandine",
    "S. Ulrich",
    "S. Benoît",
    "S. Olivier",
    "S. Henri, S. Joël",
    "S. Camille",
    "S. Donald",
    "Notre-Dame du Mont-Carmel",
    "Ste Charlotte",
    "S. Frédéric",
    "S. Arsène",
    "Ste Marina",
    "S. Victor",
    "Ste Marie-Madeleine",
    "Ste Brigitte",
    "Ste Christine",
    "S. Jacques",
    "Ste Anne, S. Joachim",
    "Ste Nathalie",
    "S. Samson",
    "Ste Marthe",
    "Ste Juliette",
    "S. Ignace de Loyola",

    // août
    "S. Alphonse",
    "S. Julien Eymard",
    "Ste Lydie",
    "S. Jean-Marie Vianney",
    "S. Abel",
    "Transfiguration",
    "S. Gaëtan",
    "S. Dominique",
    "S. Amour",
    "S. Laurent",
    "Ste Claire",
    "Ste Clarisse",
    "S. Hippolyte",
    "S. Évrard",
    "Ste Marie",
    "S. Armel",
    "S. Hyacinthe",
    "Ste Hélène",
    "S. Jean Eudes",
    "S. Bernard",
    "S. Christophe",
    "S. Fabrice",
    "Ste Rose de Lima",
    "S. Barthélemy",
    "S. Louis",
    "Ste Natacha",
    "Ste Monique",
    "S. Augustin",
    "Ste Sabine",
    "S. Fiacre",
    "S. Aristide",

    // septembre
    "S. Gilles",
    "Ste Ingrid",
    "S. Grégoire",
    "Ste Rosalie",
    "Ste Raïssa",
    "S. Bertrand",
    "Ste Reine",
    "Nativité de la Vierge Marie",
    "S. Alain",
    "Ste Inès",
    "S. Adelphe",
    "S. Apollinaire",
    "S. Aimé",
    "La Croix glorieuse",
    "S. Roland",
    "Ste Édith",
    "S. Renaud",
    "Ste Nadège",
    "Ste Émilie",
    "S. Davy",
    "S. Matthieu",
    "S. Maurice",
    "S. Constant",
    "Ste Thècle",
    "S. Hermann",
    "S. Côme, S. Damien",
    "S. Vincent de Paul",
    "S. Venceslas",
    "S. Michel",
    "S. Jérôme",

    // octobre
    "Ste Thérèse de l'Enfant-Jésus",
    "S. Léger",
    "S. Gérard",
    "S. François d'Assise",
    "Ste Fleur",
    "S. Bruno",
    "S. Serge",
    "Ste Pélagie",
    "S. Denis",
    "S. Ghislain",
    "S. Firmin",
    "S. Wilfried",
    "S. Géraud",
    "S. Juste",
    "Ste Thérèse d'Avila",
    "Ste Edwige",
    "S. Baudouin",
    "S. Luc",
    "S. René",
    "Ste Adeline",
    "Ste Céline",
    "Ste Élodie",
    "S. Jean de Capistran",
    "S. Florentin",
    "S. Crépin",
    "S. Dimitri",
    "Ste Émeline",
    "S. Simon, S. Jude",
    "S. Narcisse",
    "Ste Bienvenue",
    "S. Quentin",

    // novembre
    "Tous les saints",
    "Commémoration des défunts",
    "S. Hubert",
    "S. Charles",
    "Ste Sylvie",
    "Ste Bertille",
    "Ste Carine",
    "S. Geoffroy",
    "S. Théodore",
    "S. Léon",
    "S. Martin",
    "S. Christian",
    "S. Brice",
    "S. Sidoine",
    "S. Albert",
    "Ste Marguerite",
    "Ste Élisabeth",
    "Ste Aude",
    "S. Tanguy",
    "S. Edmond",
    "Présentation de la Vierge Marie",
    "Ste Cécile",
    "S. Clément",
    "Ste Flora",
    "Ste Catherine",
    "Ste Delphine",
    "S. Séverin",
    "S. Jacques de la Marche",
    "S. Saturnin",
    "S. André",

    // décembre
    "Ste Florence",
    "Ste Viviane",
    "S. François-Xavier",
    "Ste Barbara",
    "S. Gérald",
    "S. Nicolas",
    "S. Ambroise",
    "Immaculée Conception",
    "S. Pierre Fourier",
    "S. Romaric",
    "S. Daniel",
    "Ste J.-F. de Chantal",
    "Ste Lucie",
    "Ste Odile",
    "Ste Ninon",
    "Ste Alice",
    "S. Gaël",
    "S. Gatien",
    "S. Urbain",
    "S. Théophile",
    "S. Pierre Canisius",
    "Ste Françoise-Xavière",
    "S. Armand",
    "Ste Adèle",
    "S. Emmanuel",
    "S. Étienne",
    "S. Jean",
    "Sts Innocents",
    "S. David",
    "S. Roger",
    "S. Sylvestre",
}};

}  // namespace

std::string_view nameToWish(unsigned month, unsigned day) {
  static constexpr std::array<unsigned, 12> kBefore = {0,   31,  60,  91,  121, 152,
                                                       182, 213, 244, 274, 305, 335};
  return kNames[kBefore[month - 1] + day - 1];
}

void namesToWish(DaySerial day, const SheetForm&, std::vector<std::string>& texts) {
  const Date date = decodeDate(day);
  texts.push_back(std::string{kExtraSeparator} + std::string{nameToWish(date.month, date.day)});
}

}  // namespace dodurada::extras
