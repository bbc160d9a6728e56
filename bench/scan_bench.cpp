// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one measurement as a whole process so it can be timed against du:
//   tidemark_scan_bench size PATH [--threads N]             allocated bytes of PATH
//   tidemark_scan_bench scan HOME CATALOGUE [--threads N]   every rule of the catalogue, in order
// N counts the calling thread; 0 (the default) is the program's own choice.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rules/category_rule.h"
#include "scan/allocated_size.h"
#include "scan/scanner.h"
#include "scan/work_pool.h"

namespace {

int measureSize(const char* path, unsigned threads) {
  tidemark::WorkPool pool(threads);
  const auto sizes = tidemark::allocatedSizes({path}, {}, pool);
  std::printf("%lld\n", static_cast<long long>(sizes.front()));
  return 0;
}

int scanAll(const char* home, const char* catalogue, unsigned threads) {
  const auto rules = tidemark::loadCatalogue(catalogue);
  if (rules.empty()) {
    std::fprintf(stderr, "no rules in %s\n", catalogue);
    return 1;
  }
  tidemark::Scanner scanner{home, {}, true, nullptr, threads};
  // The synthetic home is a macOS home, scanned with rules.json.
  scanner.layout = tidemark::HomeLayout::macos();
  long long total = 0;
  for (const auto& rule : rules) {
    const auto start = std::chrono::steady_clock::now();
    const auto items = scanner.scan(rule);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    long long bytes = 0;
    for (const auto& item : items) bytes += item.size;
    total += bytes;
    std::printf("%-16s %6zu items %14lld bytes %8.1f ms\n", rule.id.c_str(), items.size(), bytes, took.count());
  }
  std::printf("%-16s %6s       %14lld bytes\n", "total", "", total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = 0;
  if (argc >= 2 && std::strcmp(argv[argc - 2], "--threads") == 0) {
    threads = static_cast<unsigned>(std::strtoul(argv[argc - 1], nullptr, 10));
    argc -= 2;
  }
  if (argc == 3 && std::strcmp(argv[1], "size") == 0) return measureSize(argv[2], threads);
  if (argc == 4 && std::strcmp(argv[1], "scan") == 0) return scanAll(argv[2], argv[3], threads);
  std::fprintf(stderr, "usage: %s size PATH | scan HOME CATALOGUE [--threads N]\n", argv[0]);
  return 2;
}
