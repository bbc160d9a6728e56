// SPDX-License-Identifier: GPL-3.0-or-later
// One program per user: a second start reaches the first; a lock left by a
// program that died is taken over.
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

#include "ui/shell/single_instance.h"

namespace tidemark {
namespace {

using Claim = SingleInstance::Claim;

TEST(SingleInstance, ASecondStartReachesTheFirst) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("run/tidemark"));
  SingleInstance first(folder);
  ASSERT_EQ(first.claim(), Claim::first);
  EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther), 0)
      << "only the user reaches the folder";
  QSignalSpy asked(&first, &SingleInstance::activationRequested);

  SingleInstance second(folder);
  EXPECT_EQ(second.claim(), Claim::another);
  // The second start blocks while it asks, as it does before its own event loop.
  auto answered = std::async(std::launch::async, [&second] { return second.notifyFirst(5000); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 1; }, 5000));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
  EXPECT_TRUE(answered.get());
}

TEST(SingleInstance, NobodyAnsweringIsReported) {
  QTemporaryDir dir;
  SingleInstance lone(dir.filePath(QStringLiteral("tidemark")));
  EXPECT_FALSE(lone.notifyFirst(300));
}

TEST(SingleInstance, ALockLeftByADeadProgramIsTakenOver) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("tidemark"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // A program that held the lock and died without letting go, leaving its socket file too.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    QLockFile lock(folder + QStringLiteral("/instance.lock"));
    lock.setStaleLockTime(0);
    ::_exit(lock.tryLock(0) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/instance.lock")));
  QFile stale(folder + QStringLiteral("/instance.socket"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();

  SingleInstance next(folder);
  EXPECT_EQ(next.claim(), Claim::first);
  SingleInstance another(folder);
  EXPECT_EQ(another.claim(), Claim::another);
}

}  // namespace
}  // namespace tidemark
