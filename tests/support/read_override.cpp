// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/read_override.h"

#include <dirent.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tidemark::test {

namespace {

// The effective set of the calling thread (capabilities are per thread; the
// permitted set is left alone so the rights can come back).
void setReadOverride(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  constexpr unsigned kBits = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);
  data[0].effective = on ? (data[0].effective | (data[0].permitted & kBits)) : (data[0].effective & ~kBits);
  ::syscall(SYS_capset, &header, data);
}

}  // namespace

WithoutReadOverride::WithoutReadOverride() { setReadOverride(false); }

WithoutReadOverride::~WithoutReadOverride() { setReadOverride(true); }

bool makeUnreadableFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::none, ec);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return true;
  ::closedir(dir);
  return false;
}

}  // namespace tidemark::test
