// SPDX-License-Identifier: GPL-3.0-or-later
// The name tests of the orphan finder on arbitrary bytes, judged against
// plain reference predicates written from the rules: no entry name may
// become an identifier the rules refuse, and the vendor and orphan tests
// follow their written steps.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "format/text_case.h"
#include "fuzz_check.h"
#include "rules/safety_rules.h"
#include "scan/orphan_finder.h"

namespace {

using namespace tidemark;

std::vector<std::string> splitAtPoints(const std::string& text, bool keepEmpty) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text + ".") {
    if (c != '.') {
      piece += c;
      continue;
    }
    if (keepEmpty || !piece.empty()) pieces.push_back(piece);
    piece.clear();
  }
  return pieces;
}

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isIdentifierCharacter(char c) {
  return isLowerLetter(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool refLooksLikeBundleID(const std::string& text) {
  const auto pieces = splitAtPoints(text, true);
  if (pieces.size() < 3) return false;
  if (pieces[0].size() < 2 || pieces[0].size() > 6) return false;
  for (char c : pieces[0]) {
    if (!isLowerLetter(c)) return false;
  }
  for (const auto& piece : pieces) {
    if (piece.empty()) return false;
    for (char c : piece) {
      if (!isIdentifierCharacter(c)) return false;
    }
  }
  return true;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A ten-character team of A-Z and 0-9, a point, and the rest.
bool hasTeamPrefix(const std::string& name, std::string* rest) {
  const std::size_t lead = name.find_first_not_of('.');
  if (lead == std::string::npos) return false;
  const std::size_t dot = name.find('.', lead);
  if (dot == std::string::npos || dot - lead != 10 || dot + 1 == name.size()) return false;
  for (std::size_t i = lead; i < dot; ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  *rest = name.substr(dot + 1);
  return true;
}

std::optional<std::string> refCandidateID(const std::string& name, const std::string& suffix) {
  std::string base = name;
  if (!suffix.empty()) {
    if (!endsWith(name, suffix)) return std::nullopt;
    base = name.substr(0, name.size() - suffix.size());
  } else {
    for (const char* other : {".binarycookies", ".plist", ".savedState"}) {
      if (endsWith(name, other)) return std::nullopt;
    }
  }
  std::string rest;
  if (hasTeamPrefix(base, &rest)) base = rest;
  // Only ASCII can pass the shape test, so ASCII lower-casing is enough here.
  const std::string lower = asciiLower(base);
  for (const char* refused : {"group.", "groups.", "systemgroup.", "com.apple."}) {
    if (startsWith(lower, refused)) return std::nullopt;
  }
  if (lower.find(".com.apple.") != std::string::npos) return std::nullopt;
  if (!refLooksLikeBundleID(base)) return std::nullopt;
  return base;
}

std::string refVendorKey(const std::string& identifier) {
  const auto pieces = splitAtPoints(lowercased(identifier), false);
  static const std::set<std::string> secondLevel{"co", "com", "ac", "or", "ne", "net", "org", "gov", "edu"};
  std::size_t keep = 2;
  if (pieces.size() >= 3 && pieces[0].size() == 2 && secondLevel.count(pieces[1]) == 1) keep = 3;
  std::string key;
  for (std::size_t i = 0; i < pieces.size() && i < keep; ++i) key += (i > 0 ? "." : "") + pieces[i];
  return key;
}

constexpr std::array<const char*, 5> kSuffixes = {"", "", ".binarycookies", ".plist", ".savedState"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto pieces = fuzz::piecesOf(fuzz::bytesOf(data + 1, size - 1), 4);
  const std::string& name = pieces[0];
  const std::string suffix = data[0] < 250 ? kSuffixes[data[0] % kSuffixes.size()] : pieces[3];

  FUZZ_CHECK(looksLikeBundleID(name) == refLooksLikeBundleID(name));

  const auto id = candidateID(name, suffix);
  FUZZ_CHECK(id == refCandidateID(name, suffix));
  if (id) {
    // An identifier is always something the leftover rule accepts as a
    // component, and never one of the system's own.
    FUZZ_CHECK(isSafePathComponent(*id) && !startsWith(lowercased(*id), "com.apple."));
    FUZZ_CHECK(name.find(*id) != std::string::npos);
  }
  // A group container name is attributed to exactly the identifier it names.
  if (suffix.empty() && id && matchesGroupContainer(name, *id)) {
    std::string rest;
    FUZZ_CHECK(hasTeamPrefix(name, &rest) && rest == *id);
  }

  const std::string key = vendorKey(pieces[1]);
  FUZZ_CHECK(key == refVendorKey(pieces[1]));

  // The orphan test by its written steps, with known apps from the input.
  OrphanFinder finder;
  finder.knownAppIDs = {lowercased(pieces[2]), lowercased(pieces[3])};
  std::set<std::string> vendorKeys;
  for (const auto& known : finder.knownAppIDs) vendorKeys.insert(vendorKey(known));
  bool registered = false;
  finder.isRegisteredApp = [&](const std::string& asked) {
    registered = true;
    FUZZ_CHECK(asked == pieces[1]);
    return data[0] % 2 == 1;
  };
  const std::string lower = lowercased(pieces[1]);
  bool expected = !startsWith(lower, "com.apple.") && vendorKeys.count(refVendorKey(lower)) == 0;
  for (const auto& known : finder.knownAppIDs) {
    expected = expected && known != lower && !startsWith(known, lower + ".") && !startsWith(lower, known + ".");
  }
  const bool orphan = finder.isOrphan(pieces[1], vendorKeys);
  FUZZ_CHECK(registered == expected);  // the system is asked only as the last resort
  FUZZ_CHECK(orphan == (expected && data[0] % 2 == 0));
  return 0;
}
