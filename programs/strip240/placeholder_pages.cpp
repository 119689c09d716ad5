// Blank pages until the artwork is compiled in.
#include "programs/strip240/page_records.h"

const std::uint8_t Strip240PageRecords[Strip240PageCount * PageRecordBytes] = {};
