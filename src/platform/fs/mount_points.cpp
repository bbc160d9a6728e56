// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/mount_points.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tidemark {

namespace {
// mountinfo writes space, tab, newline and backslash as \ooo octal escapes.
bool isOctalEscape(const std::string& field, std::size_t at) {
  // An escape needs three characters after the backslash; this also keeps the loop below within
  // the field.
  if (field[at] != '\\' || at + 3 >= field.size()) return false;
  for (std::size_t i = at + 1; i <= at + 3; ++i) {
    if (field[i] < '0' || field[i] > '7') return false;
  }
  return true;
}

std::string unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (isOctalEscape(field, i)) {
      // For "/mnt/My\040Disk", the digits 040 are octal for 32, a space, giving "/mnt/My Disk".
      // Skipping 3 here and 1 in the loop header passes over all four characters.
      out.push_back(static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8)));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

// "36 35 98:0 /root /point options [optional fields] - type source super-options"
std::optional<MountEntry> parsedLine(const std::string& line) {
  // Splitting at whitespace comes before unescaping, or a mount point with a space in its name
  // would fall into two fields.
  std::istringstream fields(line);
  std::string id, parent, device, root, point, options;
  if (!(fields >> id >> parent >> device >> root >> point >> options)) return std::nullopt;
  std::string field;
  // The number of optional fields varies, so they are skipped up to the lone "-". If the line ends
  // first, field holds something else and the line is rejected below.
  while (fields >> field && field != "-") {
  }
  std::string type, source;
  if (field != "-" || !(fields >> type >> source)) return std::nullopt;
  return MountEntry{unescaped(point), device, unescaped(root), unescaped(type), unescaped(source)};
}
}  // namespace

bool isLocalWholeVolume(const MountEntry& mount) {
  // tmpfs has no device behind it, so its type decides. A type such as "fuseblk" is refused even
  // when its source is under /dev/.
  const bool local = mount.type == "tmpfs" || (mount.source.starts_with("/dev/") && !mount.type.starts_with("fuse"));
  return local && mount.root == "/";
}

std::vector<MountEntry> mountTable(const std::filesystem::path& mountInfo) {
  std::vector<MountEntry> table;
  std::ifstream in(mountInfo);
  for (std::string line; std::getline(in, line);) {
    // A line that does not parse is skipped and the rest are still read.
    if (std::optional<MountEntry> entry = parsedLine(line)) table.push_back(std::move(*entry));
  }
  return table;
}

std::vector<std::filesystem::path> mountPoints(const std::filesystem::path& mountInfo) {
  std::vector<std::filesystem::path> points;
  for (MountEntry& entry : mountTable(mountInfo)) points.push_back(std::move(entry.point));
  return points;
}

}  // namespace tidemark
