/*
 * Splits a text into views of the caller's buffer, which must outlive them, and throws at the
 * first carriage return.
 */
#include "tools/pages/source_lines.h"

#include "tools/common/art_error.h"
#include "tools/common/utf8.h"

namespace art {

std::vector<std::string_view> SourceLines(std::string_view text, const std::string& fileName) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line needs no LF, and a closing LF adds no empty line: "a\n\nb\n" gives three
        // lines.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const std::size_t cr = line.find('\r');
        if (cr != std::string_view::npos) {
            const auto before = DecodeUtf8(line.substr(0, cr));
            // Counts characters where the bytes before the CR decode, else bytes.
            const int column = static_cast<int>(before ? before->size() : cr) + 1;
            throw ArtError(fileName, static_cast<int>(lines.size()) + 1, column,
                           "carriage return: the file must have plain LF line ends");
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace art
