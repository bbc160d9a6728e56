// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tidemark::icu_text {

// The locale texts are formatted for: ICU's default, which follows the
// process's locale unless the program sets another.
icu::Locale currentLocale();

icu::UnicodeString fromUtf8(std::string_view utf8);
std::string toUtf8(const icu::UnicodeString& text);

}  // namespace tidemark::icu_text
