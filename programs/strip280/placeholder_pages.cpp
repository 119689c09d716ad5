// Blank pages until the artwork is compiled in.
#include "programs/strip280/page_records.h"

const std::uint8_t Strip280PageRecords[Strip280PageCount * PageRecordBytes] = {};
