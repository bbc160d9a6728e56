#pragma once

#include <set>
#include <stop_token>
#include <vector>

#include "model/app_model.h"
#include "scan/scanner.h"

namespace tidemark {

// One scan in progress: the rules still to go and what was found so far.
struct AppModel::ScanRun {
  Scanner scanner;
  std::vector<CategoryRule> rules;
  std::size_t index = 0;
  std::set<Path> seen;
  std::vector<CategoryResult> found;
  std::vector<ScannedCategory> scanned;
  std::stop_source stop;
};

}  // namespace tidemark
