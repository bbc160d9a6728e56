/*
 * Checks that equality and hashing agree for cleanup scopes and items, as unordered containers
 * require. An item is compared by its path, name, size, detail and scope, while the identity it
 * was found with is left out.
 */
#include "rules/cleanup_item.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace tidemark {
namespace {

TEST(CleanupScopeValue, LeftoverIdentifiersCompareWithCase) {
  const auto lower = CleanupScope::appLeftover("com.example.app");
  EXPECT_NE(lower, CleanupScope::appLeftover("COM.EXAMPLE.APP"));
  EXPECT_EQ(lower, CleanupScope::appLeftover("com.example.app"));
  EXPECT_EQ(hashValue(lower), hashValue(CleanupScope::appLeftover("com.example.app")));
  EXPECT_NE(CleanupScope::standard(), CleanupScope::application());
  const std::unordered_set<CleanupScope> scopes = {CleanupScope::standard(), CleanupScope::application(), lower,
                                                   CleanupScope::appLeftover("COM.EXAMPLE.APP"), lower};
  // Five scopes go in, but lower is listed twice. The two spellings of the identifier count apart.
  EXPECT_EQ(scopes.size(), 4u);
}

TEST(CleanupItemValue, SameUrlIsSameIdButNotSameValue) {
  const CleanupItem item{"/home/ann/Library/Caches/x", "x", 4096, "~/Library/Caches", CleanupScope::standard()};
  // One variant for each field that is part of the value, changed in that field alone.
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
  // This variant differs only in its name, so the id does not depend on it.
  EXPECT_EQ(variants[1].id(), item.id());
  // Equal paths hash alike even when spelled with repeated separators.
  CleanupItem spelled = item;
  spelled.url = "/home/ann//Library/Caches/x";
  // Equality has to hold first, since only then must the hashes match.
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
