/*
 * Writes and reads recorded input as text, one item per line, each line ending in a checksum of
 * its own. Writing goes from HeaderText through FrameText to EndText, with free text escaped so
 * that it stays one token. Reading checks a line's checksum first, splits its body on spaces and
 * hands the tokens to LineReader, which fills the InputRecord. The magic line must come first, and
 * header lines before 'start', frames after it, nothing after 'end'. A damaged last line is
 * tolerated, while damage anywhere else rejects the text.
 */
#include "engine/input/InputRecord.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

namespace parapet {

namespace {

constexpr std::string_view kMagic = "parapet-record";

// Builds the byte table of the reflected CRC-32 at compile time, one entry per byte value after
// eight shift steps. Entry 128 shows the rule: seven plain shifts bring it down to 1, and the
// eighth drops that bit and leaves 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The bits are copied with memcpy because reading a float through an integer pointer is undefined
// behaviour. Floats saved as bits come back exactly, with no decimal rounding.
uint32_t FloatBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float BitsFloat(uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Keys and texts may hold anything: spaces, "|", "%" and control bytes are escaped.
std::string Escape(std::string_view text) {
    // "a b|c" becomes "a%20b%7Cc". Bytes from 0x80 up pass through unchanged, so UTF-8 text stays
    // readable; the unsigned cast keeps them from comparing as negative and being escaped.
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || c == '%' || c == '|' || u == 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Undoes Escape. A '%' must be followed by exactly two hex digits; a cut or malformed escape gives
// nullopt, which callers can tell from a valid empty string.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) return std::nullopt;
        const auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (r.ec != std::errc() || r.ptr != text.data() + i + 3) return std::nullopt;
        out.push_back(static_cast<char>(value));
        i += 2;
    }
    return out;
}

// Nine significant digits are enough for any finite float to come back as the same value through
// Float, while simple positions stay short: 4.5 is written as "4.5".
std::string Number(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return buf;
}

// Runs of spaces separate tokens and never yield an empty one, so an empty value simply
// disappears: "scene " gives one token, not two. The tokens are views into `line` and must not
// outlive its text.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t from = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > from) out.push_back(line.substr(from, i - from));
    }
    return out;
}

// True only if the number uses up the entire token, so "12x" fails, as do an empty token, a
// leading '+' and a value too large for T. `out` may already be changed when trailing characters
// cause the failure.
template <class T>
bool Whole(std::string_view text, T& out, int base = 10) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool Float(std::string_view text, float& out) {
    // from_chars for float is not in every standard library the phones build with.
    const std::string copy(text);
    // strtof needs a terminated string, which a view does not promise, hence the copy. The end
    // pointer rejects trailing characters and `out == out` rejects NaN; infinity passes here and
    // is left to the caller's range check.
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && out == out;
}

// Reads one line's fields into the record; false with `why` naming the field.
class LineReader {
public:
    // Keeps references to both arguments, so the record and the string must outlive the reader.
    LineReader(InputRecord& record, std::string& why) : rec(record), why(why) {}

    // Picks the handler by the first token, so `t` must not be empty; InputRecord::Read refuses
    // such lines beforehand. A repeated header line overwrites the earlier value, while save and
    // frame lines append.
    bool Read(const std::vector<std::string_view>& t) {
        const std::string_view kind = t[0];
        if (kind == "f") return ReadFrame(t);
        if (kind == "r") return ReadRun(t);
        if (kind == "save") return ReadSaved(t);
        // The single '=' is meant: the flag is set only once the count is right, and the
        // assignment's value, true, becomes the result.
        if (kind == "end") return Count(t, 1, "end") && (rec.complete = true);
        if (kind == "start") return Count(t, 1, "start") && (rec.started = true);
        if (kind == "build") {
            if (t.size() != 2) return Fail("build: expected one build id");
            const auto text = Unescape(t[1]);
            if (!text) return Fail("build: bad escape");
            rec.build = *text;
            return true;
        }
        if (kind == "scene") {
            if (t.size() != 2) return Fail("scene: expected one scene name");
            const auto text = Unescape(t[1]);
            if (!text) return Fail("scene: bad escape");
            rec.scene = *text;
            return true;
        }
        if (kind == "level")
            return Count(t, 2, "level") && (Whole(t[1], rec.level) || Fail("level: not a number"));
        if (kind == "seed")
            return Count(t, 2, "seed") && (Whole(t[1], rec.seed) || Fail("seed: not a number"));
        if (kind == "size") {
            if (!Count(t, 3, "size")) return false;
            if (!Whole(t[1], rec.width) || !Whole(t[2], rec.height) || rec.width < 1 ||
                rec.height < 1 || rec.width > 8192 || rec.height > 8192)
                return Fail("size: expected a width and a height from 1 to 8192");
            return true;
        }
        if (kind == "rng") {
            if (!Count(t, 5, "rng")) return false;
            for (size_t i = 0; i < 4; ++i)
                if (!Whole(t[i + 1], rec.rng[i], 16)) return Fail("rng: expected 4 hex words");
            // The check is made on all four words together, since single words may well be zero.
            if ((rec.rng[0] | rec.rng[1] | rec.rng[2] | rec.rng[3]) == 0)
                return Fail("rng: an all-zero state draws only zeros");
            return true;
        }
        if (kind == "clock") return ReadClock(t);
        return Fail(Log::Join("unknown line '", kind, "'"));
    }

private:
    // Returns false so that it can end a condition, as in `Whole(...) || Fail(...)`, where the
    // message is set only if the parse failed.
    bool Fail(std::string text) {
        why = std::move(text);
        return false;
    }
    // `n` includes the keyword itself, so the message reports n - 1: "size" is checked with 3 and
    // asks for 2 values.
    bool Count(const std::vector<std::string_view>& t, size_t n, const char* what) {
        if (t.size() == n) return true;
        return Fail(Log::Join(what, ": expected ", n - 1, " value(s)"));
    }
    bool Ticks(std::string_view text, int64_t& ticks) {
        // A frame is never negative and never longer than a minute.
        return Whole(text, ticks) && ticks >= 0 && ticks <= 60 * Time::kTicksPerSecond;
    }

    // Expects the order HeaderText writes: three running times, the accumulator, the frame count,
    // the fixed steps, then the time scale as hex bits. The two must change together.
    bool ReadClock(const std::vector<std::string_view>& t) {
        if (!Count(t, 8, "clock")) return false;
        Clock& c = rec.clock;
        uint32_t scaleBits = 0;
        if (!Whole(t[1], c.timeTicks) || !Whole(t[2], c.unscaledTicks) ||
            !Whole(t[3], c.fixedTimeTicks) || !Whole(t[4], c.fixedAccumulator) ||
            !Whole(t[5], c.frameCount) || !Whole(t[6], c.fixedSteps) || !Whole(t[7], scaleBits, 16))
            return Fail("clock: expected 6 whole numbers and the time scale's bits");
        c.timeScale = BitsFloat(scaleBits);
        // The time scale test is written as a negated range because any comparison with NaN is
        // false, so a NaN taken from the bits is refused as well.
        if (c.timeTicks < 0 || c.unscaledTicks < 0 || c.fixedTimeTicks < 0 ||
            c.fixedAccumulator < 0 || c.fixedAccumulator > Time::kTicksPerSecond ||
            c.frameCount < 0 || !(c.timeScale >= 0.0f && c.timeScale <= 100.0f))
            return Fail("clock: a value out of range");
        return true;
    }

    // Parses "save <kind> <key> [value]". The entry is built locally and appended only when every
    // part is valid, so a bad line leaves the list as it was.
    bool ReadSaved(const std::vector<std::string_view>& t) {
        if (t.size() < 3 || t[1].size() != 1) return Fail("save: expected a kind and a key");
        InputRecord::SavedEntry e;
        const auto key = Unescape(t[2]);
        if (!key || key->empty()) return Fail("save: bad key");
        e.key = *key;
        switch (t[1][0]) {
            case '-':
                if (t.size() != 3) return Fail("save: an absent entry has no value");
                e.kind = InputRecord::SavedEntry::Kind::Absent;
                break;
            case 'i':
                if (t.size() != 4 || !Whole(t[3], e.intValue)) return Fail("save: bad int value");
                e.kind = InputRecord::SavedEntry::Kind::Int;
                break;
            case 'f': {
                uint32_t bits = 0;
                if (t.size() != 4 || !Whole(t[3], bits, 16)) return Fail("save: bad float bits");
                e.floatValue = BitsFloat(bits);
                if (e.floatValue != e.floatValue) return Fail("save: a float is NaN");
                e.kind = InputRecord::SavedEntry::Kind::Float;
                break;
            }
            // An empty string is written with no value token, so three tokens mean "" and four
            // mean an escaped value. Only a failed unescape is an error.
            case 's': {
                const auto value = t.size() == 4 ? Unescape(t[3]) : std::optional<std::string>();
                if (t.size() == 3) {
                    e.stringValue.clear();
                } else if (!value) {
                    return Fail("save: bad string value");
                } else {
                    e.stringValue = *value;
                }
                e.kind = InputRecord::SavedEntry::Kind::String;
                break;
            }
            default:
                return Fail("save: kind must be i, f, s or -");
        }
        rec.saved.push_back(std::move(e));
        return true;
    }

    // Walks the tokens after the frame length, each event taking its own share: 3 for a pointer, 2
    // for a key or focus, 1 for "hb". In "f 100 d 3 4.5 hb" the index goes from 2 to 5 to 6 and
    // ends the loop. Events keep their order in the line, and the frame is added only if all of
    // them parse.
    bool ReadFrame(const std::vector<std::string_view>& t) {
        InputRecord::Frame frame;
        if (t.size() < 2 || !Ticks(t[1], frame.ticks)) return Fail("f: bad frame length");
        using T = InputEvent::Type;
        for (size_t i = 2; i < t.size();) {
            const std::string_view what = t[i];
            InputRecord::Event e;
            if (what == "d" || what == "u" || what == "m") {
                if (i + 2 >= t.size()) return Fail("f: pointer event needs x and y");
                float x = 0, y = 0;
                // The range also turns away infinity, which Float lets through.
                if (!Float(t[i + 1], x) || !Float(t[i + 2], y) || x < -1e6f || x > 1e6f ||
                    y < -1e6f || y > 1e6f)
                    return Fail("f: bad pointer position");
                e.input.type = what == "d"   ? T::PointerDown
                               : what == "u" ? T::PointerUp
                                             : T::PointerMove;
                e.input.position = {x, y};
                i += 3;
            } else if (what == "kd" || what == "ku") {
                if (i + 1 >= t.size()) return Fail("f: key event needs a key");
                e.input.type = what == "kd" ? T::KeyDown : T::KeyUp;
                e.input.key = KeyCodeFromName(t[i + 1]);
                if (e.input.key == KeyCode::None) return Fail("f: unknown key");
                i += 2;
            } else if (what == "hb") {
                e.isHandBack = true;
                i += 1;
            } else if (what == "fo") {
                if (i + 1 >= t.size() || (t[i + 1] != "0" && t[i + 1] != "1"))
                    return Fail("f: focus is 0 or 1");
                e.isFocus = true;
                e.focused = t[i + 1] == "1";
                i += 2;
            } else {
                return Fail(Log::Join("f: unknown event '", what, "'"));
            }
            frame.events.push_back(e);
        }
        rec.frames.push_back(std::move(frame));
        return true;
    }

    // A run stays one Frame with a repeat count instead of being expanded: "r 5 100" becomes a
    // single entry standing for five frames without events. Code that walks `frames` must
    // therefore honour `repeat`.
    bool ReadRun(const std::vector<std::string_view>& t) {
        InputRecord::Frame frame;
        if (!Count(t, 3, "r")) return false;
        if (!Whole(t[1], frame.repeat) || frame.repeat < 1 || frame.repeat > 1000000)
            return Fail("r: bad frame count");
        if (!Ticks(t[2], frame.ticks)) return Fail("r: bad frame length");
        rec.frames.push_back(std::move(frame));
        return true;
    }

    InputRecord& rec;
    std::string& why;
};

}  // namespace

// Standard CRC-32: starts from all ones, takes one table step per byte and inverts the result. The
// text "123456789" gives cbf43926 and empty text gives 0. The unsigned cast keeps bytes above 0x7f
// from being sign-extended.
uint32_t InputRecord::Checksum(std::string_view text) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : text) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// "123456789" becomes "123456789|cbf43926" plus a newline. The sum covers the text before the bar
// only, and its width is fixed at eight digits because Read insists on that length.
std::string InputRecord::Line(std::string_view text) {
    char sum[16];
    std::snprintf(sum, sizeof sum, "|%08x\n", Checksum(text));
    return std::string(text) + sum;
}

// Counts frames as played, not entries in `frames`. The sum is 64-bit because many runs of up to a
// million frames could overflow 32 bits.
uint64_t InputRecord::FrameCount() const {
    uint64_t n = 0;
    for (const Frame& f : frames) n += f.repeat;
    return n;
}

std::string InputRecord::SavedText(const SavedEntry& e) {
    std::string text = "save ";
    // The kind's own value is written as a character, so it has to be one of the letters ReadSaved
    // switches on; a new kind needs a case in both places.
    text.push_back(static_cast<char>(e.kind));
    text.push_back(' ');
    text.append(Escape(e.key));
    char buf[16];
    switch (e.kind) {
        case SavedEntry::Kind::Int:
            std::snprintf(buf, sizeof buf, " %d", e.intValue);
            text.append(buf);
            break;
        case SavedEntry::Kind::Float:
            std::snprintf(buf, sizeof buf, " %08x", FloatBits(e.floatValue));
            text.append(buf);
            break;
        case SavedEntry::Kind::String:
            if (!e.stringValue.empty()) {
                text.push_back(' ');
                text.append(Escape(e.stringValue));
            }
            break;
        case SavedEntry::Kind::Absent:
            break;
    }
    return Line(text);
}

// The magic line has to be first and "start" last, because Read refuses header lines after "start"
// and frames before it. The lines between them may come in any order as far as Read is concerned.
std::string InputRecord::HeaderText() const {
    std::string out = Line(std::string(kMagic) + " " + std::to_string(kVersion));
    // An empty build would leave the line without its second token, and the reader demands exactly
    // two.
    out += Line("build " + Escape(build.empty() ? std::string("unknown") : build));
    out += Line("scene " + Escape(scene));
    out += Line("level " + std::to_string(level));
    out += Line("seed " + std::to_string(seed));
    out += Line("size " + std::to_string(width) + " " + std::to_string(height));
    char buf[128];
    std::snprintf(buf, sizeof buf, "rng %08x %08x %08x %08x", rng[0], rng[1], rng[2], rng[3]);
    out += Line(buf);
    std::snprintf(buf, sizeof buf, "clock %lld %lld %lld %lld %d %llu %08x",
                  static_cast<long long>(clock.timeTicks),
                  static_cast<long long>(clock.unscaledTicks),
                  static_cast<long long>(clock.fixedTimeTicks),
                  static_cast<long long>(clock.fixedAccumulator), clock.frameCount,
                  static_cast<unsigned long long>(clock.fixedSteps), FloatBits(clock.timeScale));
    out += Line(buf);
    for (const SavedEntry& e : saved) out += SavedText(e);
    out += Line("start");
    return out;
}

// Five empty frames of 100 ticks become the one line "r 5 100". A frame of 100 ticks with a
// pointer down at 3, 4.5 and repeat 3 becomes "f 100 d 3 4.5" followed by two lines "f 100", so
// the event is not played three times.
std::string InputRecord::FrameText(const Frame& frame) {
    if (frame.events.empty() && frame.repeat > 1)
        return Line("r " + std::to_string(frame.repeat) + " " + std::to_string(frame.ticks));
    std::string text = "f " + std::to_string(frame.ticks);
    using T = InputEvent::Type;
    for (const Event& e : frame.events) {
        if (e.isHandBack) {
            text += " hb";
            continue;
        }
        if (e.isFocus) {
            text += e.focused ? " fo 1" : " fo 0";
            continue;
        }
        switch (e.input.type) {
            case T::PointerDown:
            case T::PointerUp:
            case T::PointerMove:
                text += e.input.type == T::PointerDown ? " d "
                        : e.input.type == T::PointerUp ? " u "
                                                       : " m ";
                text += Number(e.input.position.x) + " " + Number(e.input.position.y);
                break;
            case T::KeyDown:
            case T::KeyUp:
                // A key event without a key is dropped, since ReadFrame would refuse the whole
                // line over it.
                if (e.input.key == KeyCode::None) break;
                text += e.input.type == T::KeyDown ? " kd " : " ku ";
                text += KeyCodeName(e.input.key);
                break;
        }
    }
    std::string out = Line(text);
    // A frame with events stands for itself; repeats are of empty frames only.
    for (uint32_t i = 1; i < frame.repeat; ++i) out += Line("f " + std::to_string(frame.ticks));
    return out;
}

std::string InputRecord::EndText() {
    return Line("end");
}

// The end line is written only for a complete record, so one that was cut short still reads back
// as incomplete. `tornTail` is not written.
std::string InputRecord::Text() const {
    std::string out = HeaderText();
    for (const Frame& f : frames) out += FrameText(f);
    if (complete) out += EndText();
    return out;
}

// Replaces the whole record, even on failure, when it may hold the lines read before the bad one.
// True does not mean a full recording: callers have to look at `started`, `complete` and
// `tornTail`.
bool InputRecord::Read(std::string_view text, const std::string& label, std::string& error) {
    *this = InputRecord();
    // The reader writes its reason straight into `error`, which is turned into the full message
    // further down.
    LineReader reader(*this, error);
    size_t lineNo = 0;
    size_t at = 0;
    bool sawMagic = false;
    while (at < text.size()) {
        ++lineNo;
        const size_t nl = text.find('\n', at);
        // True for the final line with or without its newline, so a damaged last line counts as
        // torn even if the newline was written.
        const bool last = nl == std::string_view::npos || nl + 1 >= text.size();
        const std::string_view raw =
            text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        at = nl == std::string_view::npos ? text.size() : nl + 1;
        auto fail = [&](const std::string& why) {
            error = Log::Join(label, ": line ", lineNo, ": ", why);
            return false;
        };
        // The checksum part must be the bar and exactly eight hex digits, nine characters in all.
        // A last line that lost only its newline still passes.
        const size_t bar = raw.rfind('|');
        uint32_t sum = 0;
        const bool whole = bar != std::string_view::npos && raw.size() - bar == 9 &&
                           Whole(raw.substr(bar + 1), sum, 16) &&
                           sum == Checksum(raw.substr(0, bar));
        if (!whole) {
            // A write cut short leaves only the last line torn.
            if (last && sawMagic) {
                // Everything before the torn line is kept, and the checks after the loop still
                // decide the result.
                tornTail = true;
                break;
            }
            return fail(bar == std::string_view::npos ? "no checksum (field '|')"
                                                      : "checksum does not match (field '|')");
        }
        const std::string_view body = raw.substr(0, bar);
        const std::vector<std::string_view> tokens = Split(body);
        if (tokens.empty()) return fail("empty line");
        if (!sawMagic) {
            if (tokens.size() != 2 || tokens[0] != kMagic)
                return fail("not a record (field 'parapet-record')");
            int version = 0;
            // Only the exact version is accepted; older and newer ones are both refused.
            if (!Whole(tokens[1], version) || version != kVersion)
                return fail(Log::Join("version ", tokens[1], " is not ", kVersion,
                                      " (field 'parapet-record')"));
            sawMagic = true;
            continue;
        }
        if (complete) return fail("a line after 'end'");
        // Save lines count as neither frame nor header lines, so they are accepted on both sides
        // of "start" and land in the same list.
        const bool frameLine = tokens[0] == "f" || tokens[0] == "r";
        if (frameLine && !started) return fail("a frame before 'start'");
        const bool headerLine = !frameLine && tokens[0] != "save" && tokens[0] != "end";
        if (headerLine && started) return fail(Log::Join("'", tokens[0], "' after 'start'"));
        // `error` is both the reason passed in and the target. That works because the joined
        // message is built before it is assigned.
        if (!reader.Read(tokens)) return fail(error);
    }
    if (!sawMagic) {
        error = Log::Join(label, ": empty, not a record (field 'parapet-record')");
        return false;
    }
    // Required values are checked only once "start" was read, since a tear inside the header may
    // rightly leave them unset. Other header lines may be absent and then keep their defaults.
    if (started && scene.empty()) {
        error = Log::Join(label, ": no scene (field 'scene')");
        return false;
    }
    // LineReader already refuses an rng line of zeros, so a zero state here means that no such
    // line was read.
    if (started && (rng[0] | rng[1] | rng[2] | rng[3]) == 0) {
        error = Log::Join(label, ": no random state (field 'rng')");
        return false;
    }
    error.clear();
    return true;
}

// An unreadable file also resets the record, as Read does, so frames from an earlier load never
// remain after a failure.
bool InputRecord::ReadFile(const std::string& path, std::string& error) {
    const auto text = AssetDatabase::ReadFile(path);
    if (!text) {
        *this = InputRecord();
        error = Log::Join(path, ": cannot be read");
        return false;
    }
    return Read(*text, path, error);
}

}  // namespace parapet
