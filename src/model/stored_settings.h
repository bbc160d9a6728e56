// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "rules/home_layout.h"

class QSettings;

namespace tidemark {

// The program's stored settings. Every window reads and writes them
// through one instance, so a change made in one shows at once in the others.
class StoredSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool showMenuBarIcon READ showMenuBarIcon WRITE setShowMenuBarIcon NOTIFY showMenuBarIconChanged)
  Q_PROPERTY(bool showFreeSpaceInMenuBar READ showFreeSpaceInMenuBar WRITE setShowFreeSpaceInMenuBar NOTIFY
                 showFreeSpaceInMenuBarChanged)
  Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY
                 hasCompletedOnboardingChanged)
  Q_PROPERTY(double welcomeGuideRequestedAt READ welcomeGuideRequestedAt WRITE setWelcomeGuideRequestedAt NOTIFY
                 welcomeGuideRequestedAtChanged)

 public:
  // The user's store, named after the program's bundle identifier.
  explicit StoredSettings(QObject* parent = nullptr);
  // A store in one file (tests, isolated runs).
  explicit StoredSettings(const QString& file, QObject* parent = nullptr);
  ~StoredSettings() override;

  bool showMenuBarIcon() const;
  bool showFreeSpaceInMenuBar() const;
  bool hasCompletedOnboarding() const;
  double welcomeGuideRequestedAt() const;
  // The home layout the user chose; absent until one is chosen (or when the
  // stored text names none).
  std::optional<LayoutKind> homeLayout() const;

  void setShowMenuBarIcon(bool on);
  void setShowFreeSpaceInMenuBar(bool on);
  void setHasCompletedOnboarding(bool on);
  void setWelcomeGuideRequestedAt(double secondsSince1970);
  void setHomeLayout(LayoutKind kind);

  // Writes pending changes to disk now.
  void sync();

 signals:
  void showMenuBarIconChanged(bool on);
  void showFreeSpaceInMenuBarChanged(bool on);
  void hasCompletedOnboardingChanged(bool on);
  void welcomeGuideRequestedAtChanged(double secondsSince1970);
  void homeLayoutChanged(LayoutKind kind);

 private:
  // Stores the value; true when it differed from what was stored.
  bool store(const char* key, const QVariant& value, const QVariant& fallback);

  std::unique_ptr<QSettings> settings_;
};

}  // namespace tidemark
