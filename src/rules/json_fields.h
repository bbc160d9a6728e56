// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Strict readers for one key of a JSON object, shared by the catalogue and
// the history. A required field is present, not null and of the right type;
// an optional one may also be absent or null (then it reads as absent).
// None of them throws.
namespace tidemark::json_fields {

// The outcome of reading one key: `ok` false means the value is invalid.
template <typename T>
struct Field {
  bool ok = false;
  std::optional<T> value;
};

// The value of `key`, or null when the object has no such key.
const nlohmann::json& member(const nlohmann::json& object, const char* key);

// Conversions of one JSON value; absent when its type is not the wanted one.
std::optional<std::string> asString(const nlohmann::json& value);
std::optional<bool> asBool(const nlohmann::json& value);
// Integers only (no fraction, no exponent), within the signed 64-bit range.
std::optional<std::int64_t> asInt64(const nlohmann::json& value);
// Non-negative integers up to the unsigned 64-bit range.
std::optional<std::uint64_t> asUInt64(const nlohmann::json& value);
std::optional<double> asNumber(const nlohmann::json& value);
std::optional<std::vector<std::string>> asStrings(const nlohmann::json& value);

// Compact JSON text; bytes that are not UTF-8 (a path's) become U+FFFD
// rather than throwing.
std::string dumped(const nlohmann::json& value);

template <typename T, typename Convert>
Field<T> optional(const nlohmann::json& object, const char* key, Convert convert) {
  const nlohmann::json& value = member(object, key);
  if (value.is_null()) return {true, std::nullopt};
  auto converted = convert(value);
  return {converted.has_value(), std::move(converted)};
}

template <typename T, typename Convert>
Field<T> required(const nlohmann::json& object, const char* key, Convert convert) {
  auto field = optional<T>(object, key, convert);
  field.ok = field.ok && field.value.has_value();
  return field;
}

}  // namespace tidemark::json_fields
