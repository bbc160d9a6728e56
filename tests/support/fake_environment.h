// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/env/xdg_dirs.h"

namespace tidemark::test {

// An environment holding only `values`.
inline EnvironmentLookup environmentOf(std::map<std::string, std::string> values) {
  // The map moves into the closure, so the lookup keeps working after this function returns.
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    const auto found = values.find(name);
    // A name held with an empty value gives an empty string, not nullopt.
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

}  // namespace tidemark::test
