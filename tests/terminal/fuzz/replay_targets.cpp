// The terminal readers' fuzz entries, by the names the replay driver takes,
// with the bytes that make up terminal sequences for the generated inputs.
#include <iterator>

#include "terminal_fuzz_targets.h"
#include "tests/fuzz/fuzz_replay.h"

namespace fuzz_replay {

namespace {

constexpr char TerminalBytes[] = {'\x1b', '[',    'O',    ';',    '1',    '2',    '5',  '~',    'A',    'C',    'P',
                                  'Z',    'a',    '\x03', '\x1a', '\x00', '\x7f', '\r', '\xc3', '\xa9', '\xe2', '\x96',
                                  '\x88', '\xff', '?',    ']',    '\\',   '\x07', '$',  'r',    '+',    'c',    'R',
                                  '4',    ':',    'm',    '\x01', '\x1a', '6',    '9',  'y'};
constexpr std::string_view TerminalAlphabet(TerminalBytes, sizeof TerminalBytes);

}  // namespace

const Target Targets[] = {
    {"key_decoder", terminal_fuzz::FuzzKeyDecoder, TerminalAlphabet},
    {"probe_reply", terminal_fuzz::FuzzProbeReply, TerminalAlphabet},
};
const std::size_t TargetCount = std::size(Targets);

}  // namespace fuzz_replay
