// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "rules/json_fields.h"

// Paths in the history's JSON. A path that is not UTF-8 is written twice:
// readable, with replacement characters, under its own key, and exactly,
// percent-encoded, under "<key>Bytes", which wins when read.
namespace tidemark::path_json {

void putPath(nlohmann::json& object, const std::string& key, const std::string& path);

// The path under `key`, or the exact bytes under "<key>Bytes" when given;
// not ok when either is of the wrong form, or when `isRequired` and absent.
json_fields::Field<std::string> pathField(const nlohmann::json& object, const std::string& key, bool isRequired);

}  // namespace tidemark::path_json
