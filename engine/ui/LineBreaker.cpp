#include "engine/ui/LineBreaker.h"

#include <vector>

namespace parapet {

namespace {

// Scripts written without spaces between words: a line may break between any two characters.
bool IsWordless(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // the ideograph extensions
}

// Marks that close what comes before them: they must not begin a line.
bool MayNotStartLine(char32_t c) {
    static constexpr char32_t marks[] = {
        U'。', U'，', U'、', U'．', U'！', U'？', U'：', U'；', U'）', U'」', U'』', U'】', U'》',
        U'〉', U'〕', U'］', U'｝', U'…',  U'‥',  U'ー', U'・', U'～', U'％', U'ぁ', U'ぃ', U'ぅ',
        U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ',
        U'ュ', U'ョ', U'!',  U'?',  U',',  U'.',  U':',  U';',  U')',  U']',  U'}',  U'%'};
    for (char32_t m : marks)
        if (c == m) return true;
    return false;
}

// Marks that open what follows them: they must not end a line.
bool MayNotEndLine(char32_t c) {
    static constexpr char32_t marks[] = {U'（', U'「', U'『', U'【', U'《', U'〈',
                                         U'〔', U'［', U'｛', U'(',  U'[',  U'{'};
    for (char32_t m : marks)
        if (c == m) return true;
    return false;
}

struct CodePoint {
    char32_t value;
    size_t at;  // its first byte
};

// The code points of one line of UTF-8; a broken byte stands for itself.
void Decode(std::string_view s, std::vector<CodePoint>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool whole = i + extra < s.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) whole = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!whole) {
            out.push_back({b, i});
            ++i;
            continue;
        }
        out.push_back({c, i});
        i += static_cast<size_t>(extra) + 1;
    }
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void BreakParagraph(std::string_view p, int width, const LineBreaker::Measure& measure,
                    std::string& out) {
    std::vector<CodePoint> cps;
    Decode(p, cps);
    // Byte offsets where a line may end, the paragraph's end last.
    std::vector<size_t> breaks;
    for (size_t k = 1; k < cps.size(); ++k)
        if (LineBreaker::CanBreakBetween(cps[k - 1].value, cps[k].value))
            breaks.push_back(cps[k].at);
    breaks.push_back(p.size());

    size_t start = 0, fit = 0;
    std::string piece;
    auto fits = [&](size_t end) {
        piece.assign(TrimSpaces(p.substr(start, end - start)));
        return measure(piece) <= width;
    };
    auto emit = [&](size_t end) {
        out.append(TrimSpaces(p.substr(start, end - start)));
        out.push_back('\n');
        start = end;
        fit = start;
    };
    for (size_t b = 0; b < breaks.size();) {
        const size_t end = breaks[b];
        if (fits(end)) {
            fit = end;
            ++b;
        } else if (fit > start) {
            emit(fit);  // this break is tried again on the new line
        } else {
            emit(end);  // one word wider than the line: it stands alone
            ++b;
        }
    }
    out.append(TrimSpaces(p.substr(start)));
}

}  // namespace

bool LineBreaker::CanBreakBetween(char32_t before, char32_t after) {
    if (after == U' ') return false;
    if (before == U' ') return !MayNotStartLine(after);
    if (!IsWordless(before) && !IsWordless(after)) return false;
    return !MayNotStartLine(after) && !MayNotEndLine(before);
}

std::string LineBreaker::Break(std::string_view text, int width, const Measure& measure) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t from = 0;;) {
        const size_t nl = text.find('\n', from);
        BreakParagraph(text.substr(from, nl == std::string_view::npos ? nl : nl - from), width,
                       measure, out);
        if (nl == std::string_view::npos) break;
        out.push_back('\n');
        from = nl + 1;
    }
    return out;
}

}  // namespace parapet
