// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tidemark::test {

// A synthetic Linux home in the FreeDesktop layout: caches that regenerate,
// developer and browser caches, installers and an AppImage in Downloads,
// X logs (in the home itself too), places that must never be offered (keys, keyrings, browser
// profiles, settings, state, Flatpak data) and a FreeDesktop Trash with two
// entries. Every path below is relative to the home.
struct LinuxHome {
  struct Item {
    std::string category;
    std::string path;
    bool folder;  // a folder with a file inside, else a file
  };

  // Builds the tree in `home` (an existing, empty folder).
  static void build(const std::filesystem::path& home);

  // What the Linux catalogue should offer, by category id, as home-relative
  // item paths (the Trash's entries come from its own reader and are not listed).
  static std::vector<Item> offered();
  // Items that must never be offered (protected places and what lies in them).
  static std::vector<std::string> protectedItems();
  // Files that are there but belong to no category (an AppImage, settings).
  static std::vector<std::string> leftAlone();
};

// A program running under a name of our choosing (a copy of sleep), so that
// a rule that waits for that program to quit sees it run; `title` is the
// name it starts as (its command line's first argument), the file's name
// unless given. Ended when destroyed.
class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& folder, const std::string& name, const std::string& title = "");
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace tidemark::test
