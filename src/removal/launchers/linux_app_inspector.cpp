// SPDX-License-Identifier: GPL-3.0-or-later
#include "removal/launchers/linux_app_inspector.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <unordered_set>

#include "format/text_case.h"
#include "platform/apps/flatpak_uninstall.h"
#include "platform/apps/installed_apps.h"
#include "platform/fs/paths.h"
#include "platform/process/program_path.h"
#include "removal/launchers/linux_leftovers.h"
#include "removal/reviewed_item.h"
#include "software/app_names.h"
#include "software/appimage_names.h"

namespace tidemark {

namespace fs = std::filesystem;

namespace {

// Turns each input path (a launcher, an AppImage or a user Flatpak's folder) into a group of
// entries to remove, a refusal, or both. The system is read once for a whole batch, at the first
// input that is an app, and shared by the later ones. For each input, `identify` settles the kind
// and fills a `LinuxApp`, and `review` builds the outcome from that record alone. Within `review`
// the order counts: the programs come first, then the app's own entries, then the leftovers, since
// the later steps read `group.programs` and skip what `group.entries` already lists.
enum class Kind { appImage, userLauncher, userFlatpak, debianPackage, systemFlatpak, snap, systemLauncher };

// One app as the inspection understands it.
struct LinuxApp {
  Kind kind = Kind::userLauncher;
  fs::path url = {};                            // the input, standardized
  std::optional<DesktopEntry> launcher = {};    // the launcher naming it, when there is one
  std::string id = {};                          // the launcher's id, the Flatpak id or the AppImage's name
  // Left empty for the kinds that cannot be removed here; `review` then falls back to `url` for
  // the group's id and path.
  fs::path removable = {};                      // what the app itself is: AppImage, launcher or Flatpak folder
  std::vector<DesktopEntry> ownLaunchers = {};  // launchers that go with it
  // Set for user and system installs alike, so that `self` can leave this install out of the
  // claims.
  std::optional<InstalledFlatpak> flatpak = {};
  std::optional<std::string> package = {};
  std::optional<std::string> command = {};  // what the user can run when we cannot remove it
};

// The link itself is looked at, not its target, so a symbolic link is not a regular file here; a
// path that cannot be read gives false.
bool isRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Snap names are lower-case letters, digits and "-", an instance key after "_".
bool isSnapName(std::string_view name) {
  // A leading "-" is refused because the name ends up in a command, where it would read as an
  // option.
  return !name.empty() && name.front() != '-' && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Debian package names: lower-case letters, digits, "+", "-", "."; never an option.
bool isPackageName(std::string_view name) {
  // The cast is needed because `isalnum` is undefined for negative char values. It would let an
  // upper-case first letter through, but the check of all characters then refuses it: "g++"
  // passes, "-y" and "Gimp" do not.
  return name.size() >= 2 && std::isalnum(static_cast<unsigned char>(name.front())) &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
         });
}

// The caller checks the name and passes the result as `valid`. A name that fails gives no command
// at all, so the refusal is shown without one: "sudo apt remove" with "gimp" gives "sudo apt
// remove gimp".
std::optional<std::string> commandFor(std::string_view tool, std::string_view name, bool valid) {
  if (!valid) return std::nullopt;
  return std::string(tool) + " " + std::string(name);
}

// The two trailing values are `isNameMatchOnly` and `needsFullDiskAccess`. Callers set the
// optional fields afterwards where they apply.
DropEntry entry(const fs::path& url, std::string name, const fs::path& home, CleanupScope scope, bool ticked) {
  return {reviewedItem(url, std::move(name), locationDetail(url, home)), std::move(scope), ticked, false, false};
}

// Compares paths as they are written and resolves no links, so both sides must be spelled the same
// way, starting from the standardized home.
bool listsEntry(const std::vector<DropEntry>& entries, const fs::path& url) {
  return std::any_of(entries.begin(), entries.end(), [&](const DropEntry& e) { return e.item.url == url; });
}

}  // namespace

bool LinuxAppInspector::isApp(const fs::path& input) const {
  const fs::path url = standardized(input);
  if (isAppImage(url)) return true;
  // Only a direct child of the folder counts, so a path deeper inside a Flatpak is not taken for
  // the app.
  if (url.parent_path() == standardized(home) / ".local/share/flatpak/app") {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(url, ec));
  }
  if (lowercaseExtension(url) != "desktop") return false;
  std::error_code error;
  const auto launcher = readDesktopEntry(url, locale, error, {.followLink = true, .applicationsFolder = {}});
  // `identify` does not repeat this check for applications, so an input has to pass here before it
  // is inspected.
  return launcher && launcher->isApplication();
}

LinuxSystem LinuxAppInspector::readSystem() const {
  LinuxSystem system;
  system.launchers = installedLaunchers(dataFolders, locale);
  // A launcher of the user's that hides a system one by its id leaves that
  // app installed: each folder's launchers claim their names.
  for (const fs::path& folder : dataFolders) {
    // Reading one folder at a time keeps a launcher in one folder from hiding one with the same id
    // in another.
    auto launchers = installedLaunchers({folder}, locale);
    std::move(launchers.begin(), launchers.end(), std::back_inserter(system.software.launchers));
  }
  system.software.flatpaks = installedFlatpaks(home, systemFlatpaks);
  system.software.debianPackages = installedDebianPackages(systemRoot);
  system.software.processes = listLinuxProcesses(procRoot, ::getuid());
  return system;
}

namespace {

// The other kinds are refused, yet their leftovers are still searched for and offered.
bool isRemovable(Kind kind) {
  return kind == Kind::appImage || kind == Kind::userLauncher || kind == Kind::userFlatpak;
}

// Holds references to the inspector and the system, which must outlive it. The home is
// standardized once here, as the tests for paths inside it and the entries' paths build on it.
class Inspection {
 public:
  Inspection(const LinuxAppInspector& inspector, const LinuxSystem& system)
      : in_(inspector), system_(system), home_(standardized(inspector.home)) {}

  // Tries the AppImage first, then the Flatpak folder, and reads anything else as a launcher.
  // Empty when the launcher cannot be read or no user Flatpak matches the folder.
  std::optional<LinuxApp> identify(const fs::path& url) const {
    if (isAppImage(url)) return appImage(url);
    if (url.parent_path() == home_ / ".local/share/flatpak/app") return flatpakFolder(url);
    std::error_code error;
    auto launcher = readDesktopEntry(url, in_.locale, error, {.followLink = true, .applicationsFolder = {}});
    if (!launcher) return std::nullopt;
    return fromLauncher(url, std::move(*launcher));
  }

  AppOutcome review(const LinuxApp& app) const {
    AppOutcome outcome;
    // The id is the path of what would be removed, not of the input. A launcher in the home and
    // the AppImage it starts therefore get the same id, which `inspect` uses to list them once.
    DropGroup group{(app.removable.empty() ? app.url : app.removable).string(),
                    title(app),
                    app.removable.empty() ? app.url : app.removable,
                    app.id,
                    {}};
    if (app.launcher && app.launcher->icon) group.icon = app.launcher->icon;
    // Must be set before the entries are added: `addOwnEntries` and `addLeftovers` both read it.
    group.programs = programs(app);
    if (isRemovable(app.kind)) {
      if (!addOwnEntries(app, group)) {
        // Returning here also leaves out the leftovers: data is not offered while the app it
        // belongs to has to stay.
        outcome.rejected = RejectedDrop{app.url, RejectedDrop::Reason::protectedLocation};
        return outcome;
      }
    } else {
      // No return here, so an outcome can hold both a refusal for the app and a group with its
      // leftovers.
      outcome.rejected = RejectedDrop{app.url, rejection(app.kind), app.command};
    }
    addLeftovers(app, group);
    if (!group.entries.empty()) outcome.group = std::move(group);
    return outcome;
  }

 private:
  static RejectedDrop::Reason rejection(Kind kind) {
    switch (kind) {
      case Kind::debianPackage: return RejectedDrop::Reason::debianPackage;
      case Kind::systemFlatpak: return RejectedDrop::Reason::systemFlatpak;
      case Kind::snap: return RejectedDrop::Reason::snap;
      // `review` calls this only for kinds that are not removable, so the default stands for
      // `systemLauncher`.
      default: return RejectedDrop::Reason::systemLauncher;
    }
  }

  static std::string title(const LinuxApp& app) {
    if (app.launcher && !app.launcher->name.empty()) return app.launcher->name;
    return app.id;
  }

  LinuxApp appImage(const fs::path& url) const {
    // Without a launcher the id is the file name less its extension: "Foo-1.2.AppImage" gives
    // "Foo-1.2".
    LinuxApp app{Kind::appImage, url, std::nullopt, url.stem().string(), url};
    // Integration launchers the user can take away with it.
    for (DesktopEntry& launcher : appImageLaunchers(url, system_.launchers)) {
      // A launcher outside the home is left alone, as it is not the user's to remove.
      if (isInside(launcher.file, home_)) app.ownLaunchers.push_back(std::move(launcher));
    }
    if (!app.ownLaunchers.empty()) {
      // The first launcher found gives the app its title and icon, and its id replaces the one
      // made from the file name.
      app.launcher = app.ownLaunchers.front();
      app.id = app.launcher->appId();
    }
    return app;
  }

  std::optional<LinuxApp> flatpakFolder(const fs::path& url) const {
    const std::string id = url.filename().string();
    for (const InstalledFlatpak& flatpak : system_.software.flatpaks) {
      // A system install with the same id does not count, because the folder given is that of a
      // user install.
      if (flatpak.isUserInstall && flatpak.id == id) return userFlatpak(url, flatpak, std::nullopt);
    }
    return std::nullopt;
  }

  LinuxApp userFlatpak(const fs::path& url, const InstalledFlatpak& flatpak,
                       std::optional<DesktopEntry> launcher) const {
    // `removable` is the install's own folder whether the input was that folder or a launcher, so
    // both inputs lead to the same group id.
    LinuxApp app{Kind::userFlatpak, url, std::move(launcher), flatpak.id, flatpak.folder};
    app.ownLaunchers = flatpakLaunchers(flatpak.id, system_.launchers);
    // When the input was the folder, the app takes its title and icon from its first launcher.
    if (!app.launcher && !app.ownLaunchers.empty()) app.launcher = app.ownLaunchers.front();
    app.flatpak = flatpak;
    return app;
  }

  // The order decides the kind. Flatpak and snap launchers come before the test for the home,
  // which would otherwise take one lying there for a plain user launcher. A launcher naming a
  // Flatpak that is not installed falls through to the later cases.
  LinuxApp fromLauncher(const fs::path& url, DesktopEntry launcher) const {
    if (launcher.flatpakId) {
      if (auto app = flatpakOf(url, launcher)) return *app;
    }
    if (launcher.snapInstanceName || isInside(url, in_.snapLaunchers)) return snap(url, std::move(launcher));
    if (isAppImage(launcher.program) && isInside(url, home_)) {
      LinuxApp app = appImage(standardized(launcher.program));
      // `url` goes back to the launcher that was given, while `removable` stays the AppImage.
      app.url = url;
      return app;
    }
    const std::string id = launcher.appId();
    if (isInside(url, home_)) {
      // The launcher is copied here because the next line moves it into `ownLaunchers`.
      LinuxApp app{Kind::userLauncher, url, launcher, id, url};
      app.ownLaunchers = {std::move(launcher)};
      return app;
    }
    return systemLauncher(url, std::move(launcher));
  }

  std::optional<LinuxApp> flatpakOf(const fs::path& url, const DesktopEntry& launcher) const {
    const InstalledFlatpak* found = nullptr;
    for (const InstalledFlatpak& flatpak : system_.software.flatpaks) {
      // A user install wins over a system one whatever their order: it replaces a system install
      // found earlier, and a system install found later does not replace it.
      if (flatpak.id == *launcher.flatpakId && (!found || flatpak.isUserInstall)) found = &flatpak;
    }
    if (!found) return std::nullopt;
    if (found->isUserInstall) return userFlatpak(url, *found, launcher);
    LinuxApp app{Kind::systemFlatpak, url, launcher, found->id};
    app.flatpak = *found;
    app.command = commandFor("flatpak uninstall --system", found->id, isFlatpakId(found->id));
    return app;
  }

  LinuxApp snap(const fs::path& url, DesktopEntry launcher) const {
    // Snap launchers are named "<snap>_<app>.desktop".
    std::string name = launcher.snapInstanceName.value_or(launcher.appId().substr(0, launcher.appId().find('_')));
    // `name` is worked out before the launcher is moved from. Without an instance name it is the
    // id up to the first "_", so "foo_bar" gives "foo"; an id with no "_" is taken whole.
    LinuxApp app{Kind::snap, url, std::move(launcher), name};
    app.command = commandFor("sudo snap remove", name, isSnapName(name));
    return app;
  }

  LinuxApp systemLauncher(const fs::path& url, DesktopEntry launcher) const {
    LinuxApp app{Kind::systemLauncher, url, std::move(launcher), {}};
    // Read from the stored launcher, since the parameter has just been moved from.
    app.id = app.launcher->appId();
    const auto owners = debianPackagesOwning(in_.systemRoot, {url});
    // With an owning package the launcher counts as that package, the first one if there are
    // several. Otherwise it stays a `systemLauncher`, refused without a command.
    if (auto owner = owners.find(url); owner != owners.end() && !owner->second.empty()) {
      app.kind = Kind::debianPackage;
      app.package = owner->second.front();
      app.command = commandFor("sudo apt remove", *app.package, isPackageName(*app.package));
    }
    return app;
  }

  // What runs as the app: its AppImage, or the program its launcher starts.
  // A runner (flatpak, env, sh…) runs other apps too and is never one.
  std::vector<fs::path> programs(const LinuxApp& app) const {
    if (app.kind == Kind::appImage) return {app.removable};
    if (!app.launcher || app.kind == Kind::userFlatpak || app.kind == Kind::systemFlatpak) return {};
    const fs::path& program = app.launcher->program;
    if (program.empty() || isRunnerProgram(program.filename().string())) return {};
    const auto found = findProgram(program.string(), in_.searchPath);
    if (!found) return {};
    std::error_code ec;
    // The process table names the file a link leads to.
    const fs::path real = fs::canonical(*found, ec);
    // When the links cannot be resolved, the path as found is used rather than none.
    return {ec ? standardized(*found) : real};
  }

  // The program a launcher of the user's starts, while it is on disk:
  // taking the launcher away leaves it, and with it the data it keeps.
  static std::optional<fs::path> stayingProgram(const LinuxApp& app, const std::vector<fs::path>& programs) {
    // For the other kinds the question does not arise: an AppImage is itself what goes, and the
    // rest are not removed by moving a launcher.
    if (app.kind != Kind::userLauncher) return std::nullopt;
    for (const fs::path& program : programs) {
      std::error_code ec;
      if (fs::is_regular_file(program, ec)) return program;
    }
    return std::nullopt;
  }

  // The app's own entries; false when what it is cannot be removed safely.
  bool addOwnEntries(const LinuxApp& app, DropGroup& group) const {
    if (app.kind == Kind::userFlatpak) {
      // The id becomes the argument of the uninstall command, so one that is not a valid Flatpak
      // id makes the whole app refused.
      if (!isFlatpakId(app.id)) return false;
      DropEntry uninstall = entry(app.removable, title(app), home_, CleanupScope::standard(), false);
      uninstall.uninstallsFlatpak = app.id;
      group.entries.push_back(std::move(uninstall));
      return true;
    }
    if (!isSafeToRemove(app.removable, home_, in_.safety)) return false;
    group.entries.push_back(
        entry(app.removable, app.removable.filename().string(), home_, CleanupScope::standard(), true));
    group.entries.back().programStays = stayingProgram(app, group.programs);
    // A user launcher is its own `removable` and is in this list as well; `addTrashable` skips a
    // path already listed.
    for (const DesktopEntry& launcher : app.ownLaunchers) addTrashable(launcher.file, CleanupScope::standard(), group);
    if (app.kind == Kind::appImage) addIcons(app, group);
    return true;
  }

  // A file that is not safe to remove is left out silently, whereas for the app itself the same
  // test refuses the app.
  void addTrashable(const fs::path& file, const CleanupScope& scope, DropGroup& group) const {
    const fs::path url = standardized(file);
    if (!listsEntry(group.entries, url) && isSafeToRemove(url, home_, in_.safety)) {
      group.entries.push_back(entry(url, url.filename().string(), home_, scope, true));
    }
  }

  // The icons an integrator installed for the AppImage's launchers.
  void addIcons(const LinuxApp& app, DropGroup& group) const {
    const fs::path hicolor = home_ / ".local/share/icons/hicolor";
    std::error_code ec;
    for (const DesktopEntry& launcher : app.ownLaunchers) {
      // An icon given as a path has no name to look for in the theme.
      if (!launcher.icon || launcher.icon->find('/') != std::string::npos) continue;
      for (fs::directory_iterator size(hicolor, ec), end; !ec && size != end; size.increment(ec)) {
        // Each size has its own error code, so a size without an "apps" folder is skipped and does
        // not end the outer loop.
        std::error_code listError;
        for (fs::directory_iterator it(size->path() / "apps", listError), last; !listError && it != last;
             it.increment(listError)) {
          // The extension is ignored: the icon name "foo" matches both "foo.png" and "foo.svg".
          if (it->path().stem() == *launcher.icon && isRegularFile(it->path())) {
            addTrashable(it->path(), CleanupScope::appLeftover(app.id), group);
          }
        }
      }
    }
  }

  AppNames names(const LinuxApp& app) const {
    if (app.kind == Kind::appImage) return appImageAppNames(app);
    if (app.launcher) return AppNames::of(*app.launcher, app.package);
    if (app.kind == Kind::userFlatpak) {
      DesktopEntry asLauncher;
      asLauncher.fileId = app.id + ".desktop";
      asLauncher.flatpakId = app.id;
      return AppNames::of(asLauncher);
    }
    return AppNames({{app.id, NameSource::exec}});
  }

  // An integration launcher's names, then those the AppImage gives itself.
  AppNames appImageAppNames(const LinuxApp& app) const {
    std::vector<AppName> all =
        app.launcher ? AppNames::of(*app.launcher).all() : std::vector<AppName>{{app.id, NameSource::exec}};
    const std::vector<AppName> own =
        appImageNames(app.removable.filename().string(), embeddedDesktopEntry(app.removable, in_.unsquashfs));
    all.insert(all.end(), own.begin(), own.end());
    return AppNames(std::move(all));
  }

  // Collects what belongs to the app itself. If its own launchers, package or programs counted as
  // claims, they would block the very leftovers being looked for.
  ClaimsExclusion self(const LinuxApp& app, const std::vector<fs::path>& programs) const {
    ClaimsExclusion self;
    self.launcherFiles.insert(app.url);
    if (app.launcher) self.launcherFiles.insert(app.launcher->file);
    for (const DesktopEntry& launcher : app.ownLaunchers) self.launcherFiles.insert(launcher.file);
    // Shadowed launchers of the same id are other installs, and keep their claims.
    if (app.flatpak) {
      self.flatpak = app.flatpak;
      self.flatpakAppId = app.flatpak->id;
    }
    if (app.package) self.packages.insert(*app.package);
    self.executables.insert(programs.begin(), programs.end());
    return self;
  }

  void addLeftovers(const LinuxApp& app, DropGroup& group) const {
    const ClaimsIndex claims = ClaimsIndex::build(system_.software, self(app, group.programs));
    const std::optional<fs::path> staying = stayingProgram(app, group.programs);
    for (const LinuxLeftover& leftover : findLinuxLeftovers(home_, names(app), claims)) {
      // The first test keeps an icon that `addIcons` has already added from being listed twice.
      if (listsEntry(group.entries, leftover.url) || !isSafeLeftover(leftover.url, app.id, home_, in_.safety)) continue;
      // Starts ticked only for an exact id. The conditions below can only take the tick away, so
      // their order does not matter.
      DropEntry found = entry(leftover.url, leftover.url.filename().string(), home_, CleanupScope::appLeftover(app.id),
                              !leftover.isNameMatchOnly);
      found.isNameMatchOnly = leftover.isNameMatchOnly;
      // An app that stays installed unless the user asks (a Flatpak is only
      // uninstalled when ticked, the system's apps by a command) may still use these.
      if (app.kind != Kind::appImage && app.kind != Kind::userLauncher) found.isPreselected = false;
      if (!isRemovable(app.kind)) found.otherCopy = app.url;
      if (staying) {
        found.programStays = staying;
        found.isPreselected = false;
      }
      group.entries.push_back(std::move(found));
    }
  }

  const LinuxAppInspector& in_;
  const LinuxSystem& system_;
  fs::path home_;
};

}  // namespace

std::vector<std::optional<AppOutcome>> LinuxAppInspector::inspect(const std::vector<fs::path>& urls) const {
  std::vector<std::optional<AppOutcome>> outcomes;
  std::optional<LinuxSystem> system;
  std::unordered_set<std::string> listed;
  for (const fs::path& url : urls) {
    // The slot is added before any test, so the result has one place per input, in input order;
    // `continue` leaves it empty.
    outcomes.emplace_back();
    if (!isApp(url)) continue;
    if (!system) system = readSystem();
    AppOutcome outcome = inspect(url, *system);
    if (!outcome.group && !outcome.rejected) continue;
    // A launcher and the AppImage it starts are one app, listed once.
    if (outcome.group && !listed.insert(outcome.group->id).second) outcome.group.reset();
    // A repeated app still fills its slot, without a group: given a launcher and then its
    // AppImage, the first slot has the group and the second has none.
    outcomes.back() = std::move(outcome);
  }
  return outcomes;
}

// Expects an input that `isApp` has accepted. An empty outcome means nothing was identified.
AppOutcome LinuxAppInspector::inspect(const fs::path& input, const LinuxSystem& system) const {
  const Inspection inspection(*this, system);
  const auto app = inspection.identify(standardized(input));
  if (!app) return {};
  return inspection.review(*app);
}

}  // namespace tidemark
