// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the other programs of a desktop do with its shared Trash (the file
// manager, trash-cli, GIO), done here directly so that a long random run
// needs no process a step: trash as trash-put does (the name itself while it
// is free), put back as trash-restore does, delete an entry as emptying it
// one by one does.
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/trash/trash.h"
#include "platform/trash/trash_info.h"
#include "support/temp_home.h"

namespace tidemark::test::other_program {

namespace fs = std::filesystem;

// Trashes `item` into the trash directory `directory` with the info file's
// path `recordedPath`; returns the entry's name.
inline std::string trash(const fs::path& item, const fs::path& directory, const std::string& recordedPath) {
  fs::create_directories(directory / "files");
  fs::create_directories(directory / "info");
  const std::string base = item.filename().string();
  for (int number = 0;; ++number) {
    const std::string name = number == 0 ? base : base + "_" + std::to_string(number);
    const fs::path info = directory / "info" / (name + ".trashinfo");
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    const std::string text = trashInfoText(recordedPath, trashInfoDate(std::time(nullptr)));
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (written && !moveWithoutReplacing(AT_FDCWD, item.c_str(), AT_FDCWD, (directory / "files" / name).c_str())) {
      return name;
    }
    fs::remove(info);
  }
}

inline void putBack(const fs::path& directory, const std::string& name, const fs::path& original) {
  fs::rename(directory / "files" / name, original);
  fs::remove(directory / "info" / (name + ".trashinfo"));
}

inline void empty(const fs::path& directory, const std::string& name) {
  fs::remove_all(directory / "files" / name);
  fs::remove(directory / "info" / (name + ".trashinfo"));
}

}  // namespace tidemark::test::other_program
