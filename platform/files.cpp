// Game paths: Windows-style names (".\Graphic\X.png") relative to the game
// folder.  The game's asset names differ in case from the files here and
// there, so each path part falls back to a case-insensitive match.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/seams.h"

namespace fs = std::filesystem;

namespace {

std::string gGameFolder = ".";
// Resolved paths by mapped path; only hits are kept, so a file created
// later (a new save) is still found.
std::unordered_map<std::string, std::string> gResolved;
std::function<void(const std::string&, bool)> gPathObserver;

struct DataFile {
    std::FILE* file = nullptr;
};
std::unordered_map<int, DataFile> gFiles;

// "\" becomes "/", a leading ".\" goes, and relative paths start at the game folder.
std::string MapPath(const char* path) {
    std::string p(path ? path : "");
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.rfind("./", 0) == 0) p.erase(0, 2);
    if (!p.empty() && p[0] == '/') return p;
    if (gGameFolder.empty() || gGameFolder == ".") return p;
    return gGameFolder + "/" + p;
}

std::string LowerAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A folder's entries by their lower-case names, read once and read again
// only when the folder changes.  Numbered picture runs end on a name that is
// not there, so without it every run's end would list the whole folder.
struct FolderListing {
    fs::file_time_type changed;
    std::unordered_map<std::string, std::string> byLowerName;
};
std::unordered_map<std::string, FolderListing> gListings;

const FolderListing* ListFolder(const fs::path& dir) {
    std::error_code ec;
    const fs::file_time_type changed = fs::last_write_time(dir, ec);
    if (ec) return nullptr;
    FolderListing& listing = gListings[dir.string()];
    if (listing.changed != changed || listing.byLowerName.empty()) {
        listing.changed = changed;
        listing.byLowerName.clear();
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            listing.byLowerName.emplace(LowerAscii(name), name);  // the first of names differing in case only
        }
    }
    return &listing;
}

// Walks the path part by part, matching each missing part case-insensitively.
std::string ResolveCase(const std::string& mapped) {
    fs::path input(mapped);
    fs::path current = input.is_absolute() ? input.root_path() : fs::path();
    std::error_code ec;
    for (const fs::path& part : input.relative_path()) {
        fs::path exact = current / part;
        if (part == "." || part == ".." || fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        const FolderListing* listing = ListFolder(current.empty() ? fs::path(".") : current);
        if (!listing) {
            current = exact;
            continue;
        }
        const auto it = listing->byLowerName.find(LowerAscii(part.string()));
        current = it == listing->byLowerName.end() ? exact : current / it->second;
    }
    return current.string();
}

DataFile* FindFile(int handle) {
    auto it = gFiles.find(handle);
    return it == gFiles.end() ? nullptr : &it->second;
}

}  // namespace

void SetGameFolder(const std::string& folder) {
    gGameFolder = folder.empty() ? "." : folder;
    gResolved.clear();
    gListings.clear();
}

const std::string& GetGameFolder() { return gGameFolder; }

void SetGamePathObserver(std::function<void(const std::string&, bool)> observer) {
    gPathObserver = std::move(observer);
}

std::string ResolveGamePath(const char* path) {
    std::string mapped = MapPath(path);
    auto report = [&](bool found) {
        if (gPathObserver) gPathObserver(path ? path : "", found);
    };
    auto it = gResolved.find(mapped);
    if (it != gResolved.end()) {
        report(true);
        return it->second;
    }
    std::error_code ec;
    if (fs::exists(mapped, ec)) {
        report(true);
        return mapped;
    }
    std::string resolved = ResolveCase(mapped);
    const bool found = fs::exists(resolved, ec);
    if (found) gResolved.emplace(mapped, resolved);
    report(found);
    return resolved;
}

FILE* OpenGameFile(const char* path, const char* mode) {
    return std::fopen(ResolveGamePath(path).c_str(), mode);
}

int OpenDataFile(const char* path) {
    std::FILE* f = OpenGameFile(path, "rb");
    if (!f) return -1;
    int handle = plat::NewHandle(plat::HandleKind::File);
    gFiles[handle].file = f;
    return handle;
}

int ReadLine(int handle, char* buffer, int size) {
    DataFile* df = FindFile(handle);
    if (!df || !buffer || size <= 0) return -1;
    buffer[0] = '\0';
    if (!std::fgets(buffer, size, df->file)) return -1;
    size_t n = std::strlen(buffer);
    while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r')) buffer[--n] = '\0';
    return static_cast<int>(n);
}

int ScanFromFile(int handle, const char* format, int* value) {
    DataFile* df = FindFile(handle);
    if (!df || !value || !format || std::strcmp(format, "%d") != 0) return -1;
    int v = 0;
    if (std::fscanf(df->file, "%d", &v) != 1) return -1;
    *value = v;
    return 1;
}

int IsEndOfFile(int handle) {
    DataFile* df = FindFile(handle);
    if (!df) return 1;
    int c = std::fgetc(df->file);
    if (c == EOF) return 1;
    std::ungetc(c, df->file);
    return 0;
}

void CloseDataFile(int handle) {
    if (plat::KindOf(handle) == plat::HandleKind::File) plat::ReleaseFile(handle);
}

namespace plat {

void ReleaseFile(int handle) {
    auto it = gFiles.find(handle);
    if (it != gFiles.end()) {
        std::fclose(it->second.file);
        gFiles.erase(it);
    }
    ForgetHandle(handle);
}

void FilesShutdown() {
    for (auto& [handle, df] : gFiles) {
        std::fclose(df.file);
        ForgetHandle(handle);
    }
    gFiles.clear();
}

}  // namespace plat
