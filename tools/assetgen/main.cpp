// Placeholder: the generator proper comes with its own change.  For now it
// prepares the empty game folder the game starts from.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <game folder>\n");
        return 2;
    }
    std::filesystem::path root(argv[1]);
    for (const char* dir : {"Data", "Graphic", "BGM", "SE"}) std::filesystem::create_directories(root / dir);
    return 0;
}
