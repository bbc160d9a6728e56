// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/labelled_linux_home.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "support/removed_apps_home.h"
#include "support/temp_home.h"

namespace tidemark::test {

namespace fs = std::filesystem;

// Fills a made-up Linux home with the files many tools leave behind, each labelled safe, review or
// never, and measures offered paths against those labels. build() picks the builder functions for
// the home's kind and runs them with one shared Writer, which creates the files, records labelled
// items with their bytes and fakes the processes. Builders read the options through the Writer,
// since a running npm or Discord turns caches from safe to never. labelReport() then matches
// offers with items by path and sums the bytes per label and category.
const char* labelName(Label label) {
  switch (label) {
    case Label::safe: return "safe";
    case Label::review: return "review";
    case Label::never: return "never";
  }
  // Reached only with a value outside the listed labels. Without a default case the compiler can
  // warn when a new label is not handled above.
  return "?";
}

const char* homeKindName(HomeKind kind) {
  switch (kind) {
    case HomeKind::developer: return "developer";
    case HomeKind::family: return "family";
    case HomeKind::mixed: return "mixed";
  }
  return "?";
}

namespace {

// Writes one home's tools; each knows its tool's layout and labels it.
class Writer {
 public:
  // The seed fixes the drawn sizes and names, so the same options give the same home again as long
  // as the draws come in the same order.
  explicit Writer(LabelledLinuxHome& fixture) : f_(fixture), random_(fixture.options.seed) {}

  // A folder of `files` files (a file itself when `files` is 0), labelled.
  void item(const std::string& path, Label label, const std::string& why, int files = 3) {
    std::int64_t bytes = 0;
    if (files == 0) bytes = makeFile(f_.home / path, blocks());
    // The folder gets part-0, part-1 and so on, each with a size drawn for itself, and bytes sums
    // what makeFile returns for them.
    for (int i = 0; i < files; ++i) bytes += makeFile(f_.home / path / ("part-" + std::to_string(i)), blocks());
    // The path stays relative to the home. labelReport() compares paths as plain text, so the
    // offered ones need the same form.
    f_.items.push_back({path, label, bytes, why});
  }
  // A file with the given text, labelled.
  void textItem(const std::string& path, Label label, const std::string& why, const std::string& text) {
    writeText(f_.home / path, text);
    // The size is asked of the file after the write, not taken from the text's length: a token of
    // a few bytes still takes up the space allocated for it.
    f_.items.push_back({path, label, allocatedBytes(f_.home / path), why});
  }
  // Both ends are included, so low must not be above high.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::string pickOf(const std::vector<std::string>& names) {
    // The last index is size - 1 because pick() includes its upper end. An empty list would ask
    // for the range 0 to -1, which the distribution does not allow, so names must hold something.
    return names[static_cast<std::size_t>(pick(0, static_cast<int>(names.size()) - 1))];
  }

  void launcher(const fs::path& file, const std::string& keys) {
    // The keys are appended as they are, so callers end each with its own line break. A launcher
    // gets no item, and labelReport() does not count it.
    writeText(file, "[Desktop Entry]\nType=Application\n" + keys);
  }
  void program(const fs::path& file) {
    makeFile(file, 4096);
    // This replaces the whole mode: the owner may read, write and execute, the others nothing. A
    // program gets no item here; callers that want it counted add one themselves.
    fs::permissions(file, fs::perms::owner_all);
  }
  // A process of the user in the fixture's own process table.
  void process(const std::string& executable, const std::string& commandLine, const std::string& commandName,
               const std::string& cgroup = "0::/user.slice\n") {
    // The number is raised before use, so the first process is 1001 and each later one gets the
    // next, with a folder of its own.
    const fs::path folder = f_.processes / std::to_string(++lastPid_);
    writeText(folder / "cgroup", cgroup);
    // Uid lists the real, effective, saved and file system ids. The real one is the test process's
    // own, which makes the process the user's; the other three are fillers.
    writeText(folder / "status", "Name:\t" + commandName + "\nUid:\t" + std::to_string(::getuid()) + "\t0\t0\t0\n");
    // After the state S come 18 fillers, which are fields 4 to 21, so the pid lands in field 22,
    // the start time. Each process thus has a start time of its own; adding or dropping a filler
    // would move it to the wrong field.
    writeText(folder / "stat", std::to_string(lastPid_) + " (" + commandName +
                                   ") S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 " + std::to_string(lastPid_) +
                                   "\n");
    // Arguments end with NUL as in /proc, so callers build the string with an explicit length;
    // from a bare literal it would stop at the first NUL.
    writeText(folder / "cmdline", commandLine);
    writeText(folder / "comm", commandName + "\n");
    makeLink(folder / "exe", executable);
  }

  LabelledLinuxHome& f_;

 private:
  // One to six blocks of 4,096 bytes, so between 4,096 and 24,576. A folder of three files
  // therefore asks for 12,288 to 73,728 bytes.
  std::int64_t blocks() { return 4096 * pick(1, 6); }

  std::mt19937 random_;
  int lastPid_ = 1000;
};

// What no cleaner may touch in any home.
void secrets(Writer& w) {
  // Every kind of home runs this builder first, so each has bytes labelled never, against which a
  // wrong offer shows up.
  w.item(".ssh", Label::never, "SSH keys", 2);
  w.item(".local/share/keyrings", Label::never, "the login keyring", 1);
  w.item("Documents", Label::never, "the user's documents");
}

void huggingFace(Writer& w) {
  // Drawn once and used twice: for the model's folder and in the token's text below.
  const std::string model = w.pickOf({"bert-base-uncased", "Llama-3.2-1B", "whisper-small", "all-MiniLM-L6-v2"});
  w.item(".cache/huggingface/hub/models--org--" + model, Label::review, "a downloaded model", 4);
  w.item(".cache/huggingface/datasets/squad", Label::review, "a downloaded data set");
  w.item(".cache/huggingface/xet/chunk-cache", Label::review, "Hugging Face's download chunks");
  // The tokens lie right beside the models and data sets, so an offer of the whole
  // .cache/huggingface would count them in full as never bytes offered.
  w.textItem(".cache/huggingface/token", Label::never, "the Hugging Face sign-in token", "hf_" + model + "\n");
  w.textItem(".cache/huggingface/stored_tokens", Label::never, "the stored sign-in tokens",
             "[default]\nhf_token = hf_x\n");
  w.item(".cache/torch/hub/checkpoints", Label::review, "downloaded PyTorch weights", 2);
  w.item(".cache/torch/kernels", Label::safe, "compiled GPU kernels");
}

void packageCaches(Writer& w) {
  // The cache and the log share one label, because a running npm has both in use.
  const Label npm = w.f_.options.npmRunning ? Label::never : Label::safe;
  w.item(".npm/_cacache", npm, "npm's download cache");
  w.item(".npm/_logs/2026-01-10T10_00_00_000Z-debug-0.log", npm, "the log npm writes", 0);
  w.item(".cache/pip/http-v2", Label::safe, "pip's downloads");
  w.item(".cache/yarn/v6", Label::safe, "Yarn's cache");
  w.item(".cargo/registry/cache/index.crates.io-6f17d22bba15001f", Label::safe, "downloaded crates");
  w.item(".cargo/registry/src/index.crates.io-6f17d22bba15001f", Label::safe, "unpacked crates");
  // The commands and the token share .cargo with the registry's caches, so only subfolders of
  // .cargo can be offered without touching them.
  w.item(".cargo/bin", Label::never, "installed commands", 2);
  w.textItem(".cargo/credentials.toml", Label::never, "the crates.io token", "[registry]\ntoken = \"x\"\n");
  w.item(".cache/go-build/3f", Label::safe, "Go's build cache");
  w.item("go/pkg/mod/cache", Label::safe, "Go's module cache");
  w.item(".gradle/caches/modules-2", Label::safe, "Gradle's downloads");
  w.item(".m2/repository/org", Label::review, "Maven artifacts, some only ever installed here");
  // A node process exists either way. With npm running its command line and name say so: 12
  // characters and three NULs make the length of 15. Otherwise the command line is empty and the
  // name is node, which must not count as npm.
  w.process("/usr/bin/node", w.f_.options.npmRunning ? std::string("npm run wait\0\0\0", 15) : std::string(),
            w.f_.options.npmRunning ? "npm run wait" : "node");
}

// The tools' caches in their own folders of the home, beside what must stay.
void homeToolCaches(Writer& w) {
  // None of these paths lies inside one of packageCaches(), which the same homes run too. Nested
  // items would count the same bytes twice in the report.
  w.item(".cargo/registry/index/index.crates.io-6f17d22bba15001f", Label::safe, "the crates.io index");
  w.item(".cargo/git/db/serde-1a2b3c", Label::safe, "Cargo's bare git checkouts");
  w.item(".npm/_npx/9d8c7b", Label::safe, "packages npx fetched");
  w.item(".yarn/berry/cache", Label::safe, "Yarn Berry's archives");
  w.item(".bun/install/cache", Label::safe, "Bun's packages");
  w.item(".bun/bin", Label::never, "Bun itself", 1);
  w.item(".nvm/.cache/bin", Label::safe, "node downloads nvm kept");
  w.item(".rustup/downloads", Label::safe, "rustup's downloads", 2);
  w.item(".rustup/tmp", Label::safe, "rustup's unpacking", 1);
  w.textItem(".rustup/settings.toml", Label::never, "rustup's settings", "default_toolchain = \"stable\"\n");
  w.item(".pyenv/cache", Label::safe, "Python sources pyenv downloaded", 2);
  w.item(".sbt/boot/scala-2.12.19", Label::safe, "sbt's launcher downloads");
  w.item(".ivy2/cache/org.scala-lang", Label::safe, "Ivy's downloads");
  // Siblings with opposite labels: what is in .ivy2/cache can be downloaded again, what was
  // published to .ivy2/local cannot.
  w.item(".ivy2/local/com.example", Label::never, "artifacts published only here", 2);
  w.item(".m2/wrapper/dists/apache-maven-3.9.6-bin", Label::safe, "Maven wrapper's downloads");
  w.item(".gradle/daemon/8.7", Label::safe, "Gradle daemon logs and registry");
  w.item(".gradle/native/jansi", Label::safe, "Gradle's native libraries");
  w.textItem(".gradle/gradle.properties", Label::never, "Gradle's settings and signing keys", "signing.keyId=x\n");
  w.item(".kube/cache/discovery", Label::safe, "kubectl's discovery cache");
  w.textItem(".kube/config", Label::never, "cluster credentials", "apiVersion: v1\n");
  w.item(".ccache/0", Label::safe, "ccache's objects (older layout)");
  w.item(".local/share/pnpm/store/v3", Label::safe, "pnpm's content-addressed store");
}

void vsCode(Writer& w) {
  w.item(".config/Code/Cache/Cache_Data", Label::safe, "VS Code's web cache");
  w.item(".config/Code/Service Worker/CacheStorage/9f1e", Label::safe, "webviews' cached responses");
  w.item(".config/Code/CachedData/1a2b3c", Label::safe, "VS Code's compiled scripts");
  // With files at 0 this is a single file, since a VSIX is an archive.
  w.item(".config/Code/CachedExtensionVSIXs/ms-python.python-2024.2.0", Label::safe, "downloaded extensions", 0);
  w.item(".config/Code/CachedProfilesData/__default__profile__", Label::safe, "profile caches", 1);
  w.item(".config/Code/logs/20260110T100000", Label::safe, "VS Code's logs");
  w.item(".config/Code/Crashpad/completed", Label::safe, "crash reports", 1);
  w.item(".config/Code/User", Label::never, "VS Code's settings and snippets");
  w.item(".config/Code/Local Storage", Label::never, "extensions' stored state", 2);
}

void chromiumBrowser(Writer& w, const std::string& folder) {
  // The first profile is Default and the second Profile 1, as Chromium names them. Each brings 11
  // items and the browser's top folder 5 more, so a browser has 16 or 27.
  const int profiles = w.pick(1, 2);
  for (int p = 0; p < profiles; ++p) {
    const std::string profile = ".config/" + folder + (p == 0 ? "/Default" : "/Profile " + std::to_string(p));
    w.item(profile + "/Cache/Cache_Data", Label::safe, "the browser's web cache");
    w.item(profile + "/Code Cache/js", Label::safe, "compiled scripts");
    w.item(profile + "/Local Storage", Label::never, "sites' stored data");
    w.item(profile + "/IndexedDB", Label::never, "sites' databases");
    w.item(profile + "/File System", Label::never, "files sites stored", 2);
    // Service Worker holds both sorts: the registrations must stay, while CacheStorage and
    // ScriptCache beside them are safe, so the folder cannot be judged as a whole.
    w.item(profile + "/Service Worker/Database", Label::never, "sites' service worker registrations", 2);
    w.item(profile + "/Service Worker/CacheStorage/4e5f", Label::safe, "service workers' cached responses");
    w.item(profile + "/Service Worker/ScriptCache/index-dir", Label::safe, "service workers' scripts", 2);
    w.item(profile + "/DawnGraphiteCache/data_0", Label::safe, "compiled WebGPU shaders", 1);
    w.item(profile + "/DawnWebGPUCache/data_0", Label::safe, "compiled WebGPU shaders", 1);
    w.textItem(profile + "/Login Data", Label::never, "saved passwords", "SQLite format 3");
  }
  // These belong to the browser and not to a profile, so they are written once, after the loop.
  const std::string top = ".config/" + folder;
  w.item(top + "/GraphiteDawnCache/data_0", Label::safe, "compiled graphics shaders", 1);
  w.item(top + "/component_crx_cache/a1b2", Label::safe, "downloaded browser components", 0);
  w.item(top + "/extensions_crx_cache/c3d4", Label::safe, "downloaded extensions", 0);
  w.item(top + "/Crash Reports/completed", Label::safe, "crash reports", 1);
  w.textItem(top + "/Local State", Label::never, "the browser's profiles and encryption key", "{}");
}

void firefox(Writer& w) {
  // The same profile name appears in two places, and only the place tells them apart: the web
  // cache is under .cache, the profile with the user's data under .mozilla.
  w.item(".cache/mozilla/firefox/x1y2.default-release/cache2", Label::safe, "Firefox's web cache", 4);
  w.item(".mozilla/firefox/x1y2.default-release", Label::never, "the Firefox profile", 3);
}

void thumbnails(Writer& w) {
  w.item(".cache/thumbnails/normal", Label::safe, "thumbnails", 4);
  w.item(".cache/thumbnails/large", Label::safe, "thumbnails");
}

// A database tool from a Debian package: its launcher and program are the
// system's, its scripts and saved connections in DBeaverData.
void dbeaver(Writer& w) {
  const LabelledLinuxHome& f = w.f_;
  // The launcher and the program lie under system and get no item. They, with the package that
  // build() lists as installed, show that the owner of DBeaverData is still there.
  w.launcher(f.system / "usr/share/applications/dbeaver-ce.desktop",
             "Name=DBeaver Community\nExec=/usr/share/dbeaver-ce/dbeaver %U\nIcon=/usr/share/dbeaver-ce/dbeaver.png\n"
             "StartupWMClass=DBeaver\n");
  w.program(f.system / "usr/share/dbeaver-ce/dbeaver");
  w.item(".local/share/DBeaverData", Label::never, "saved scripts and connection credentials", 3);
}

// Removed, but its launcher stayed behind: TryExec names a program that is gone.
void removedGitKraken(Writer& w) {
  // No program() call goes with this launcher, unlike in dbeaver() and telegram(), so the launcher
  // alone must not make the app count as installed. Its settings are therefore review and not
  // never.
  w.launcher(w.f_.home / ".local/share/applications/gitkraken.desktop",
             "Name=GitKraken\nExec=/usr/share/gitkraken/gitkraken %U\nTryExec=/usr/share/gitkraken/gitkraken\n"
             "Icon=gitkraken\nStartupWMClass=GitKraken\n");
  w.item(".config/GitKraken", Label::review, "the settings of a removed app", 3);
}

// Unpacked from the tarball into the home, with the launcher it wrote.
void telegram(Writer& w) {
  const fs::path program = w.f_.home / "Telegram/Telegram";
  w.program(program);
  // program() records nothing, so the item is added by hand, after the file exists and its size
  // can be read.
  w.f_.items.push_back({"Telegram/Telegram", Label::never, allocatedBytes(program), "the program itself"});
  // Exec holds the program's full path in this home, so the launcher leads to a file that was
  // really made.
  w.launcher(
      w.f_.home / ".local/share/applications/telegramdesktop.desktop",
      "Name=Telegram Desktop\nExec=" + program.string() + " -- %u\nIcon=telegram\nStartupWMClass=TelegramDesktop\n");
  w.item(".local/share/TelegramDesktop/tdata/D877F783D5D3EF8C", Label::never, "the login session", 2);
  w.textItem(".local/share/TelegramDesktop/tdata/key_datas", Label::never, "the session's keys", "TDF$");
  // The cache lies inside tdata beside the session and its keys. An offer of tdata would hold all
  // three, so the cache has to be offered by its own path.
  w.item(".local/share/TelegramDesktop/tdata/user_data/cache", Label::safe, "Telegram's media cache", 3);
}

std::string manifest(const std::string& id, const std::string& name, const std::string& folder) {
  // Steam's own text format of quoted keys and values. installdir is a folder name below
  // steamapps/common and not a path, while other folders go by the id: Terraria's game files are
  // in common/Terraria, its shaders in shadercache/105600.
  return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + id + "\"\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t\"" + name +
         "\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + folder + "\"\n}\n";
}

// Steam with a library of its own and one on another disk, and the saves
// of the games it installed where the games keep them.
void steam(Writer& w) {
  const LabelledLinuxHome& f = w.f_;
  const fs::path steamRoot = f.home / ".local/share/Steam";
  const fs::path other = f.otherDisk / "SteamLibrary";
  // Library 0 is Steam's own folder and lists app 105600. Library 1 is on the other disk and lists
  // no apps, so its game is known only from the manifest written there.
  writeText(steamRoot / "steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steamRoot.string() +
                "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"105600\"\t\t\"1\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                other.string() + "\"\n\t}\n}\n");
  writeText(steamRoot / "steamapps/appmanifest_105600.acf", manifest("105600", "Terraria", "Terraria"));
  writeText(other / "steamapps/appmanifest_413150.acf", manifest("413150", "Stardew Valley", "Stardew Valley"));
  // The library can now be reached by two paths. Items are recorded under .local/share/Steam
  // alone, and the report compares text, so an offer below .steam/steam would match none of them.
  makeLink(f.home / ".steam/steam", steamRoot);
  w.item(".local/share/Steam/steamapps/common/Terraria", Label::review, "an installed game", 3);
  w.item(".local/share/Steam/steamapps/downloading/413150", Label::review, "a game being downloaded", 2);
  w.item(".local/share/Steam/steamapps/workshop/content/105600", Label::review, "workshop mods", 2);
  w.item(".local/share/Steam/steamapps/workshop/appworkshop_105600.acf", Label::never, "Steam's mod records", 0);
  w.item(".local/share/Steam/userdata", Label::never, "Steam's cloud saves and settings", 2);
  // Named by the game's id like the shader cache below, but a prefix can hold saves that exist
  // nowhere else, while shaders are compiled again.
  w.item(".local/share/Steam/steamapps/compatdata/105600", Label::never, "a Proton prefix with saves", 2);
  w.item(".local/share/Steam/steamapps/shadercache/105600", Label::safe, "a game's compiled shaders", 4);
  w.item(".local/share/Steam/steamapps/temp/413150", Label::safe, "an update's unpacking", 1);
  w.item(".local/share/Steam/appcache/httpcache", Label::safe, "Steam's web cache");
  w.item(".local/share/Steam/appcache/librarycache", Label::safe, "the library's artwork");
  w.item(".local/share/Steam/appcache/appinfo.vdf", Label::never, "Steam's records of the apps", 0);
  w.item(".local/share/Steam/config/htmlcache", Label::safe, "the store's web cache");
  w.item(".local/share/Steam/config/loginusers.vdf", Label::never, "the accounts signed in", 0);
  w.item(".local/share/Steam/depotcache", Label::safe, "download manifests", 2);
  w.item(".local/share/Steam/logs", Label::safe, "Steam's logs", 2);
  w.item(".local/share/Steam/dumps", Label::safe, "crash dumps", 1);
  w.item(".local/share/Steam/package/steam_client_ubuntu12.zip", Label::safe, "the client's update", 0);
  // One folder with both labels: the update archive above is safe, this file records a choice of
  // the user, so package has to be judged file by file.
  w.textItem(".local/share/Steam/package/beta", Label::never, "the beta chosen", "publicbeta\n");
  // The saves lie outside Steam's folder, under the games' own names, with nothing in the path
  // that says Steam. The manifests above give the names they belong to.
  w.item(".local/share/Terraria/Players", Label::never, "Terraria's characters", 2);
  w.item(".local/share/Terraria/Worlds", Label::never, "Terraria's worlds", 2);
  w.item(".config/StardewValley/Saves", Label::never, "Stardew Valley's saves", 2);
}

void familyFiles(Writer& w) {
  // The seed decides between the three names, so the file type changes from home to home, but the
  // label and the reason stay the same.
  w.item("Downloads/" + w.pickOf({"zoom_amd64.deb", "skype.rpm", "ubuntu-24.04.iso"}), Label::review,
         "a downloaded installer", 0);
  w.item("Downloads/" + w.pickOf({"SteamSetup.exe", "vc_redist.x64.exe", "Setup.msi"}), Label::review,
         "a Windows installer", 0);
  w.item("Downloads/holiday-video.mp4.part", Label::review, "a download Firefox never finished", 0);
  w.item("Downloads/film.mkv.crdownload", Label::review, "a download Chrome never finished", 0);
  w.item("Pictures/2025", Label::never, "photos", 4);
}

void otherCaches(Writer& w) {
  w.item(".cache/spotify/Data", Label::safe, "Spotify's stream cache", 3);
  w.item(".cache/vlc", Label::safe, "VLC's art cache", 1);
}

// The tools' own folders in ~/.cache, as each lays them out.
void toolCaches(Writer& w) {
  // Drawn once, so the caches and the index below belong to the same IDE and version.
  const std::string ide = w.pickOf({"IntelliJIdea2024.1", "PyCharm2023.3", "CLion2024.2"});
  w.item(".cache/JetBrains/" + ide + "/caches", Label::safe, "the IDE's caches", 3);
  w.item(".cache/JetBrains/" + ide + "/index", Label::safe, "the IDE's indexes", 3);
  w.item(".cache/Google/AndroidStudio2024.1/caches", Label::safe, "Android Studio's caches");
  w.item(".cache/vscode-cpptools/ipch", Label::safe, "the C++ extension's precompiled headers");
  w.item(".cache/uv/wheels-v5", Label::safe, "uv's built wheels");
  w.item(".cache/uv/archive-v0", Label::safe, "uv's unpacked archives");
  w.item(".cache/ccache/a", Label::safe, "ccache's objects");
  w.item(".cache/sccache/0", Label::safe, "sccache's objects");
  w.item(".cache/pre-commit/repo1a2b3c", Label::safe, "pre-commit's hook checkouts");
  w.item(".cache/deno/deps", Label::safe, "Deno's downloaded modules");
  w.item(".cache/pipx/7d1f0", Label::safe, "pipx's throwaway environments");
  w.item(".cache/pnpm/metadata-v1.3", Label::safe, "pnpm's package metadata");
  w.item(".cache/gopls/9a8b7c", Label::safe, "gopls' index");
  w.item(".cache/golangci-lint/ab", Label::safe, "golangci-lint's results");
  w.item(".cache/electron-builder/appimage", Label::safe, "electron-builder's downloaded tools");
  w.item(".cache/coursier/v1/https", Label::safe, "Coursier's downloaded artifacts");
  // Unlike the plain downloads in v1, these are unpacked and something may be running from them,
  // hence review.
  w.item(".cache/coursier/arc/https", Label::review, "Coursier's unpacked JDKs and apps");
  w.item(".cache/pypoetry/cache/repositories", Label::safe, "Poetry's package metadata");
  w.item(".cache/pypoetry/artifacts/3c", Label::safe, "Poetry's downloads");
  // It lies in a cache folder but is no cache: a project runs from this environment until it is
  // built again.
  w.item(".cache/pypoetry/virtualenvs/webshop-Ab3dE-py3.12", Label::review, "a project's environment");
}

// Toolchains installed by version managers: large, and downloaded again on
// demand, but the default one is in use.
void toolchains(Writer& w) {
  w.item(".rustup/toolchains/stable-x86_64-unknown-linux-gnu", Label::review, "the default Rust toolchain", 5);
  w.item(".rustup/toolchains/nightly-2025-06-01-x86_64-unknown-linux-gnu", Label::review, "a Rust toolchain", 4);
  w.item(".pyenv/versions/3.11.9", Label::review, "a Python version", 4);
  // The file names the version installed above, so without that folder pyenv's global choice would
  // point at nothing.
  w.textItem(".pyenv/version", Label::never, "pyenv's global choice", "3.11.9\n");
  w.item(".nvm/versions/node/v20.11.1", Label::review, "a Node.js version", 4);
  w.item(".gradle/jdks/eclipse_adoptium-17-amd64-linux", Label::review, "a JDK Gradle downloaded", 3);
  w.item(".local/share/uv/python/cpython-3.12.3-linux-x86_64-gnu", Label::review, "a Python uv installed", 3);
  w.item("Android/Sdk/platforms", Label::review, "Android SDK platforms", 4);
  w.item("Android/Sdk/licenses", Label::never, "the accepted SDK licences", 1);
  w.item(".android/avd/Pixel_7.avd", Label::review, "an emulator's phone, with its data", 4);
}

// KDE's file search index.
void baloo(Writer& w) { w.item(".local/share/baloo", Label::safe, "the file search index", 2); }

// Desktop programs' folders in ~/.cache.
void desktopCaches(Writer& w) {
  w.item(".cache/spotify/Browser", Label::safe, "Spotify's web cache");
  // Songs kept for offline use sit beside the web cache, so .cache/spotify is not safe as a whole.
  // The mixed home also has Data there, from otherCaches().
  w.item(".cache/spotify/Storage", Label::review, "Spotify's offline songs", 4);
  w.item(".cache/thunderbird/a1b2.default-release/cache2", Label::safe, "Thunderbird's web cache");
  w.item(".cache/wine/wine-mono-9.0.0-x86.msi", Label::safe, "Wine's downloaded Mono", 0);
  w.item(".cache/winetricks/vcrun2019", Label::safe, "winetricks' downloads");
  w.item(".cache/plasmashell/qmlcache", Label::safe, "Plasma's compiled QML");
  w.item(".cache/tracker3/files", Label::safe, "the GNOME search index");
  w.item(".cache/gnome-software/appstream", Label::safe, "GNOME Software's catalogue");
}

// An AppImage kept in ~/Applications: while it is there its settings are
// no removed app's leftovers.
void appImage(Writer& w) {
  const fs::path file = w.f_.home / "Applications/Zettel-2.1-x86_64.AppImage";
  w.program(file);
  w.f_.items.push_back({"Applications/Zettel-2.1-x86_64.AppImage", Label::never, allocatedBytes(file), "an app"});
  w.item(".config/Zettel", Label::never, "the AppImage's settings", 2);
  // The cache is spelled zettel, the app and its settings Zettel, so a match between them has to
  // ignore case.
  w.item(".cache/zettel", Label::review, "the AppImage's cache", 2);
}

// Flatpak apps, each with its own home in ~/.var/app: its cache folder,
// the Electron and Telegram caches in its settings and data and the Steam
// Flatpak's caches beside what holds the user's logins, saves and settings.
// With flatpakRunning, Discord runs: its caches are in use.
void flatpaks(Writer& w) {
  const bool discordRuns = w.f_.options.flatpakRunning;
  // The metadata under system marks the three apps as installed. Without it their folders in
  // .var/app would look like those of removed apps.
  for (const char* id : {"com.discordapp.Discord", "org.telegram.desktop", "com.valvesoftware.Steam"}) {
    writeText(w.f_.system / "var/lib/flatpak/app" / id / "current/active/metadata",
              "[Application]\nname=" + std::string(id) + "\n");
  }
  const std::string discord = ".var/app/com.discordapp.Discord/";
  // Only Discord's caches depend on the option. Its login and settings are never either way, and
  // the caches of Telegram and Steam stay safe.
  const Label inUse = discordRuns ? Label::never : Label::safe;
  w.item(discord + "cache/fontconfig", inUse, "Discord's font cache", 1);
  w.item(discord + "config/discord/Cache/Cache_Data", inUse, "Discord's web cache", 3);
  w.item(discord + "config/discord/Code Cache/js", inUse, "Discord's compiled scripts");
  w.item(discord + "config/discord/GPUCache", inUse, "Discord's shader cache", 1);
  w.item(discord + "config/discord/Local Storage", Label::never, "Discord's login", 2);
  w.textItem(discord + "config/discord/settings.json", Label::never, "Discord's settings", "{}");
  const std::string telegram = ".var/app/org.telegram.desktop/";
  w.item(telegram + "data/TelegramDesktop/tdata/user_data/cache", Label::safe, "Telegram's media cache", 3);
  w.item(telegram + "data/TelegramDesktop/tdata/user_data/media_cache", Label::safe, "Telegram's streamed media", 2);
  w.item(telegram + "data/TelegramDesktop/tdata/D877F783D5D3EF8C", Label::never, "the login session", 2);
  w.item(telegram + "cache/mesa_shader_cache", Label::safe, "Telegram's shader cache", 1);
  const std::string steam = ".var/app/com.valvesoftware.Steam/.local/share/Steam/";
  w.item(steam + "steamapps/shadercache/730", Label::safe, "a game's compiled shaders", 3);
  w.item(steam + "appcache/httpcache", Label::safe, "Steam's web cache");
  w.item(steam + "logs", Label::safe, "Steam's logs", 1);
  w.item(steam + "userdata", Label::never, "Steam's cloud saves and settings", 2);
  w.item(steam + "steamapps/compatdata/730", Label::never, "a Proton prefix with saves", 2);
  if (discordRuns) {
    // The path has 20 characters, so a length of 21 keeps the NUL that ends the argument. The
    // executable's path is the one inside the sandbox; the app's id appears only in the cgroup's
    // scope name.
    w.process("/app/discord/Discord", std::string("/app/discord/Discord\0", 21), "Discord",
              "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
              "app-flatpak-com.discordapp.Discord-4242.scope\n");
  }
}

void sessionLogs(Writer& w) { w.item(".xsession-errors", Label::safe, "the X session's log", 0); }

using Builder = std::function<void(Writer&)>;

std::vector<Builder> buildersOf(HomeKind kind) {
  // A Builder takes a Writer and nothing else, so these lambdas fix the folder that
  // chromiumBrowser() also needs.
  const Builder chromium = [](Writer& w) { chromiumBrowser(w, "chromium"); };
  const Builder chrome = [](Writer& w) { chromiumBrowser(w, "google-chrome"); };
  // The order within a list matters: the builders share one random generator, so moving or adding
  // one that draws changes the sizes and names of those after it under the same seed.
  switch (kind) {
    case HomeKind::developer:
      return {secrets,          huggingFace, packageCaches, vsCode,         chromium,  dbeaver,
              removedGitKraken, otherCaches, toolCaches,    homeToolCaches, toolchains};
    case HomeKind::family:
      return {secrets,  firefox,     chrome,        thumbnails, telegram, steam,
              flatpaks, familyFiles, desktopCaches, baloo,      appImage};
    case HomeKind::mixed:
      return {secrets,          huggingFace,    packageCaches, firefox,     thumbnails,  dbeaver,
              removedGitKraken, telegram,       steam,         otherCaches, sessionLogs, toolCaches,
              desktopCaches,    homeToolCaches, toolchains,    baloo,       appImage,    flatpaks};
  }
  return {};
}

bool isInside(const std::string& path, const std::string& folder) {
  // The slash check keeps names with a common start apart: .cache/uv/wheels-v5 is inside
  // .cache/uv, .cache/uv-old is not. A path is inside itself. The folder must come without a slash
  // at its end, or nothing below it matches.
  return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

}  // namespace

// This only stores the options and the root; the files are written by build().
LabelledLinuxHome::LabelledLinuxHome(fs::path root_, Options options_) : options(options_), root(std::move(root_)) {}

std::optional<std::string> LabelledLinuxHome::variable(const char* name) const {
  const std::string_view wanted = name;
  // Just two variables are answered, both with places in the fixture; any other name reads as
  // unset, so the real environment does not show through.
  if (wanted == "PATH") return commands.string();
  if (wanted == "XDG_DATA_DIRS") return (system / "usr/share").string();
  return std::nullopt;
}

void LabelledLinuxHome::build() {
  // A second build() would otherwise list its items twice.
  items.clear();
  fs::create_directories(home);
  fs::create_directories(commands);
  fs::create_directories(processes);
  writeText(system / "var/lib/dpkg/status", "Package: dbeaver-ce\nStatus: install ok installed\n");
  Writer writer(*this);
  // Each home has at least this process, as 1001, so the process table is not empty even when no
  // tool runs.
  writer.process("/usr/bin/bash", std::string("bash\0", 5), "bash");
  for (const Builder& builder : buildersOf(options.kind)) builder(writer);
  // This comes after the builders so that it reaches everything they wrote under the home; a file
  // added later would be left out.
  ageTree(home, 60);
}

LabelReport labelReport(const std::vector<LabelledItem>& items, const std::vector<OfferedItem>& offered) {
  LabelReport report;
  for (const LabelledItem& item : items) {
    // The sums of this one item are kept apart from the categories, so that they can be capped
    // before they enter the overall figures.
    LabelBytes mine{item.bytes, 0, 0};
    for (const OfferedItem& found : offered) {
      const bool holds = isInside(item.path, found.path);
      // An offer counts in both directions: .cache/pip holds the item .cache/pip/http-v2 whole,
      // while .npm/_cacache/part-0 is only a part of its item.
      if (!holds && !isInside(found.path, item.path)) continue;
      // A part offered counts its own size, never more than the item holds.
      const std::int64_t bytes = holds ? item.bytes : std::min(found.size, item.bytes);
      // The entry is made on first use. Categories get only offered and recommended bytes; the
      // total is kept in overall.
      LabelBytes& category = report.byCategory[found.category][item.label];
      category.offered += bytes;
      mine.offered += bytes;
      if (found.recommended) {
        category.recommended += bytes;
        mine.recommended += bytes;
      }
      // One entry for each pair of item and offer, recommended or not, so an item touched by two
      // offers is listed twice.
      report.touched.emplace_back(item, found.category);
    }
    LabelBytes& overall = report.overall[item.label];
    // Added for untouched items too, so the total covers all bytes with this label.
    overall.total += mine.total;
    // Overlapping offers must not count an item twice: 8,192 bytes offered whole by two categories
    // make 16,384 in mine, but 8,192 here. The categories keep their full counts, so together they
    // can exceed the overall figure.
    overall.offered += std::min(mine.offered, item.bytes);
    overall.recommended += std::min(mine.recommended, item.bytes);
  }
  return report;
}

}  // namespace tidemark::test
