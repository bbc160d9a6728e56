// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "clean/cleaner.h"
#include "model/app_model_options.h"
#include "platform/env/home_folder.h"
#include "rules/category_rule.h"
#include "rules/home_layout.h"

namespace tidemark {

// What a model is given and finds as it starts, fixed from then on: its
// options with the real program's services filled in, the home, the home's
// layout and the catalogue. Every part of the model reads it.
struct ModelSetup {
  explicit ModelSetup(AppModelOptions given);

  // The home folder `options` stand for: theirs, or the current user's
  // (empty when none is known).
  static std::filesystem::path resolveHome(const AppModelOptions& options);

  // Whether the program may read all it scans, asked now.
  bool probeAccess() const;
  // The safety rules of the home as it is now.
  SafetyRules safety() const { return layout.currentSafety(home); }
  // A cleaner for the home, set up as the model's own cleanups are.
  Cleaner makeCleaner() const;

  AppModelOptions options;
  std::filesystem::path home;
  std::optional<HomeProblem> homeProblem;
  LayoutChoice layoutChoice;
  HomeLayout layout;
  std::vector<CategoryRule> rules;
  std::optional<CatalogueProblem> catalogueProblem;
};

}  // namespace tidemark
