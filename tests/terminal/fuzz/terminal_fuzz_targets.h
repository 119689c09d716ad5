// One entry per reader of what a terminal sends, each fed any bytes: the
// first byte chooses the size of the reads the rest comes in. A crash, a
// sanitizer report or a broken promise (std::abort) is a fault.
#pragma once

#include <string_view>

namespace terminal_fuzz {

// The key decoder: only real key codes, at most one short sequence held, the
// same keys however the reads are split.
void FuzzKeyDecoder(std::string_view bytes);
// The probe's reply reader and the terminfo entry reader: the same keys and
// answers however split, nothing lost, only palette values safe to send back.
void FuzzProbeReply(std::string_view bytes);

}  // namespace terminal_fuzz
