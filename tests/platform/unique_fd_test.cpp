// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fs/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace tidemark {
namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// One owner at a time, closed once when the last one lets go, and the errno
// of a failure that came before survives the closing.
TEST(UniqueFd, ClosesOnceWhenItsLastOwnerLetsGoAndKeepsErrno) {
  const int raw = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  {
    UniqueFd first(raw);
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), raw);
    errno = ENOENT;
    first.reset();  // holds nothing: closes nothing
    EXPECT_TRUE(isOpen(raw));
    UniqueFd third;
    third = std::move(second);
    EXPECT_TRUE(isOpen(raw));
    errno = ENOENT;
  }
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(isOpen(raw));

  UniqueFd released(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const int kept = released.release();
  EXPECT_FALSE(released);
  EXPECT_TRUE(isOpen(kept));
  UniqueFd again(kept);
  EXPECT_FALSE(again.close());
  EXPECT_FALSE(isOpen(kept));
  EXPECT_FALSE(again.close());  // nothing left to close
}

}  // namespace
}  // namespace tidemark
