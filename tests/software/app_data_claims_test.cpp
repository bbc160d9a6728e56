// SPDX-License-Identifier: GPL-3.0-or-later
// What keeps a folder of a Linux home from being offered as a removed app's:
// the shipped rule on a home beside a small system of its own.
#include "software/app_data_claims.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "scan/scanner.h"
#include "support/linux_home.h"
#include "support/removed_apps_home.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

TEST(LooseNameKey, IgnoresCaseSeparatorsVersionsAndLib) {
  const std::pair<const char*, const char*> cases[] = {
      {"gtk-3.0", "gtk"},
      {"libgtk3", "gtk"},
      {"kwalletd5", "kwalletd"},
      {"Qt_Project", "qtproject"},
      {"org.gnome.Gedit", "orggnomegedit"},
      {"Über App", "überapp"},
      {"lib", "lib"},
      {"2048", ""},
      {"qt5ct", "qt5ct"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(looseNameKey(name), key) << name;
}

TEST(AppDataClaims, VendorPartsFirstWordsAndSharedNames) {
  AppDataClaims claims;
  claims.claim("org.qt-project.qtcreator");
  claims.claim("libreoffice-writer");
  for (const char* name : {"QtProject", "qtcreator", "libreoffice", "LibreOffice-Writer", "gtk-3.0", "dconf"}) {
    EXPECT_TRUE(claims.isClaimed(name)) << name;
  }
  for (const char* name : {"writer", "project", "creator", "office"}) EXPECT_FALSE(claims.isClaimed(name)) << name;
}

// A folder is claimed by a claimed name's leading word only with a word
// joined on in camel case; shorter words, other joins and the other
// direction never claim it.
TEST(AppDataClaims, LeadingWordsClaimCamelCaseJoinsOnly) {
  AppDataClaims claims;
  for (const char* name : {"dbeaver-ce", "Telegram", "gitk", "code", "JetBrainsToolbox"}) claims.claim(name);
  for (const char* name : {"DBeaverData", "dbeaverData", "TelegramDesktop", "JetbrainsToolboxApp"}) {
    EXPECT_TRUE(claims.isClaimed(name)) << name;
  }
  const char* unclaimed[] = {
      "dbeaverdata",   // no word joined on
      "dbeaver-data",  // "dbeaver-ce"'s sibling, not its form
      "DBeave",        // the beginning of a claimed word
      "JetBrains",     // the beginning of a claimed name is not claimed by it
      "Telegramm",     // a longer word
      "GitKraken",     // "Git" is shorter than the shortest word that claims
      "CodeLite",      // so is "code"
      "XDBeaverData",  // the word does not begin the name
  };
  for (const char* name : unclaimed) EXPECT_FALSE(claims.isClaimed(name)) << name;
}

class RemovedAppsScan : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(fixture.root);
    fixture.build();
  }

  SoftwareSources sources() const {
    SoftwareSources s;
    s.environment = [this](const char* name) -> std::optional<std::string> {
      const std::string_view variable = name;
      if (variable == "PATH") return fixture.commands.string();
      if (variable == "XDG_DATA_DIRS") return fixture.dataDirs.string();
      return std::nullopt;
    };
    s.systemRoot = fixture.system;
    s.flatpakSystemInstallation = fixture.system / "var/lib/flatpak";
    if (!processesRunning) s.procRoot = dir.path() / "no-processes";
    return s;
  }

  // Relative path to the reason shown, for the shipped rule.
  std::map<std::string, std::string> scan() const {
    Scanner scanner{fixture.home, {}, true, nullptr};
    scanner.layout = HomeLayout::linuxDesktop(fixture.home, [](const char*) { return std::optional<std::string>(); });
    scanner.appDataClaims = [this] { return systemAppDataClaims(fixture.home, sources()); };
    std::map<std::string, std::string> found;
    for (const CategoryRule& rule : loadCatalogue(resourcePath("rules-linux.json"))) {
      if (rule.strategy != ScanStrategy::unclaimedAppData) continue;
      EXPECT_EQ(rule.risk, RiskLevel::review);
      for (const CleanupItem& item : scanner.scan(rule)) {
        const std::string detail = item.detail.value_or("");
        // "<place> · <reason> · <day>": the reason alone.
        const std::size_t first = detail.find(" \u00B7 ") + 4;
        found[relativePath(item.url, fixture.home)] = detail.substr(first, detail.rfind(" \u00B7 ") - first);
      }
    }
    return found;
  }

  test::TempDir dir;
  test::RemovedAppsHome fixture{dir.path()};
  // Off: an empty process table, since another test may run the same program at once.
  bool processesRunning = true;
};

TEST_F(RemovedAppsScan, OffersExactlyTheFoldersNothingClaimsWithTheirReason) {
  const test::RunningProgram running(fixture.programs, test::RemovedAppsHome::kRunningProgram);
  ASSERT_TRUE(running.running());
  std::map<std::string, std::string> expected;
  for (const auto& folder : test::RemovedAppsHome::offered()) expected[folder.path] = folder.reason;
  const auto found = scan();
  EXPECT_EQ(found, expected);
  for (const auto& folder : test::RemovedAppsHome::kept()) {
    EXPECT_FALSE(found.contains(folder.path)) << folder.path << " is kept by " << folder.reason;
  }
}

// Without the program running, its folder is nobody's.
TEST_F(RemovedAppsScan, AProgramThatStoppedNoLongerClaimsItsFolder) {
  const std::string folder = std::string(".config/") + test::RemovedAppsHome::kRunningProgram;
  processesRunning = false;
  fs::create_directories(dir.path() / "no-processes");
  EXPECT_TRUE(scan().contains(folder));
}

// The home of the catalogue's own tests: everything there is new, and the
// rest is shared, protected or a cache, so nothing is offered.
TEST_F(RemovedAppsScan, NothingOfTheCatalogueHomeIsOffered) {
  const fs::path home = dir / "catalogue-home";
  fs::create_directories(home);
  test::LinuxHome::build(home);
  test::ageTree(home, 60);
  Scanner scanner{home, {}, true, nullptr};
  scanner.layout = HomeLayout::linuxDesktop(home, [](const char*) { return std::optional<std::string>(); });
  scanner.appDataClaims = [this, home] { return systemAppDataClaims(home, sources()); };
  for (const CategoryRule& rule : loadCatalogue(resourcePath("rules-linux.json"))) {
    if (rule.strategy != ScanStrategy::unclaimedAppData) continue;
    for (const CleanupItem& item : scanner.scan(rule)) ADD_FAILURE() << item.url;
  }
}

}  // namespace
}  // namespace tidemark
