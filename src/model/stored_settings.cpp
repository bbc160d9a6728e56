// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/stored_settings.h"

#include <QSettings>

#include "platform/env/main_bundle.h"

namespace tidemark {
namespace {

// These names are the keys in the saved store: after renaming one, the value saved under the old
// name is no longer found and the default applies.
constexpr const char* kShowMenuBarIcon = "showMenuBarIcon";
constexpr const char* kShowFreeSpace = "showFreeSpaceInMenuBar";
constexpr const char* kCompletedOnboarding = "hasCompletedOnboarding";
constexpr const char* kWelcomeGuideRequestedAt = "welcomeGuideRequestedAt";
constexpr const char* kHomeLayout = "homeLayout";

std::unique_ptr<QSettings> userStore() {
  // One name serves as both organization and application; without a bundle identifier it is the
  // fixed name given here.
  const QString id = QString::fromStdString(ownBundleIdentifier().value_or("Tidemark"));
  return std::make_unique<QSettings>(id, id);
}

}  // namespace

StoredSettings::StoredSettings(QObject* parent) : QObject(parent), settings_(userStore()) {}

StoredSettings::StoredSettings(const QString& file, QObject* parent)
    : QObject(parent), settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

// Defined here because the header only declares QSettings, and unique_ptr needs the whole type to
// delete it.
StoredSettings::~StoredSettings() = default;

// The default given here must equal the fallback in the matching setter, or a first change could
// go unannounced.
bool StoredSettings::showMenuBarIcon() const { return settings_->value(kShowMenuBarIcon, true).toBool(); }
bool StoredSettings::showFreeSpaceInMenuBar() const { return settings_->value(kShowFreeSpace, true).toBool(); }
bool StoredSettings::hasCompletedOnboarding() const { return settings_->value(kCompletedOnboarding, false).toBool(); }
double StoredSettings::welcomeGuideRequestedAt() const {
  return settings_->value(kWelcomeGuideRequestedAt, 0.0).toDouble();
}

std::optional<LayoutKind> StoredSettings::homeLayout() const {
  return layoutKindFromString(settings_->value(kHomeLayout).toString().toStdString());
}

// The old value has to be read before setValue replaces it. The fallback stands in for a missing
// key: with no icon setting stored, setting it to true compares true with true, so the value is
// written but false is returned and no signal goes out.
bool StoredSettings::store(const char* key, const QVariant& value, const QVariant& fallback) {
  const bool changed = settings_->value(key, fallback) != value;
  settings_->setValue(key, value);
  return changed;
}

// The signal follows the write, so a slot that calls the getter sees the new value.
void StoredSettings::setShowMenuBarIcon(bool on) {
  if (store(kShowMenuBarIcon, on, true)) emit showMenuBarIconChanged(on);
}

void StoredSettings::setShowFreeSpaceInMenuBar(bool on) {
  if (store(kShowFreeSpace, on, true)) emit showFreeSpaceInMenuBarChanged(on);
}

void StoredSettings::setHasCompletedOnboarding(bool on) {
  if (store(kCompletedOnboarding, on, false)) emit hasCompletedOnboardingChanged(on);
}

void StoredSettings::setWelcomeGuideRequestedAt(double secondsSince1970) {
  if (store(kWelcomeGuideRequestedAt, secondsSince1970, 0.0)) emit welcomeGuideRequestedAtChanged(secondsSince1970);
}

void StoredSettings::setHomeLayout(LayoutKind kind) {
  // Saved as the text that homeLayout() parses back. The null fallback equals no layout's name, so
  // a first choice is announced whichever it is.
  if (store(kHomeLayout, QString::fromLatin1(toString(kind)), QString())) emit homeLayoutChanged(kind);
}

void StoredSettings::sync() { settings_->sync(); }

}  // namespace tidemark
