/*
 * Converts text between CP932 and UTF-8 through iconv, and counts or cuts UTF-8 by its CP932
 * width. Both conversions share one loop and differ in the replacement text and in how far they
 * skip after bad input. NextCodepoint is the common decoder: the counting helpers walk strings
 * with it, and the UTF-8 direction uses it to size a skip.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace {

// One converter per direction, opened on first use and kept for the run.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; on a bad input sequence it appends
    // `replacement` and skips `skip(in)` bytes.
    template <typename Skip>
    std::string Run(std::string_view input, std::string_view replacement, Skip skip) {
        std::string out;
        // Without a usable descriptor the input comes back unconverted.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(input);
        // The descriptor outlives the call, so any state left by the previous string is reset
        // first.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[512];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            // E2BIG only means the 512-byte buffer filled up; the loop goes on with the remaining
            // input.
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
                out.append(replacement);
                size_t n = skip(std::string_view(in, inLeft));
                in += n;
                inLeft -= n;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

// Lets a valid but unmappable character be skipped whole, so four bytes of UTF-8 yield one "?" and
// not four.
size_t Utf8SequenceLength(std::string_view s) {
    size_t pos = 0;
    NextCodepoint(s, pos);
    return pos == 0 ? 1 : pos;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    static Converter converter("UTF-8", "CP932");
    return converter.Run(sjis, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}

std::string Utf8ToSjis(std::string_view utf8) {
    static Converter converter("CP932", "UTF-8");
    return converter.Run(utf8, "?", Utf8SequenceLength);
}

char32_t NextCodepoint(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    // A bad sequence advances one byte only, so the bytes after it are decoded afresh.
    if (extra == 0 || pos + extra >= text.size()) {  // a stray or cut-off sequence
        ++pos;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits. E3 81 82 gives 3, then 0xC1, then 0x3042.
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

int SjisCharLength(char32_t cp) {
    if (cp < 0x80) return 1;
    if (cp >= 0xFF61 && cp <= 0xFF9F) return 1;  // half-width katakana
    return 2;
}

int SjisLength(std::string_view utf8) {
    int total = 0;
    for (size_t pos = 0; pos < utf8.size();) total += SjisCharLength(NextCodepoint(utf8, pos));
    return total;
}

// With maxBytes 2, "a" followed by a two-byte character returns "a", since 1 + 2 exceeds the
// limit.
std::string SjisPrefix(std::string_view utf8, int maxBytes) {
    int total = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t next = pos;
        int len = SjisCharLength(NextCodepoint(utf8, next));
        if (total + len > maxBytes) break;
        total += len;
        pos = next;
    }
    return std::string(utf8.substr(0, pos));
}
