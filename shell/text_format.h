// printf-style formatting into a string, for the texts the screens draw.
#pragma once

#include <string>

// At most 127 bytes of the formatted text.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
