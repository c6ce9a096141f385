// Stand-ins for everything the stage tables' and the enemy tables' readers
// reach outside themselves: no window, no sound, no pictures, files from
// memory.
#include "fuzz/tables_world.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include <sanitizer/common_interface_defs.h>

#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle_actions/enemy_scripts.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

std::map<std::string, std::string> gFiles;
uint32_t gRandom = 1;
// One stand-in handle per kind: its picture's size follows from it.
FrameList gKindPictures[ENEMY_KIND_SLOTS];
const FrameList gNoPictures;
constexpr int FIRST_KIND_HANDLE = 1000;

}  // namespace

void ClearFuzzFiles() { gFiles.clear(); }
void SetFuzzFile(const std::string& gamePath, std::string_view content) { gFiles[gamePath] = std::string(content); }
void SeedFuzzRandom(uint32_t seed) { gRandom = seed | 1; }

bool FuzzKindHasPictures(int kind) {
    if (kind < 0 || kind >= ENEMY_KIND_COUNT) return false;
    return !(kind >= 55 && kind <= 58) && !(kind >= 63 && kind <= 69);
}

std::vector<std::string_view> SplitAtNul(std::string_view data, size_t parts) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < parts) {
        const size_t nul = data.find('\0');
        if (nul == std::string_view::npos) break;
        out.push_back(data.substr(0, nul));
        data.remove_prefix(nul + 1);
    }
    out.push_back(data);
    out.resize(parts);
    return out;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    // The readers' warnings are discarded during a run (fuzz.sh closes
    // standard error); the sanitizers' report still reaches the log.
    const std::string message = std::string("a table reader broke its promise: ") + what;
    std::fprintf(stderr, "%s\n", message.c_str());
    __sanitizer_report_error_summary(message.c_str());
    std::abort();
}

// ---- the platform ------------------------------------------------------------
FILE* OpenGameFile(const char* path, const char*) {
    const auto found = gFiles.find(path);
    if (found == gFiles.end()) return nullptr;
    // A memory stream cannot be empty; a file of one space reads the same.
    static const char space[] = " ";
    const std::string& text = found->second;
    return text.empty() ? fmemopen(const_cast<char*>(space), 1, "rb")
                        : fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
}
std::string ResolveGamePath(const char* path) { return path; }
int RandomUpTo(int n) {
    if (n <= 0) return 0;
    gRandom ^= gRandom << 13;
    gRandom ^= gRandom >> 17;
    gRandom ^= gRandom << 5;
    return static_cast<int>(gRandom % (static_cast<uint32_t>(n) + 1));
}
int GetImageSize(int handle, int* width, int* height) {
    const int kind = handle - FIRST_KIND_HANDLE;
    *width = 24 + 3 * kind;
    *height = 30 + 2 * kind;
    return 0;
}
void SetColorKey(int, int, int) {}
uint32_t ReadPadState(int) { return 0; }
void StopSoundHandle(int) {}
void ReleaseHandle(int) {}
void ShutdownPlatform() {}

// ---- the field and the battle's pictures -------------------------------------
void FieldView::ShowLoadingScreen() {}
void SetPlayerSpriteSet(bool) {}
BattleView::BattleView() {}
void BattleView::LoadBattleGraphics() {}
EnemyMotion::EnemyMotion() = default;

// No kind has scripts: the list's check against them only reports.
const EnemyScriptTable ENEMY_MELEE_PREPARE_SCRIPTS{};
const EnemyScriptTable ENEMY_MELEE_APPROACH_SCRIPTS{};
const EnemyScriptTable ENEMY_MELEE_FOLLOW_SCRIPTS{};
const EnemyScriptTable ENEMY_B_SHOT_SCRIPTS{};
const EnemyScriptTable ENEMY_C_SHOT_SCRIPTS{};
const EnemyScriptTable ENEMY_COUNTERED_MOTION_SCRIPTS{};
EnemyScript EnemyScriptFor(const EnemyScriptTable&, int) { return nullptr; }

const FrameList& EnemyFrames(int kind, int list) {
    if (!FuzzKindHasPictures(kind) || list != ENEMY_FRAMES_MOVING) return gNoPictures;
    FrameList& pictures = gKindPictures[kind];
    if (pictures.empty()) pictures.push_back(FIRST_KIND_HANDLE + kind);
    return pictures;
}

void GetEnemyImageSize(int slot, int* width, int* height) {
    const int kind = slot >= 0 && slot < ENEMY_SLOT_COUNT ? gEnemies[slot].kind : -1;
    *width = *height = ENEMY_DEFAULT_PICTURE_SIZE;
    if (FuzzKindHasPictures(kind)) GetImageSize(EnemyFrames(kind, 0).front(), width, height);
    if (kind == 33) *width /= 2;
}
