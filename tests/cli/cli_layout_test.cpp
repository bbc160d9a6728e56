// SPDX-License-Identifier: GPL-3.0-or-later
// The home's layout on the command line: chosen with --layout, otherwise the
// Linux layout, whatever the home holds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <set>

#include "cli/cli_arguments.h"
#include "platform/process/process.h"
#include "support/linux_home.h"
#include "support/mounted_tmpfs.h"
#include "support/temp_home.h"

namespace tidemark::test {
namespace {

namespace fs = std::filesystem;

// Starts the command-line program as a child process against homes made for the test, and checks
// which layout it used through its exit status, its two output streams and the files it leaves.
// SetUp fills a Linux and a Mac home before each test. Tests then call run with a whole command
// line, or scannedIds, which builds a JSON scan on top of run and reduces it to category ids.
// Since googletest creates a new fixture object for each test, a test may add files or clean a
// home without upsetting the next.
class CliLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(linuxHome);
    LinuxHome::build(linuxHome);
    // One blob goes in each cache place, so the same two files are expected as caches and
    // toolCaches under the macOS layout, but as otherCaches alone under the Linux one.
    makeFile(macHome / "Library/Caches/com.example.a/blob", 8192);
    makeFile(macHome / ".cache/tool/blob", 8192);
  }

  // A failed launch is recorded but does not end the test, since a fatal assertion cannot be used
  // in a function that returns a value. Callers check the exit status themselves.
  static ProcessOutput run(const std::vector<std::string>& args) {
    const ProcessResult result = runProcess(TIDEMARK_CLI, args, "");
    EXPECT_TRUE(result.launched());
    return result.output;
  }

  // The ids of the categories a scan found.
  static std::set<std::string> scannedIds(std::vector<std::string> args) {
    // Callers pass only the options: {"--home", X} becomes scan --home X --json. The vector is
    // taken by value so that it can be extended here.
    args.insert(args.begin(), "scan");
    args.push_back("--json");
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 0) << out.standardError;
    const auto json = nlohmann::json::parse(out.standardOutput, nullptr, false);
    // A set makes the comparisons independent of the order in which the categories are printed.
    std::set<std::string> ids;
    for (const auto& category : json["categories"]) {
      ids.insert(category["id"].get<std::string>());
    }
    return ids;
  }

  // Must stay declared before the two paths, because members are initialised in declaration order
  // and both paths are built from it.
  TempDir dir;
  fs::path linuxHome = dir / "linux";
  fs::path macHome = dir / "mac";
};

TEST_F(CliLayout, AHomeWithoutLibraryIsScannedAsALinuxHome) {
  const std::set<std::string> ids = scannedIds({"--home", linuxHome.string()});
  for (const char* id : {"thumbnails", "firefoxCache", "developerCaches", "downloadedInstallers"}) {
    EXPECT_TRUE(ids.contains(id)) << id;
  }
  // toolCaches belongs to the macOS catalogue, so its absence shows that the catalogues were not
  // mixed.
  EXPECT_FALSE(ids.contains("toolCaches"));
  EXPECT_EQ(scannedIds({"--home", linuxHome.string(), "--layout", "linux"}), ids);
}

TEST_F(CliLayout, OnlyTheFlagMakesAMacosHome) {
  // Compared as a whole set, so one extra category from the Linux catalogue would fail too.
  EXPECT_EQ(scannedIds({"--home", macHome.string(), "--layout", "macos"}),
            (std::set<std::string>{"caches", "toolCaches"}));
  // The macOS catalogue on a Linux home finds only what it knows there.
  const std::set<std::string> asMac = scannedIds({"--home", linuxHome.string(), "--layout", "macos"});
  EXPECT_TRUE(asMac.contains("toolCaches"));
  EXPECT_FALSE(asMac.contains("thumbnails"));
  const std::set<std::string> asLinux = scannedIds({"--home", macHome.string(), "--layout", "linux"});
  EXPECT_EQ(asLinux, (std::set<std::string>{"otherCaches"}));
  // This home has a Library folder, yet leaving out the flag must give the same result as asking
  // for linux.
  EXPECT_EQ(scannedIds({"--home", macHome.string()}), asLinux);
}

// Some tool's ~/Library/Caches on Linux: the Linux categories stay, and what
// is cleaned goes to the Trash the file manager and trash-list show, never
// to a hidden ~/.Trash.
TEST_F(CliLayout, ALibraryFolderLeavesALinuxHomeALinuxHome) {
  makeFile(linuxHome / "Library/Caches/foo/blob", 8192);
  const std::set<std::string> ids = scannedIds({"--home", linuxHome.string()});
  for (const char* id : {"thumbnails", "developerCaches"}) EXPECT_TRUE(ids.contains(id)) << id;
  const ProcessOutput scan = run({"scan", "--home", linuxHome.string()});
  // The blank line is part of the expected start, so nothing may come between the header and the
  // listing.
  EXPECT_TRUE(scan.standardOutput.starts_with("Home: " + linuxHome.string() + " (Linux layout)\n\n"))
      << scan.standardOutput;
  // Library/Caches alone, in a home with Linux folders, must not bring up the note about a macOS
  // home.
  EXPECT_EQ(scan.standardError, "");

  const ProcessOutput cleaned = run({"clean", "--home", linuxHome.string(), "--recommended", "--yes", "--json"});
  ASSERT_EQ(cleaned.exitStatus, 0) << cleaned.standardError;
  const auto report = nlohmann::json::parse(cleaned.standardOutput, nullptr, false);
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(report["trashed"].empty()) << cleaned.standardOutput;
  const fs::path trash = linuxHome / ".local/share/Trash/files";
  for (const auto& entry : report["trashed"]) {
    // The added slash requires a path inside the folder; a sibling such as files2 would not match.
    EXPECT_TRUE(entry["trashedPath"].get<std::string>().starts_with(trash.string() + "/")) << entry.dump();
  }
  EXPECT_FALSE(fs::exists(linuxHome / ".Trash"));
}

// A home as a Mac leaves it is still read as a Linux home; each command that
// reads a home says once on standard error how to read it as a macOS home,
// and --layout (either) ends the note.
TEST_F(CliLayout, AHomeThatLooksLikeAMacosHomeIsMentionedWithTheOption) {
  // Has Library/Preferences besides Library/Caches and no Linux folders, unlike the home in the
  // test before, which gets no note.
  const fs::path copied = dir / "copied";
  makeFile(copied / "Library/Caches/com.example.a/blob", 8192);
  fs::create_directories(copied / "Library/Preferences");
  const std::string note = "tidemark-cli: \"" + copied.string() +
                           "\" looks like a macOS home; using the Linux layout (add --layout macos to use the macOS "
                           "one)\n";
  for (const char* command : {"scan", "clean", "trash"}) {
    std::vector<std::string> args{command, "--home", copied.string()};
    // clean is given a selection but no --yes, so it only shows its plan and the home stays the
    // same for the next command.
    if (args[0] == "clean") args.push_back("--recommended");
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 0) << command << ": " << out.standardError;
    // Equality rather than a search: the note must appear exactly once, with nothing else beside
    // it.
    EXPECT_EQ(out.standardError, note) << command;
  }
  EXPECT_TRUE(run({"scan", "--home", copied.string()})
                  .standardOutput.starts_with("Home: " + copied.string() + " (Linux layout)\n"));
  // The note goes to standard error, so standard output must still parse as JSON. This parse
  // throws on bad text, which fails the test.
  const auto json = nlohmann::json::parse(run({"scan", "--home", copied.string(), "--json"}).standardOutput);
  EXPECT_EQ(json["layout"], "linux");
  for (const char* layout : {"macos", "linux"}) {
    const ProcessOutput out = run({"scan", "--home", copied.string(), "--layout", layout});
    EXPECT_EQ(out.standardError, "") << layout;
    // One check covers both layouts: for macos both sides are true, for linux both are false.
    EXPECT_EQ(out.standardOutput.starts_with("Home: " + copied.string() + " (macOS layout)\n"),
              std::string(layout) == "macos")
        << out.standardOutput;
  }
}

// A tmpfs at ~/Downloads is the user's own volume: its installers are
// offered, go to its own trash where trash-list finds them, and the Trash
// category counts them there.
TEST_F(CliLayout, InstallersOnAVolumeInTheHomeGoToThatVolumesTrash) {
  const fs::path downloads = linuxHome / "Downloads";
  // Mount before creating the installers, or they would land in the home's own file system and be
  // hidden by the mount. The mount also covers whatever Downloads held before, which is why
  // exactly two installers are expected below.
  const MountedTmpfs volume(downloads);
  if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  makeFile(downloads / "tool.deb", 8192);
  makeFile(downloads / "disk.iso", 8192);
  const auto pathsOf = [](const nlohmann::json& category) {
    std::set<std::string> paths;
    for (const auto& item : category["items"]) paths.insert(item["path"].get<std::string>());
    return paths;
  };
  // Scans afresh on each call, so the same helper shows the state before and after the cleaning. A
  // category that is not listed gives an empty set.
  const auto categoryOf = [&](const std::string& id) {
    const ProcessOutput out = run({"scan", "--home", linuxHome.string(), "--json"});
    const auto json = nlohmann::json::parse(out.standardOutput, nullptr, false);
    for (const auto& category : json["categories"]) {
      if (category["id"] == id) return pathsOf(category);
    }
    return std::set<std::string>{};
  };
  EXPECT_EQ(categoryOf("downloadedInstallers"),
            (std::set<std::string>{(downloads / "tool.deb").string(), (downloads / "disk.iso").string()}));

  const ProcessOutput cleaned =
      run({"clean", "--home", linuxHome.string(), "--category", "downloadedInstallers", "--yes", "--json"});
  ASSERT_EQ(cleaned.exitStatus, 0) << cleaned.standardError;
  // A volume's own trash carries the user id in its name: for user id 1000 it is .Trash-1000.
  const fs::path own = downloads / (".Trash-" + std::to_string(::getuid()));
  EXPECT_TRUE(fs::exists(own / "files/tool.deb"));
  EXPECT_TRUE(fs::exists(own / "files/disk.iso"));
  EXPECT_FALSE(fs::exists(downloads / "tool.deb"));
  const std::set<std::string> inTrash = categoryOf("trash");
  EXPECT_TRUE(inTrash.contains((own / "files/tool.deb").string()));
  EXPECT_TRUE(inTrash.contains((own / "files/disk.iso").string()));
  // A plain return, not a skip: the checks above have already run and count without this tool.
  if (::access("/usr/bin/trash-list", X_OK) != 0) return;
  // XDG_DATA_HOME is removed and HOME replaced so that the tool looks at the test's home, not at
  // the data folder of whoever runs the tests.
  const ProcessResult listed =
      runProcess("/usr/bin/env",
                 {"-u", "XDG_DATA_HOME", "-C", linuxHome.string(), "HOME=" + linuxHome.string(), "trash-list"}, "");
  // The leading space and the newline pin the whole original path, as opposed to the path inside
  // the trash.
  EXPECT_NE(listed.output.standardOutput.find(" " + (downloads / "tool.deb").string() + "\n"), std::string::npos)
      << listed.output.standardOutput;
}

// derivedData serves as the marker of the macOS catalogue and developerCaches as that of the Linux
// one; no home is passed.
TEST_F(CliLayout, ListShowsTheLayoutsCatalogue) {
  const ProcessOutput linux = run({"list", "--layout", "linux"});
  EXPECT_EQ(linux.exitStatus, 0) << linux.standardError;
  EXPECT_NE(linux.standardOutput.find("developerCaches"), std::string::npos);
  EXPECT_EQ(linux.standardOutput.find("derivedData"), std::string::npos);
  const ProcessOutput mac = run({"list", "--layout", "macos"});
  EXPECT_NE(mac.standardOutput.find("derivedData"), std::string::npos);
}

TEST_F(CliLayout, ABadLayoutIsAUsageError) {
  // Covers an unknown word, a known word in the wrong case using the = form, an empty value and a
  // missing one. The first entry names its type so that the type of the braced list can be
  // deduced.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"scan", "--layout", "windows"},
                                               {"scan", "--layout=Linux"},
                                               {"list", "--layout", ""},
                                               {"scan", "--layout"}}) {
    const ProcessOutput out = run(args);
    EXPECT_EQ(out.exitStatus, 2) << args.back();
    EXPECT_TRUE(out.standardOutput.empty());
    EXPECT_NE(out.standardError.find("--layout"), std::string::npos) << out.standardError;
  }
  // Calls the parser directly, since this checks the stored layout value and needs no home. The
  // assertion must precede the access to the arguments.
  const auto parsed = cli::parseArguments({"clean", "--layout", "linux", "--recommended"});
  ASSERT_TRUE(parsed.arguments) << parsed.error;
  EXPECT_EQ(parsed.arguments->layout, LayoutKind::linuxHome);
}

}  // namespace
}  // namespace tidemark::test
