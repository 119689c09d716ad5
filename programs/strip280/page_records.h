// The program's artwork: its page records, one after another in strip order,
// made by the art compiler into strip280_page_records.cpp at build time.
#pragma once

#include <cstdint>

#include "viewer/page_format.h"

// The generated records name the record size unqualified.
using viewer::PageRecordBytes;

constexpr int Strip280PageCount = 4;
extern const std::uint8_t Strip280PageRecords[Strip280PageCount * PageRecordBytes];
