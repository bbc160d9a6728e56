// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidemark {

// Any byte string as printable ASCII: bytes outside the printable range, and
// "%" itself, become "%XX" (upper-case hex). Used to store file names that are
// not UTF-8 exactly in JSON, which holds only UTF-8 text.
std::string percentEncoded(std::string_view bytes);

// A path's bytes as the path of a URI: "/" and the unreserved characters
// (letters, digits and "-_.!~*'()") stand for themselves, every other byte
// becomes "%XX". The form of the Path key of a Trash entry's info file.
std::string uriPathEncoded(std::string_view bytes);

// The bytes `text` encodes; every "%" must be followed by two hex digits,
// any other character stands for itself. Absent when malformed.
std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace tidemark
