// UTF-8 text as code points, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// The code points of the text, or nothing when the text is not valid UTF-8;
// badOffset then tells the byte offset of the first bad sequence.
std::optional<std::u32string> DecodeUtf8(std::string_view text, std::size_t* badOffset = nullptr);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace art
