/*
 * Runs a make in steps that share one MakerState: bytes written into the input buffer are taken as
 * the art or as a kit, maker_make turns the art into a program and a JSON report, and maker_output
 * combines that program with its kit. The made flag gates the last step: it is set only at the end
 * of a successful make, and dropped when new art is taken or another make starts. C++ exceptions
 * from reading and making are turned into status codes, with the message left in the state's text.
 */
#include "web/maker/maker_api.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "programs/kit/kit_rules.h"
#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/common/art_shape.h"
#include "tools/common/command_line.h"
#include "tools/common/utf8.h"
#include "tools/make/make_program.h"
#include "web/maker/maker_state.h"

namespace maker {

// The single state is built on the first call and lives until the program ends. The picture calls
// use it too, so whatever one call changes, the next one sees.
MakerState& State() {
    static MakerState state;
    return state;
}

}  // namespace maker

namespace {

using art::MakeTarget;
using maker::MakerState;
using maker::State;

void AppendJsonString(std::string& out, const std::string& utf8) {
    out += '"';
    // Unsigned, because a signed char would make UTF-8 bytes negative and the test below 0x20
    // would escape them.
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            default:
                if (c < 0x20 || c == '<' || c == '>' || c == '&') {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Builds one flat JSON object in call order. Keys are not checked for duplicates, so a caller must
// give each name once.
struct Json {
    std::string text = "{";
    void Key(const char* key) {
        // The text starts as the opening brace alone, so a length above 1 means a member is
        // already there and needs a comma after it.
        if (text.size() > 1) text += ',';
        AppendJsonString(text, key);
        text += ':';
    }
    void String(const char* key, const std::string& value) {
        Key(key);
        AppendJsonString(text, value);
    }
    void Number(const char* key, long long value) {
        Key(key);
        text += std::to_string(value);
    }
    void Bool(const char* key, bool value) {
        Key(key);
        text += value ? "true" : "false";
    }
    void Strings(const char* key, const std::vector<std::string>& values) {
        Key(key);
        text += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) text += ',';
            AppendJsonString(text, values[i]);
        }
        text += ']';
    }
    std::string Done() { return text + "}"; }
};

// Credits are kept as CP437 bytes, while the JSON carries UTF-8, so each byte becomes its Unicode
// character first.
std::string Utf8OfCp437(const std::string& cp437) {
    std::string text;
    for (unsigned char byte : cp437) art::AppendUtf8(text, codepage::Cp437ToUnicode(byte));
    return text;
}

// FNV-1a over the cells, so that two builds' readings compare in one line.
std::string CellDigest(const art::CellGrid& grid) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    // Only the cells are hashed, character before attribute, not the grid's width or height: the
    // same cells as 80x25 or 40x50 give one digest.
    for (const art::Cell& cell : grid.cells) {
        mix(cell.character);
        mix(cell.attribute);
    }
    // Sixteen hex digits and the ending NUL need 17 bytes.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Pairs the bytes into cells so that CellDigest hashes them in their own order. An odd last byte
// gets a zero partner: 1, 2, 3 hashes as 1, 2, 3, 0.
std::string Digest(const std::vector<std::uint8_t>& bytes) {
    art::CellGrid grid;
    // Comparing i + 1 with the size, rather than i with the size less 1, keeps an empty vector
    // from wrapping round.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) grid.cells.push_back({bytes[i], bytes[i + 1]});
    if (bytes.size() % 2) grid.cells.push_back({bytes.back(), 0});
    return CellDigest(grid);
}

std::vector<std::string> SaidLines(const art::MadeArt& made) {
    std::vector<std::string> lines;
    for (const std::string& line : made.shaped.padding) lines.push_back(art::SaidLine(made.where, line));
    for (const std::string& line : made.losses) lines.push_back(art::SaidLine(made.where, line));
    return lines;
}

std::string Report(const art::MakeOptions& options, const art::ImportedArt& read, const art::MadeArt& made,
                   const std::vector<std::string>& lines) {
    Json json;
    json.Number("status", 0);
    json.Strings("lines", lines);
    json.String("title", read.info.title);
    json.String("author", read.info.author);
    json.String("group", read.info.group);
    json.String("date", read.info.date);
    json.Strings("comments", read.comments);
    // These sizes and the cell digest describe the art as read; shownWidth and shownHeight below
    // are those after shaping.
    json.Number("width", read.cells.width);
    json.Number("height", read.cells.height);
    json.String("cells", CellDigest(read.cells));
    json.Bool("iceColours", read.iceColours);
    json.Bool("nineDots", read.nineDots);
    json.Bool("legacyAspect", read.legacyAspect);
    json.Bool("ownFont", read.ownFont);
    json.Bool("ownPalette", read.ownPalette);
    json.String("name", options.name);
    json.String("credit", Utf8OfCp437(made.program.credit));
    json.String("defaultCredit", Utf8OfCp437(art::DefaultCredit(read.info, options.name, nullptr)));
    json.Number("shownWidth", made.shaped.cells.width);
    json.Number("shownHeight", made.shaped.cells.height);
    json.Number("pages", static_cast<long long>(made.program.pageColumns.size()));
    json.Number("stripWidth", made.program.StripWidth());
    json.Number("panStep", made.program.panStep);
    json.Number("maxViewOffset", made.program.maxViewOffset);
    json.String("program", Digest(made.program.pageRecords));
    json.String("htmlName", art::OutputName(MakeTarget::Web, options));
    json.String("comName", art::OutputName(MakeTarget::Dos, options));
    json.String("pngName", art::OutputName(MakeTarget::Png, options));
    // Empty unless the DOS name was derived, so the member is present in both cases.
    json.String("dosNameLine", options.dosNameDerived
                                   ? art::SaidLine(art::OutputName(MakeTarget::Dos, options), art::DosNameLine())
                                   : "");
    return json.Done();
}

// The arguments the page gives: NUL-ended UTF-8 strings.
std::vector<std::string> Arguments(const char* args, int bytes) {
    std::vector<std::string> list;
    std::string current;
    for (int i = 0; i < bytes; ++i) {
        if (args[i] == '\0') {
            list.push_back(current);
            current.clear();
        } else {
            current += args[i];
        }
    }
    // Bytes after the last NUL still count as an argument. Empty arguments between NULs are kept:
    // a, NUL, NUL, b gives "a", "" and "b".
    if (!current.empty()) list.push_back(current);
    return list;
}

// The place of a target's kit in MakerState::kits. Targets without a kit, such as Png, give -1,
// which callers must test before indexing.
int KitIndex(int target) {
    if (target == static_cast<int>(MakeTarget::Dos)) return 0;
    if (target == static_cast<int>(MakeTarget::Web)) return 1;
    return -1;
}

}  // namespace

namespace maker {

// Replaces the text with the refusal and hands the status back, so that a caller can return the
// call directly.
int Refused(int status, const std::string& message, const std::vector<std::string>& lines) {
    Json json;
    json.Number("status", status);
    json.String("message", message);
    json.Strings("lines", lines);
    State().text = json.Done();
    return status;
}

}  // namespace maker

using maker::Refused;

extern "C" {

MAKER_EXPORT char* maker_input(int bytes) {
    if (bytes < 0) return nullptr;
    std::string& input = State().input;
    try {
        // Sizing the string here lets the page write straight into it. The pointer holds only
        // until the next maker_input or take call.
        input.assign(static_cast<std::size_t>(bytes), '\0');
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return input.data();
}

MAKER_EXPORT const char* maker_text() { return State().text.c_str(); }
MAKER_EXPORT int maker_text_bytes() { return static_cast<int>(State().text.size()); }
// The output can hold NUL bytes, so its end comes from maker_output_size.
MAKER_EXPORT const char* maker_output_bytes() { return State().output.data(); }
MAKER_EXPORT int maker_output_size() { return static_cast<int>(State().output.size()); }

// The size comes as a double, so a file larger than an int can count still arrives and is refused
// by the limit. A negative size counts as 0.
MAKER_EXPORT int maker_check_size(double bytes, const char* name) {
    try {
        art::CheckFileSize(bytes < 0 ? 0 : static_cast<unsigned long long>(bytes), art::MaxInputBytes, name);
    } catch (const std::exception& error) {
        return Refused(1, art::Printable(error.what()));
    }
    State().text.clear();
    return 0;
}

MAKER_EXPORT int maker_take_art() {
    MakerState& state = State();
    // Swapping hands the bytes over without a copy; the former art lands in the input buffer and
    // is cleared there.
    state.art.swap(state.input);
    state.input.clear();
    // The last make came from other art, so no output may be taken from it.
    state.made = false;
    return static_cast<int>(state.art.size());
}

// An unknown target gives -1 and leaves the input as it was. The last make stays valid, since a
// kit is only read in maker_output.
MAKER_EXPORT int maker_take_kit(int target) {
    MakerState& state = State();
    const int index = KitIndex(target);
    if (index < 0) return -1;
    state.kits[index].swap(state.input);
    state.input.clear();
    return static_cast<int>(state.kits[index].size());
}

MAKER_EXPORT int maker_make(const char* args, int argsBytes) {
    MakerState& state = State();
    state.made = false;
    // Declared outside the try so that a refusal can still report the lines said before it.
    std::vector<std::string> lines;
    try {
        const art::MakeOptions options = art::ParseMakeOptions(Arguments(args, argsBytes));
        const art::ImportedArt read = art::ArtOfFile(state.art, options.art, options);
        art::MadeArt made = art::MakeArt(options, read, state.art);
        // Collected before the check, so a refusal by CheckMadeArt carries them; an earlier
        // failure reports none.
        lines = SaidLines(made);
        art::CheckMadeArt(options, made);
        state.text = Report(options, read, made, lines);
        state.options = options;
        state.madeArt = std::move(made);
        // Set last: if storing the report, options or art throws, the make does not count.
        state.made = true;
        return 0;
    } catch (const art::UsageError& error) {
        return Refused(2, art::Printable(error.what()), lines);
    } catch (const std::bad_alloc&) {
        return Refused(1, "out of memory", lines);
    } catch (const std::exception& error) {
        return Refused(1, art::Printable(error.what()), lines);
    }
}

MAKER_EXPORT int maker_output(int target) {
    MakerState& state = State();
    // Cleared first, so after a refusal the output size is 0 and not that of an earlier output.
    state.output.clear();
    const int index = KitIndex(target);
    if (!state.made || index < 0) return Refused(1, "nothing is made yet");
    const std::string output = art::OutputName(static_cast<MakeTarget>(target), state.options);
    if (state.kits[index].empty()) return Refused(1, output + ": this page holds no kit for it");
    try {
        state.output = art::MadeOutput(static_cast<MakeTarget>(target), state.madeArt, state.kits[index], output);
    } catch (const std::bad_alloc&) {
        return Refused(1, "out of memory");
    } catch (const std::exception& error) {
        return Refused(1, art::Printable(error.what()));
    }
    State().text.clear();
    return 0;
}

MAKER_EXPORT int maker_suggested_name(const char* fileName) {
    std::string base = fileName;
    if (const std::size_t slash = base.find_last_of("/\\"); slash != std::string::npos) base.erase(0, slash + 1);
    // Only the last extension goes: pics/LOGO.V2.ANS leaves LOGO.V2 for the filter below. A
    // leading dot is no extension, so .ans is not cut to nothing.
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
    std::string name;
    for (char c : base)
        if (kit::NameCharacter(c) && name.size() < static_cast<std::size_t>(kit::NameCapacity)) name += c;
    // When no character passes the name rule, the name is "art".
    State().text = name.empty() ? "art" : name;
    return 0;
}

}  // extern "C"
