/*
 * Packs bytes into a DEFLATE stream and unpacks such a stream again. Packing first turns the whole
 * input into literals and back-references, then cuts these into blocks and writes each in the
 * cheapest of three forms: stored, fixed codes or codes of its own. Unpacking goes block by block
 * and appends to one vector, which is also the window that matches copy from. Both sides share the
 * length and distance tables and number their codes canonically, so the code lengths alone
 * describe a code. Bits fill each byte from its low end.
 */
#include "tools/make/deflate.h"

#include <algorithm>
#include <array>

namespace art {

namespace {

// The farthest a match reaches back, and the size of the `previous` ring in Tokens. It must stay a
// power of two, because the ring is indexed with the mask WindowBytes - 1.
constexpr int WindowBytes = 32768;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr int HashBits = 15;
constexpr int MaxChain = 256;  // positions tried for each match
constexpr int LazyBelow = 32;  // a shorter match waits one byte for a longer one
// Each block can get codes fitted to its own tokens, at the price of another header.
constexpr int BlockTokens = 32768;
constexpr int LitLenCodes = 286;
constexpr int DistCodes = 30;
constexpr int CodeLengthCodes = 19;
constexpr int EndOfBlock = 256;
constexpr int MaxBits = 15;
constexpr int MaxCodeLengthBits = 7;
// A stored block gives its length in 16 bits, so longer data is split.
constexpr int StoredMost = 65535;

// Entry i holds the shortest length of symbol 257 + i, and the extra bits say how far above it the
// length lies. Length 12 is entry 8: symbol 265, base 11, one extra bit of value 1.
constexpr std::array<int, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances work the same way with a code of their own: distance 10 is entry 6, base 9, two extra
// bits of value 1.
constexpr std::array<int, 30> DistBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                          33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code lengths' code lengths are written in.
constexpr std::array<int, CodeLengthCodes> CodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                              11, 4,  12, 3, 13, 2, 14, 1, 15};

// Gives the last entry whose base is not above the length. So 258 gets entry 28, which has no
// extra bits, although entry 27 could reach it with 227 + 31.
int LengthCode(int length) {
    int code = 0;
    while (code + 1 < static_cast<int>(LengthBase.size()) && LengthBase[code + 1] <= length) ++code;
    return code;
}

int DistCode(int distance) {
    int code = 0;
    while (code + 1 < static_cast<int>(DistBase.size()) && DistBase[code + 1] <= distance) ++code;
    return code;
}

// --- Writing ----------------------------------------------------------------

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Adds the low bits first. The value must have no bits above `bits`, or they would spoil what
    // is written next. At most 7 bits stay behind after a call, so a 32-bit value still fits the
    // 64-bit buffer. With 0 bits, as for symbols without extra bits, nothing is added.
    void Put(std::uint32_t value, int bits) {
        bitBuffer_ |= static_cast<std::uint64_t>(value) << bitCount_;
        bitCount_ += bits;
        while (bitCount_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(bitBuffer_ & 0xFF));
            bitBuffer_ >>= 8;
            bitCount_ -= 8;
        }
    }
    // Fills the last byte with zero bits; on a byte boundary it does nothing.
    void ToByte() {
        if (bitCount_ > 0) Put(0, 8 - bitCount_);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

// A literal (distance 0) or a match of `value` bytes at `distance`.
struct Token {
    // A length is at most 258 and a distance at most 32768, so both fit in 16 bits. A real match
    // is at least 1 byte back, which leaves distance 0 free to mark a literal.
    std::uint16_t value;
    std::uint16_t distance;
};

// The LZ77 pass over the whole input.
std::vector<Token> Tokens(const std::vector<std::uint8_t>& data) {
    std::vector<Token> tokens;
    const int size = static_cast<int>(data.size());
    // For each hash, the newest position that has it, or -1. `previous` leads from a position to
    // the one before it with the same hash, and its slots are used again every WindowBytes
    // positions.
    std::vector<int> head(1 << HashBits, -1);
    std::vector<int> previous(WindowBytes, -1);
    const auto hash = [&](int at) {
        // Mixes three bytes into 15 bits. Different triples can share a value, so a candidate is
        // just a hint and `longest` compares the bytes themselves.
        return ((data[at] << 10) ^ (data[at + 1] << 5) ^ data[at + 2]) & ((1 << HashBits) - 1);
    };
    const auto insert = [&](int at) {
        // The last two positions have no three bytes to hash and start no match, so they are left
        // out.
        if (at + MinMatch > size) return;
        const int h = hash(at);
        previous[at & (WindowBytes - 1)] = head[h];
        head[h] = at;
    };
    // The longest match for the bytes at `at` among those already inserted.
    const auto longest = [&](int at, int& distance) {
        int best = 0;
        if (at + MinMatch > size) return 0;
        // Keeps the comparison inside the input as well as within the longest length a token can
        // have.
        const int most = std::min(MaxMatch, size - at);
        int candidate = head[hash(at)];
        for (int chain = 0; candidate >= 0 && at - candidate <= WindowBytes && chain < MaxChain; ++chain) {
            // A candidate can beat the best length only if it also matches at that offset, so this
            // one comparison spares most full ones. `best` is below `most` here, because reaching
            // it ends the search.
            if (data[candidate + best] == data[at + best]) {
                int length = 0;
                while (length < most && data[candidate + length] == data[at + length]) ++length;
                // The chain runs from near to far, so on equal lengths the nearer candidate stays,
                // and its distance never needs more extra bits.
                if (length > best) {
                    best = length;
                    distance = at - candidate;
                    if (best == most) break;
                }
            }
            const int before = previous[candidate & (WindowBytes - 1)];
            if (before >= candidate) break;  // the slot was reused by a newer position
            candidate = before;
        }
        // `distance` may have been set by a hit of one or two bytes, so callers must go by the
        // length returned.
        return best >= MinMatch ? best : 0;
    };
    const auto match = [&](int length, int distance) {
        tokens.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
    };
    int at = 0;
    while (at < size) {
        int distance = 0;
        const int length = longest(at, distance);
        // Comes after the search, or the position would find itself at distance 0, and before the
        // look at at + 1, which may then match from here at distance 1.
        insert(at);
        if (length == 0) {
            tokens.push_back({data[at], 0});
            ++at;
            continue;
        }
        // A short match gives way to a longer one a byte on: this byte goes
        // as a literal.
        int nextDistance = 0;
        // A length of 0 from `longest` also covers the case of no match, so the first match stands
        // then.
        const int next = length < LazyBelow && at + 1 < size ? longest(at + 1, nextDistance) : 0;
        if (next > length) {
            tokens.push_back({data[at], 0});
            ++at;
            match(next, nextDistance);
            // The bytes inside a match are entered too, so that later data can match from the
            // middle of it.
            for (int i = 0; i < next; ++i) insert(at + i);
            at += next;
        } else {
            match(length, distance);
            // Starts at 1 because position `at` was entered above. Entering it twice would make
            // its chain point to itself.
            for (int i = 1; i < length; ++i) insert(at + i);
            at += length;
        }
    }
    return tokens;
}

// Huffman code lengths of at most `maxBits` for the frequencies; symbols
// that do not occur get none. Two symbols at least get a length, so that
// every code is complete.
std::vector<int> CodeLengths(std::vector<std::uint32_t> frequencies, int maxBits) {
    const int count = static_cast<int>(frequencies.size());
    int used = 0;
    for (std::uint32_t f : frequencies) used += f > 0;
    // Adds the lowest unused symbols with frequency 1. A block with no matches thus still gives
    // distance symbols 0 and 1 a length of 1 each.
    for (int symbol = 0; used < 2 && symbol < count; ++symbol)
        if (frequencies[symbol] == 0) {
            frequencies[symbol] = 1;
            ++used;
        }
    std::vector<int> lengths(count, 0);
    for (;;) {
        // The two-queue construction over the leaves sorted by frequency,
        // ties by symbol: the same lengths on every build.
        std::vector<int> leaves;
        for (int symbol = 0; symbol < count; ++symbol)
            if (frequencies[symbol] > 0) leaves.push_back(symbol);
        std::stable_sort(leaves.begin(), leaves.end(), [&](int a, int b) { return frequencies[a] < frequencies[b]; });
        const int n = static_cast<int>(leaves.size());
        // Leaves take the places 0 to n - 1 in sorted order, joined nodes n to 2n - 2, the last
        // being the root. Joined nodes arise in rising order of weight, so both parts serve as
        // sorted queues and no heap is needed.
        std::vector<std::uint64_t> weight(2 * n);
        std::vector<int> parent(2 * n, -1);
        for (int i = 0; i < n; ++i) weight[i] = frequencies[leaves[i]];
        int nextLeaf = 0, nextNode = n, made = n;
        const auto take = [&]() {
            // Takes the lighter front of the two queues. On a tie the leaf goes first, which keeps
            // the tree shallower.
            if (nextLeaf < n && (nextNode >= made || weight[nextLeaf] <= weight[nextNode])) return nextLeaf++;
            return nextNode++;
        };
        while (made < 2 * n - 1) {
            const int a = take();
            const int b = take();
            weight[made] = weight[a] + weight[b];
            parent[a] = parent[b] = made;
            ++made;
        }
        std::vector<int> depth(2 * n, 0);
        int deepest = 0;
        // A parent has a higher place than its children, so going down from just below the root
        // finds each parent's depth already set.
        for (int node = 2 * n - 3; node >= 0; --node) depth[node] = depth[parent[node]] + 1;
        for (int i = 0; i < n; ++i) {
            lengths[leaves[i]] = depth[i];
            deepest = std::max(deepest, depth[i]);
        }
        // Halving, with 1 as the floor, brings the weights closer together on each round. Once
        // they are all 1 the tree is nearly flat: 286 symbols then need 9 bits at most and 19 need
        // 5, so the loop comes to an end.
        if (deepest <= maxBits) return lengths;
        // Too deep: flatten the frequencies and build again.
        for (std::uint32_t& f : frequencies)
            if (f > 0) f = std::max<std::uint32_t>(1, f / 2);
    }
}

// The canonical codes of the lengths, bit-reversed for writing.
std::vector<std::uint32_t> Codes(const std::vector<int>& lengths) {
    // Shorter codes come first and symbols of one length are numbered in order. Lengths 2, 1, 3, 3
    // give 10, 0, 110, 111. They are stored reversed, 110 as 011, because Put sends the lowest bit
    // first while a decoder needs the code's top bit first.
    std::array<int, MaxBits + 1> counts{};
    for (int length : lengths) ++counts[length];
    // Symbols without a code must not push the first codes up.
    counts[0] = 0;
    std::array<std::uint32_t, MaxBits + 2> next{};
    std::uint32_t code = 0;
    for (int bits = 1; bits <= MaxBits; ++bits) {
        code = (code + counts[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const int length = lengths[symbol];
        if (length == 0) continue;
        std::uint32_t value = next[length]++, reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1) << (length - 1 - i);
        codes[symbol] = reversed;
    }
    return codes;
}

// A run-length coded sequence of code lengths: (symbol, extra bits' value).
std::vector<std::pair<int, int>> RunLengths(const std::vector<int>& lengths) {
    // Symbols 0 to 15 are lengths themselves, 16 repeats the last length 3 to 6 times, 17 gives 3
    // to 10 zeros and 18 gives 11 to 138. A run of 140 zeros becomes (18, 127) and two single
    // zeros.
    std::vector<std::pair<int, int>> runs;
    const int count = static_cast<int>(lengths.size());
    for (int i = 0; i < count;) {
        const int length = lengths[i];
        int run = 1;
        while (i + run < count && lengths[i + run] == length) ++run;
        if (length == 0 && run >= 3) {
            const int taken = std::min(run, 138);
            runs.push_back(taken >= 11 ? std::pair{18, taken - 11} : std::pair{17, taken - 3});
            i += taken;
        } else if (length != 0 && run >= 4) {
            // The length has to appear once before 16 can repeat it. Eight 5s become 5, then (16,
            // 3) for six more, and the last one is left to the outer loop as a run of 1.
            runs.push_back({length, 0});
            ++i;
            for (--run; run >= 3;) {
                const int taken = std::min(run, 6);
                runs.push_back({16, taken - 3});
                i += taken;
                run -= taken;
            }
        } else {
            runs.push_back({length, 0});
            ++i;
        }
    }
    return runs;
}

constexpr int RunExtraBits(int symbol) { return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0; }

struct BlockCodes {
    std::vector<int> litLen, dist;
};

BlockCodes FixedCodes() {
    // Symbols 286 and 287 are never written but must be counted: without them the 9-bit codes
    // would start four lower and no longer fit the format.
    BlockCodes codes{std::vector<int>(288), std::vector<int>(DistCodes, 5)};
    for (int symbol = 0; symbol < 288; ++symbol)
        codes.litLen[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    return codes;
}

// The bits of the tokens in the codes, without the block's header.
std::uint64_t TokenBits(const std::vector<std::uint32_t>& litLenFrequency,
                        const std::vector<std::uint32_t>& distFrequency, const BlockCodes& codes) {
    // Must count what WriteTokens puts out, extra bits included, or WriteBlock would choose by
    // wrong sizes. The end-of-block symbol is in the frequencies, so it is counted as well.
    std::uint64_t bits = 0;
    for (int symbol = 0; symbol < LitLenCodes; ++symbol)
        bits += static_cast<std::uint64_t>(litLenFrequency[symbol]) *
                (codes.litLen[symbol] + (symbol > EndOfBlock ? LengthExtra[symbol - 257] : 0));
    for (int symbol = 0; symbol < DistCodes; ++symbol)
        bits += static_cast<std::uint64_t>(distFrequency[symbol]) * (codes.dist[symbol] + DistExtra[symbol]);
    return bits;
}

void WriteTokens(BitWriter& out, const Token* tokens, std::size_t count, const BlockCodes& codes) {
    // Both codes must cover each symbol the tokens use. One with length 0 would be written as no
    // bits at all, and the reader would lose its place.
    const std::vector<std::uint32_t> litLen = Codes(codes.litLen), dist = Codes(codes.dist);
    for (std::size_t i = 0; i < count; ++i) {
        const Token& token = tokens[i];
        if (token.distance == 0) {
            out.Put(litLen[token.value], codes.litLen[token.value]);
            continue;
        }
        const int length = LengthCode(token.value);
        out.Put(litLen[257 + length], codes.litLen[257 + length]);
        out.Put(token.value - LengthBase[length], LengthExtra[length]);
        const int distance = DistCode(token.distance);
        out.Put(dist[distance], codes.dist[distance]);
        out.Put(token.distance - DistBase[distance], DistExtra[distance]);
    }
    out.Put(litLen[EndOfBlock], codes.litLen[EndOfBlock]);
}

void WriteBlock(BitWriter& out, const Token* tokens, std::size_t count, const std::uint8_t* bytes, std::size_t size,
                bool last) {
    // `tokens` and `bytes` are the same stretch of input in two forms; the raw bytes are needed in
    // case storing them turns out shortest. All three sizes are worked out before a bit is
    // written.
    std::vector<std::uint32_t> litLenFrequency(LitLenCodes, 0), distFrequency(DistCodes, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (tokens[i].distance == 0) {
            ++litLenFrequency[tokens[i].value];
        } else {
            ++litLenFrequency[257 + LengthCode(tokens[i].value)];
            ++distFrequency[DistCode(tokens[i].distance)];
        }
    }
    // Each block ends with this symbol once, so it needs a code even though no token stands for
    // it.
    litLenFrequency[EndOfBlock] = 1;

    BlockCodes dynamic{CodeLengths(litLenFrequency, MaxBits), CodeLengths(distFrequency, MaxBits)};
    // Unused symbols at the end are left off. The counts go into the header less 257 and less 1,
    // so they cannot fall below those.
    int litLenCount = LitLenCodes, distCount = DistCodes;
    while (litLenCount > 257 && dynamic.litLen[litLenCount - 1] == 0) --litLenCount;
    while (distCount > 1 && dynamic.dist[distCount - 1] == 0) --distCount;
    // The two lists are joined before they are run-length coded, so one run may reach from the
    // first into the second.
    std::vector<int> lengths(dynamic.litLen.begin(), dynamic.litLen.begin() + litLenCount);
    lengths.insert(lengths.end(), dynamic.dist.begin(), dynamic.dist.begin() + distCount);
    const std::vector<std::pair<int, int>> runs = RunLengths(lengths);
    std::vector<std::uint32_t> runFrequency(CodeLengthCodes, 0);
    for (const auto& [symbol, extra] : runs) ++runFrequency[symbol];
    const std::vector<int> runLengths = CodeLengths(runFrequency, MaxCodeLengthBits);
    // Lengths at the end of CodeLengthOrder that are 0 are left off too, down to the 4 that the
    // header's count starts from.
    int runCount = CodeLengthCodes;
    while (runCount > 4 && runLengths[CodeLengthOrder[runCount - 1]] == 0) --runCount;

    // The 3 bits of the block's start, the three counts, 3 bits for each code length sent and the
    // tokens; the next line adds the coded lengths.
    std::uint64_t dynamicBits = 3 + 5 + 5 + 4 + 3 * runCount + TokenBits(litLenFrequency, distFrequency, dynamic);
    for (const auto& [symbol, extra] : runs) dynamicBits += runLengths[symbol] + RunExtraBits(symbol);
    const BlockCodes fixed = FixedCodes();
    const std::uint64_t fixedBits = 3 + TokenBits(litLenFrequency, distFrequency, fixed);
    // An upper bound: each part has 3 header bits, at most 7 to fill the byte and 32 for the
    // length and its complement. A size of exactly 65535 is counted as two parts though one will
    // do.
    const std::uint64_t storedBits = (size / StoredMost + 1) * (3 + 7 + 32) + 8 * size;

    if (storedBits < dynamicBits && storedBits < fixedBits) {
        std::size_t at = 0;
        do {
            const std::size_t part = std::min<std::size_t>(StoredMost, size - at);
            // When the data is split, only the last part of the last block may carry the final
            // bit, or a reader would stop too early.
            out.Put(last && at + part == size ? 1 : 0, 1);
            out.Put(0, 2);
            // The length of a stored part starts on a byte boundary; Inflate skips the same bits.
            out.ToByte();
            out.Put(static_cast<std::uint32_t>(part), 16);
            out.Put(static_cast<std::uint32_t>(part ^ 0xFFFF), 16);
            for (std::size_t i = 0; i < part; ++i) out.Put(bytes[at + i], 8);
            at += part;
        } while (at < size);
    } else if (fixedBits <= dynamicBits) {
        out.Put(last ? 1 : 0, 1);
        out.Put(1, 2);
        WriteTokens(out, tokens, count, fixed);
    } else {
        out.Put(last ? 1 : 0, 1);
        out.Put(2, 2);
        out.Put(litLenCount - 257, 5);
        out.Put(distCount - 1, 5);
        out.Put(runCount - 4, 4);
        // Sent in the order of CodeLengthOrder, not by symbol; InflateDynamic puts them back
        // through the same table.
        for (int i = 0; i < runCount; ++i) out.Put(runLengths[CodeLengthOrder[i]], 3);
        const std::vector<std::uint32_t> runCodes = Codes(runLengths);
        for (const auto& [symbol, extra] : runs) {
            out.Put(runCodes[symbol], runLengths[symbol]);
            out.Put(extra, RunExtraBits(symbol));
        }
        WriteTokens(out, tokens, count, dynamic);
    }
}

// --- Reading ----------------------------------------------------------------

class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& in) : in_(in) {}
    // False once the data has ended.
    bool Get(int bits, std::uint32_t& value) {
        value = 0;
        // Bits come from the low end of each byte, and the first one read becomes bit 0 of the
        // value. Asking for 0 bits gives 0 and succeeds even at the end of the data.
        for (int i = 0; i < bits; ++i) {
            if (at_ >= in_.size()) return false;
            value |= static_cast<std::uint32_t>((in_[at_] >> bit_) & 1) << i;
            if (++bit_ == 8) {
                bit_ = 0;
                ++at_;
            }
        }
        return true;
    }
    // Skips the rest of a byte already begun; on a boundary it must not move, or a whole byte
    // would be lost.
    void ToByte() {
        if (bit_ != 0) {
            bit_ = 0;
            ++at_;
        }
    }
    // Every byte read, the last one's spare bits aside.
    bool AtEnd() const { return at_ + (bit_ != 0 ? 1 : 0) == in_.size(); }

private:
    const std::vector<std::uint8_t>& in_;
    std::size_t at_ = 0;
    int bit_ = 0;
};

// A canonical code for decoding: the count of codes of each length and the
// symbols in code order.
struct Decoder {
    std::array<int, MaxBits + 1> counts{};
    std::vector<int> symbols;
};

// False for lengths that give more codes than there are (an incomplete code
// is allowed: a code it lacks is refused when read).
bool BuildDecoder(const int* lengths, int count, Decoder& decoder) {
    decoder.counts.fill(0);
    for (int i = 0; i < count; ++i) ++decoder.counts[lengths[i]];
    // The codes still free at each length: every step doubles them and takes off those in use.
    // Three codes of length 1 leave 2 - 3 = -1, so they are refused.
    int left = 1;
    for (int bits = 1; bits <= MaxBits; ++bits) {
        left = 2 * left - decoder.counts[bits];
        if (left < 0) return false;
    }
    std::array<int, MaxBits + 2> offsets{};
    // Where the symbols of each length start in `symbols`. The loop below moves these places on as
    // it fills them, which keeps symbols of one length in rising order, as Codes numbers them.
    for (int bits = 1; bits <= MaxBits; ++bits) offsets[bits + 1] = offsets[bits] + decoder.counts[bits];
    decoder.symbols.assign(count, 0);
    for (int symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol] != 0) decoder.symbols[offsets[lengths[symbol]]++] = symbol;
    return true;
}

// The next symbol, or -1 for data cut short or a code the decoder lacks.
int Decode(BitReader& in, const Decoder& decoder) {
    // `first` is the lowest code of the present length and `index` the place of its symbol. With
    // lengths 2, 1, 3, 3 and the bits 110, one bit gives 1 against first 0 and count 1, two give 3
    // against 2 and 1, and three give 6 against 6 and 2: a hit at index 2, which is symbol 2.
    int code = 0, first = 0, index = 0;
    for (int bits = 1; bits <= MaxBits; ++bits) {
        std::uint32_t bit;
        if (!in.Get(1, bit)) return -1;
        code |= static_cast<int>(bit);
        const int count = decoder.counts[bits];
        if (code - first < count) return decoder.symbols[index + code - first];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

// Decodes up to the end-of-block symbol and appends to `out`, which still holds the earlier
// blocks, so matches may reach back into them. On false, what was decoded so far stays in `out`.
bool InflateCodes(BitReader& in, const Decoder& litLen, const Decoder& dist, std::vector<std::uint8_t>& out,
                  std::size_t limit) {
    for (;;) {
        const int symbol = Decode(in, litLen);
        if (symbol < 0) return false;
        if (symbol == EndOfBlock) return true;
        if (symbol < EndOfBlock) {
            if (out.size() >= limit) return false;
            out.push_back(static_cast<std::uint8_t>(symbol));
            continue;
        }
        // The fixed code has the symbols 286 and 287, which stand for no length; this stops them
        // before they index the tables.
        if (symbol - 257 >= static_cast<int>(LengthBase.size())) return false;
        std::uint32_t extra;
        if (!in.Get(LengthExtra[symbol - 257], extra)) return false;
        const std::size_t length = LengthBase[symbol - 257] + extra;
        const int distanceCode = Decode(in, dist);
        if (distanceCode < 0 || distanceCode >= DistCodes) return false;
        if (!in.Get(DistExtra[distanceCode], extra)) return false;
        const std::size_t distance = DistBase[distanceCode] + extra;
        // A match may not start before the output does. `out` never grows past `limit`, so the
        // subtraction cannot wrap, as a sum with the length might.
        if (distance > out.size() || length > limit - out.size()) return false;
        for (std::size_t i = 0; i < length; ++i) {
            // Goes byte by byte because a match may overlap what it writes: distance 1 and length
            // 5 repeat the last byte five times. The byte is copied out first, since push_back may
            // move the vector's storage.
            const std::uint8_t byte = out[out.size() - distance];
            out.push_back(byte);
        }
    }
}

// Undoes the header of WriteBlock's third form: the counts, the code for the lengths, the lengths
// themselves, then the tokens.
bool InflateDynamic(BitReader& in, std::vector<std::uint8_t>& out, std::size_t limit) {
    std::uint32_t litLenCount, distCount, runCount;
    if (!in.Get(5, litLenCount) || !in.Get(5, distCount) || !in.Get(4, runCount)) return false;
    litLenCount += 257;
    distCount += 1;
    runCount += 4;
    // Five bits could give up to 288 and 32, more symbols than the tables have.
    if (litLenCount > LitLenCodes || distCount > DistCodes) return false;
    // The code lengths that are not sent stay 0, so their symbols have no code.
    std::array<int, CodeLengthCodes> runLengths{};
    for (std::uint32_t i = 0; i < runCount; ++i) {
        std::uint32_t length;
        if (!in.Get(3, length)) return false;
        runLengths[CodeLengthOrder[i]] = static_cast<int>(length);
    }
    Decoder runs;
    if (!BuildDecoder(runLengths.data(), CodeLengthCodes, runs)) return false;
    std::vector<int> lengths;
    while (lengths.size() < litLenCount + distCount) {
        const int symbol = Decode(in, runs);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths.push_back(symbol);
            continue;
        }
        std::uint32_t extra;
        if (!in.Get(RunExtraBits(symbol), extra)) return false;
        int length = 0;
        std::uint32_t repeat;
        if (symbol == 16) {
            // Symbol 16 repeats the length before it, and at the start there is none.
            if (lengths.empty()) return false;
            length = lengths.back();
            repeat = 3 + extra;
        } else {
            repeat = (symbol == 17 ? 3 : 11) + extra;
        }
        // A repeat may cross from the literal codes into the distance codes but not pass the end
        // of both.
        if (lengths.size() + repeat > litLenCount + distCount) return false;
        lengths.insert(lengths.end(), repeat, length);
    }
    // Without a code for the end of the block its tokens could never stop properly.
    if (lengths[EndOfBlock] == 0) return false;
    Decoder litLen, dist;
    if (!BuildDecoder(lengths.data(), static_cast<int>(litLenCount), litLen) ||
        !BuildDecoder(lengths.data() + litLenCount, static_cast<int>(distCount), dist))
        return false;
    return InflateCodes(in, litLen, dist, out, limit);
}

}  // namespace

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
    const std::vector<Token> tokens = Tokens(data);
    std::vector<std::uint8_t> packed;
    BitWriter out(packed);
    std::size_t at = 0, byteAt = 0;
    // The body runs at least once, so empty input still gives a valid stream: one final block of
    // fixed codes with just the end-of-block symbol, 10 bits in 2 bytes.
    do {
        const std::size_t count = std::min<std::size_t>(BlockTokens, tokens.size() - at);
        std::size_t bytes = 0;
        // Adds up the input bytes these tokens stand for, so that each block gets its own stretch
        // of the data and the next one starts right after it.
        for (std::size_t i = at; i < at + count; ++i) bytes += tokens[i].distance == 0 ? 1 : tokens[i].value;
        WriteBlock(out, tokens.data() + at, count, data.data() + byteAt, bytes, at + count == tokens.size());
        at += count;
        byteAt += bytes;
    } while (at < tokens.size());
    // Without this the last bits, when fewer than 8, would stay in the writer.
    out.ToByte();
    return packed;
}

// True only for a whole, well-formed stream that gives at most `limit` bytes. `out` is emptied
// first, and on false it may hold the part decoded before the trouble.
bool Inflate(const std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& out, std::size_t limit) {
    out.clear();
    BitReader in(packed);
    std::uint32_t last = 0;
    do {
        std::uint32_t type;
        if (!in.Get(1, last) || !in.Get(2, type)) return false;
        if (type == 0) {
            in.ToByte();
            std::uint32_t length, complement;
            // The length comes a second time with its bits flipped, which shows up most damage
            // before any byte is copied.
            if (!in.Get(16, length) || !in.Get(16, complement) || (length ^ 0xFFFF) != complement) return false;
            if (length > limit - out.size()) return false;
            for (std::uint32_t i = 0; i < length; ++i) {
                std::uint32_t byte;
                if (!in.Get(8, byte)) return false;
                out.push_back(static_cast<std::uint8_t>(byte));
            }
        } else if (type == 1) {
            // Built on the first block that needs it and kept for later calls. The array is static
            // as well, so the pointer stays good after the lambda returns. Its 30 distance codes
            // of 5 bits leave two unused, which BuildDecoder allows.
            static const Decoder* const fixed = [] {
                static Decoder decoders[2];
                const BlockCodes codes = FixedCodes();
                BuildDecoder(codes.litLen.data(), 288, decoders[0]);
                BuildDecoder(codes.dist.data(), DistCodes, decoders[1]);
                return decoders;
            }();
            if (!InflateCodes(in, fixed[0], fixed[1], out, limit)) return false;
        } else if (type == 2) {
            if (!InflateDynamic(in, out, limit)) return false;
        } else {
            // Type 3 is not a block type.
            return false;
        }
    } while (last == 0);
    // Bytes left over after the last block make the whole stream count as bad.
    return in.AtEnd();
}

}  // namespace art
