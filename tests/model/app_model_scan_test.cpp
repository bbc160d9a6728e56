// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/app_model.h"
#include "model/category_text.h"

#include <unistd.h>

#include <thread>

#include "model_fixture.h"
#include "support/pool_read_override.h"

namespace tidemark::test {
namespace {

using Phase = AppModel::Phase;

// Runs whole scans through the model and checks what they publish: progress, results, the first
// selection, items kept apart and the cases where a scan is refused. A test lays out files, writes
// the catalogue, makes the model and calls startScan(), then waits for a phase, because the work
// goes on after that call returns. Results follow the order of the rules and leave out rules that
// found nothing, so an index into results() is not one into rules(); scannedCategories() links the
// two. Signal spies count the notices, as one change is to be told once.
class ModelScan : public ModelTest {
 protected:
  // Five folders below Library, one file each (sizes make the order obvious).
  void makeFiveFolders() {
    std::vector<std::string> rules;
    for (int i = 0; i < 5; ++i) {
      const std::string name = "F" + std::to_string(i);
      makeFile(home() / "Library" / name / "item" / "data", 4096 * (i + 1));
      // The folder's name doubles as the rule's id, which is how the cancel test knows the third
      // rule by its title key, category.F2.title.
      rules.push_back(rule(name, "~/Library/" + name));
    }
    writeRules(rules);
  }
};

TEST_F(ModelScan, ProgressStepsThroughTheRulesAndPreselectsSafeCategories) {
  makeFile(home() / "Library/Caches/a/x", 8192);
  makeFile(home() / "Library/Logs/b/y", 4096);
  makeFile(home() / "Library/Other/c/z", 4096);
  // The rules cover a safe one, two to review, one of which deletes for good, and one whose folder
  // is missing. That last rule gives no result but still counts towards the progress.
  writeRules({rule("caches", "~/Library/Caches"), rule("logs", "~/Library/Logs", "review"),
              rule("other", "~/Library/Other", "review", "deletePermanently"), rule("none", "~/Library/Missing")});
  auto model = makeModel();
  std::vector<double> progress;
  // The connection is made before startScan(), so that no step is missed.
  QObject::connect(model.get(), &AppModel::scanProgressChanged, [&] { progress.push_back(model->scanProgress()); });
  QSignalSpy results(model.get(), &AppModel::resultsChanged);

  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));

  // Four rules are worth a quarter each, including the one that finds nothing.
  EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(results.count(), 2);  // cleared at the start, published once at the end
  ASSERT_EQ(model->results().size(), 3u);
  EXPECT_EQ(model->results()[0].id(), "caches");
  // Items of the safe category start out selected; those of the two review categories wait for the
  // user.
  EXPECT_EQ(model->selection(), (AppModel::Selection{home() / "Library/Caches/a"}));
  EXPECT_EQ(model->selectedBytes(), model->results()[0].items[0].size);
  EXPECT_EQ(model->recommendedResults().size(), 1u);
  EXPECT_EQ(model->reviewResults().size(), 2u);
  EXPECT_FALSE(model->selectionDeletesPermanently());
  // The third result is the one that deletes for good. Adding it changes the answer for the whole
  // selection and leaves the earlier choice in place.
  model->setCategorySelected(model->results()[2], true);
  EXPECT_TRUE(model->selectionDeletesPermanently());
  EXPECT_TRUE(model->isSelected(home() / "Library/Caches/a"));
}

// A rule of many places is most of a scan's work: its share grows as each
// place is measured rather than all at once when the rule is done.
TEST_F(ModelScan, ProgressMovesWithinARuleOfManyPlaces) {
  std::string paths;
  for (int i = 0; i < 4; ++i) {
    makeFile(home() / "Library" / ("P" + std::to_string(i)) / "item" / "data", 4096);
    // rule() puts its path between quotes, so the separator closes one string and opens the next:
    // P0","~/Library/P1 turns into two entries of a single paths list. The first round adds no
    // separator.
    paths += std::string(i ? "\",\"" : "") + "~/Library/P" + std::to_string(i);
  }
  writeRules({rule("places", paths), rule("none", "~/Library/Missing")});
  auto model = makeModel();
  std::vector<double> progress;
  QObject::connect(model.get(), &AppModel::scanProgressChanged, [&] { progress.push_back(model->scanProgress()); });
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));

  // Two rules are worth 0.5 each. The four places split the first into steps of 0.5 / 4 = 0.125,
  // and the rule with the missing folder adds its 0.5 in one go.
  EXPECT_EQ(progress, (std::vector<double>{0.125, 0.25, 0.375, 0.5, 1.0}));
}

TEST_F(ModelScan, CancelDuringTheThirdRulePublishesNothing) {
  makeFiveFolders();
  auto model = makeModel();
  // Cancelling from inside the signal stops the scan just as the third rule is announced, a fixed
  // point that does not depend on timing. It also shows that cancelScan() may be called from a
  // slot of the model's own signal.
  QObject::connect(model.get(), &AppModel::scanningCategoryTitleChanged, [&] {
    if (model->scanningCategoryTitle() == "category.F2.title") model->cancelScan();
  });
  QSignalSpy results(model.get(), &AppModel::resultsChanged);
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::idle));
  QTest::qWait(200);  // let the abandoned rule come back

  EXPECT_EQ(model->phase(), Phase::idle);
  EXPECT_TRUE(model->results().empty());
  EXPECT_TRUE(model->selection().empty());
  // Two of five rules were done, 2 / 5 = 0.4. Cancelling leaves the progress where it stood and
  // does not reset it.
  EXPECT_DOUBLE_EQ(model->scanProgress(), 0.4);
  EXPECT_EQ(results.count(), 1);  // only the clearing at the start
}

TEST_F(ModelScan, FoldersThatCouldNotBeReadComeWithTheResultsOnce) {
  const PoolWithoutReadOverride withoutOverride;
  makeFile(home() / "Library/Caches/app/data", 4096);
  makeFile(home() / "Library/Caches/app/sealed/x", 4096);
  // Where permission bits hold nobody back, the folder would be read like its neighbours and there
  // would be nothing to count, so the test is skipped there.
  if (!makeUnreadableFolder(home() / "Library/Caches/app/sealed")) GTEST_SKIP() << "permission bits do not apply";
  // Two rules walk the same folder; it counts once.
  writeRules({rule("first", "~/Library/Caches"), rule("second", "~/Library/Caches", "review")});
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  EXPECT_EQ(model->unreadableFolders().count, 1u);
  EXPECT_EQ(model->unreadableFolders().paths,
            (std::vector<std::filesystem::path>{home() / "Library/Caches/app/sealed"}));

  // Starting over clears the count and the paths together, so a notice about an old scan cannot
  // linger.
  model->startOver();
  EXPECT_EQ(model->unreadableFolders().count, 0u);
  EXPECT_TRUE(model->unreadableFolders().paths.empty());
}

TEST_F(ModelScan, AnItemFoundTwiceStaysWithTheFirstCategory) {
  makeFile(home() / "Library/Caches/shared/x", 4096);
  makeFile(home() / "Library/Caches/other/x", 4096);
  // The same place however the second rule spells it.
  for (const char* again : {"~/Library/Caches", "~/Library//Caches", "~//Library/Caches/"}) {
    SCOPED_TRACE(again);
    writeRules({rule("first", "~/Library/Caches"), rule("second", again, "review")});
    // The catalogue has just been rewritten for this spelling, so a new model is made to read it.
    auto model = makeModel();
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, Phase::results));
    // The second rule loses both items to the first and, left with none, is not among the results.
    // Counting them twice would promise more space than a cleanup can free.
    ASSERT_EQ(model->results().size(), 1u);
    EXPECT_EQ(model->results()[0].id(), "first");
    EXPECT_EQ(model->results()[0].items.size(), 2u);
  }
}

TEST_F(ModelScan, EmptyCatalogueEndsInResultsAtOnce) {
  writeText(dir / "rules.json", "[]");
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  EXPECT_TRUE(model->results().empty());
  EXPECT_TRUE(model->selection().empty());
  // With no rules there is no share to add, so the progress stays at 0 although the scan is over.
  // Callers have to go by the phase, not by a progress of 1.
  EXPECT_EQ(model->scanProgress(), 0);
}

// A catalogue that cannot be used is no empty one: no scan starts, for it
// would find nothing and call the home tidy.
TEST_F(ModelScan, ABrokenCatalogueRefusesScans) {
  // The list stops after a comma, without its closing bracket. The rule before it is whole, yet
  // that is not enough for a scan.
  writeText(dir / "rules.json", "[" + rule("caches", "~/Library/Caches") + ",");
  auto model = makeModel();
  ASSERT_TRUE(model->catalogueProblem());
  EXPECT_EQ(model->catalogueProblem()->kind, CatalogueProblem::Kind::invalid);
  EXPECT_FALSE(model->canScan());
  // startScan() refuses by itself, so a caller that did not ask canScan() first starts nothing
  // either.
  model->startScan();
  EXPECT_EQ(model->phase(), Phase::idle);
  // The message names the file, so the user can tell which catalogue to mend.
  EXPECT_TRUE(model->catalogueProblemText().contains(QString::fromStdString((dir / "rules.json").string())));
}

// Listing the running apps reads the whole process table: the window's
// thread must not wait for it, and the scan still spares their caches.
TEST_F(ModelScan, RunningAppsAreListedOffTheWindowsThreadAndSpared) {
  // Records the thread of each call and then answers like the fake. list() is const, hence the
  // mutable member. The test reads it after the results have arrived, when the listing is over.
  struct RecordingApps : FakeRunningApps {
    mutable std::vector<std::thread::id> listedOn;
    std::vector<RunningApp> list() const override {
      listedOn.push_back(std::this_thread::get_id());
      return FakeRunningApps::list();
    }
  };
  auto recording = std::make_shared<RecordingApps>();
  // The app's id has a capital E and its cache folder a small one; the folder is spared all the
  // same.
  recording->add("com.example.Editor", "Editor");
  apps = recording;
  makeFile(home() / "Library/Caches/com.example.editor/x", 4096);
  makeFile(home() / "Library/Caches/com.example.gone/x", 4096);
  writeRules({R"({"id":"caches","symbol":"x","risk":"safe","action":"moveToTrash",)"
              R"("strategy":"directoryChildren","paths":["~/Library/Caches"],"skipRunningApps":true})"});
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));

  // One listing serves the scan, and it happens on a thread other than the test's, which here
  // plays the window's thread.
  ASSERT_EQ(recording->listedOn.size(), 1u);
  EXPECT_NE(recording->listedOn.front(), std::this_thread::get_id());
  ASSERT_EQ(model->results().size(), 1u);
  ASSERT_EQ(model->results()[0].items.size(), 1u);
  EXPECT_EQ(model->results()[0].items[0].url, home() / "Library/Caches/com.example.gone");
}

TEST_F(ModelScan, StartScanIsRefusedWhileScanningOrCleaning) {
  makeFiveFolders();
  auto model = makeModel();
  QSignalSpy phases(model.get(), &AppModel::phaseChanged);
  model->startScan();
  // The second call comes while the first scan is under way and changes nothing: a single phase
  // change is seen for the two calls.
  model->startScan();
  EXPECT_EQ(phases.count(), 1);
  ASSERT_TRUE(waitForPhase(*model, Phase::results));

  model->cleanSelection();
  // cleanSelection() has switched the phase by the time it returns, so startScan() below surely
  // meets a running cleanup.
  ASSERT_EQ(model->phase(), Phase::cleaning);
  model->startScan();
  EXPECT_EQ(model->phase(), Phase::cleaning);
  // The cleanup is left to finish, which also shows that the refused scan did not disturb it.
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
}

TEST_F(ModelScan, UnchangedWritesNotifyNobody) {
  makeFiveFolders();
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  const CleanupItem item = model->results()[0].items[0];
  // The spies are attached after the scan, so that its own notices are not counted.
  QSignalSpy selection(model.get(), &AppModel::selectionChanged);
  QSignalSpy diskSpy(model.get(), &AppModel::diskChanged);

  model->setItemSelected(item, true);                     // already selected
  model->setCategorySelected(model->results()[0], true);  // all already selected
  model->refresh();                                       // same figures
  EXPECT_EQ(selection.count(), 0);
  EXPECT_EQ(diskSpy.count(), 0);

  model->setItemSelected(item, false);
  // New figures give one notice. Losing the disk altogether is a change as well, from a value to
  // none, and gives the second.
  disk = DiskSpace{1000, 300};
  model->refresh();
  EXPECT_EQ(selection.count(), 1);
  EXPECT_EQ(diskSpy.count(), 1);
  disk.reset();
  model->refresh();
  EXPECT_EQ(diskSpy.count(), 2);
  EXPECT_FALSE(model->disk());
}

// The results the screens show stay as they were; what another user owns is
// kept apart, once, for the command line to list as skipped.
TEST_F(ModelScan, ItemsOfAnotherUserAreKeptApartFromTheResults) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give an item to another user";
  makeFile(home() / "Library/Caches/mine/x", 4096);
  makeFile(home() / "Library/Caches/theirs/x", 8192);
  makeFile(home() / "Library/Logs/theirs/y", 4096);
  for (const char* item : {"Library/Caches/theirs", "Library/Logs/theirs"}) {
    // lchown changes the entry itself and would not follow a link. The files inside still belong
    // to the test's user, so it is the owner of the item that counts, not that of its contents.
    ASSERT_EQ(::lchown((home() / item).c_str(), 65534, 65534), 0);
  }
  // The second rule repeats the folder of the first. Both items there are taken by then, the
  // foreign one too, so it has no entry of its own below.
  writeRules({rule("caches", "~/Library/Caches"), rule("again", "~/Library/Caches"), rule("logs", "~/Library/Logs")});
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  ASSERT_EQ(model->results().size(), 1u);
  EXPECT_EQ(model->results()[0].items.size(), 1u);
  EXPECT_EQ(model->selection(), (AppModel::Selection{home() / "Library/Caches/mine"}));
  const auto& scanned = model->scannedCategories();
  ASSERT_EQ(scanned.size(), 2u);
  EXPECT_EQ(scanned[0].rule, 0u);
  EXPECT_EQ(scanned[0].result, 0u);
  ASSERT_EQ(scanned[0].notOwned.size(), 1u);
  EXPECT_EQ(scanned[0].notOwned[0].url, home() / "Library/Caches/theirs");
  EXPECT_EQ(scanned[0].notOwned[0].size, 8192);
  // The logs rule has index 2 in the catalogue. It found nothing but another user's folder, so it
  // has an entry with that item and no index into results().
  EXPECT_EQ(scanned[1].rule, 2u);
  EXPECT_FALSE(scanned[1].result);
  EXPECT_EQ(scanned[1].notOwned.size(), 1u);
  model->startOver();
  EXPECT_TRUE(model->scannedCategories().empty());
}

// A category whose program runs looks at nothing and offers nothing, but is
// kept in its place with the programs it waits for, when it had anything to
// leave alone; the totals count only what was found.
TEST_F(ModelScan, ACategoryLeftAloneWhileItsProgramRunsIsKeptWithoutItems) {
  layout = LayoutKind::linuxHome;
  makeFile(home() / ".cache/browser/x", 8192);
  makeFile(home() / ".cache/tool/y", 4096);
  const std::string waits = R"(,"skipWhileRunning":["Browser","browser-bin","editor"]})";
  std::string browser = rule("browser", "$XDG_CACHE_HOME/browser");
  std::string absent = rule("absent", "$XDG_CACHE_HOME/absent");
  // The last character of a rule is its closing brace. Replacing it with waits adds the field and
  // closes the object again.
  browser.replace(browser.size() - 1, 1, waits);
  absent.replace(absent.size() - 1, 1, waits);
  writeRules({browser, rule("tool", "$XDG_CACHE_HOME/tool"), absent});
  apps->processes = {"browser", "browser-bin"};
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  ASSERT_EQ(model->results().size(), 1u);
  EXPECT_EQ(model->results()[0].id(), "tool");
  EXPECT_EQ(model->totalBytes(), 4096);
  EXPECT_EQ(model->selection(), (AppModel::Selection{home() / ".cache/tool/y"}));
  const auto& scanned = model->scannedCategories();
  // The absent rule waits for the same programs, but its folder does not exist: there was nothing
  // to leave alone, so it has no entry.
  ASSERT_EQ(scanned.size(), 2u);
  EXPECT_EQ(scanned[0].rule, 0u);
  EXPECT_FALSE(scanned[0].result);
  // The programs found running are listed in the rule's order and spelling, so Browser keeps its
  // capital although the process is browser. The editor is not running and is left out.
  EXPECT_EQ(scanned[0].runningPrograms, (std::vector<std::string>{"Browser", "browser-bin"}));
  EXPECT_EQ(leftAloneText(scanned[0].runningPrograms), "Left alone while Browser and browser-bin run");
  EXPECT_EQ(scanned[1].rule, 1u);
  // Rule 1 has result 0, because the browser rule before it gave no result. Using one index for
  // the other would pick the wrong category.
  EXPECT_EQ(scanned[1].result, 0u);
  EXPECT_TRUE(scanned[1].runningPrograms.empty());
}

// The catalogue may repeat an id: each rule keeps its own result.
TEST_F(ModelScan, RulesSharingAnIdKeepTheirOwnResults) {
  makeFile(home() / "Library/Caches/a/x", 8192);
  makeFile(home() / "Library/Logs/old.log", 4096);
  writeRules({rule("junk", "~/Library/Caches"),
              R"({"id":"junk","symbol":"x","risk":"review","action":"moveToTrash","strategy":"filesByExtension",)"
              R"("paths":["~/Library/Logs"],"extensions":["log"]})"});
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  const auto& scanned = model->scannedCategories();
  ASSERT_EQ(scanned.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // The position in the catalogue tells the two apart. A search by id would end at the first
    // "junk" for both.
    EXPECT_EQ(scanned[i].rule, i);
    ASSERT_EQ(scanned[i].result, i);
    EXPECT_EQ(model->results()[i].rule, model->rules()[i]);
  }
  EXPECT_EQ(model->results()[1].items.at(0).url, home() / "Library/Logs/old.log");
}

TEST_F(ModelScan, AHomeThatIsNoRealFolderIsRefusedForScansDropsAndCleanups) {
  writeText(dir / "file", "not a folder");
  makeLink(dir / "link", home());
  makeFile(home() / "Library/Caches/a/x");
  // With / as the home, ~/etc would be the system's own /etc, so a scan that was not refused would
  // have something to find.
  writeRules({rule("etc", "~/etc"), rule("caches", "~/Library/Caches")});
  const std::pair<std::filesystem::path, HomeProblem> cases[] = {
      {"/", HomeProblem::rootFolder},
      {dir / "link", HomeProblem::symbolicLink},
      {dir / "file", HomeProblem::notAFolder},
      {dir / "missing", HomeProblem::missing},
  };
  for (const auto& [folder, problem] : cases) {
    const auto model = makeModel(folder);
    EXPECT_EQ(model->homeProblem(), problem) << folder;
    EXPECT_TRUE(model->homeProblemText().contains(QString::fromStdString(folder.string()))) << folder;
    EXPECT_FALSE(model->canAcceptDrop());
    model->startScan();
    model->handleDrop({"/etc/passwd", "/usr/bin", folder / "Library/Caches/a"});
    // Through the link this path reaches the real file below home(). A cleanup that followed it
    // would move the item, which the check after the loop would notice.
    model->runCleanup({{{folder / "Library/Caches/a", "a", 4096, std::nullopt, {}}, CleanupAction::moveToTrash, {}}});
    // Work that had been started wrongly would need a moment to show, so the test waits before it
    // looks.
    QTest::qWait(100);
    EXPECT_EQ(model->phase(), Phase::idle) << folder;
    EXPECT_TRUE(model->results().empty());
    EXPECT_FALSE(model->isInspectingDrop());
    EXPECT_FALSE(model->dropReview()) << folder;
  }
  EXPECT_TRUE(std::filesystem::exists(home() / "Library/Caches/a/x"));
  // The plain home raises no problem, so the refusals above come from the folders given and not
  // from the set-up.
  EXPECT_FALSE(makeModel()->homeProblem());
}

TEST_F(ModelScan, SelectionOfOneCategoryLeavesTheOthers) {
  makeFiveFolders();
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  // This is a reference into the model, so it holds as long as no new scan replaces the results.
  const auto& results = model->results();
  ASSERT_EQ(results.size(), 5u);
  QSignalSpy selection(model.get(), &AppModel::selectionChanged);
  model->setCategorySelected(results[1], false);
  EXPECT_EQ(selection.count(), 1) << "one notice for the whole category";
  EXPECT_FALSE(model->isFullySelected(results[1]));
  EXPECT_EQ(model->selectedCount(results[1]), 0);
  EXPECT_TRUE(model->isFullySelected(results[0]));
  // A category without items counts as fully selected, since nothing in it is unselected. Code
  // that draws a tick has to look at the item count as well.
  EXPECT_TRUE(model->isFullySelected(CategoryResult{}));
}

}  // namespace
}  // namespace tidemark::test
