// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tidemark {

// A parsed property list (XML or binary). Only the lookups the program needs:
// typed values of a top-level dictionary, absent when missing or mistyped.
class PropertyList {
 public:
  // Absent when the bytes do not parse as a property list.
  static std::optional<PropertyList> fromBytes(std::string_view bytes);
  // Absent when the file cannot be read (links are followed) or does not parse.
  static std::optional<PropertyList> fromFile(const std::filesystem::path& file);

  bool isDictionary() const;
  std::optional<std::string> string(const char* key) const;
  std::optional<std::chrono::system_clock::time_point> date(const char* key) const;

 private:
  struct Free {
    void operator()(void* node) const;
  };
  explicit PropertyList(void* root);
  void* value(const char* key, int type) const;
  std::shared_ptr<void> root_;
};

}  // namespace tidemark
