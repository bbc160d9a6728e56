// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "format/byte_count.h"
#include "format/quoted_text.h"
#include "model/category_text.h"
#include "rules/home_layout.h"

// The screens translate their texts with Tidemark::tr (model/category_text.h).
namespace tidemark {

// A byte count as the screens show it ("Zero KB", "1.5 MB").
inline QString byteCountText(std::int64_t bytes) { return QString::fromStdString(formatByteCount(bytes)); }
// The same, with nothing spelled as the layout's desktop spells it ("0 bytes").
inline QString byteCountText(std::int64_t bytes, const HomeLayout& layout) {
  return QString::fromStdString(formatByteCount(bytes, layout.zeroBytes));
}

// A name or path from the disk as the screens show it: control and
// bidirectional formatting characters are made visible, never obeyed, as
// the command line shows them.
inline QString shownName(std::string_view bytes) { return QString::fromStdString(quoteForTerminal(bytes)); }

// An item's whole name over its folder: the tooltip of a name cut short.
inline QString nameAndFolder(const std::filesystem::path& item) {
  return shownName(item.filename().native()) + u'\n' + shownName(item.parent_path().native());
}

}  // namespace tidemark
