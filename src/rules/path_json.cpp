// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/path_json.h"

#include <nlohmann/json.hpp>

#include "platform/text/percent_encoding.h"
#include "platform/text/utf8_text.h"

namespace tidemark::path_json {

namespace jf = json_fields;
using nlohmann::json;

namespace {

// Writes paths into JSON and reads them back without losing bytes that are not UTF-8. putPath adds
// a percent-encoded twin only when the text needs one, and pathField checks both forms before it
// prefers the twin.
std::optional<std::string> asPathBytes(const json& value) {
  const auto text = jf::asString(value);
  return text ? percentDecoded(*text) : std::nullopt;
}

}  // namespace

void putPath(json& object, const std::string& key, const std::string& path) {
  if (isValidUtf8(path)) {
    object[key] = path;
    return;
  }
  object[key] = validUtf8(path);
  object[key + "Bytes"] = percentEncoded(path);
}

jf::Field<std::string> pathField(const json& object, const std::string& key, bool isRequired) {
  auto readable = jf::optional<std::string>(object, key.c_str(), jf::asString);
  auto exact = jf::optional<std::string>(object, (key + "Bytes").c_str(), asPathBytes);
  // A required path needs its readable text: the exact form alone does not do, and a malformed
  // twin spoils a good text.
  if (!readable.ok || !exact.ok || (isRequired && !readable.value)) return {};
  return exact.value ? exact : readable;
}

}  // namespace tidemark::path_json
