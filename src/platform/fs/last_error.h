// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <system_error>

namespace tidemark {

// How the core says that something failed, never by throwing:
// - a result type carries `std::error_code error`, none on success, and is
//   tested as `!result.error` (with the values it brings beside it);
// - a function that returns its value directly (an optional, a pointer, a
//   descriptor) says why it has none in a last `std::error_code& error`
//   parameter, which it clears on entry: what the variable held before is
//   never taken for a failure of this call.

// The system error the call that just failed left in errno.
inline std::error_code lastError() { return {errno, std::system_category()}; }

}  // namespace tidemark
