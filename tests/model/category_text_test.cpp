/*
 * Looks up the texts of catalogue rules and the program's display name, first with an invented
 * rule that has no text, then with the rules loaded from both rule files.
 */
#include "model/category_text.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/main_bundle.h"

namespace tidemark {
namespace {

TEST(CategoryText, ShippedTextsAndTheKeyWhenMissing) {
  CategoryRule rule;
  rule.id = "no-such-rule";
  EXPECT_EQ(categoryText(rule, "title"), "category.no-such-rule.title");

  ASSERT_TRUE(installTranslations(*QCoreApplication::instance()));
  for (const char* file : {"rules.json", "rules-linux.json"}) {
    for (const CategoryRule& shipped : loadCatalogue(resourcePath(file))) {
      for (const char* kind : {"title", "what", "effect"}) {
        const QString text = categoryText(shipped, kind);
        EXPECT_FALSE(text.startsWith("category.")) << shipped.id << " " << kind;
      }
    }
  }
  // The fallback to the key also holds once this test has installed the translations, so the
  // prefix checked above still tells a missing text from a present one.
  EXPECT_EQ(categoryText(rule, "what"), "category.no-such-rule.what");
}

TEST(CategoryText, DisplayNameComesFromTheProgramsBundleInfo) { EXPECT_EQ(appDisplayName(), "Tidemark"); }

}  // namespace
}  // namespace tidemark
