#pragma once

#include <cstdint>
#include <string>

namespace tidemark {

// An integer in the current locale ("1,234" in English).
std::string formatInteger(std::int64_t value);

}  // namespace tidemark
