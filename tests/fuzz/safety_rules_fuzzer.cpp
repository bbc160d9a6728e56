// SPDX-License-Identifier: GPL-3.0-or-later
// The safety rules on arbitrary names and paths, judged against plain
// reference predicates written from the rules themselves: a check may never
// accept what the written rule refuses.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "rules/safety_rules.h"
#include "support/reference_rules.h"

namespace {

using namespace tidemark;

using namespace reference;

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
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
  if (folder == h)
    FUZZ_CHECK(detail == "~");
  else if (startsWith(folder, h + "/"))
    FUZZ_CHECK(detail == "~/" + folder.substr(h.size() + 1));
  else
    FUZZ_CHECK(detail == folder);
}

constexpr std::array<const char*, 6> kHomes = {"/fuzz-home/u",      "/fuzz-home/u/",     "/fuzz-home/./u",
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

  FUZZ_CHECK(isSafePathComponent(bundleID) == safePathComponent(bundleID));
  FUZZ_CHECK(matchesGroupContainer(name, bundleID) == groupContainer(name, bundleID));

  // Every item the program acts on is an absolute path; the fuzzed part may
  // climb out of the home with "..", or name the app folders.
  for (const std::string& path : {home + "/" + tail, "/" + tail, home + "/Library/Group Containers/" + name}) {
    // Nothing below the made-up home exists, so links play no part unless the
    // path climbs into the real file system.
    const bool onDisk = exists(path) || exists(normalized(path));

    const bool standard = isSafeToRemove(path, home);
    if (standard) FUZZ_CHECK(standardPlace(path, home));
    if (!onDisk) FUZZ_CHECK(standard == standardPlace(path, home));
    FUZZ_CHECK(passesSafetyRules(path, CleanupScope::standard(), home, own) == standard);

    const bool leftover = isSafeLeftover(path, bundleID, home);
    if (leftover) FUZZ_CHECK(leftoverPlace(path, bundleID, home));
    if (!onDisk) FUZZ_CHECK(leftover == leftoverPlace(path, bundleID, home));
    FUZZ_CHECK(passesSafetyRules(path, CleanupScope::appLeftover(bundleID), home, own) == leftover);

    const std::optional<std::string> id = bundleID.empty() ? std::nullopt : std::optional(bundleID);
    const bool app = isSafeAppBundle(path, id, home, own);
    if (app) FUZZ_CHECK(appPlace(path, id, home, own));
    // Full Unicode lower-casing may only refuse more than ASCII does.
    if (!onDisk && isAscii(bundleID) && isAscii(pieces[3])) FUZZ_CHECK(app == appPlace(path, id, home, own));

    checkLocationDetail(path, home);
  }
  return 0;
}
