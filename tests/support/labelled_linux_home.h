// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tidemark::test {

// What an item of a home is, as a careful person would judge it: a cache
// that comes back by itself, something worth a look, or data (or a
// credential) that must never be offered.
enum class Label { safe, review, never };
const char* labelName(Label label);

// The kinds of home a Linux desktop has.
enum class HomeKind { developer, family, mixed };
const char* homeKindName(HomeKind kind);

// One labelled item: a folder or file of the home, with the bytes written
// below it. Items never lie inside one another.
struct LabelledItem {
  std::string path;  // relative to the home
  Label label;
  std::int64_t bytes = 0;
  std::string why;  // what it is, for messages
};

// A realistic Linux home of one kind, made from a seed (sizes, counts and
// names vary with it): each tool's real layout (Hugging Face, Steam with
// its manifests in two libraries, a tarball app with its launcher, a
// removed app whose launcher stayed, browsers, package caches…), beside a
// small system of its own (usr/share with launchers and program folders, a
// dpkg database, PATH commands) and a process table of its own, so that a
// scan sees exactly what the fixture says runs. Every item it writes is
// labelled. Folders are 60 days old.
//
// To grow it, add a builder for the tool to the kinds that have it in the
// .cpp; each builder writes its files with `item()` and labels them there.
struct LabelledLinuxHome {
  struct Options {
    HomeKind kind = HomeKind::developer;
    unsigned seed = 1;
    // npm runs as node with its title "npm run wait": its cache and the log
    // it writes are in use.
    bool npmRunning = false;
    // The Discord Flatpak runs: its caches are in use.
    bool flatpakRunning = false;
  };

  LabelledLinuxHome(std::filesystem::path root, Options options);

  // Builds everything below the root (an existing, empty folder).
  void build();

  // The environment a program on this home sees: PATH, XDG_DATA_DIRS.
  std::optional<std::string> variable(const char* name) const;

  Options options;
  std::filesystem::path root;
  std::filesystem::path home = root / "home";
  std::filesystem::path system = root / "system";      // var/lib/dpkg, usr/share…
  std::filesystem::path commands = root / "commands";  // PATH
  std::filesystem::path processes = root / "proc";     // the process table
  std::filesystem::path otherDisk = root / "disk";     // a second Steam library
  std::vector<LabelledItem> items;                     // filled by build()
};

// What a scan offered: one item, the category that found it, and whether
// it starts selected.
struct OfferedItem {
  std::string category;
  std::string path;  // relative to the home
  std::int64_t size = 0;
  bool recommended = false;
};

// Bytes of one label: all there are, offered and recommended.
struct LabelBytes {
  std::int64_t total = 0;
  std::int64_t offered = 0;
  std::int64_t recommended = 0;
};

struct LabelReport {
  std::map<Label, LabelBytes> overall;
  // By category: the labelled bytes it offered and recommended (`total` unused).
  std::map<std::string, std::map<Label, LabelBytes>> byCategory;
  // Every labelled item something offered took in whole or in part, with
  // the category that did: for items labelled never, each is a fault.
  std::vector<std::pair<LabelledItem, std::string>> touched;
};

// An offered item counts for a labelled item when it is the item, lies
// inside it (its own size counts) or holds it (the item's bytes count).
LabelReport labelReport(const std::vector<LabelledItem>& items, const std::vector<OfferedItem>& offered);

}  // namespace tidemark::test
