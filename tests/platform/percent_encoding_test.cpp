// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/percent_encoding.h"

#include <gtest/gtest.h>

namespace tidemark {
namespace {

// Checks that percentEncoded yields printable ASCII only, and that percentDecoded restores the
// exact bytes or gives no value for a broken escape.
TEST(PercentEncoding, EveryByteStringComesBackExactly) {
  std::string every;
  // The counter is an int because an 8-bit one could never reach 256 and end the loop.
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  const std::string encoded = percentEncoded(every);
  for (const char c : encoded) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
  EXPECT_EQ(percentDecoded(encoded), every);
  EXPECT_EQ(percentEncoded("/home/ann/a b%c\xe9"), "/home/ann/a b%25c%E9");
}

TEST(PercentEncoding, MalformedEscapesDoNotDecode) {
  EXPECT_EQ(percentDecoded("%e9%C3"), "\xe9\xc3");
  EXPECT_EQ(percentDecoded("caf\xc3\xa9"), "caf\xc3\xa9");  // text stands for its own bytes
  // In "%%41" the first escape would be "%4", which is not two hex digits.
  for (const char* text : {"%", "a%", "%4", "%G0", "%0g", "%%41"}) EXPECT_FALSE(percentDecoded(text)) << text;
}

}  // namespace
}  // namespace tidemark
