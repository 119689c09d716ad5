// Byte sequences from terminals and the BIOS key codes they must give, whole
// and split across reads at every point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/input/key_decoder.h"

using terminal::InputEvent;
using terminal::KeyDecoder;

namespace {

// BIOS codes carry the scan code in the high byte and the character in the low byte: 0x1E61 is
// scan code 0x1E with 'a' (0x61). The low byte is 0 for a key with no character, as in 0x4800 for
// Up. The high byte is 0 for a character that comes from no single key, as in 0x0082.
InputEvent Key(std::uint16_t code) { return {InputEvent::Key, code}; }
const InputEvent Break{InputEvent::Break};
const InputEvent Suspend{InputEvent::Suspend};

// One input and the exact events it must give, in order. An empty events list means that the bytes
// must be swallowed without a trace.
struct Case {
    const char* name;
    // Built from a literal, this stops at the first NUL, so the Ctrl+@ case uses std::string(1,
    // '\0') to get its one zero byte.
    std::string bytes;
    std::vector<InputEvent> events;
};

// The table is built on the first call and shared by the tests that loop over it. Some literals
// are cut in two, as in "\x1b" "a", because a hex escape takes in every hex digit that follows:
// "\x1ba" would be read as one escape, not as Esc and 'a'.
const std::vector<Case>& Cases() {
    // clang-format off
    static const std::vector<Case> cases = {
        {"Esc alone", "\x1b", {Key(0x011B)}},
        {"Up, normal cursor keys", "\x1b[A", {Key(0x4800)}},
        {"Down", "\x1b[B", {Key(0x5000)}},
        {"Right", "\x1b[C", {Key(0x4D00)}},
        {"Left", "\x1b[D", {Key(0x4B00)}},
        {"Up, application cursor keys", "\x1bOA", {Key(0x4800)}},
        {"Right, application", "\x1bOC", {Key(0x4D00)}},
        {"Left, application", "\x1bOD", {Key(0x4B00)}},
        {"Home CSI H", "\x1b[H", {Key(0x4700)}},
        {"Home SS3 H", "\x1bOH", {Key(0x4700)}},
        {"Home CSI 1~", "\x1b[1~", {Key(0x4700)}},
        {"Home CSI 7~", "\x1b[7~", {Key(0x4700)}},
        {"End CSI F", "\x1b[F", {Key(0x4F00)}},
        {"End CSI 4~", "\x1b[4~", {Key(0x4F00)}},
        {"End SS3 F", "\x1bOF", {Key(0x4F00)}},
        {"PgUp", "\x1b[5~", {Key(0x4900)}},
        {"PgDn", "\x1b[6~", {Key(0x5100)}},
        {"Ins", "\x1b[2~", {Key(0x5200)}},
        {"Del", "\x1b[3~", {Key(0x5300)}},
        {"F1 SS3 P", "\x1bOP", {Key(0x3B00)}},
        {"F2 SS3 Q", "\x1bOQ", {Key(0x3C00)}},
        {"F3 SS3 R", "\x1bOR", {Key(0x3D00)}},
        {"F4 SS3 S", "\x1bOS", {Key(0x3E00)}},
        {"F1 CSI 11~", "\x1b[11~", {Key(0x3B00)}},
        {"F1 Linux console", "\x1b[[A", {Key(0x3B00)}},
        {"F5 Linux console", "\x1b[[E", {Key(0x3F00)}},
        {"F5", "\x1b[15~", {Key(0x3F00)}},
        {"F6", "\x1b[17~", {Key(0x4000)}},
        {"F7", "\x1b[18~", {Key(0x4100)}},
        {"F8", "\x1b[19~", {Key(0x4200)}},
        {"F9", "\x1b[20~", {Key(0x4300)}},
        {"F10", "\x1b[21~", {Key(0x4400)}},
        {"F11", "\x1b[23~", {Key(0x8500)}},
        {"F12", "\x1b[24~", {Key(0x8600)}},
        {"Shift+F1", "\x1b[1;2P", {Key(0x5400)}},
        {"Ctrl+F1 SS3 form", "\x1bO5P", {Key(0x5E00)}},
        {"Alt+F4", "\x1b[1;3S", {Key(0x6B00)}},
        {"Ctrl+F3, in the form of a cursor report", "\x1b[1;5R", {Key(0x6000)}},
        {"Ctrl+F12", "\x1b[24;5~", {Key(0x8A00)}},
        {"Ctrl+Left", "\x1b[1;5D", {Key(0x7300)}},
        {"Ctrl+Right", "\x1b[1;5C", {Key(0x7400)}},
        {"Alt+Up", "\x1b[1;3A", {Key(0x9800)}},
        {"Shift+Right is Right", "\x1b[1;2C", {Key(0x4D00)}},
        {"Ctrl+PgUp", "\x1b[5;5~", {Key(0x8400)}},
        {"Ctrl+Home", "\x1b[1;5H", {Key(0x7700)}},
        {"Shift+Tab", "\x1b[Z", {Key(0x0F00)}},
        {"Enter", "\r", {Key(0x1C0D)}},
        {"Keypad Enter, application keypad", "\x1bOM", {Key(0x1C0D)}},
        {"Backspace DEL", "\x7f", {Key(0x0E08)}},
        {"Backspace BS", "\x08", {Key(0x0E08)}},
        {"Tab", "\t", {Key(0x0F09)}},
        {"a", "a", {Key(0x1E61)}},
        {"A", "A", {Key(0x1E41)}},
        {"K pans left", "K", {Key(0x254B)}},
        {"M pans right", "M", {Key(0x324D)}},
        {"k and m", "km", {Key(0x256B), Key(0x326D)}},
        {"digits and signs", "1!0)-=", {Key(0x0231), Key(0x0221), Key(0x0B30), Key(0x0B29), Key(0x0C2D), Key(0x0D3D)}},
        {"space and punctuation", " ;'`\\,./", {Key(0x3920), Key(0x273B), Key(0x2827), Key(0x2960), Key(0x2B5C), Key(0x332C), Key(0x342E), Key(0x352F)}},
        {"Ctrl+A", "\x01", {Key(0x1E01)}},
        {"Ctrl+Z is the suspend character", "\x1a", {Suspend}},
        {"Ctrl+@ is not Ctrl-Break", std::string(1, '\0'), {Key(0x0300)}},
        {"Ctrl+backslash", "\x1c", {Key(0x2B1C)}},
        {"Ctrl+C is the interrupt character", "\x03", {Break}},
        {"Alt+a", "\x1b" "a", {Key(0x1E00)}},
        {"Alt+X", "\x1bX", {Key(0x2D00)}},
        {"Alt+1", "\x1b" "1", {Key(0x7800)}},
        {"Alt+0", "\x1b" "0", {Key(0x8100)}},
        {"Alt+=", "\x1b=", {Key(0x8300)}},
        {"Alt+]", "\x1b]", {Key(0x1B00)}},
        {"Alt+Backspace", "\x1b\x7f", {Key(0x0E00)}},
        {"Alt+Enter", "\x1b\r", {Key(0x1C00)}},
        {"Esc Esc is two Escs", "\x1b\x1b", {Key(0x011B), Key(0x011B)}},
        {"Esc then an arrow", "\x1b\x1b[C", {Key(0x011B), Key(0x4D00)}},
        {"Esc then Ctrl-Break", "\x1b\x03", {Key(0x011B), Break}},
        {"Esc [ alone is Alt+[", "\x1b[", {Key(0x1A00)}},
        {"Esc O alone is Alt+O", "\x1bO", {Key(0x1800)}},
        {"e acute in code page 437", "\xc3\xa9", {Key(0x0082)}},
        {"full block", "\xe2\x96\x88", {Key(0x00DB)}},
        {"a character not in code page 437 gives nothing", "\xe2\x82\xac", {}},
        {"a broken character gives nothing", "\xc3" "a", {Key(0x1E61)}},
        {"an unknown sequence gives nothing", "\x1b[99~\x1b[?1;2c\x1b[200~x", {Key(0x2D78)}},
        {"a sequence broken by a control byte", "\x1b[1;\x03", {Break}},
        {"an application-mode sequence broken by Ctrl-Break", "\x1bO\x03", {Break}},
        {"a console sequence broken by Enter", "\x1b[[\r", {Key(0x1C0D)}},
        {"keys in order", "a\x1b[Cb\x1bOD\r", {Key(0x1E61), Key(0x4D00), Key(0x3062), Key(0x4B00), Key(0x1C0D)}},
        {"a held arrow key", "\x1b[C\x1b[C\x1b[C", {Key(0x4D00), Key(0x4D00), Key(0x4D00)}},
    };
    // clang-format on
    return cases;
}

// Feeds each string as a separate read to a fresh decoder, so nothing held over from one case can
// leak into the next. The default decoder takes 0x03 as Break and 0x1A as Suspend, which the table
// relies on.
std::vector<InputEvent> Decode(const std::vector<std::string>& reads) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    for (const std::string& read : reads)
        decoder.Feed(reinterpret_cast<const std::uint8_t*>(read.data()), read.size(), events);
    // Stands for the wait running out after the last read. Without it a lone Esc would still be
    // held, and the cases that end in an unfinished sequence, such as Esc [ giving Alt+[ (0x1A00),
    // could not settle.
    decoder.Expire(events);
    EXPECT_FALSE(decoder.Pending());
    return events;
}

TEST(KeyDecoder, GivesTheKeyCodesOfEachSequence) {
    for (const Case& c : Cases()) EXPECT_EQ(Decode({c.bytes}), c.events) << c.name;
}

// The wait is not ended between reads, so an Esc at the end of one read must still join the bytes
// of the next.
TEST(KeyDecoder, GivesTheSameKeysWhenTheBytesComeInTwoOrManyReads) {
    for (const Case& c : Cases()) {
        // Starting at 1 and stopping before the size keeps both halves non-empty. The three bytes
        // of Right are cut as Esc, [C and as Esc [, C. A one-byte case has no cut and is covered
        // by the byte-by-byte pass below.
        for (std::size_t split = 1; split < c.bytes.size(); ++split)
            EXPECT_EQ(Decode({c.bytes.substr(0, split), c.bytes.substr(split)}), c.events)
                << c.name << " split at " << split;
        std::vector<std::string> singleBytes;
        // The count-and-character form makes a string of length 1 even for a zero byte.
        for (char byte : c.bytes) singleBytes.emplace_back(1, byte);
        EXPECT_EQ(Decode(singleBytes), c.events) << c.name << " byte by byte";
    }
}

// Follows one decoder step by step, checking what it holds between reads, which the table cases
// cannot see.
TEST(KeyDecoder, HoldsAnEscUntilTheWaitIsOver) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed(reinterpret_cast<const std::uint8_t*>("\x1b"), 1, events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(decoder.Pending());
    // The parameters are in but the final byte is not, so still no event may come out.
    decoder.Feed(reinterpret_cast<const std::uint8_t*>("[1;5"), 4, events);
    EXPECT_TRUE(events.empty());
    // The final byte completes Esc [1;5C, which is Ctrl+Right. The key must come at once, with no
    // call to Expire.
    decoder.Feed(reinterpret_cast<const std::uint8_t*>("C"), 1, events);
    EXPECT_EQ(events, std::vector<InputEvent>{Key(0x7400)});
    EXPECT_FALSE(decoder.Pending());

    // Feed appends to the vector, so the earlier key has to go before the next comparison.
    events.clear();
    decoder.Feed(reinterpret_cast<const std::uint8_t*>("\x1b"), 1, events);
    // The same lone Esc as at the start, but now the wait ends before more bytes come, so it
    // becomes the Esc key.
    decoder.Expire(events);
    EXPECT_EQ(events, std::vector<InputEvent>{Key(0x011B)});
}

TEST(KeyDecoder, UsesTheTerminalsOwnControlCharacters) {
    // stty intr ^X susp undef: Ctrl+C is a key, Ctrl+X is Ctrl-Break, Ctrl+Z a key.
    KeyDecoder decoder({0x18, -1});
    std::vector<InputEvent> events;
    // All three bytes come in one read, so the result also shows that the Break in the middle
    // keeps its place between the two keys. With -1 for suspend no byte matches, and 0x1A gives
    // the plain key code 0x2C1A.
    decoder.Feed(reinterpret_cast<const std::uint8_t*>("\x03\x18\x1a"), 3, events);
    EXPECT_EQ(events, (std::vector<InputEvent>{Key(0x2E03), Break, Key(0x2C1A)}));
}

TEST(KeyDecoder, DropsAnOverlongSequence) {
    // A hundred digits stand between the introducer and the final '~'. The decoder must go on
    // swallowing digits after it has given up on the sequence, up to and including the '~';
    // otherwise the leftovers would show up as typed keys before the 'a'.
    const std::string garbage = "\x1b[" + std::string(100, '1') + "~a";
    EXPECT_EQ(Decode({garbage}), std::vector<InputEvent>{Key(0x1E61)});
}

}  // namespace
