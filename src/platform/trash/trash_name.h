// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tidemark {

// The name the `number`th item called `name` gets in the Trash: the name
// itself for the first, then "Report 2.pdf", "Report 3.pdf"… (the extension
// stays last so the file keeps its type). A name that would grow past
// `maxBytes` has its stem shortened, on a boundary between user-perceived
// characters, to make room.
std::string numberedTrashName(std::string_view name, int number, std::size_t maxBytes);

// The name the `number`th item called `name` gets in a FreeDesktop Trash, as
// GIO names it so file managers still see the type: the name itself, then
// "report.2.tar.gz", "report.3.tar.gz"… (the number before the first dot
// after any leading ones, at the end without such a dot). The name, numbered
// or not, is cut to `maxBytes` the same way as above.
std::string dottedTrashName(std::string_view name, int number, std::size_t maxBytes);

// The longest start of `text` of at most `maxBytes` bytes that ends between
// two user-perceived characters (between bytes when `text` is not UTF-8,
// never inside a multi-byte sequence).
std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t maxBytes);

}  // namespace tidemark
