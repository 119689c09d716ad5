// The program's artwork: its page records, one after another in strip order.
#pragma once

#include <cstdint>

#include "viewer/viewer_config.h"

constexpr int Strip280PageCount = 4;
extern const std::uint8_t Strip280PageRecords[Strip280PageCount * PageRecordBytes];
