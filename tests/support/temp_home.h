// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace tidemark::test {

// A fresh temporary folder, removed with everything in it when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

// Creates the parent folders and a file of exactly `allocatedBytes` allocated
// bytes (a multiple of the 4096-byte block; posix_fallocate, never sparse).
// Returns the file's allocated size as the file system reports it.
std::int64_t makeFile(const std::filesystem::path& file, std::int64_t allocatedBytes = 4096);

// A file with the given text (its allocated size is whatever the disk gives).
void writeText(const std::filesystem::path& file, const std::string& text);
std::string readText(const std::filesystem::path& file);

// Creates parent folders and a symbolic link at `link` pointing to `target`.
void makeLink(const std::filesystem::path& link, const std::filesystem::path& target);

// An app bundle with Contents/Info.plist (XML) holding the given string
// values, e.g. {{"CFBundleIdentifier", "com.example.app"}}, plus a 4 KB
// executable in Contents/MacOS.
void makeBundle(const std::filesystem::path& bundle, const std::map<std::string, std::string>& info);

// An XML property list dictionary of string values.
std::string xmlPlist(const std::map<std::string, std::string>& values);

// Allocated bytes of one file (st_blocks * 512), links not followed.
std::int64_t allocatedBytes(const std::filesystem::path& file);

}  // namespace tidemark::test
