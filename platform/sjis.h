// Shift-JIS (CP932) text.  The program holds text as UTF-8; the data files
// are CP932 and are converted on reading.  Text windows and name buffers
// count CP932 bytes, so these helpers count and cut UTF-8 strings as the
// CP932 encoding of the same text would.
#pragma once

#include <string>
#include <string_view>

// Invalid or unmappable bytes become U+FFFD (one per bad byte).
std::string SjisToUtf8(std::string_view sjis);
// Characters CP932 cannot hold become "?".
std::string Utf8ToSjis(std::string_view utf8);
// The CP932 byte length of a UTF-8 character starting with this code point:
// 1 for ASCII and half-width katakana, 2 for the rest.
int SjisCharLength(char32_t codepoint);
int SjisLength(std::string_view utf8);
// The longest prefix of whole characters whose CP932 length is <= maxBytes.
std::string SjisPrefix(std::string_view utf8, int maxBytes);
// Decodes one UTF-8 character at text[pos], advancing pos (U+FFFD on error).
char32_t NextCodepoint(std::string_view text, size_t& pos);
