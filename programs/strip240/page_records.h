// The program's artwork: its page records, one after another in strip order,
// made by the art compiler into strip240_page_records.cpp at build time.
#pragma once

#include <cstdint>

#include "viewer/page_format.h"

// The generated records name the record size unqualified.
using viewer::PageRecordBytes;

constexpr int Strip240PageCount = 3;
extern const std::uint8_t Strip240PageRecords[Strip240PageCount * PageRecordBytes];
