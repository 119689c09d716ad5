// The stored form of the pages (viewer/page_format.h: the words 80, 25 and
// 4000, little-endian, then the 4000 cell bytes), and the C++ source that
// carries a program's records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pages/strip_list.h"

namespace art {

std::vector<std::uint8_t> PageRecord(const CellGrid& page);

// The source that defines `<Program>PageRecords` for `program` ("strip280"):
// the include of programs/<program>/page_records.h and the array, nothing else.
std::string PageRecordsSource(const Strip& strip, const std::string& program);

}  // namespace art
