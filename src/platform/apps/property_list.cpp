// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/property_list.h"

#include <plist/plist.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace tidemark {

namespace {
// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC, where plist dates count from.
constexpr std::int64_t kPlistEpochOffset = 978307200;
// Info.plist files are small; anything larger is not one we want to parse.
constexpr std::uintmax_t kMaxPlistBytes = 64u << 20;
}  // namespace

void PropertyList::Free::operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }

PropertyList::PropertyList(void* root) : root_(root, Free{}) {}

std::optional<PropertyList> PropertyList::fromBytes(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (root == nullptr) return std::nullopt;
  return PropertyList(root);
}

std::optional<PropertyList> PropertyList::fromFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxPlistBytes) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return fromBytes(bytes);
}

bool PropertyList::isDictionary() const { return plist_get_node_type(static_cast<plist_t>(root_.get())) == PLIST_DICT; }

void* PropertyList::value(const char* key, int type) const {
  if (!isDictionary()) return nullptr;
  plist_t node = plist_dict_get_item(static_cast<plist_t>(root_.get()), key);
  if (node == nullptr || plist_get_node_type(node) != static_cast<plist_type>(type)) return nullptr;
  return node;
}

std::optional<std::string> PropertyList::string(const char* key) const {
  plist_t node = value(key, PLIST_STRING);
  if (node == nullptr) return std::nullopt;
  // Not plist_get_string_val: it aborts the process on a string holding a
  // NUL byte, which a binary property list can carry.
  std::uint64_t length = 0;
  const char* text = plist_get_string_ptr(node, &length);
  if (text == nullptr) return std::string();
  return std::string(text, length);
}

std::optional<std::chrono::system_clock::time_point> PropertyList::date(const char* key) const {
  plist_t node = value(key, PLIST_DATE);
  if (node == nullptr) return std::nullopt;
  int32_t sec = 0;
  int32_t usec = 0;
  plist_get_date_val(node, &sec, &usec);
  using namespace std::chrono;
  return system_clock::time_point(seconds(kPlistEpochOffset + sec) + microseconds(usec));
}

}  // namespace tidemark
