// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/cleanup_item.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

namespace tidemark {
namespace {

// Copies share one block of bytes: each keeps the path whatever becomes of
// the others, on any thread.
TEST(ItemPathValue, CopiesKeepTheirPathAndComparesAsPaths) {
  std::vector<ItemPath> copies;
  {
    // The inner scope destroys the original before any copy is read, so a copy that only pointed
    // into it would dangle here.
    const ItemPath original(std::filesystem::path("/home/ann/.npm/_logs/2027-01-03-debug-0.log"));
    for (int i = 0; i < 4; ++i) copies.push_back(original);
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread reads its own element, so the vector needs no lock and only the bytes behind the
    // four copies are shared. The index is captured by value because the loop changes it.
    threads.emplace_back([&copies, t] {
      for (int i = 0; i < 10000; ++i) {
        ItemPath mine = copies[t];
        ItemPath moved = std::move(mine);
        EXPECT_TRUE(mine.empty());
        // Assigning to the moved-from path must make it usable again, and it drops and retakes a
        // share of the bytes on each of the 10000 rounds.
        mine = moved;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const ItemPath& copy : copies) EXPECT_STREQ(copy.c_str(), "/home/ann/.npm/_logs/2027-01-03-debug-0.log");
  EXPECT_EQ(copies[0].path(), std::filesystem::path("/home/ann/.npm/_logs/2027-01-03-debug-0.log"));
  EXPECT_EQ(copies[0].filename(), "2027-01-03-debug-0.log");

  EXPECT_EQ(ItemPath("/a//b"), ItemPath("/a/b"));
  EXPECT_EQ(ItemPath("/a//b"), std::filesystem::path("/a/b"));
  // A trailing slash adds an empty last element to a std::filesystem::path, so this pair differs,
  // while doubled separators inside a path do not count.
  EXPECT_NE(ItemPath("/a/b/"), ItemPath("/a/b"));
  EXPECT_TRUE(ItemPath("").empty());
  EXPECT_STREQ(ItemPath().c_str(), "");
  // As bytes '-' (0x2D) sorts before '/' (0x2F), but by elements "a" sorts before "a-b". The two
  // orders disagree on this pair, so a lookup that ordered differently from the set could miss.
  const std::set<ItemPath, ItemPathLess> set = {ItemPath("/a/b"), ItemPath("/a-b")};
  EXPECT_TRUE(set.contains(std::filesystem::path("/a/b")));
  EXPECT_FALSE(set.contains(std::filesystem::path("/a")));
}

TEST(CleanupScopeValue, LeftoverIdentifiersCompareWithCase) {
  const auto lower = CleanupScope::appLeftover("com.example.app");
  EXPECT_NE(lower, CleanupScope::appLeftover("COM.EXAMPLE.APP"));
  EXPECT_EQ(lower, CleanupScope::appLeftover("com.example.app"));
  EXPECT_EQ(hashValue(lower), hashValue(CleanupScope::appLeftover("com.example.app")));
  EXPECT_NE(CleanupScope::standard(), CleanupScope::application());
  const std::unordered_set<CleanupScope> scopes = {CleanupScope::standard(), CleanupScope::application(), lower,
                                                   CleanupScope::appLeftover("COM.EXAMPLE.APP"), lower};
  // Five values go in and lower appears twice, so four remain; the upper-case identifier stays
  // separate.
  EXPECT_EQ(scopes.size(), 4u);
}

TEST(CleanupItemValue, SameUrlIsSameIdButNotSameValue) {
  const CleanupItem item{"/home/ann/Library/Caches/x", "x", 4096, "~/Library/Caches", CleanupScope::standard()};
  // Each of the five copies changes one field, so equality or hashing that skipped that field
  // would fail on exactly one variant.
  std::vector<CleanupItem> variants(5, item);
  variants[0].url = "/home/ann/Library/Caches/y";
  variants[1].name = "X";
  variants[2].size = 8192;
  variants[3].detail.reset();
  variants[4].scope = CleanupScope::appLeftover("x");
  for (const auto& variant : variants) {
    EXPECT_NE(variant, item);
    EXPECT_NE(hashValue(variant), hashValue(item));
  }
  EXPECT_EQ(variants[1].id(), item.id());
  // Equal paths hash alike even when spelled with repeated separators.
  CleanupItem spelled = item;
  spelled.url = "/home/ann//Library/Caches/x";
  // Equality is asserted first because equal hashes are required only of equal values.
  ASSERT_EQ(spelled, item);
  EXPECT_EQ(hashValue(spelled), hashValue(item));
  // The object it was found as is no part of the value: found again, it is the same item.
  CleanupItem stamped = item;
  stamped.identity = ItemIdentity{1, 2, 3};
  EXPECT_EQ(stamped, item);
  EXPECT_EQ(hashValue(stamped), hashValue(item));
}

}  // namespace
}  // namespace tidemark
