// SPDX-License-Identifier: GPL-3.0-or-later
// The model needs an application object and its event loop.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/shown_text_check.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Every text shown is one a translator is given.
  ::testing::AddGlobalTestEnvironment(new tidemark::test::ShownTextCheck(TIDEMARK_TRANSLATIONS_FILE));
  return RUN_ALL_TESTS();
}
