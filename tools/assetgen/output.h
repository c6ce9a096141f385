// Where the generator writes: the game folder, with one write per file and
// a count per top-level folder for the summary.  Safe to use from the
// worker threads; the bytes of every file depend only on what is written.
#pragma once

#include "tools/assetgen/canvas.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

    // `relative` uses '/' separators, e.g. "Graphic/Stage0-1.png".
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes);
    // Pictures: the key is kept clear of near-key colours before encoding
    // (pass keepClear false for collision masks, which are read as pixels).
    void WritePng(const std::string& relative, Canvas& canvas, Rgb key = kKeyColour, bool keepClear = true);
    void WriteBmp(const std::string& relative, Canvas& canvas, Rgb key = kKeyColour);
    // Text already converted to the bytes it is stored as.
    void WriteText(const std::string& relative, const std::string& bytes);

    std::map<std::string, int> CountsByFolder() const;
    bool Failed() const;

private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::vector<std::string> written_;
    bool failed_ = false;
};

// Shift-JIS (CP932) bytes of UTF-8 source text; a character CP932 cannot
// hold is a mistake in the generator's own tables, so it stops the run.
std::string ToSjisChecked(const std::string& utf8);
