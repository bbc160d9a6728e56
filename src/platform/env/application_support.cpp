// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/env/application_support.h"

namespace tidemark {

// The platform is chosen at compile time; the folder is neither created nor checked for existence
// here.
std::filesystem::path applicationSupportFolder(const std::filesystem::path& home) {
#if defined(__APPLE__)
  return home / "Library" / "Application Support";
#else
  return home / ".local" / "share";
#endif
}

}  // namespace tidemark
