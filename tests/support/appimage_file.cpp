// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/appimage_file.h"

#include <fstream>

#include "platform/apps/appimage_image.h"
#include "platform/process/process.h"
#include "platform/process/program_path.h"
#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;

namespace {
// Builds a small AppImage for tests and tells whether the tool for reading one is present. The
// launcher, a stub program and the AppRun link are laid out in a work folder, packed by
// mksquashfs, and appended to a copy of /bin/true. Both tools are looked up in this fixed list of
// folders, so the PATH of the test run does not matter.
constexpr std::string_view kToolFolders = "/usr/bin:/usr/sbin:/bin:/sbin";
}

bool canReadAppImages() { return !findUnsquashfs(kToolFolders).empty(); }

bool writeAppImage(const fs::path& file, const std::string& launcherName, const std::string& launcherText,
                   bool linked) {
  const auto mksquashfs = findProgram("mksquashfs", kToolFolders);
  if (!mksquashfs) return false;
  // Named after the target file, so AppImages built in the same folder do not share their parts.
  const fs::path work = file.parent_path() / (file.filename().string() + ".parts");
  const fs::path tree = work / "root";
  const fs::path shared = "usr/share/applications/" + launcherName;
  writeText(tree / (linked ? shared : fs::path(launcherName)), launcherText);
  // The target is relative to the tree's top, where the link lies, so it still resolves inside the
  // packed image.
  if (linked) fs::create_symlink(shared, tree / launcherName);
  writeText(tree / "usr/bin/app", "#!/bin/sh\n");
  fs::create_symlink("usr/bin/app", tree / "AppRun");
  const fs::path image = work / "image.squashfs";
  // By default mksquashfs adds to an image that already exists; -noappend makes it start afresh.
  const ProcessResult made =
      runProcess(*mksquashfs, {tree.string(), image.string(), "-quiet", "-noappend", "-no-progress"}, {});
  if (!made.launched() || made.output.exitStatus != 0) return false;
  fs::create_directories(file.parent_path());
  {
    // The inner scope closes the stream, which flushes it, before the file is made executable and
    // handed back. The runtime must be copied first, so that the image begins right where the
    // runtime's bytes end.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const fs::path& part : {fs::path("/bin/true"), image}) {
      std::ifstream in(part, std::ios::binary);
      out << in.rdbuf();
    }
  }
  fs::remove_all(work);
  fs::permissions(file, fs::perms::owner_all);
  return true;
}

}  // namespace tidemark::test
