// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped Linux catalogue on realistic, labelled homes: what each
// category offers and recommends, by label, and that nothing labelled
// never is offered at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "format/text_case.h"
#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "platform/process/linux_running_apps.h"
#include "scan/scanner.h"
#include "software/app_data_claims.h"
#include "support/labelled_linux_home.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::HomeKind;
using test::Label;

// Runs the shipped Linux rules over generated homes whose items carry labels, and checks what is
// offered and what is recommended. A HomeCase picks the kind of home, its seed and which programs
// run; the fixture builds that home, scan() puts every rule through the scanner, and the result is
// compared with the labels. labelReport adds up the bytes by label and category for the tests on
// shares and forbidden items, while the other tests look at paths and categories directly. The
// cases are listed at the end, and every test runs once for each.
struct HomeCase {
  HomeKind kind;
  unsigned seed;
  bool npmRunning = false;
  bool flatpakRunning = false;
};

// The flags are part of the name because kind and seed alone repeat: mixed with seed 1 appears
// both with and without running programs, and GoogleTest needs distinct names. The second of these
// ends in "_seed1_npmRunning_flatpakRunning".
std::string nameOf(const HomeCase& c) {
  return std::string(test::homeKindName(c.kind)) + "_seed" + std::to_string(c.seed) +
         (c.npmRunning ? "_npmRunning" : "") + (c.flatpakRunning ? "_flatpakRunning" : "");
}
std::string caseName(const ::testing::TestParamInfo<HomeCase>& info) { return nameOf(info.param); }
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const HomeCase& c, std::ostream* os) { *os << nameOf(c); }

// What the scan of one home gave: the items offered, and the categories
// left alone with the programs that run.
struct HomeScan {
  std::vector<test::OfferedItem> offered;
  // Keyed by rule id, and holds only rules for which some program was found running. A rule may
  // appear here and still have items in offered.
  std::map<std::string, std::vector<std::string>> leftAlone;
};

// Lowest share of bytes, not of items, so one large folder weighs more than many small ones. Both
// limits are inclusive.
constexpr double kSafeRecommended = 0.90;
constexpr double kReviewOffered = 0.80;

class LabelledHomes : public ::testing::TestWithParam<HomeCase> {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path());
    fixture.build();
  }

  // The whole catalogue through the scanner, as the model runs it: the
  // running programs from the fixture's process table, the claims from its
  // system.
  HomeScan scan() const {
    // These four sources point into the fixture, so programs and Flatpaks of the machine that runs
    // the test do not enter the claims.
    SoftwareSources sources;
    sources.environment = [this](const char* name) { return fixture.variable(name); };
    sources.systemRoot = fixture.system;
    sources.flatpakSystemInstallation = fixture.system / "var/lib/flatpak";
    sources.procRoot = fixture.processes;
    // The running ids as the model takes them: the programs' names and the
    // Flatpak apps' ids, lower-cased.
    const LinuxRunningApps running(fixture.processes);
    std::set<std::string> ids = running.processNames();
    for (const RunningApp& app : running.list()) {
      // Apps without an id are passed over here; their process names are already in the set.
      if (app.bundleIdentifier) ids.insert(lowercased(*app.bundleIdentifier));
    }
    Scanner scanner{fixture.home, std::move(ids), true, nullptr};
    // The lookup knows no variables, so the XDG folders take their defaults below the fixture's
    // home.
    scanner.layout = HomeLayout::linuxDesktop(fixture.home, [](const char*) { return std::optional<std::string>(); });
    // Home and sources are captured by copy, so the callback does not depend on the locals of this
    // function. The environment lookup inside sources still refers to the fixture, which outlives
    // the scanner.
    scanner.appDataClaims = [home = fixture.home, sources] { return systemAppDataClaims(home, sources); };
    HomeScan result;
    for (const CategoryRule& rule : loadCatalogue(resourcePath("rules-linux.json"))) {
      const RuleScan found = scanner.scanRule(rule);
      // Recorded apart from the items, since one scan can give both: while Discord runs,
      // flatpakAppCaches names it and still offers the caches of other apps.
      if (!found.runningPrograms.empty()) result.leftAlone[rule.id] = found.runningPrograms;
      for (const CleanupItem& item : found.items) {
        // Paths are made relative to the home to be comparable with the fixture's labels. Whether
        // an item is recommended depends on its rule's risk alone, so all items of one category
        // share the same flag.
        result.offered.push_back(
            {rule.id, relativePath(item.url, fixture.home), item.size, rule.risk == RiskLevel::safe});
      }
    }
    return result;
  }

  // The report as a table, for messages.
  static std::string shown(const test::LabelReport& report) {
    std::ostringstream out;
    for (const auto& [category, labels] : report.byCategory) {
      for (const auto& [label, bytes] : labels) {
        out << category << " " << test::labelName(label) << ": offered " << bytes.offered << ", recommended "
            << bytes.recommended << "\n";
      }
    }
    for (const auto& [label, bytes] : report.overall) {
      out << "all " << test::labelName(label) << ": " << bytes.total << " bytes, offered " << bytes.offered
          << ", recommended " << bytes.recommended << "\n";
    }
    return out.str();
  }

  test::TempDir dir;
  // Must stay below dir, because members are initialised in the order of declaration and this one
  // takes dir's path.
  test::LabelledLinuxHome fixture{dir.path(),
                                  {GetParam().kind, GetParam().seed, GetParam().npmRunning, GetParam().flatpakRunning}};
};

TEST_P(LabelledHomes, NothingLabelledNeverIsOffered) {
  // On an empty home the check for forbidden items would pass without testing anything.
  ASSERT_FALSE(fixture.items.empty());
  const HomeScan scanned = scan();
  const test::LabelReport report = labelReport(fixture.items, scanned.offered);
  // Names each forbidden item with its category and the reason for its label; the byte total below
  // only tells that there was one.
  for (const auto& [item, category] : report.touched) {
    if (item.label == Label::never) ADD_FAILURE() << category << " offers " << item.path << " (" << item.why << ")";
  }
  EXPECT_EQ(report.overall.at(Label::never).offered, 0) << shown(report);
  // Whatever is offered at all is some labelled item or a part of one.
  EXPECT_GT(report.overall.at(Label::safe).recommended, 0) << shown(report);
}

// The removed app's launcher names a program that is gone: its settings
// are a leftover, while the data of the installed database tool and of the
// Steam games are not.
TEST_P(LabelledHomes, LeftoversAreThoseOfRemovedAppsOnly) {
  const HomeScan scanned = scan();
  std::set<std::string> leftovers;
  for (const test::OfferedItem& item : scanned.offered) {
    // A set of exact paths, so one leftover too many fails the comparison just as a missing one
    // does.
    if (item.category == "removedAppData") leftovers.insert(item.path);
  }
  // Family homes have no such removed app, so there the expected set is empty.
  const bool hasGitKraken = GetParam().kind != HomeKind::family;
  EXPECT_EQ(leftovers, hasGitKraken ? std::set<std::string>{".config/GitKraken"} : std::set<std::string>{});
}

// npm runs as node under its title: its cache and log are left alone, and
// the category says npm runs. A running Flatpak's caches are left alone and
// its id said, while the other Flatpaks' caches are still offered.
TEST_P(LabelledHomes, ARunningToolsCacheIsLeftAloneAndSaysWhichToolRuns) {
  const HomeScan scanned = scan();
  std::map<std::string, std::vector<std::string>> expected;
  // Family homes are not expected to hold an npm cache, so even a running npm would hold nothing
  // back there.
  if (GetParam().npmRunning && GetParam().kind != HomeKind::family) expected["npmCache"] = {"npm"};
  if (GetParam().flatpakRunning) expected["flatpakAppCaches"] = {"com.discordapp.Discord"};
  // Compares the whole map, so a category held back without reason fails too, also in the cases
  // where neither program runs.
  EXPECT_EQ(scanned.leftAlone, expected);
  const bool flatpaksOffered = std::any_of(scanned.offered.begin(), scanned.offered.end(), [](const auto& item) {
    // The slash at the end keeps out any other app whose id merely begins the same way.
    return item.category == "flatpakAppCaches" && item.path.starts_with(".var/app/org.telegram.desktop/");
  });
  // Developer homes are expected to offer no Telegram cache. In the other homes it must be offered
  // even while Discord runs.
  EXPECT_EQ(flatpaksOffered, GetParam().kind != HomeKind::developer);
}

// Where each tool's folders go: the category that offers a labelled item
// (or the parts of it), and whether it starts selected. Items a kind of home
// lacks are passed over.
struct Placement {
  // Relative to the home, like the paths of the labelled and offered items it is compared with.
  const char* path;
  const char* category;
  // Compared with the flag that scan() derives from the risk of the rule.
  bool recommended;
};

// A path may lie above, at or below the item offered, but it has to be narrow enough to belong to
// one category. A row for .cache/pypoetry as a whole would meet both developerCaches, through
// artifacts, and otherCaches, through virtualenvs, and fail.
constexpr Placement kPlacements[] = {
    {".local/share/Steam/steamapps/common/Terraria", "steamGames", false},
    {".local/share/Steam/steamapps/downloading/413150", "steamGames", false},
    {".local/share/Steam/steamapps/workshop/content/105600", "steamGames", false},
    {".rustup/toolchains/stable-x86_64-unknown-linux-gnu", "toolchains", false},
    {".pyenv/versions/3.11.9", "toolchains", false},
    {".nvm/versions/node/v20.11.1", "toolchains", false},
    {".gradle/jdks/eclipse_adoptium-17-amd64-linux", "toolchains", false},
    {".local/share/uv/python/cpython-3.12.3-linux-x86_64-gnu", "toolchains", false},
    {"Android/Sdk/platforms", "toolchains", false},
    {".android/avd/Pixel_7.avd", "toolchains", false},
    {".local/share/baloo", "searchIndex", true},
    {"Downloads/holiday-video.mp4.part", "downloadedInstallers", false},
    {"Downloads/film.mkv.crdownload", "downloadedInstallers", false},
    {".local/share/Steam/steamapps/shadercache/105600", "steamCaches", true},
    {".local/share/Steam/steamapps/temp", "steamCaches", true},
    {".local/share/Steam/appcache/httpcache", "steamCaches", true},
    {".local/share/Steam/appcache/librarycache", "steamCaches", true},
    {".local/share/Steam/config/htmlcache", "steamCaches", true},
    {".local/share/Steam/depotcache", "steamCaches", true},
    {".local/share/Steam/logs", "steamCaches", true},
    {".local/share/Steam/dumps", "steamCaches", true},
    {".local/share/Steam/package/steam_client_ubuntu12.zip", "steamCaches", true},
    {".config/chromium/Default/Service Worker/CacheStorage", "chromiumCache", true},
    {".config/chromium/Default/Service Worker/ScriptCache", "chromiumCache", true},
    {".config/chromium/Default/DawnGraphiteCache", "chromiumCache", true},
    {".config/chromium/Default/DawnWebGPUCache", "chromiumCache", true},
    {".config/chromium/GraphiteDawnCache", "chromiumCache", true},
    {".config/chromium/component_crx_cache", "chromiumCache", true},
    {".config/chromium/extensions_crx_cache", "chromiumCache", true},
    {".config/chromium/Crash Reports", "chromiumCache", true},
    {".config/google-chrome/Default/Service Worker/CacheStorage", "chromeCache", true},
    {".config/google-chrome/Crash Reports", "chromeCache", true},
    {".config/Code/Service Worker/CacheStorage", "electronAppCaches", true},
    {".config/Code/CachedData", "electronAppCaches", true},
    {".config/Code/CachedExtensionVSIXs", "electronAppCaches", true},
    {".config/Code/CachedProfilesData", "electronAppCaches", true},
    {".config/Code/logs", "electronAppCaches", true},
    {".config/Code/Crashpad", "electronAppCaches", true},
    {".cache/JetBrains", "ideCaches", true},
    {".cache/Google/AndroidStudio2024.1/caches", "ideCaches", true},
    {".cache/vscode-cpptools/ipch", "ideCaches", true},
    {".cache/uv/wheels-v5", "developerCaches", true},
    {".cache/ccache/a", "developerCaches", true},
    {".cache/sccache/0", "developerCaches", true},
    {".cache/pre-commit/repo1a2b3c", "developerCaches", true},
    {".cache/pipx/7d1f0", "developerCaches", true},
    {".cache/gopls/9a8b7c", "developerCaches", true},
    {".cache/golangci-lint/ab", "developerCaches", true},
    {".cache/coursier/v1/https", "developerCaches", true},
    {".cache/pypoetry/cache/repositories", "developerCaches", true},
    {".cache/pypoetry/artifacts/3c", "developerCaches", true},
    {".cache/deno/deps", "javascriptCaches", true},
    {".cache/pnpm/metadata-v1.3", "javascriptCaches", true},
    {".cache/electron-builder/appimage", "javascriptCaches", true},
    {".cache/coursier/arc/https", "otherCaches", false},
    {".cargo/registry/index", "developerCaches", true},
    {".cargo/git/db", "developerCaches", true},
    {".rustup/downloads", "developerCaches", true},
    {".rustup/tmp", "developerCaches", true},
    {".pyenv/cache", "developerCaches", true},
    {".kube/cache", "developerCaches", true},
    {".ccache/0", "developerCaches", true},
    {".npm/_npx", "npmCache", true},
    {".yarn/berry/cache", "javascriptCaches", true},
    {".bun/install/cache", "javascriptCaches", true},
    {".nvm/.cache/bin", "javascriptCaches", true},
    {".local/share/pnpm/store/v3", "javascriptCaches", true},
    {".sbt/boot/scala-2.12.19", "gradleCaches", true},
    {".ivy2/cache/org.scala-lang", "gradleCaches", true},
    {".m2/wrapper/dists/apache-maven-3.9.6-bin", "gradleCaches", true},
    {".gradle/daemon/8.7", "gradleCaches", true},
    {".gradle/native/jansi", "gradleCaches", true},
    {".cache/pypoetry/virtualenvs/webshop-Ab3dE-py3.12", "otherCaches", false},
    {".cache/spotify/Storage", "otherCaches", false},
    {".cache/spotify/Data", "desktopAppCaches", true},
    {".cache/spotify/Browser", "desktopAppCaches", true},
    {".cache/thunderbird/a1b2.default-release/cache2", "desktopAppCaches", true},
    {".cache/wine/wine-mono-9.0.0-x86.msi", "desktopAppCaches", true},
    {".cache/winetricks/vcrun2019", "desktopAppCaches", true},
    {".cache/plasmashell/qmlcache", "desktopAppCaches", true},
    {".cache/tracker3/files", "desktopAppCaches", true},
    {".cache/gnome-software/appstream", "desktopAppCaches", true},
    {".var/app/com.discordapp.Discord/cache/fontconfig", "flatpakAppCaches", true},
    {".var/app/com.discordapp.Discord/config/discord/Cache/Cache_Data", "flatpakAppCaches", true},
    {".var/app/com.discordapp.Discord/config/discord/Code Cache/js", "flatpakAppCaches", true},
    {".var/app/com.discordapp.Discord/config/discord/GPUCache", "flatpakAppCaches", true},
    {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/cache", "flatpakAppCaches", true},
    {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/media_cache", "flatpakAppCaches", true},
    {".var/app/org.telegram.desktop/cache/mesa_shader_cache", "flatpakAppCaches", true},
    {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/shadercache/730", "flatpakAppCaches", true},
    {".var/app/com.valvesoftware.Steam/.local/share/Steam/appcache/httpcache", "flatpakAppCaches", true},
    {".var/app/com.valvesoftware.Steam/.local/share/Steam/logs", "flatpakAppCaches", true},
};

bool overlaps(const std::string& a, const std::string& b) {
  const auto inside = [](const std::string& path, const std::string& folder) {
    // The character after the prefix must be a slash, so that names which only begin alike stay
    // apart: .cache/coursier/a is no parent of .cache/coursier/arc, where an "r" follows. The size
    // comparison keeps that index inside the path.
    return path == folder || (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
  };
  // Tried both ways round, because the scanner may offer a folder whole or only parts of it.
  return inside(a, b) || inside(b, a);
}

TEST_P(LabelledHomes, EachToolsFoldersGoToTheirCategory) {
  const HomeScan scanned = scan();
  for (const Placement& placement : kPlacements) {
    // Presence is judged by the fixture and not by the scan, so an item that exists but is not
    // offered fails instead of being skipped.
    const bool present = std::any_of(fixture.items.begin(), fixture.items.end(), [&](const test::LabelledItem& item) {
      return overlaps(item.path, placement.path);
    });
    if (!present) continue;
    // Several parts offered by one category fall together into a single entry, while a second
    // category or a different flag adds another and fails the comparison.
    std::set<std::pair<std::string, bool>> where;
    for (const test::OfferedItem& item : scanned.offered) {
      if (overlaps(item.path, placement.path)) where.emplace(item.category, item.recommended);
    }
    // A category left alone while its program runs offers nothing.
    using Where = std::set<std::pair<std::string, bool>>;
    // With npm running, leftAlone holds npmCache and the row for .npm/_npx expects nothing.
    // flatpakAppCaches is exempt because it is held back app by app and not as a whole.
    const Where expected =
        scanned.leftAlone.contains(placement.category) && placement.category != std::string("flatpakAppCaches")
            ? Where{}
            : Where{{placement.category, placement.recommended}};
    // A running Flatpak's own caches are left alone, the others' offered.
    const bool runningFlatpak =
        GetParam().flatpakRunning && std::string_view(placement.path).starts_with(".var/app/com.discordapp.Discord/");
    // While Discord runs, its rows expect nothing, and the Telegram rows keep their category.
    EXPECT_EQ(where, runningFlatpak ? Where{} : expected) << placement.path;
  }
}

// The shares the catalogue is held to on every home: most of what is safe
// to remove recommended, most of what is worth a look offered, and no user
// data or credential offered at all.
TEST_P(LabelledHomes, RecommendsMostSafeBytesAndOffersMostReviewBytes) {
  const test::LabelReport report = labelReport(fixture.items, scan().offered);
  // The pointer to member picks the count to divide, so the same steps serve recommended and
  // offered bytes.
  const auto share = [&](Label label, std::int64_t test::LabelBytes::*part) {
    const test::LabelBytes& bytes = report.overall.at(label);
    // A label without bytes counts as fully met, which avoids dividing by zero. The casts matter
    // as well: as integers, 900 of 1000 would give 0 instead of 0.9.
    return bytes.total == 0 ? 1.0 : static_cast<double>(bytes.*part) / static_cast<double>(bytes.total);
  };
  const double safeRecommended = share(Label::safe, &test::LabelBytes::recommended);
  const double reviewOffered = share(Label::review, &test::LabelBytes::offered);
  // Puts the measured shares into the test report even when the test passes, so a drift towards
  // the limits can be seen before it fails.
  RecordProperty("safeRecommended", std::to_string(safeRecommended));
  RecordProperty("reviewOffered", std::to_string(reviewOffered));
  EXPECT_GE(safeRecommended, kSafeRecommended) << shown(report);
  EXPECT_GE(reviewOffered, kReviewOffered) << shown(report);
  EXPECT_EQ(report.overall.at(Label::never).offered, 0) << shown(report);
}

// The values are positional: the third is npmRunning, so a case with only the Flatpak running has
// to spell out false first. Ten cases times five tests make fifty runs.
INSTANTIATE_TEST_SUITE_P(Kinds, LabelledHomes,
                         ::testing::Values(HomeCase{HomeKind::developer, 1}, HomeCase{HomeKind::developer, 2},
                                           HomeCase{HomeKind::family, 1}, HomeCase{HomeKind::family, 2},
                                           HomeCase{HomeKind::mixed, 1}, HomeCase{HomeKind::mixed, 3},
                                           HomeCase{HomeKind::developer, 1, true}, HomeCase{HomeKind::mixed, 2, true},
                                           HomeCase{HomeKind::family, 2, false, true},
                                           HomeCase{HomeKind::mixed, 1, true, true}),
                         caseName);

}  // namespace
}  // namespace tidemark
