// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

namespace tidemark {

// True when something installed or running may still use a folder of this
// name, or when many programs share the name: such a folder is never offered.
using NameClaims = std::function<bool(std::string_view name)>;

}  // namespace tidemark
