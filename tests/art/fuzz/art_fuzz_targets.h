// One entry per reader of the art tools, each fed any bytes. A reader may
// refuse its input with an ArtError; anything else escaping, a crash or a
// sanitizer report is a fault. Where a reader accepts, what it read must
// also come back through the matching writer.
#pragma once

#include <string_view>

namespace art_fuzz {

void FuzzAns(std::string_view bytes);
void FuzzBin(std::string_view bytes);
void FuzzXBin(std::string_view bytes);
void FuzzSauce(std::string_view bytes);
void FuzzPageSource(std::string_view bytes);
void FuzzStripList(std::string_view bytes);

}  // namespace art_fuzz
