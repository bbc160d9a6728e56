// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/env/uuid.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

namespace tidemark {

namespace {

std::array<std::uint8_t, 16> randomBytes() {
  std::array<std::uint8_t, 16> bytes{};
  try {
    std::random_device device;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      // Four 32-bit words fill the 16 bytes, lowest byte first: 0x11223344 is stored as 44 33 22
      // 11.
      const std::uint32_t word = device();
      for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
  } catch (...) {
    // No entropy source: the id only has to differ between calls, so a
    // clock-seeded generator is enough.
    thread_local std::mt19937_64 fallback(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Overwrites all 16 bytes, including those filled before the device threw, taking the low 8
    // bits of each generated number.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(fallback());
  }
  return bytes;
}

}  // namespace

std::string randomUuid() {
  auto bytes = randomBytes();
  // The version takes the high half of byte 6, so 0xAB becomes 0x4B and the third group starts
  // with 4.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Only the top two bits are fixed: 0xFF becomes 0xBF, and the fourth group starts with 8, 9, a
  // or b.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the five groups; 32 digits and 4 dashes make the 36
    // characters reserved.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace tidemark
