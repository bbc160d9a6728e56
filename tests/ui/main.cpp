// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests need an application object and its event loop. They run
// offscreen unless told otherwise, also when ctest lists them at build time.
#include <QApplication>

#include <gtest/gtest.h>

#include "support/shown_text_check.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Every text shown is one a translator is given.
  ::testing::AddGlobalTestEnvironment(new tidemark::test::ShownTextCheck(TIDEMARK_TRANSLATIONS_FILE));
  return RUN_ALL_TESTS();
}
