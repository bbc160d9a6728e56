// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "removal/app_inspector.h"
#include "removal/drop_review.h"
#include "rules/safety_rules.h"

namespace tidemark {

// Turns dropped or chosen items into a review: each removable app with its
// leftovers, the loose files and folders, and what is refused. Reads and
// measures only; removes nothing. Synchronous: run it off the GUI thread.
struct DropInspector {
  std::filesystem::path home;
  // The home layout's safety rules for dropped files and folders.
  SafetyRules safety = {};
  // The home layout's roads for apps, asked in turn; an input that none of
  // them takes is a loose item.
  std::vector<std::shared_ptr<const AppInspector>> apps = {};

  DropReview inspect(const std::vector<std::filesystem::path>& urls) const;

 private:
  // What the roads make of each of `urls`; nothing for the loose items.
  std::vector<std::optional<AppOutcome>> appOutcomes(const std::vector<std::filesystem::path>& urls) const;
};

}  // namespace tidemark
