#pragma once

#include <filesystem>

namespace tidemark {

// Shows the item selected in the desktop's file manager; where no file
// manager answers, opens the folder that holds it. Never waits.
void revealInFileManager(const std::filesystem::path& item);

}  // namespace tidemark
