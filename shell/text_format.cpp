/*
 * Formats into a fixed buffer; vsnprintf cuts longer text and still terminates it.
 */
#include "shell/text_format.h"

#include <cstdarg>
#include <cstdio>

std::string FormatText(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}
