#pragma once

#include <QString>

#include <cstdint>

namespace tidemark {

// A byte count as the screens show it ("Zero KB", "1.5 MB").
QString sizeText(std::int64_t bytes);

}  // namespace tidemark
