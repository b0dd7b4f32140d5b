#pragma once
// Windows keeps its strings in UTF-16; Linux paths and our texts are UTF-8.

#include <string>
#include <string_view>

namespace vt::win {

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Bytes that are not valid UTF-8 are taken as Latin-1, so no input is lost.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace vt::win
