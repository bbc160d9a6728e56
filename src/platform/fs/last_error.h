#pragma once

#include <cerrno>
#include <system_error>

namespace tidemark {

// The system error the call that just failed left in errno.
inline std::error_code lastError() { return {errno, std::system_category()}; }

}  // namespace tidemark
