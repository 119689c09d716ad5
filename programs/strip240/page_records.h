// The program's artwork: its page records, one after another in strip order.
#pragma once

#include <cstdint>

#include "viewer/viewer_config.h"

constexpr int Strip240PageCount = 3;
extern const std::uint8_t Strip240PageRecords[Strip240PageCount * PageRecordBytes];
