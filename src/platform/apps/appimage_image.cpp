// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/appimage_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "platform/process/program_path.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// An ELF header is 64 bytes at most; the values sit at fixed places.
constexpr std::size_t kElfHeaderSize = 64;
// More output than a launcher has means something else was listed.
constexpr std::size_t kMostLauncherText = 1 << 20;

// Folds the field in from its most significant byte, so a little-endian field is walked from its
// last byte back. The little-endian bytes 34 12 are taken as 0x12, then 0x34, giving 0x1234. The
// caller keeps `at + size` within the header, and `size` at 8 or less so that no high byte is
// shifted out.
std::uint64_t readNumber(const std::array<unsigned char, kElfHeaderSize>& header, std::size_t at, std::size_t size,
                         bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t byte = bigEndian ? at + i : at + size - 1 - i;
    value = (value << 8) | header[byte];
  }
  return value;
}

// A short read counts as failure, so a file smaller than the header, or an offset at the end of
// the file, gives false instead of a half-filled buffer.
bool readAt(int fd, unsigned char* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// Empty output is treated like a failed run, so embeddedDesktopEntry has one test for "nothing
// usable" before it tries the link.
std::optional<std::string> catFromImage(const fs::path& appImage, const fs::path& unsquashfs, std::uint64_t offset,
                                        const std::string& option, const std::string& member) {
  const ProcessResult run =
      runProcess(unsquashfs, {"-o", std::to_string(offset), option, appImage.string(), member}, {});
  if (!run.launched() || run.output.exitStatus != 0 || run.output.standardOutput.empty() ||
      run.output.standardOutput.size() > kMostLauncherText) {
    return std::nullopt;
  }
  return run.output.standardOutput;
}

// "squashfs-root/x.desktop -> usr/share/applications/x.desktop" of a long
// listing: the link's target inside the image, never leading out of it.
std::optional<std::string> linkTarget(const std::string& listing) {
  // The four characters of " -> " are skipped, and only the rest of that line is kept; when
  // several launchers are listed, the first link counts.
  const std::size_t arrow = listing.find(" -> ");
  if (arrow == std::string::npos) return std::nullopt;
  std::string target = listing.substr(arrow + 4);
  target = target.substr(0, target.find('\n'));
  while (target.starts_with('/')) target.erase(0, 1);
  // Any ".." refuses the target, even inside a plain name such as "a..b.desktop".
  if (target.empty() || target.find("..") != std::string::npos) return std::nullopt;
  return target;
}

}  // namespace

std::optional<std::uint64_t> appImageImageOffset(const fs::path& appImage) {
  // O_NOFOLLOW makes a link at the end of the path fail here, so only the named file itself is
  // examined.
  const int fd = ::open(appImage.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::array<unsigned char, kElfHeaderSize> header{};
  std::optional<std::uint64_t> offset;
  if (readAt(fd, header.data(), header.size(), 0) && header[0] == 0x7f && header[1] == 'E' && header[2] == 'L' &&
      header[3] == 'F') {
    // Byte 4 of an ELF header gives the class (2 is 64-bit) and byte 5 the byte order (2 is
    // big-endian). Both must be known before any other field is read, since they set its place,
    // width and order.
    const bool wide = header[4] == 2;
    const bool bigEndian = header[5] == 2;
    const std::uint64_t sectionHeaders = readNumber(header, wide ? 0x28 : 0x20, wide ? 8 : 4, bigEndian);
    const std::uint64_t entrySize = readNumber(header, wide ? 0x3A : 0x2E, 2, bigEndian);
    const std::uint64_t entries = readNumber(header, wide ? 0x3C : 0x30, 2, bigEndian);
    // The section header table is taken as the runtime's last part. With the table at 1000 and 30
    // entries of 64 bytes, the image should begin at 1000 + 1920 = 2920.
    const std::uint64_t end = sectionHeaders + entrySize * entries;
    std::array<unsigned char, 4> magic{};
    // An ordinary ELF program gets this far too; only the magic at the computed place tells an
    // AppImage from it.
    if (readAt(fd, magic.data(), magic.size(), static_cast<off_t>(end)) &&
        std::string_view(reinterpret_cast<const char*>(magic.data()), magic.size()) == "hsqs") {
      offset = end;
    }
  }
  ::close(fd);
  return offset;
}

fs::path findUnsquashfs(std::string_view searchPath) {
  if (::access("/usr/bin/unsquashfs", X_OK) == 0) return "/usr/bin/unsquashfs";
  return findProgram("unsquashfs", searchPath).value_or(fs::path());
}

std::optional<DesktopEntry> embeddedDesktopEntry(const fs::path& appImage, const fs::path& unsquashfs) {
  if (unsquashfs.empty()) return std::nullopt;
  const std::optional<std::uint64_t> offset = appImageImageOffset(appImage);
  if (!offset) return std::nullopt;
  // The wildcard stands for the launcher at the top of the image, whose name is not known
  // beforehand.
  std::optional<std::string> text = catFromImage(appImage, unsquashfs, *offset, "-cat", "/*.desktop");
  if (!text) {
    // The top launcher is often a link into usr/share/applications.
    const std::optional<std::string> listing = catFromImage(appImage, unsquashfs, *offset, "-lls", "/*.desktop");
    const std::optional<std::string> target = listing ? linkTarget(*listing) : std::nullopt;
    if (target) text = catFromImage(appImage, unsquashfs, *offset, "-cat", *target);
  }
  if (!text) return std::nullopt;
  // The empty locale leaves the plain Name value as the entry's name.
  return parseDesktopEntry(*text, "");
}

}  // namespace tidemark
