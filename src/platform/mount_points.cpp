/*
 * Reads mount points from a file in the mountinfo format and picks out those below a folder. Each
 * line is split at white space first and its fifth field unescaped after, so a mount point with a
 * space in its name stays whole.
 */
#include "platform/mount_points.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/paths.h"

namespace tidemark {

namespace {
// mountinfo writes space, tab, newline and backslash as \ooo octal escapes.
bool isOctalEscape(const std::string& field, std::size_t at) {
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
      // For "\040" the digits 040 read in base 8 give 32, a space; skipping 3 more characters
      // passes the digits.
      out.push_back(static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8)));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}
}  // namespace

std::vector<std::filesystem::path> mountPoints(const std::filesystem::path& mountInfo) {
  std::vector<std::filesystem::path> points;
  std::ifstream in(mountInfo);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    // A line with fewer than five fields is skipped, and a file that cannot be opened yields an
    // empty list.
    if (fields >> id >> parent >> device >> root >> point) points.emplace_back(unescaped(point));
  }
  return points;
}

std::vector<std::filesystem::path> mountPointsInside(const std::filesystem::path& folder,
                                                     const std::filesystem::path& mountInfo) {
  std::vector<std::filesystem::path> inside;
  for (const std::filesystem::path& mount : mountPoints(mountInfo)) {
    // A mount on `folder` itself is not listed.
    if (isInside(mount, folder)) inside.push_back(standardized(mount));
  }
  return inside;
}

}  // namespace tidemark
