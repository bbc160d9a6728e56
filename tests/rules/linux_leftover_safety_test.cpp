// SPDX-License-Identifier: GPL-3.0-or-later
// An app's own folder in ~/.config and the other protected XDG folders may
// go as its leftover on a Linux home; nothing else there may.
#include <gtest/gtest.h>

#include "rules/home_layout.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

class LinuxLeftoverSafety : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(home); }

  bool allowed(const std::string& relative, const std::string& name, const EnvironmentLookup& environment = none) {
    if (!fs::exists(fs::symlink_status(home / relative))) test::makeFile(home / relative / "x");
    const HomeLayout layout = HomeLayout::linuxDesktop(home, environment, "/nonexistent");
    return passesSafetyRules(home / relative, CleanupScope::appLeftover(name), home, std::nullopt, layout.safety);
  }

  static std::optional<std::string> none(const char*) { return std::nullopt; }

  test::TempDir dir;
  fs::path home = dir / "home";
};

TEST_F(LinuxLeftoverSafety, OnlyAnAppsOwnFolderDirectlyInAnXdgFolder) {
  struct Case {
    const char* path;
    const char* name;
    bool allowed;
  };
  const Case cases[] = {
      {".config/gone", "gone", true},
      {".local/state/gone", "gone", true},
      {".var/app/org.example.Gone", "org.example.Gone", true},
      {".local/share/gone", "gone", true},
      {".config/gone/inner", "inner", false},        // deeper than the folder's children
      {".local/share/keyrings", "keyrings", false},  // a protected place of its own
      {".local/share/flatpak", "flatpak", false},
      {".ssh/gone", "gone", false},
      {".local/state", "state", false},
  };
  for (const Case& c : cases) EXPECT_EQ(allowed(c.path, c.name), c.allowed) << c.path << " as " << c.name;
  // Standard items stay refused there.
  EXPECT_FALSE(passesSafetyRules(home / ".config/gone", CleanupScope::standard(), home, std::nullopt,
                                 HomeLayout::linuxDesktop(home, none, "/nonexistent").safety));
}

TEST_F(LinuxLeftoverSafety, LinksAndOtherDevicesAreRefused) {
  test::makeFile(dir / "elsewhere/x");
  test::makeLink(home / ".config/linked", dir / "elsewhere");
  EXPECT_FALSE(allowed(".config/linked", "linked"));
  test::makeFile(dir / "real-config/gone/x");
  fs::create_directories(home / ".local");
  test::makeLink(home / ".local/state", dir / "real-config");
  EXPECT_FALSE(allowed(".local/state/gone", "gone"));

  fs::create_directories(home / ".config/mounted");
  test::MountedTmpfs tmpfs(home / ".config/mounted");
  if (!tmpfs.mounted()) GTEST_SKIP() << "mounting is not permitted here";
  EXPECT_FALSE(allowed(".config/mounted", "mounted"));
}

TEST_F(LinuxLeftoverSafety, AMovedConfigFolderIsTheOneOpened) {
  const auto moved = [this](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "XDG_CONFIG_HOME") return (home / "etc").string();
    if (std::string_view(name) == "HOME") return home.string();  // the variables count in one's own home
    return std::nullopt;
  };
  EXPECT_TRUE(allowed("etc/gone", "gone", moved));
  // ~/.config keeps its protection, and its children are no leftovers then.
  EXPECT_FALSE(allowed(".config/gone", "gone", moved));
}

}  // namespace
}  // namespace tidemark
