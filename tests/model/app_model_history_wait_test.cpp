// SPDX-License-Identifier: GPL-3.0-or-later
// A cleanup whose history another process holds (the command line cleaning
// the same home) waits for it off the window's thread and says so.
#include <QThreadPool>

#include "clean/history.h"
#include "held_cleaner_calls.h"
#include "model/app_model.h"
#include "model_fixture.h"
#include "support/held_history_lock.h"

namespace tidemark::test {
namespace {

using Phase = AppModel::Phase;
using Call = HeldCleanerCalls::Call;

// Checks that a cleanup waits, without blocking the window's thread, while another holder has the
// history lock. The one test runs for two moments: the lock is taken before anything moves, or
// after the clean call has started but before its report is written. Held cleaner calls fix that
// moment, and releasing the lock lets the cleanup go on to its summary and its history entry.
struct HeldWhen {
  const char* name;
  // Before the items move, or once they have moved and the report is to be written.
  bool afterTheMoves;
};

// GoogleTest finds this by its name and uses it to show the parameter in messages.
void PrintTo(const HeldWhen& when, std::ostream* out) { *out << when.name; }

class ModelHistoryWait : public ModelTest, public ::testing::WithParamInterface<HeldWhen> {
 protected:
  void SetUp() override {
    // A held call occupies a pool thread. At least four are allowed, and a higher limit is kept.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
    cleanerCalls = held;
    makeFile(home() / "Library/Caches/a/x", 8192);
    writeRules({rule("caches", "~/Library/Caches")});
    model = makeModel();
    model->startScan();
    ASSERT_TRUE(waitForPhase(*model, Phase::results));
  }
  void TearDown() override { held->releaseAll(); }

  std::shared_ptr<HeldCleanerCalls> held = std::make_shared<HeldCleanerCalls>();
  std::unique_ptr<AppModel> model;
};

TEST_P(ModelHistoryWait, WaitsWhileAnotherProcessHoldsTheHistoryAndThenRecordsTheCleanup) {
  const bool afterTheMoves = GetParam().afterTheMoves;
  const std::filesystem::path history = dir / "history.json";
  // Optional because the lock is taken at one of two places, depending on the parameter.
  std::optional<HeldHistoryLock> other;
  if (!afterTheMoves) other.emplace(history);
  held->hold(Call::clean);
  model->cleanSelection();
  EXPECT_EQ(model->phase(), Phase::cleaning);
  if (afterTheMoves) {
    // The call has started but is held, so the lock is taken after the cleanup's first step and
    // before its report can be written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->started(Call::clean) == 1; }, 10000));
    other.emplace(history);
  }
  held->release(Call::clean);
  ASSERT_TRUE(other->isHeld()) << "the window's thread came back only once the lock was let go";

  // No event loop has run since the release, so the spy sees both changes, to waiting and back: 2
  // in all.
  QSignalSpy waiting(model.get(), &AppModel::isWaitingForHistoryChanged);
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->isWaitingForHistory(); }, 10000));
  EXPECT_EQ(model->phase(), Phase::cleaning);
  EXPECT_EQ(held->started(Call::clean), afterTheMoves ? 1 : 0) << "nothing moves before the history can take it";
  EXPECT_EQ(std::filesystem::exists(home() / "Library/Caches/a"), !afterTheMoves);

  other->release();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  EXPECT_FALSE(model->isWaitingForHistory());
  EXPECT_EQ(waiting.count(), 2);
  EXPECT_FALSE(std::filesystem::exists(home() / "Library/Caches/a"));
  const std::vector<CleanupReport> recorded = loadHistory(history);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].trashed, model->lastReport()->trashed);
  // The shared id shows that the entry on disk and the report on screen are the same cleanup.
  EXPECT_EQ(model->lastReport()->id, recorded[0].id);
  EXPECT_FALSE(model->historyWriteFailed());
}

INSTANTIATE_TEST_SUITE_P(Held, ModelHistoryWait,
                         ::testing::Values(HeldWhen{"BeforeTheCleanup", false}, HeldWhen{"WhenItIsRecorded", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace tidemark::test
