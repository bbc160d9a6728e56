// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/category_text.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/env/main_bundle.h"

namespace tidemark {
namespace {

// Checks the words for categories and programs, and goes through both shipped catalogues so that a
// rule added without its texts fails here. A lookup that finds nothing gives back the key or the
// program's own name, which is how a gap is recognised.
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
  // The key comes back with the translations installed too, so an unknown rule shows its key and
  // not an empty text.
  EXPECT_EQ(categoryText(rule, "what"), "category.no-such-rule.what");
}

// Every program a shipped rule waits for has a name to be called by.
TEST(CategoryText, LeftAloneNamesEachProgramOnce) {
  EXPECT_EQ(programName("no-such-program"), "no-such-program");
  ASSERT_TRUE(installTranslations(*QCoreApplication::instance()));
  // Both process names are called Chromium, so the name is said once and the verb is singular. Two
  // different names take "run".
  EXPECT_EQ(leftAloneText({"chromium", "chromium-browse"}), "Left alone while Chromium runs");
  EXPECT_EQ(leftAloneText({"slack", "code"}), "Left alone while Slack and VS Code run");
  for (const char* file : {"rules.json", "rules-linux.json"}) {
    for (const CategoryRule& shipped : loadCatalogue(resourcePath(file))) {
      for (const std::string& program : shipped.skipWhileRunning.value_or(std::vector<std::string>{})) {
        const std::string key = "program." + program;
        // translate() returns its source text when it has no translation, so a result equal to the
        // key means the name is missing.
        EXPECT_NE(QCoreApplication::translate(kTextContext, key.c_str()), QString::fromStdString(key)) << shipped.id;
      }
    }
  }
}

TEST(CategoryText, DisplayNameComesFromTheProgramsBundleInfo) { EXPECT_EQ(appDisplayName(), "Tidemark"); }

}  // namespace
}  // namespace tidemark
