#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace parapet {

// Everything a battle took from outside, frame by frame, so that playing it again gives the same
// battle to the last bit: where it started (scene, level, seed, the random source's and the
// clock's state, the window size, the saved entries it read) and, for every frame, its real
// length and what the player did in it.
//
// As text it is one line per item, each ending in "|" and the CRC-32 of the line (8 hex digits):
//   parapet-record 1
//   build 0.1-1a2b3c4          scene Playing        level 3        seed 7        size 1280 720
//   rng 9e3779b9 ... (4 words) clock <time> <unscaled> <fixedTime> <accumulator> <frameCount>
//                                      <fixedSteps> <timeScale bits>
//   save i Coins 250 | save f Key <bits> | save s Key text | save - Key   (the value before
//                                      the battle touched it; "-": absent)
//   start                       (the header is whole)
//   f <ticks> [d X Y | u X Y | m X Y | kd KEY | ku KEY | fo 0|1 | hb] ...   one frame
//   r <count> <ticks>           that many frames of that length with nothing in them
//   end                         the record is complete
// Lines are only ever appended, so a file cut anywhere (a kill, a power loss) loses at most its
// last line, which the checksum shows to be torn. Text in keys and values is %-escaped.
class InputRecord {
public:
    static constexpr int kVersion = 1;

    // A saved entry as the battle first found it.
    struct SavedEntry {
        enum class Kind : char { Int = 'i', Float = 'f', String = 's', Absent = '-' };
        Kind kind = Kind::Absent;
        std::string key;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };
    // Something the frame took in: a player's input event, the app gaining or losing focus, or
    // a resumed battle handed back to the player (it pauses) just before this frame.
    struct Event {
        bool isFocus = false;
        bool focused = true;
        bool isHandBack = false;
        InputEvent input;
    };
    struct Frame {
        int64_t ticks = 0;    // the real length handed to the engine
        uint32_t repeat = 1;  // identical empty frames in a row
        std::vector<Event> events;
    };

    std::string build;
    std::string scene;
    int level = 1;
    uint32_t seed = 1;
    std::array<uint32_t, 4> rng{};
    Clock clock;
    int width = 1280, height = 720;
    std::vector<SavedEntry> saved;
    std::vector<Frame> frames;
    bool started = false;   // the header was whole
    bool complete = false;  // ended by "end"
    bool tornTail = false;  // the last line was cut (dropped)

    // Frames counted one by one.
    uint64_t FrameCount() const;

    // Reads a record. False, with `error` naming the label, the line and the field, when it is
    // not usable; a torn last line is dropped (tornTail), a bad line before the last is an error.
    bool Read(std::string_view text, const std::string& label, std::string& error);
    // Reads a file (Read, plus "cannot be read").
    bool ReadFile(const std::string& path, std::string& error);

    // The text of the parts, checksummed lines ready to append.
    std::string HeaderText() const;
    static std::string SavedText(const SavedEntry& entry);
    static std::string FrameText(const Frame& frame);
    static std::string EndText();
    // The whole record as text.
    std::string Text() const;

    // One line: the text, "|", its checksum, a newline.
    static std::string Line(std::string_view text);
    static uint32_t Checksum(std::string_view text);
};

}  // namespace parapet
