// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash/trash_name.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/text/utf8_text.h"

namespace tidemark {

namespace {

// Backs off from `cut` until it no longer splits a UTF-8 sequence.
std::size_t codePointBoundary(std::string_view text, std::size_t cut) {
  for (int back = 0; back < 3 && cut > 0 && cut < text.size() && U8_IS_TRAIL(static_cast<std::uint8_t>(text[cut]));
       ++back) {
    --cut;
  }
  return cut;
}

// Bytes of the longest run of whole grapheme clusters within `maxBytes`;
// absent when ICU cannot segment.
std::optional<std::size_t> graphemeBoundary(std::string_view text, std::size_t maxBytes) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !it) return std::nullopt;
  const icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  it->setText(unicode);
  std::size_t bytes = 0;
  std::int32_t start = 0;
  for (std::int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next()) {
    std::string piece;
    unicode.tempSubStringBetween(start, end).toUTF8String(piece);
    if (bytes + piece.size() > maxBytes) break;
    bytes += piece.size();
    start = end;
  }
  return bytes;
}

}  // namespace

std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::optional<std::size_t> cut;
  if (isValidUtf8(text)) cut = graphemeBoundary(text, maxBytes);
  return text.substr(0, cut.value_or(codePointBoundary(text, maxBytes)));
}

namespace {

// `stem`, shortened as needed, then `tag`, then `extension`, in `maxBytes`.
std::string tagged(std::string stem, std::string extension, const std::string& tag, std::size_t maxBytes) {
  // An extension that leaves no room for the stem is shortened with it.
  if (tag.size() + extension.size() >= maxBytes) {
    stem += extension;
    extension.clear();
  }
  const std::size_t room = maxBytes > tag.size() + extension.size() ? maxBytes - tag.size() - extension.size() : 0;
  return std::string(cutAtCharacterBoundary(stem, room)) + tag + extension;
}

}  // namespace

std::string numberedTrashName(std::string_view name, int number, std::size_t maxBytes) {
  if (number == 1) return std::string(name);
  const std::filesystem::path path(name);
  return tagged(path.stem().string(), path.extension().string(), " " + std::to_string(number), maxBytes);
}

std::string dottedTrashName(std::string_view name, int number, std::size_t maxBytes) {
  const std::size_t dot = name.find('.', name.find_first_not_of('.'));
  const std::size_t split = dot == std::string_view::npos ? name.size() : dot;
  const std::string tag = number == 1 ? "" : "." + std::to_string(number);
  return tagged(std::string(name.substr(0, split)), std::string(name.substr(split)), tag, maxBytes);
}

}  // namespace tidemark
