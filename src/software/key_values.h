// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tidemark {

// One entry of Valve's KeyValues text (Steam's libraryfolders.vdf and
// appmanifest_*.acf): a key with a string value, or a key with a block of
// entries.
struct KeyValues {
  std::string key;
  std::optional<std::string> value;  // absent for a block
  std::vector<KeyValues> children;   // a block's entries, in order

  // The first entry of the block whose key is `key` in any ASCII case, as
  // Steam compares keys ("InstallDir" and "installdir").
  const KeyValues* child(std::string_view key) const;
  // That entry's string value, when it has one.
  std::optional<std::string_view> text(std::string_view key) const;

  bool operator==(const KeyValues&) const = default;
};

// Blocks nested deeper than this are refused rather than followed.
inline constexpr std::size_t kMaxKeyValuesDepth = 32;

// The entries of KeyValues text. Keys and values are "quoted" (with \n, \t,
// \\ and \" escapes; any other backslash is kept) or bare words; // starts a
// comment to the end of the line, and a [$CONDITION] after an entry is
// ignored. Absent when the text is not KeyValues: a quote, block or
// condition left open, a key without a value, a stray "}" or blocks nested
// deeper than kMaxKeyValuesDepth.
std::optional<std::vector<KeyValues>> parseKeyValues(std::string_view text);

// The entries as text parseKeyValues reads back as the same entries.
std::string keyValuesText(const std::vector<KeyValues>& entries);

}  // namespace tidemark
