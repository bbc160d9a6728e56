// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace tidemark::test {

// Formats in a fixed locale, whatever the machine's, and restores it after.
class WithLocale : public ::testing::Test {
 protected:
  void SetUp() override { use("en_US"); }
  void TearDown() override { use(saved_.getName()); }
  static void use(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name), status);
    ASSERT_TRUE(U_SUCCESS(status)) << name;
  }

 private:
  icu::Locale saved_ = icu::Locale::getDefault();
};

}  // namespace tidemark::test
