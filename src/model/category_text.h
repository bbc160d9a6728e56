// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>
#include <vector>

#include "rules/category_rule.h"

namespace tidemark {

// The translation context of every text of the program.
inline constexpr const char* kTextContext = "Tidemark";

// Translates a text of the program: Tidemark::tr("Scan"). The English wording
// is the key, so an untranslated text shows as written. lupdate finds every
// literal given here; a text chosen at run time (a layout's) is marked where
// it is written, with QT_TRANSLATE_NOOP("Tidemark", ...).
struct Tidemark {
  Q_DECLARE_TR_FUNCTIONS(Tidemark)
};

// "category.<id>.<kind>" looked up in the program's translations; a missing
// translation shows the key itself.
QString categoryText(const CategoryRule& rule, const char* kind);

// How a program a rule waits for is called ("chromium" is "Chromium"):
// "program.<name>" in the translations, else the name itself.
QString programName(const std::string& name);

// "Left alone while Chromium runs": why a category looked at nothing. The
// names are the rule's as it gives them; two that are called alike count once.
QString leftAloneText(const std::vector<std::string>& programs);

// The program's name: CFBundleDisplayName, else CFBundleName, else "Tidemark".
QString appDisplayName();

// Loads the program's English texts (and those of the user's language when
// shipped) into the application. Returns false when none could be loaded.
bool installTranslations(QCoreApplication& app);

}  // namespace tidemark
