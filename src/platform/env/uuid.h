// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tidemark {

// A random (version 4) UUID in the 8-4-4-4-12 form, lower-case hex.
std::string randomUuid();

}  // namespace tidemark
