// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "software/app_names.h"
#include "software/claims_index.h"

namespace tidemark {

// One place an app left in a Linux home.
struct LinuxLeftover {
  std::filesystem::path url;  // built by appending to the home, not standardized
  // Found through a name rather than the app's exact id: shown unticked.
  bool isNameMatchOnly = false;

  bool operator==(const LinuxLeftover&) const = default;
};

// Finds what an app left in `home` by its names. Looks only at direct
// children of fixed folders, by whole name, and never through a link (a
// link is neither entered nor offered). Drops what `claims` blocks.
//  - ~/.config, ~/.local/share, ~/.cache, ~/.local/state: <name>
//  - ~: .<name>
//  - ~/.var/app: <id> (exact ids only)
//  - ~/.config/autostart: <name>.desktop
//  - ~/.config/systemd/user: <name>.service
//  - ~/.local/share/icons/hicolor/<size>/apps: <Icon>.<extension>
//  - ~/.local/share/mime/packages: <name>.xml
// A match is by name only unless the name is one of the exact ids.
// Places in that order, children of one folder by name.
std::vector<LinuxLeftover> findLinuxLeftovers(const std::filesystem::path& home, const AppNames& names,
                                              const ClaimsIndex& claims);

}  // namespace tidemark
