// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/json_fields.h"

#include <limits>

namespace tidemark::json_fields {

// Turns single JSON values into optional C++ values by testing the type before reading. member()
// finds a key's value, one of the converters checks and reads it, and the optional and required
// templates in the header join the two. A missing key and a value that is no object both give the
// same static null, so the returned reference stays valid and callers treat absent and null alike.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
  static const nlohmann::json null;
  if (!object.is_object()) return null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}

std::optional<std::string> asString(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get_ref<const std::string&>();
}

std::optional<bool> asBool(const nlohmann::json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<std::int64_t> asInt64(const nlohmann::json& value) {
  // The parser keeps non-negative integers as unsigned; those above the
  // signed range do not fit.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  // Only signed integers get here, as the unsigned ones have returned above. 1.0 and 1e3 are
  // parsed as floating point and so read as absent.
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

std::optional<std::uint64_t> asUInt64(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  return std::nullopt;
}

std::string dumped(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<double> asNumber(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

std::optional<std::vector<std::string>> asStrings(const nlohmann::json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> strings;
  strings.reserve(value.size());
  for (const auto& element : value) {
    // One element of another type makes the whole list absent, so ["a", 1] is not read as ["a"].
    // An empty array gives an empty list.
    if (!element.is_string()) return std::nullopt;
    strings.push_back(element.get_ref<const std::string&>());
  }
  return strings;
}

}  // namespace tidemark::json_fields
