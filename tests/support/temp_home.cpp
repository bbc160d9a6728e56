// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_home.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tidemark::test {

namespace fs = std::filesystem;

// Gives tests a scratch folder and the means to fill it with files, links and app bundles. mkdtemp
// replaces the X's in the pattern in place, so the string holds the real path afterwards. The
// helpers that write create missing parent folders first, and makeBundle is put together from
// xmlPlist, writeText and makeFile. Set-up failures throw, while the destructor collects errors in
// an error_code, since an exception leaving it would end the program.
TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tidemark-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable first.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // is_directory follows links, so without the second test a link to a folder would change the
    // permissions of its target, perhaps outside this tree. The change comes before the iterator
    // steps into the folder.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::int64_t makeFile(const fs::path& file, std::int64_t bytes) {
  fs::create_directories(file.parent_path());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + file.string());
  // posix_fallocate rejects a length of 0, so an empty file skips it. It returns the error number
  // itself instead of setting errno.
  if (bytes > 0 && ::posix_fallocate(fd, 0, bytes) != 0) {
    ::close(fd);
    throw std::runtime_error("fallocate failed for " + file.string());
  }
  ::close(fd);
  return allocatedBytes(file);
}

void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A file that cannot be opened yields an empty string, not an exception.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void makeLink(const fs::path& link, const fs::path& target) {
  fs::create_directories(link.parent_path());
  fs::create_symlink(target, link);
}

// Keys and values go in unescaped, so they must not contain characters such as & or <. Entries
// come out sorted by key.
std::string xmlPlist(const std::map<std::string, std::string>& values) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : values) xml += "  <key>" + key + "</key>\n  <string>" + value + "</string>\n";
  return xml + "</dict>\n</plist>\n";
}

void makeBundle(const fs::path& bundle, const std::map<std::string, std::string>& info) {
  writeText(bundle / "Contents" / "Info.plist", xmlPlist(info));
  makeFile(bundle / "Contents" / "MacOS" / bundle.stem(), 4096);
}

// Returns 0 when lstat fails, for example for a missing file.
std::int64_t allocatedBytes(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_blocks) * 512;
}

}  // namespace tidemark::test
