// SPDX-License-Identifier: GPL-3.0-or-later
// How fast entries of the FreeDesktop Trash are deleted for good or put back
// by the cleaner, and how fast one large folder is deleted. Each iteration
// builds its trash afresh (not timed): folder entries of one 4 KB file each,
// their info files and their lines in "directorysizes", plus lines of other
// programs' entries.
//   tidemark_trash_removal_bench [benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "clean/cleaner.h"
#include "platform/fs/remove_item.h"
#include "platform/trash/directory_sizes.h"
#include "platform/trash/freedesktop_trash.h"
#include "platform/trash/trash_info.h"

namespace {

namespace fs = std::filesystem;
using tidemark::CleanupLogEntry;

void writeFile(const fs::path& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  ::close(fd);
}

// A home in a fresh temporary folder, deleted with it.
struct Home {
  Home() {
    std::string pattern = (fs::temp_directory_path() / "tidemark-trash-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~Home() { tidemark::removeItem(path); }
  Home(const Home&) = delete;
  Home& operator=(const Home&) = delete;

  fs::path path;
  fs::path trash() const { return path / ".local/share/Trash"; }
};

// `entries` folders in the home trash, as this program trashes them, and
// `otherLines` more lines of sizes for entries it did not make.
std::vector<CleanupLogEntry> fillTrash(const Home& home, int entries, int otherLines) {
  fs::create_directories(home.trash() / "files");
  fs::create_directories(home.trash() / "info");
  fs::create_directories(home.path / ".cache");
  const std::time_t now = std::time(nullptr);
  const std::string block(4096, 'x');
  std::string sizes;
  std::vector<CleanupLogEntry> trashed;
  for (int i = 0; i < entries; ++i) {
    const std::string name = "cache-" + std::to_string(i);
    const fs::path entry = home.trash() / "files" / name;
    fs::create_directory(entry);
    writeFile(entry / "data", block);
    const fs::path original = home.path / ".cache" / name;
    writeFile(home.trash() / "info" / (name + ".trashinfo"),
              tidemark::trashInfoText(original.native(), tidemark::trashInfoDate(now)));
    sizes += tidemark::directorySizeLine({8192, now, name}) + "\n";
    trashed.push_back({original.string(), entry.string(), 8192});
  }
  for (int i = 0; i < otherLines; ++i) {
    sizes += tidemark::directorySizeLine({4096, now, "other-" + std::to_string(i)}) + "\n";
  }
  writeFile(home.trash() / "directorysizes", sizes);
  // Known as the cleanup's by the info files, as a move records them.
  std::error_code error;
  const std::optional<tidemark::HeldTrash> held =
      tidemark::HeldTrash::openFreedesktop(home.path, home.trash(), false, error);
  if (!held) std::abort();
  for (CleanupLogEntry& entry : trashed) entry.infoFile = infoFileOf(*held, fs::path(*entry.trashedPath).filename());
  return trashed;
}

tidemark::Cleaner cleanerOf(const Home& home) {
  tidemark::Cleaner cleaner(home.path, tidemark::TrashKind::freedesktop);
  cleaner.historyFile = home.path / "history.json";
  return cleaner;
}

// Args: entries, other lines of sizes.
void BM_RemoveFromTrash(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      const Home home;
      const std::vector<CleanupLogEntry> entries = fillTrash(home, int(state.range(0)), int(state.range(1)));
      state.ResumeTiming();
      const tidemark::TrashRemoval removal = cleanerOf(home).removeFromTrash(entries);
      state.PauseTiming();
      if (removal.removed.size() != entries.size()) state.SkipWithError("not all entries were deleted");
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RestoreFromTrash(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      const Home home;
      const std::vector<CleanupLogEntry> entries = fillTrash(home, int(state.range(0)), int(state.range(1)));
      state.ResumeTiming();
      const tidemark::RestoreOutcome outcome = cleanerOf(home).restore(entries);
      state.PauseTiming();
      if (outcome.restoredCount != state.range(0)) state.SkipWithError("not all entries were put back");
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Arg: files in the one entry, a flat folder.
void BM_RemoveOneLargeFolder(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      const Home home;
      std::vector<CleanupLogEntry> entries = fillTrash(home, 1, 0);
      const fs::path folder = *entries.front().trashedPath;
      for (std::int64_t i = 0; i < state.range(0); ++i) writeFile(folder / std::to_string(i), "");
      state.ResumeTiming();
      const tidemark::TrashRemoval removal = cleanerOf(home).removeFromTrash(entries);
      state.PauseTiming();
      if (removal.removed.size() != 1) state.SkipWithError("the folder was not deleted");
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RemoveFromTrash)->Args({3000, 0})->Args({3000, 200000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreFromTrash)->Args({3000, 0})->Args({3000, 200000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemoveOneLargeFolder)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
