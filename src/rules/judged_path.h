// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/item_status.h"

namespace tidemark {

// The folder a walk lists, with what its children share: its place, whether
// the way to it from the home passes through a link, and the devices of the
// file-system tops its children are compared with.
class JudgedFolder {
 public:
  JudgedFolder(const std::filesystem::path& folder, const std::filesystem::path& home);

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& home() const { return home_; }
  const std::filesystem::path& homeAsGiven() const { return givenHome_; }
  // The folder itself, or one between the home and it, is a link.
  bool leadsThroughLink() const { return throughLink_; }
  // The device of `top` (links followed), read once; absent when unreadable.
  std::optional<std::uint64_t> deviceOf(const std::filesystem::path& top) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path home_;
  std::filesystem::path givenHome_;
  bool throughLink_ = false;
  mutable std::vector<std::pair<std::filesystem::path, std::optional<std::uint64_t>>> tops_;
};

// One item as the safety rules judge it. Each fact they read (the standard
// path, its place below the home, its status, whether a folder on the way is
// a link, the device of its file system's top) is found once: read from the
// disk when first asked, or given by the walk that found it.
class JudgedPath {
 public:
  // From a path alone: every fact read when first needed.
  JudgedPath(const std::filesystem::path& url, const std::filesystem::path& home);
  // `url`, a child of `folder`, with the status the walk read for it (absent:
  // it could not be read). `folder` must outlive this.
  JudgedPath(const JudgedFolder& folder, const std::filesystem::path& url, std::optional<ItemStatus> status);

  // As given, for what reads the item itself (an app's bundle).
  const std::filesystem::path& url() const { return url_; }
  // Standardized, as every rule compares it.
  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& home() const { return home_; }
  // The home as the caller named it, for what compares it unstandardized.
  const std::filesystem::path& homeAsGiven() const { return givenHome_; }
  // Below the home ("Library/Caches/x"); empty when not inside it.
  const std::string& relative() const { return relative_; }
  // The item itself, links not followed; null when it cannot be read.
  const ItemStatus* status() const;
  bool isLink() const;
  // A folder between the home and the item (the item not counted) is a link:
  // the item then really lies somewhere else, whatever its path says.
  bool passesThroughLink() const;
  // The device of `top`, a folder holding the item (links followed).
  std::optional<std::uint64_t> deviceOf(const std::filesystem::path& top) const;

 private:
  std::filesystem::path url_;
  std::filesystem::path path_;
  std::filesystem::path home_;
  std::filesystem::path givenHome_;
  std::string relative_;
  const JudgedFolder* folder_ = nullptr;
  mutable std::optional<std::optional<ItemStatus>> status_;
  mutable std::optional<bool> throughLink_;
};

// True when a folder strictly between `top` and `path` (both standardized,
// the item itself not counted) is a symbolic link.
bool passesThroughLinkBelow(const std::filesystem::path& path, const std::filesystem::path& top);

}  // namespace tidemark
