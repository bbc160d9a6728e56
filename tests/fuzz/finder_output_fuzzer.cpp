// SPDX-License-Identifier: GPL-3.0-or-later
// What the Finder script's run says, decoded from arbitrary output bytes:
// printed paths are exactly the non-empty lines, error texts are trimmed
// UTF-8 classified by the first error number they hold.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "clean/finder_trash.h"
#include "fuzz_check.h"
#include "platform/text/utf8_text.h"

namespace {

using namespace tidemark;
using Kind = CleanupFailure::Kind;

// The added newline closes a last line that has none of its own, so "a\n\nb" gives "a" and "b".
// Only '\n' splits; a '\r' or a space stays part of the path.
std::vector<std::string> refLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
  }
  return lines;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The order of the table decides, not the place in the message: a text with "(-54)" before
// "(-128)" is still cancelled. A number counts only with its parentheses.
Kind refKind(const std::string& message) {
  static const std::array<std::pair<const char*, Kind>, 6> table{{{"(-128)", Kind::cancelled},
                                                                  {"(-1743)", Kind::automationDenied},
                                                                  {"(-1744)", Kind::automationDenied},
                                                                  {"(-5000)", Kind::notPermitted},
                                                                  {"(-54)", Kind::notPermitted},
                                                                  {"Operation not permitted", Kind::notPermitted}}};
  for (const auto& [text, kind] : table) {
    if (message.find(text) != std::string::npos) return kind;
  }
  return Kind::other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto pieces = fuzz::piecesOf(fuzz::bytesOf(data + 1, size - 1), 2);
  // Half of the first byte's values mean success; 128 to 255 become the failing statuses 1 to 128.
  const int status = data[0] < 128 ? 0 : data[0] - 127;
  const FinderTrashResult result = finderTrashResult({status, pieces[0], pieces[1]});

  FUZZ_CHECK(isValidUtf8(pieces[0]) == fuzz::isWellFormedUtf8(pieces[0]));
  const std::string valid = validUtf8(pieces[1]);
  FUZZ_CHECK(fuzz::isWellFormedUtf8(valid));
  // Without this, a validUtf8 that dropped good text would still pass the check above.
  if (fuzz::isWellFormedUtf8(pieces[1])) FUZZ_CHECK(valid == pieces[1]);

  if (status == 0) {
    // The paths keep their bytes: a replaced byte would name another item.
    FUZZ_CHECK(result.succeeded());
    FUZZ_CHECK(result.paths == refLines(pieces[0]));
    return 0;
  }
  FUZZ_CHECK(!result.succeeded() && result.paths.empty());
  const std::string& message = result.failure->message;
  FUZZ_CHECK(fuzz::isWellFormedUtf8(message));
  // The empty test comes first because front() and back() are undefined on an empty string.
  FUZZ_CHECK(message.empty() || (!isSpace(message.front()) && !isSpace(message.back())));
  FUZZ_CHECK(valid.find(message) != std::string::npos);
  // Only white space may be cut from the front: "  no (-128)" leaves two spaces to check here. An
  // empty message is found at 0, which leaves nothing to check.
  for (char c : valid.substr(0, valid.find(message))) FUZZ_CHECK(isSpace(c));
  FUZZ_CHECK(result.failure->kind == refKind(message));
  return 0;
}
