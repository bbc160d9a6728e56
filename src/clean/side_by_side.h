// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace tidemark {

// Calls `work(i)` for every i below `count` on a few threads at once, the
// caller's among them, and returns once all are done. For steps that each
// wait for the disk: an unlink that frees a file's blocks on a file system
// mounted with `discard` waits for the discard, and several overlap.
inline void sideBySide(std::size_t count, const std::function<void(std::size_t)>& work) {
  constexpr std::size_t kMostThreads = 8;
  constexpr std::size_t kStepsPerThread = 16;
  const std::size_t threads = std::min({kMostThreads, std::max<std::size_t>(1, std::thread::hardware_concurrency()),
                                        (count + kStepsPerThread - 1) / kStepsPerThread});
  std::atomic<std::size_t> next = 0;
  const auto take = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::jthread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(take);
  take();
}

}  // namespace tidemark
