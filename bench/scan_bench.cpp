// Runs one measurement as a whole process so it can be timed against du:
//   tidemark_scan_bench size PATH              allocated bytes of PATH
//   tidemark_scan_bench scan HOME CATALOGUE    every rule of the catalogue, in order
#include <cstdio>
#include <cstring>
#include <string>

#include "rules/category_rule.h"
#include "scan/allocated_size.h"
#include "scan/scanner.h"

namespace {

int scanAll(const char* home, const char* catalogue) {
  const auto rules = tidemark::loadCatalogue(catalogue);
  if (rules.empty()) {
    std::fprintf(stderr, "no rules in %s\n", catalogue);
    return 1;
  }
  const tidemark::Scanner scanner{home, {}, true, nullptr};
  long long total = 0;
  for (const auto& rule : rules) {
    const auto items = scanner.scan(rule);
    long long bytes = 0;
    for (const auto& item : items) bytes += item.size;
    total += bytes;
    std::printf("%-16s %6zu items %14lld bytes\n", rule.id.c_str(), items.size(), bytes);
  }
  std::printf("%-16s %6s       %14lld bytes\n", "total", "", total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "size") == 0) {
    std::printf("%lld\n", static_cast<long long>(tidemark::allocatedSize(argv[2])));
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "scan") == 0) return scanAll(argv[2], argv[3]);
  std::fprintf(stderr, "usage: %s size PATH | scan HOME CATALOGUE\n", argv[0]);
  return 2;
}
