// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/drop_review.h"

#include <gtest/gtest.h>

namespace tidemark {
namespace {

// Entries differ only in URL and size, so each total below can be checked against the numbers
// passed here.
DropEntry entry(const char* url, std::int64_t size) {
  return {{url, "x", size, std::nullopt, CleanupScope::standard()}, CleanupScope::standard(), true, false, false};
}

// An app whose cache was also dropped on its own: the cache is listed twice.
DropReview reviewWithSharedItem() {
  DropGroup app{"/Applications/A.app",
                "A",
                "/Applications/A.app",
                "com.example.a",
                {entry("/Applications/A.app", 100), entry("/h/Library/Caches/a", 20)}};
  DropGroup files{DropGroup::kFilesID,
                  std::nullopt,
                  std::nullopt,
                  std::nullopt,
                  {entry("/h/Library/Caches/a", 20), entry("/h/Documents/old", 3)}};
  return {"id", {app, files}, {}};
}

TEST(DropReviewSizes, GroupTotalsCountEveryEntry) {
  const DropReview review = reviewWithSharedItem();
  // The app group adds 100 + 20 = 120 and the files group 20 + 3 = 23, so the shared cache counts
  // in full in both.
  EXPECT_EQ(review.groups[0].totalSize(), 120);
  EXPECT_EQ(review.groups[1].totalSize(), 23);
}

TEST(DropReviewSizes, SelectedSizeCountsAnItemOncePerListing) {
  const DropReview review = reviewWithSharedItem();
  EXPECT_EQ(review.selectedSize({}), 0);
  // The cache's URL matches one 20-byte entry in each group, which gives 40. The document adds 3
  // for 43, and "/elsewhere" matches no entry, so it adds nothing.
  EXPECT_EQ(review.selectedSize({"/h/Library/Caches/a"}), 40);
  EXPECT_EQ(review.selectedSize({"/h/Library/Caches/a", "/h/Documents/old", "/elsewhere"}), 43);
}

}  // namespace
}  // namespace tidemark
