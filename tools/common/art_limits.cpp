/*
 * Refuses art and files over the limits by throwing an ArtError that names the size found. Both
 * checks write their numbers through the same grouping function.
 */
#include "tools/common/art_limits.h"

#include "tools/common/art_error.h"

namespace art {

std::string WithThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Working from the right keeps the places still to come valid: 1234567 gets a comma at 4, then
    // at 1, giving "1,234,567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

void CheckArtSize(long width, long height, const std::string& file, const std::string& where) {
    const std::string found = where + " " + WithThousands(width) + " x " + WithThousands(height) + " cells";
    // Zero rows are let through, zero columns are not.
    if (width < 1 || height < 0) throw ArtError(file, found + "; that is no picture");
    if (width > MaxArtWidth) throw ArtError(file, found + "; the limit is " + WithThousands(MaxArtWidth) + " columns");
    if (height > MaxArtRows) throw ArtError(file, found + "; the limit is " + WithThousands(MaxArtRows) + " rows");
    // Comes last: with both sides within their limits the product is at most 160,000,000, which a
    // 32-bit long holds.
    if (width * height > MaxArtCells)
        throw ArtError(file, found + "; the limit is " + WithThousands(MaxArtCells) + " cells");
}

void CheckFileSize(unsigned long long bytes, std::size_t maxBytes, const std::string& file) {
    if (bytes > maxBytes)
        throw ArtError(file, "the file is " + WithThousands(static_cast<long long>(bytes)) +
                                 " bytes; the limit for such files is " +
                                 WithThousands(static_cast<long long>(maxBytes)));
}

}  // namespace art
