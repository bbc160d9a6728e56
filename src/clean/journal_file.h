// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json_fwd.hpp>

#include "platform/fs/file_lock.h"
#include "platform/fs/unique_fd.h"

namespace tidemark {

// The file a run (a cleanup, a follow-up in the Trash) keeps beside the
// history while it lives, one JSON line a step: made with a fresh name and
// locked until the run ends, so that one killed midway leaves it behind,
// unlocked, for the next start to settle.
class JournalFile {
 public:
  // Makes "<prefix><uuid>.journal" in `folder` (made when missing) and locks
  // it. Absent, with `error` set, when that cannot be done.
  static std::optional<JournalFile> start(const std::filesystem::path& folder, std::string_view prefix,
                                          std::error_code& error);

  JournalFile(JournalFile&& other) noexcept;
  JournalFile& operator=(JournalFile&&) = delete;
  JournalFile(const JournalFile&) = delete;
  ~JournalFile();

  // Adds the line {"<key>": value}. One write a line: a kill leaves whole
  // lines, at most a torn last one.
  void write(std::string_view key, const nlohmann::json& value);
  // Adds the line to those kept in memory until the next write, flush or
  // sync, which writes them all at once (a kill loses them, whole).
  void add(std::string_view key, const nlohmann::json& value);
  void flush();
  // The lines written or added so far are on disk when this returns.
  void sync();
  // Whether a line could not be written.
  bool failed() const { return failed_; }
  // What the run owed its journal is recorded elsewhere: the file goes.
  void finish();

  const std::filesystem::path& path() const { return path_; }

 private:
  JournalFile(UniqueFd fd, FileLock lock, std::filesystem::path path)
      : fd_(std::move(fd)), lock_(std::move(lock)), path_(std::move(path)) {}

  UniqueFd fd_;
  FileLock lock_;
  std::filesystem::path path_;
  std::string pending_;
  bool failed_ = false;
};

// Calls `read(key, value)` for each whole line {"<key>": value} of a
// journal's text, in order; a torn last line (killed while writing it) and
// anything else that is no such line are left out.
void readJournalLines(const std::string& text,
                      const std::function<void(const std::string& key, const nlohmann::json& value)>& read);

// Hands the text of each journal "<prefix>….journal" in `folder` whose run is
// gone to `settle`, and deletes the journals it says it is done with. A
// journal still locked (its run goes on), already deleted (its run recorded
// it meanwhile) or not this user's is left alone, and each is held locked
// while it is settled, so two starts never settle one twice at once.
void settleAbandonedJournals(const std::filesystem::path& folder, std::string_view prefix,
                             const std::function<bool(const std::string& text)>& settle);

}  // namespace tidemark
