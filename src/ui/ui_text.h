#pragma once

#include <QCoreApplication>
#include <QString>

#include "model/category_text.h"

namespace tidemark {

// A text of the screens: its English wording is the key in the program's
// translations, so an untranslated text shows as written.
inline QString uiText(const char* english) { return QCoreApplication::translate(kTextContext, english); }

}  // namespace tidemark
