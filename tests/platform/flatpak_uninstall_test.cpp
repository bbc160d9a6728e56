// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/flatpak_uninstall.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tidemark {
namespace {

// Checks which strings pass as Flatpak ids, then what an uninstall does, with a shell script
// standing in for the flatpak program. The fixture writes that script into a temporary bin folder;
// when run, it records its arguments in a file, prints one error line and exits with the status in
// the CODE environment variable. A test that lets the script run therefore sets CODE first, and
// reads the recorded arguments afterwards to see what was passed.
TEST(FlatpakIds, OnlyWhatFlatpakItselfAccepts) {
  // The last case has three well-formed parts and fails for its length alone: 4 + 260 = 264
  // characters.
  const std::pair<std::string, bool> cases[] = {
      {"org.gnome.Gedit", true},
      {"com.example.App_2", true},
      {"io.github.some-user.Tool-Name", false},  // "-" only in the last part
      {"io.github.some_user.Tool-Name", true},
      {"org.gnome", false},
      {"gedit", false},
      {"org..Gedit", false},
      {"org.gnome.", false},
      {"org.2gnome.Gedit", false},
      {"-org.gnome.Gedit", false},
      {"org.gnome.-x", false},
      {"org.gnome.Gedit --system", false},
      {"org/gnome.Gedit.x", false},
      {"org.gnome.Gëdit", false},
      {"", false},
      {"a.b." + std::string(260, 'c'), false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(isFlatpakId(id), valid) << id;
}

class FlatpakStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    // printf puts each argument on a line of its own, so an id split at a space would show up as
    // an extra line.
    test::writeText(bin / "flatpak", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir / "arguments").string() +
                                         "'\necho 'error: org.example.Stuck is still running' >&2\nexit $CODE\n");
    std::filesystem::permissions(bin / "flatpak", std::filesystem::perms::owner_all);
  }
  std::string arguments() const {
    // Only the script creates this file, so its absence shows that nothing was run.
    return std::filesystem::exists(dir / "arguments") ? test::readText(dir / "arguments") : "(not run)";
  }

  test::TempDir dir;
  std::filesystem::path bin = dir / "bin";
};

TEST_F(FlatpakStandIn, RunsFlatpakFromThePathWithTheIdAsOneArgument) {
  ::setenv("CODE", "0", 1);
  // A relative folder ahead of the real one must not end the search.
  const FlatpakCommand flatpak("relative/bin:" + bin.string());
  EXPECT_EQ(flatpak.uninstall("org.example.Paint", "Paint"),
            (FlatpakUninstall{"org.example.Paint", "Paint", true, ""}));
  EXPECT_EQ(arguments(), "uninstall\n--user\n--noninteractive\norg.example.Paint\n");
}

TEST_F(FlatpakStandIn, FailureSaysWhatFlatpakSaid) {
  ::setenv("CODE", "1", 1);
  const FlatpakUninstall outcome = FlatpakCommand(bin.string()).uninstall("org.example.Stuck", "Stuck");
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_EQ(outcome.message, "error: org.example.Stuck is still running");
  ::unsetenv("CODE");
}

TEST_F(FlatpakStandIn, RefusesWhatIsNoFlatpakIdWithoutRunningAnything) {
  for (const char* id : {"--system", "org.example.App --all", "../x.y.z", "gedit"}) {
    const FlatpakUninstall outcome = FlatpakCommand(bin.string()).uninstall(id, "x");
    EXPECT_FALSE(outcome.succeeded) << id;
    EXPECT_EQ(arguments(), "(not run)") << id;
  }
  // The id is valid here, but the folder searched does not exist, so the failure comes from the
  // lookup.
  EXPECT_EQ(FlatpakCommand((dir / "empty").string()).uninstall("org.example.Paint", "Paint").message,
            "the flatpak program was not found");
}

}  // namespace
}  // namespace tidemark
