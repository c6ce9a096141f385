// assetgen <game folder>: writes the game's complete placeholder asset set
// (Data/, Graphic/, BGM/, SE/) into the folder.  The same run always writes
// the same bytes; the work is spread over a few threads, each file written
// by one job, so the order in which jobs finish does not matter.
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/output.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/stages.h"
#include "tools/assetgen/tables.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <game folder>\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::filesystem::path root(argv[1]);
    std::error_code ec;
    for (const char* dir : {"Data", "Graphic", "BGM", "SE"}) std::filesystem::create_directories(root / dir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", root.string().c_str(), ec.message().c_str());
        return 1;
    }
    Output out(root);

    // Drawn through the platform before the jobs start: it is not shared
    // between threads.
    const Lettering gameName = RenderLettering(kGameName, kGameNameFace, kGameNameSize, kGameNameThickness);
    if (gameName.Empty()) std::fprintf(stderr, "assetgen: the title shows the game's name in ASCII (no font)\n");
    UseGameNameLettering(&gameName);

    std::vector<std::function<void(Output&)>> jobs;
    if (!PlanStages(jobs) || !SoundsAreDistinct()) return 1;
    for (int i = 0; i < SoundCount(); ++i) jobs.push_back([i](Output& o) { WriteSound(o, i); });
    const std::vector<PictureRow> pictures = PictureRows();
    for (size_t first = 0; first < pictures.size(); first += 32)
        jobs.push_back([&pictures, first](Output& o) {
            for (size_t i = first; i < std::min(pictures.size(), first + 32); ++i) WritePicture(o, pictures[i]);
        });
    jobs.push_back([](Output& o) { WriteTables(o); });

    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t j; (j = next.fetch_add(1)) < jobs.size();) jobs[j](out);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    if (out.Failed()) return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int total = 0;
    for (const auto& [folder, count] : out.CountsByFolder()) {
        std::printf("%-8s %5d files\n", folder.c_str(), count);
        total += count;
    }
    std::printf("%d files in %.1f s\n", total, seconds);
    return 0;
}
