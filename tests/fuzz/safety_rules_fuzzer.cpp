// The safety rules on arbitrary names and paths, judged against plain
// reference predicates written from the rules themselves: a check may never
// accept what the written rule refuses.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "rules/safety_rules.h"

namespace {

using namespace tidemark;
namespace fs = std::filesystem;

// "." and empty pieces dropped, ".." takes one piece back (never above "/").
std::string normalized(const std::string& path) {
  std::vector<std::string> pieces;
  std::string piece;
  auto take = [&] {
    if (piece == "..") {
      if (!pieces.empty()) pieces.pop_back();
    } else if (!piece.empty() && piece != ".") {
      pieces.push_back(piece);
    }
    piece.clear();
  };
  for (char c : path) {
    if (c == '/') take();
    else piece += c;
  }
  take();
  std::string result;
  for (const auto& p : pieces) result += "/" + p;
  return result.empty() ? "/" : result;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::string lastPiece(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool refSafePathComponent(const std::string& text) {
  return !text.empty() && text.find('/') == std::string::npos && text[0] != '.' && text != "..";
}

// The name split once at a point, empty pieces left out: a ten-character team
// of A-Z and 0-9, then exactly the identifier.
bool refGroupContainer(const std::string& name, const std::string& bundleID) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size() && pieces.empty(); ++i) {
    if (name[i] != '.') continue;
    if (i > start) pieces.push_back(name.substr(start, i - start));
    start = i + 1;
  }
  if (start < name.size()) pieces.push_back(name.substr(start));
  if (pieces.size() != 2 || pieces[0].size() != 10) return false;
  for (char c : pieces[0]) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return pieces[1] == bundleID;
}

constexpr std::array<const char*, 11> kProtected = {
    "Library/Keychains", "Library/Mobile Documents", "Library/CloudStorage", "Library/Mail",
    "Library/Messages", "Library/Photos", "Library/Calendars", "Library/Application Support/AddressBook",
    "Library/Group Containers", "Library/Preferences", "Pictures/Photos Library.photoslibrary"};

// Without the link test, which the caller adds.
bool refSafeToRemovePlace(const std::string& path, const std::string& home) {
  const std::string p = normalized(path), h = normalized(home);
  if (!startsWith(p, h + "/")) return false;
  const std::string relative = p.substr(h.size() + 1);
  if (relative.find('/') == std::string::npos) return false;
  for (const char* entry : kProtected) {
    if (relative == entry || startsWith(relative, std::string(entry) + "/")) return false;
  }
  return true;
}

bool refSafeLeftoverPlace(const std::string& path, const std::string& bundleID, const std::string& home) {
  if (!refSafePathComponent(bundleID)) return false;
  if (refSafeToRemovePlace(path, home)) return true;
  const std::string p = normalized(path), h = normalized(home);
  if (p == normalized(h + "/Library/Preferences/" + bundleID + ".plist")) return true;
  if (parentOf(p) == h + "/Library/Group Containers") return refGroupContainer(lastPiece(p), bundleID);
  return false;
}

bool refSafeAppPlace(const std::string& path, const std::optional<std::string>& bundleID, const std::string& home,
                     const std::optional<std::string>& own) {
  const std::string p = normalized(path);
  const std::string name = lastPiece(p);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || asciiLower(name.substr(dot + 1)) != "app") return false;
  if (!startsWith(p, "/Applications/") && !startsWith(p, normalized(home) + "/Applications/")) return false;
  if (!bundleID) return true;
  if (startsWith(asciiLower(*bundleID), "com.apple.")) return false;
  return !(own && asciiLower(*own) == asciiLower(*bundleID));
}

bool isAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The folder of the item, "~" standing for the home on whole components.
void checkLocationDetail(const std::string& path, const std::string& home) {
  const std::string detail = locationDetail(path, home);
  const std::string folder = parentOf(normalized(path)), h = normalized(home);
  if (folder == h) FUZZ_CHECK(detail == "~");
  else if (startsWith(folder, h + "/")) FUZZ_CHECK(detail == "~/" + folder.substr(h.size() + 1));
  else FUZZ_CHECK(detail == folder);
}

constexpr std::array<const char*, 6> kHomes = {"/fuzz-home/u",   "/fuzz-home/u/",       "/fuzz-home/./u",
                                               "/fuzz-home/x/../u", "//fuzz-home//u//.", "/fuzz-home/u/x/.."};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string home = kHomes[data[0] % kHomes.size()];
  const auto pieces = fuzz::piecesOf(fuzz::bytesOf(data + 1, size - 1), 4);
  const std::string& tail = pieces[0];
  const std::string& bundleID = pieces[1];
  const std::string& name = pieces[2];
  const std::optional<std::string> own = pieces[3].empty() ? std::nullopt : std::optional(pieces[3]);

  FUZZ_CHECK(isSafePathComponent(bundleID) == refSafePathComponent(bundleID));
  FUZZ_CHECK(matchesGroupContainer(name, bundleID) == refGroupContainer(name, bundleID));

  // Every item the program acts on is an absolute path; the fuzzed part may
  // climb out of the home with "..", or name the app folders.
  for (const std::string& path : {home + "/" + tail, "/" + tail, home + "/Library/Group Containers/" + name}) {
    // Nothing below the made-up home exists, so links play no part unless the
    // path climbs into the real file system.
    const bool onDisk = exists(path) || exists(normalized(path));

    const bool standard = isSafeToRemove(path, home);
    if (standard) FUZZ_CHECK(refSafeToRemovePlace(path, home));
    if (!onDisk) FUZZ_CHECK(standard == refSafeToRemovePlace(path, home));
    FUZZ_CHECK(passesSafetyRules(path, CleanupScope::standard(), home, own) == standard);

    const bool leftover = isSafeLeftover(path, bundleID, home);
    if (leftover) FUZZ_CHECK(refSafeLeftoverPlace(path, bundleID, home));
    if (!onDisk) FUZZ_CHECK(leftover == refSafeLeftoverPlace(path, bundleID, home));
    FUZZ_CHECK(passesSafetyRules(path, CleanupScope::appLeftover(bundleID), home, own) == leftover);

    const std::optional<std::string> id = bundleID.empty() ? std::nullopt : std::optional(bundleID);
    const bool app = isSafeAppBundle(path, id, home, own);
    if (app) FUZZ_CHECK(refSafeAppPlace(path, id, home, own));
    // Full Unicode lower-casing may only refuse more than ASCII does.
    if (!onDisk && isAscii(bundleID) && isAscii(pieces[3])) FUZZ_CHECK(app == refSafeAppPlace(path, id, home, own));

    checkLocationDetail(path, home);
  }
  return 0;
}
