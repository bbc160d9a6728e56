// SPDX-License-Identifier: GPL-3.0-or-later
// The cleaning screen says when a cleanup waits for another one to finish
// with the history, and stays responsive meanwhile.
#include <QLabel>

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "support/held_history_lock.h"
#include "ui/screens/cleaning/cleaning_view.h"

namespace tidemark {
namespace {

using Phase = AppModel::Phase;

class CleaningViewTest : public test::ModelTest {};

TEST_F(CleaningViewTest, SaysWhileItWaitsForAnotherCleanup) {
  test::makeFile(home() / "Library/Caches/a/blob", 8192);
  writeRules({rule("caches", "~/Library/Caches")});
  auto model = makeModel();
  model->startScan();
  ASSERT_TRUE(waitForPhase(*model, Phase::results));
  CleaningView view(*model);
  view.show();
  auto* waiting = view.findChild<QLabel*>(QStringLiteral("waitingNote"));
  ASSERT_TRUE(waiting);
  EXPECT_FALSE(waiting->isVisibleTo(&view));

  test::HeldHistoryLock other(dir / "history.json");
  model->cleanSelection();
  ASSERT_TRUE(QTest::qWaitFor([&] { return waiting->isVisibleTo(&view); }, 10000));
  EXPECT_EQ(waiting->text(), "Waiting for another cleanup to finish\u2026 This one goes on as soon as it is done.");
  EXPECT_TRUE(other.isHeld());
  other.release();
  ASSERT_TRUE(waitForPhase(*model, Phase::summary));
  EXPECT_FALSE(waiting->isVisibleTo(&view));
}

}  // namespace
}  // namespace tidemark
