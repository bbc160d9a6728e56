// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "model/model_change.h"
#include "model/scan_findings.h"

namespace tidemark {

class BackgroundWork;
struct ModelSetup;

// One scan at a time, in the background: lists the running apps, then scans
// the catalogue rule after rule, each rule keeping only the items no earlier
// one claimed, and hands what it found to the model.
class ScanSession {
 public:
  using Finished = std::function<void(ScanFindings)>;

  ScanSession(const ModelSetup& setup, BackgroundWork& background, ChangeNotice changed);
  ~ScanSession();

  // The share of the rules scanned, from 0 to 1; a rule's share grows as its
  // places are measured.
  double progress() const { return progress_; }
  // The title of the rule being scanned.
  const QString& categoryTitle() const { return categoryTitle_; }

  // Starts a scan, with access to what it reads as the probe says now;
  // `finished` gets what it found, unless it is cancelled before.
  void start(Finished finished);
  // Stops the scan that runs; it publishes nothing.
  void cancel();

 private:
  struct Run;

  void scanNextRule(const std::shared_ptr<Run>& run);
  void setProgress(double value);
  void setCategoryTitle(const QString& value);

  const ModelSetup& setup_;
  BackgroundWork& background_;
  ChangeNotice changed_;
  std::shared_ptr<Run> run_;
  double progress_ = 0;
  QString categoryTitle_;
};

}  // namespace tidemark
