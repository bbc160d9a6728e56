// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>

class QWidget;

namespace tidemark {

// Shows the item selected in the desktop's file manager; where no file
// manager answers, opens the folder that holds it. Never waits; `failed` is
// called later, on this thread, when nothing could show it.
void revealInFileManager(const std::filesystem::path& item, std::function<void()> failed = {});

// The same, with a short message over `window` when nothing could show it.
void revealOrSay(const std::filesystem::path& item, QWidget* window);

}  // namespace tidemark
