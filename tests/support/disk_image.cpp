// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/disk_image.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "platform/process/process.h"

namespace tidemark::test {

namespace {

bool runs(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  if (::access(program.c_str(), X_OK) != 0) return false;
  const ProcessResult result = runProcess(program, arguments, "");
  return result.launched() && result.output.exitStatus == 0;
}

}  // namespace

DiskImage::DiskImage(std::filesystem::path file) : file_(std::move(file)) {
  if (::geteuid() != 0) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  made_ = !ec && runs("/usr/bin/truncate", {"-s", "8M", file_.string()}) && reformat();
}

bool DiskImage::reformat() {
  unmount();
  // Root owns the top folder unless told: the volume's trash needs a
  // folder the user may write in, which the test user is.
  const std::string owner = "root_owner=" + std::to_string(::getuid()) + ":" + std::to_string(::getgid());
  // The loop device of the last mount goes a moment after the unmount;
  // until then mkfs sees the image in use.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (runs("/usr/sbin/mkfs.ext4", {"-q", "-F", "-E", owner, file_.string()})) return true;
    ::usleep(10000);
  }
  return false;
}

DiskImage::~DiskImage() { unmount(); }

bool DiskImage::mount(const std::filesystem::path& folder) {
  unmount();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!made_ || ec || !runs("/usr/bin/mount", {"-o", "loop", file_.string(), folder.string()})) return false;
  point_ = folder;
  return true;
}

void DiskImage::unmount() {
  if (point_.empty()) return;
  // The loop device goes with the last unmount (mount -o loop sets autoclear).
  for (int attempt = 0; attempt < 200 && ::umount2(point_.c_str(), 0) != 0 && errno == EBUSY; ++attempt) {
    ::usleep(10000);
  }
  point_.clear();
}

}  // namespace tidemark::test
