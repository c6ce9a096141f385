/*
 * Encodes pictures and text to bytes and passes them to one write routine, which stores the file
 * and records the result. Worker threads share the record of names, counts and the failure flag,
 * so it is touched only under the mutex. A failure is reported and remembered while the other jobs
 * go on.
 */
#include "tools/assetgen/output.h"

#include "platform/sjis.h"
#include "tools/assetgen/png_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void Output::Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::filesystem::path path = root_ / std::filesystem::path(relative);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The disk work runs before the lock is taken, so threads can write different files at once.
    bool ok = WriteWholeFile(path.string(), bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ok) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
        failed_ = true;
        return;
    }
    if (std::find(written_.begin(), written_.end(), relative) != written_.end()) {
        std::fprintf(stderr, "assetgen: %s is written twice\n", relative.c_str());
        failed_ = true;
    }
    written_.push_back(relative);
    // "Graphic/Stage0-1.png" counts under "Graphic"; a name without a slash counts under itself.
    std::string folder = relative.substr(0, relative.find('/'));
    ++counts_[folder];
}

void Output::WritePng(const std::string& relative, Canvas& canvas, Rgb key, bool keepClear) {
    // This changes the caller's canvas in place.
    if (keepClear) KeepClearOfKey(canvas.Image(), key);
    std::vector<uint8_t> bytes;
    if (!EncodeFlatPng(canvas.Image(), bytes)) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fprintf(stderr, "assetgen: cannot encode %s\n", relative.c_str());
        failed_ = true;
        return;
    }
    // Write takes the same non-recursive mutex, so it must not be held here.
    Write(relative, bytes);
}

void Output::WriteBmp(const std::string& relative, Canvas& canvas, Rgb key) {
    KeepClearOfKey(canvas.Image(), key);
    std::vector<uint8_t> bytes;
    EncodeBmp(canvas.Image(), bytes);
    Write(relative, bytes);
}

void Output::WriteText(const std::string& relative, const std::string& bytes) {
    Write(relative, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::map<std::string, int> Output::CountsByFolder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

bool Output::Failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

std::string ToSjisChecked(const std::string& utf8) {
    std::string sjis = Utf8ToSjis(utf8);
    // An extra '?' in the result marks a replaced character, while one in the source counts on
    // both sides. CP932 trail bytes start at 0x40, so none can pass for '?' (0x3F).
    size_t questionsIn = std::count(utf8.begin(), utf8.end(), '?');
    size_t questionsOut = std::count(sjis.begin(), sjis.end(), '?');
    if (questionsOut != questionsIn) {
        std::fprintf(stderr, "assetgen: text has a character CP932 cannot hold: %s\n", utf8.c_str());
        std::exit(1);
    }
    return sjis;
}
