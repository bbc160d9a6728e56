// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tidemark::test {

// A Linux home with the settings and data folders of installed, running and
// removed apps, beside a small system of its own (launchers, a dpkg
// database, a Flatpak installation) and a folder of commands for PATH. All
// folders are 60 days old unless said otherwise.
struct RemovedAppsHome {
  struct Folder {
    std::string path;    // relative to the home
    std::string reason;  // why it is offered, or what keeps it
  };

  explicit RemovedAppsHome(const std::filesystem::path& root);

  // Builds everything below the root (an existing, empty folder).
  void build() const;

  // What the leftovers of removed apps must be, with the reason each shows.
  static std::vector<Folder> offered();
  // Old enough and app-like, but something still claims it.
  static std::vector<Folder> kept();

  // The program that runs while the test does (see RunningProgram).
  static constexpr const char* kRunningProgram = "tmorphan-runner";

  std::filesystem::path root;
  std::filesystem::path home = root / "home";
  std::filesystem::path system = root / "system";         // a system root: var/lib/dpkg, usr/share…
  std::filesystem::path dataDirs = system / "usr/share";  // for XDG_DATA_DIRS
  std::filesystem::path commands = root / "commands";     // for PATH
  std::filesystem::path programs = root / "programs";     // where the running program lies
};

// Sets the modification time of `path` and everything below it to `days` ago.
void ageTree(const std::filesystem::path& path, int days);

}  // namespace tidemark::test
