// SPDX-License-Identifier: GPL-3.0-or-later
// Property lists (XML or binary) read through the bundle helper and the
// device backup reader: neither crashes, leaks or misreports a value,
// whatever the file holds, and a backup is always listed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <plist/plist.h>

#include "format/date_text.h"
#include "fuzz_check.h"
#include "platform/apps/bundle_info.h"
#include "platform/apps/property_list.h"
#include "scan/ios_backups.h"
#include "scan/item_detail.h"

namespace {

using namespace tidemark;
namespace fs = std::filesystem;

// One private folder per fuzzing process; its Info.plist is rewritten for
// every input. It serves as a flat bundle (Info.plist at its top) and as a
// device backup.
fs::path workFolder;

void removeWorkFolder() {
  std::error_code ignored;
  fs::remove_all(workFolder, ignored);
}

void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

// The string value of `key` straight from libplist, for comparison.
std::optional<std::string> rawString(plist_t root, const char* key) {
  if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
  plist_t node = plist_dict_get_item(root, key);
  if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  std::uint64_t length = 0;
  const char* text = plist_get_string_ptr(node, &length);
  return text ? std::string(text, length) : std::string();
}

constexpr const char* kKeys[] = {"CFBundleIdentifier", "CFBundleName", "Device Name", "Product Name", ""};

// Rewriting a file on a disk file system may wait for the disk on every
// input; memory-backed /dev/shm keeps the fuzzer fast. TMPDIR still wins.
fs::path scratchFolder() {
  std::error_code error;
  if (std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return fs::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (scratchFolder() / "tidemark-fuzz-plist-XXXXXX").string();
  FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
  workFolder = pattern;
  std::atexit(removeWorkFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const auto plist = PropertyList::fromBytes(bytes);

  plist_t raw = nullptr;
  if (size > 0) plist_from_memory(bytes.data(), static_cast<uint32_t>(size), &raw);
  FUZZ_CHECK(plist.has_value() == (raw != nullptr));
  if (plist) {
    FUZZ_CHECK(plist->isDictionary() == (plist_get_node_type(raw) == PLIST_DICT));
    for (const char* key : kKeys) {
      FUZZ_CHECK(plist->string(key) == rawString(raw, key));
      const auto date = plist->date(key);
      plist_t node = plist->isDictionary() ? plist_dict_get_item(raw, key) : nullptr;
      FUZZ_CHECK(date.has_value() == (node != nullptr && plist_get_node_type(node) == PLIST_DATE));
    }
  }
  if (raw != nullptr) plist_free(raw);

  // The same bytes as a bundle's Info.plist on disk.
  writeFile(workFolder / "Info.plist", bytes);
  const BundleInfo info = BundleInfo::read(workFolder);
  FUZZ_CHECK(info.exists() == (plist && plist->isDictionary()));
  FUZZ_CHECK(info.identifier() == (plist ? plist->string("CFBundleIdentifier") : std::nullopt));
  FUZZ_CHECK(bundleIdentifier(workFolder) == info.identifier());

  // A backup is named after its device when the list says so, else after its
  // folder, and is described by what of product and date is there.
  const auto backup = backupItem(workFolder);
  FUZZ_CHECK(backup.has_value());
  const bool dictionary = plist && plist->isDictionary();
  const auto device = dictionary ? plist->string("Device Name") : std::nullopt;
  FUZZ_CHECK(backup->name == device.value_or(workFolder.filename().string()));
  std::vector<std::string> parts;
  if (dictionary) {
    if (auto product = plist->string("Product Name")) parts.push_back(*product);
    if (auto date = plist->date("Last Backup Date")) parts.push_back(formatMediumDate(*date));
  }
  FUZZ_CHECK(backup->detail == joinedDetail(parts));
  FUZZ_CHECK(backup->url == workFolder && backup->scope == CleanupScope::standard() && backup->size >= 0);
  return 0;
}
