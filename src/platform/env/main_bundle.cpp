// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/env/main_bundle.h"

#include <unistd.h>

#include <array>

namespace tidemark {

namespace {
std::filesystem::path executableDirectory() {
  std::array<char, 4096> buffer{};
  // readlink adds no terminating NUL, so the returned count alone sets the length of the path.
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::filesystem::current_path();
  return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n))).parent_path();
}
}  // namespace

std::filesystem::path resourceDirectory() {
  // For /usr/bin/program the executable's folder is /usr/bin, its parent /usr, and the result
  // /usr/share/tidemark. It is worked out on the first call and kept, so a later change of the
  // current folder has no effect.
  static const std::filesystem::path dir = executableDirectory().parent_path() / "share" / "tidemark";
  return dir;
}

std::filesystem::path resourcePath(const std::string& name) { return resourceDirectory() / name; }

const BundleInfo& mainBundle() {
  // The flat Info.plist of the resources folder is the program's bundle info.
  static const BundleInfo info = BundleInfo::read(resourceDirectory());
  return info;
}

std::optional<std::string> ownBundleIdentifier() { return mainBundle().identifier(); }

}  // namespace tidemark
