// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/linux_home.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;

std::vector<LinuxHome::Item> LinuxHome::offered() {
  return {
      {"thumbnails", ".cache/thumbnails/normal", true},
      {"thumbnails", ".thumbnails/large", true},
      {"firefoxCache", ".cache/mozilla/firefox", true},
      {"chromiumCache", ".config/chromium/Default/Cache/Cache_Data", true},
      {"chromiumCache", ".config/chromium/Default/Code Cache/js", true},
      {"chromiumCache", ".config/chromium/Profile 1/GPUCache/data_0", false},
      {"chromiumCache", ".config/chromium/ShaderCache/data_1", false},
      {"electronAppCaches", ".config/Code/Cache/Cache_Data", true},
      {"graphicsCaches", ".cache/mesa_shader_cache/ab", true},
      {"graphicsCaches", ".cache/fontconfig/cache-8", false},
      {"developerCaches", ".cache/pip/http", true},
      {"npmCache", ".npm/_cacache/index-v5", true},
      {"npmCache", ".npm/_logs/debug.log", false},
      {"javascriptCaches", ".cache/yarn/v6", true},
      {"developerCaches", ".cargo/registry/cache/index.crates.io", true},
      {"developerCaches", ".cargo/registry/src/index.crates.io", true},
      {"developerCaches", ".cache/go-build/00", true},
      {"developerCaches", "go/pkg/mod/cache", true},
      {"gradleCaches", ".gradle/caches/modules-2", true},
      {"mavenRepository", ".m2/repository/org", true},
      {"modelCaches", ".cache/huggingface/hub/models--org--model", true},
      {"modelCaches", ".cache/huggingface/datasets/squad", true},
      {"modelCaches", ".cache/huggingface/xet/chunk-cache", true},
      {"modelCaches", ".cache/torch/hub/checkpoints", true},
      {"modelCaches", ".cache/torch/kernels/compiled", true},
      {"otherCaches", ".cache/someapp", true},
      {"sessionLogs", ".local/share/xorg/Xorg.0.log", false},
      {"sessionLogs", ".xsession-errors", false},
      {"sessionLogs", ".xsession-errors.old", false},
      {"downloadedInstallers", "Downloads/tool.deb", false},
      {"downloadedInstallers", "Downloads/package.rpm", false},
      {"downloadedInstallers", "Downloads/distro.iso", false},
      {"downloadedInstallers", "Downloads/card.img", false},
      {"downloadedInstallers", "Downloads/setup.run", false},
  };
}

// Several of these sit right beside offered items: the Chromium bookmarks share Default with its
// Cache folder, and the Hugging Face token lies next to hub. A rule that took the parent folder
// would be caught by them.
std::vector<std::string> LinuxHome::protectedItems() {
  return {".ssh/id_ed25519", ".gnupg/pubring.kbx", ".local/share/keyrings/login.keyring",
          ".mozilla/firefox/abc.default/places.sqlite", ".config/chromium/Default/Bookmarks",
          ".config/chromium/Default/Login Data", ".config/Code/User/settings.json",
          ".local/share/flatpak/app/org.example.App/current", ".local/state/wireplumber/restore-stream",
          ".cargo/bin/ripgrep", ".cargo/credentials.toml",
          // Sign-ins beside the models they download.
          ".cache/huggingface/token", ".cache/huggingface/stored_tokens"};
}

// These share folders with offered items too, such as notes.txt beside tool.deb in Downloads, so
// matching by folder alone is not enough.
std::vector<std::string> LinuxHome::leftAlone() {
  return {"Downloads/Tool-x86_64.AppImage", "Downloads/notes.txt", ".cache/doc/by-app", "Documents/thesis.odt",
          ".bash_history"};
}

void LinuxHome::build(const fs::path& home) {
  // A folder item gets a file named "entry" inside it, so .cache/someapp becomes
  // .cache/someapp/entry while the listed path stays the folder; a file item is created at the
  // path itself.
  for (const Item& item : offered()) makeFile(item.folder ? home / item.path / "entry" : home / item.path, 8192);
  for (const std::string& item : protectedItems()) makeFile(home / item, 4096);
  for (const std::string& item : leftAlone()) makeFile(home / item, 4096);
  // The folders that hold the caches of a running program, and of one that
  // is not running.
  makeFile(home / ".cache/tmfakeapp/state", 4096);
  // A FreeDesktop Trash holding a file and a folder.
  makeFile(home / ".local/share/Trash/files/old.txt", 4096);
  // olddir exists only through this inner file, yet it counts as one Trash entry.
  makeFile(home / ".local/share/Trash/files/olddir/inner.txt", 4096);
  // Each record in info pairs with an entry in files by name: old.txt with old.txt.trashinfo. Path
  // is where the entry came from, and the deletion times lie one second apart, so the two have a
  // definite order.
  writeText(home / ".local/share/Trash/info/old.txt.trashinfo",
            "[Trash Info]\nPath=" + (home / "Documents/old.txt").string() + "\nDeletionDate=2026-01-02T03:04:05\n");
  writeText(home / ".local/share/Trash/info/olddir.trashinfo",
            "[Trash Info]\nPath=" + (home / "olddir").string() + "\nDeletionDate=2026-01-02T03:04:06\n");
}

// When the copy or the fork fails, pid_ stays or becomes -1, so running() is false and the
// destructor does nothing.
RunningProgram::RunningProgram(const fs::path& folder, const std::string& name, const std::string& title) {
  const fs::path program = folder / name;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A real copy is needed: for a symbolic link, /proc would show the file it points to, not this
  // name.
  if (!fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing, ec)) return;
  fs::permissions(program, fs::perms::owner_all, ec);
  pid_ = ::fork();
  // The child replaces itself with the copy, passing the title (or the name) as its first
  // argument; sleep ends by itself after 60 seconds. If exec fails, _exit leaves without running
  // the exit handlers or flushing the buffers inherited from the parent.
  if (pid_ == 0) {
    ::execl(program.c_str(), title.empty() ? name.c_str() : title.c_str(), "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Seen in /proc once it runs the copied executable.
  for (int i = 0; i < 200 && pid_ > 0; ++i) {
    std::error_code linkError;
    // Until exec happens the link still names the parent's executable, hence the comparison. The
    // kernel reports a resolved absolute path, so a folder given relatively or through a link
    // never matches, and the loop then uses up its 200 tries of 10 ms, about two seconds.
    if (fs::read_symlink(fs::path("/proc") / std::to_string(pid_) / "exe", linkError) == program) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

RunningProgram::~RunningProgram() {
  // This guard matters: kill with -1 would signal every process the user may signal. Waiting
  // afterwards reaps the child, so no zombie stays in /proc.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace tidemark::test
