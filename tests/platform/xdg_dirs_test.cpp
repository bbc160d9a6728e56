// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/env/xdg_dirs.h"

#include <gtest/gtest.h>

#include <map>

#include "support/fake_environment.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;

using test::environmentOf;

// The variables count only for the user's own home, inside it or not;
// another home, relative and empty values fall back to the defaults.
TEST(XdgDirs, TheVariablesOfTheUsersOwnHomeElseTheDefaults) {
  struct Case {
    const char* home;  // $HOME, or null when unset
    const char* variable;
    const char* value;
    fs::path expected;
  };
  // The first two rows show that a trailing slash matters neither in the value nor in HOME, and
  // that a folder outside the home is accepted. In the fifth, the value points into /home/u, yet
  // HOME names another user, so the whole environment is taken as that user's and the default is
  // used. An unset HOME has the same effect.
  const Case cases[] = {
      {"/home/u", "XDG_CACHE_HOME", "/home/u/var/cache/", "/home/u/var/cache"},
      {"/home/u/", "XDG_DATA_HOME", "/srv/data", "/srv/data"},
      {"/home/u", "XDG_CONFIG_HOME", "relative/config", "/home/u/.config"},
      {"/home/u", "XDG_STATE_HOME", "", "/home/u/.local/state"},
      {"/home/other", "XDG_DATA_HOME", "/home/u/data", "/home/u/.local/share"},
      {"/home/other", "XDG_CACHE_HOME", "/home/other/.cache", "/home/u/.cache"},
      {nullptr, "XDG_DATA_HOME", "/home/u/data", "/home/u/.local/share"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> values{{c.variable, c.value}};
    // HOME is left out of the map when null, so unset is tested and not an empty value.
    if (c.home != nullptr) values["HOME"] = c.home;
    const XdgDirs dirs = XdgDirs::resolve("/home/u", environmentOf(values));
    EXPECT_EQ(dirs.folderOf(c.variable), c.expected)
        << c.variable << "=" << c.value << " HOME=" << (c.home ? c.home : "unset");
  }
  const XdgDirs defaults = XdgDirs::resolve("/home/u", environmentOf({{"HOME", "/home/u"}}));
  EXPECT_EQ(defaults.cacheHome, "/home/u/.cache");
  EXPECT_EQ(defaults.configHome, "/home/u/.config");
  EXPECT_EQ(defaults.dataHome, "/home/u/.local/share");
  EXPECT_EQ(defaults.stateHome, "/home/u/.local/state");
  // HOME is not one of the folder variables, so asking for it yields nothing.
  EXPECT_FALSE(defaults.folderOf("HOME"));
  EXPECT_EQ(XdgDirs::resolve("/home/u", {}).dataHome, "/home/u/.local/share");
}

}  // namespace
}  // namespace tidemark
