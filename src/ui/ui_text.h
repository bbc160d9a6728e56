#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdint>

#include "format/byte_count.h"
#include "model/category_text.h"

namespace tidemark {

// A text of the screens: its English wording is the key in the program's
// translations, so an untranslated text shows as written.
inline QString uiText(const char* english) { return QCoreApplication::translate(kTextContext, english); }

// A byte count as the screens show it ("Zero KB", "1.5 MB").
inline QString byteCountText(std::int64_t bytes) { return QString::fromStdString(formatByteCount(bytes)); }

}  // namespace tidemark
