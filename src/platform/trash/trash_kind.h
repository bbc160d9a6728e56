// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tidemark {

// Which Trash a home uses: the ".Trash" folder of a macOS home, or the
// FreeDesktop.org Trash ($XDG_DATA_HOME/Trash and the per-volume trashes)
// that Linux file managers and trash-cli share.
enum class TrashKind { homeFolder, freedesktop };

}  // namespace tidemark
