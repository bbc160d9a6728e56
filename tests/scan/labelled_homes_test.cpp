// The shipped Linux catalogue on realistic, labelled homes: what each
// category offers and recommends, by label, and that nothing labelled
// never is offered at all.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/env/main_bundle.h"
#include "platform/fs/paths.h"
#include "platform/process/running_apps.h"
#include "scan/scanner.h"
#include "software/app_data_claims.h"
#include "support/labelled_linux_home.h"
#include "support/temp_home.h"

namespace tidemark {
namespace {

namespace fs = std::filesystem;
using test::HomeKind;
using test::Label;

struct HomeCase {
  HomeKind kind;
  unsigned seed;
  bool npmRunning = false;
};

std::string nameOf(const HomeCase& c) {
  return std::string(test::homeKindName(c.kind)) + "_seed" + std::to_string(c.seed) +
         (c.npmRunning ? "_npmRunning" : "");
}
std::string caseName(const ::testing::TestParamInfo<HomeCase>& info) { return nameOf(info.param); }
void PrintTo(const HomeCase& c, std::ostream* os) { *os << nameOf(c); }

// What the scan of one home gave: the items offered, and the categories
// left alone with the programs that run.
struct HomeScan {
  std::vector<test::OfferedItem> offered;
  std::map<std::string, std::vector<std::string>> leftAlone;
};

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
    SoftwareSources sources;
    sources.environment = [this](const char* name) { return fixture.variable(name); };
    sources.systemRoot = fixture.system;
    sources.flatpakSystemInstallation = fixture.system / "var/lib/flatpak";
    sources.procRoot = fixture.processes;
    Scanner scanner{fixture.home, ProcessRunningApps(fixture.processes).processNames(), true, nullptr};
    scanner.layout = HomeLayout::linuxDesktop(fixture.home, [](const char*) { return std::optional<std::string>(); });
    scanner.appDataClaims = [home = fixture.home, sources] { return systemAppDataClaims(home, sources); };
    HomeScan result;
    for (const CategoryRule& rule : loadCatalogue(resourcePath("rules-linux.json"))) {
      const RuleScan found = scanner.scanRule(rule);
      if (!found.runningPrograms.empty()) result.leftAlone[rule.id] = found.runningPrograms;
      for (const CleanupItem& item : found.items) {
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
  test::LabelledLinuxHome fixture{dir.path(), {GetParam().kind, GetParam().seed, GetParam().npmRunning}};
};

TEST_P(LabelledHomes, NothingLabelledNeverIsOffered) {
  ASSERT_FALSE(fixture.items.empty());
  const HomeScan scanned = scan();
  const test::LabelReport report = labelReport(fixture.items, scanned.offered);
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
    if (item.category == "removedAppData") leftovers.insert(item.path);
  }
  const bool hasGitKraken = GetParam().kind != HomeKind::family;
  EXPECT_EQ(leftovers, hasGitKraken ? std::set<std::string>{".config/GitKraken"} : std::set<std::string>{});
}

// npm runs as node under its title: its cache and log are left alone, and
// the category says npm runs.
TEST_P(LabelledHomes, ARunningToolsCacheIsLeftAloneAndSaysWhichToolRuns) {
  const HomeScan scanned = scan();
  if (GetParam().kind == HomeKind::family) return;
  if (GetParam().npmRunning) {
    EXPECT_EQ(scanned.leftAlone, (std::map<std::string, std::vector<std::string>>{{"developerCaches", {"npm"}}}));
  } else {
    EXPECT_TRUE(scanned.leftAlone.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LabelledHomes,
                         ::testing::Values(HomeCase{HomeKind::developer, 1}, HomeCase{HomeKind::developer, 2},
                                           HomeCase{HomeKind::family, 1}, HomeCase{HomeKind::family, 2},
                                           HomeCase{HomeKind::mixed, 1}, HomeCase{HomeKind::mixed, 3},
                                           HomeCase{HomeKind::developer, 1, true}, HomeCase{HomeKind::mixed, 2, true}),
                         caseName);

}  // namespace
}  // namespace tidemark
