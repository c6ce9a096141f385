// The two story treasures lie in locked chests: the super hammer in the
// bamboo forest and the super boots underground.  Without the chests' key
// a chest only says it is locked; with it, the chest opens, the treasure
// arcs out of it over the player's head to the join jingle, and notices
// explain what it lets the player do.  Which treasure a chest holds is the
// story's business, not the chest's: whichever chest the player opens, the
// treasure is the next one due, and its chest is the one at its own place
// in the stage's object list.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "events/pilka_and_chests.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "exploration/gimmick_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/hammer_pictures.h"
#include "field/stage_records.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

const PageLines LOCKED = {"カギがかかっていて開かない！"};

// The chest stands open for half a second before the treasure comes out.
constexpr int OPEN_CHEST_FRAMES = 30;
// The treasure's arc: 30 frames from the chest to the player's x, thrown
// up at 15 px a frame and falling back 1 px a frame faster each frame,
// drawn 80 px above its path.
constexpr int RISE_FRAMES = 30;
constexpr float RISE_SPEED = -15, RISE_GRAVITY = 1;
constexpr double TREASURE_ABOVE = 80;

// The page that shows a block the treasure breaks draws it over the
// window's left end, where its line leaves room.
constexpr int INSET_X = 105, INSET_Y = 70;

void TakeSuperHammer();
void TakeSuperBoots();

struct Treasure {
    int keyFlag;               // the key's entry in GameWorld.itemTakenFlags
    const char* itemFile;      // the treasure
    const char* blockFile;     // a block it breaks, shown in a notice
    void (*take)();
    size_t chestObject;        // the chest's place in the stage's objects
    std::vector<PageLines> notices;
    size_t blockPage;          // the notice that shows the block
    double blockScale;
    int16_t storyValue;
};

const Treasure SUPER_HAMMER = {
    25,
    "SHammer.png",
    "BigBlockS.png",
    TakeSuperHammer,
    1,
    {
        {"スーパーハンマーをゲット！", "ハンマーの攻撃力が1アップ！"},
        {"　　　　　こんなブロックを壊せるようになったぞ！"},
        {"Dボタンでハンマーを投げる", "「ハンマーブーメラン」ができるようになったぞ！",
         "遠くにあるスイッチも押せるぞ！"},
        {"戦闘ではハンマーブーメランで、地上の敵と", "低く飛んでいる敵をまとめて攻撃できるぞ！"},
    },
    1,
    0.2,
    STORY_SUPER_HAMMER_FOUND,
};

const Treasure SUPER_BOOTS = {
    51,
    "SuperBoots.png",
    "Block.png",
    TakeSuperBoots,
    6,
    {
        {"スーパーブーツをゲット！", "ジャンプの攻撃力が1アップ！"},
        {"ジャンプ中に下＋Aを押すと", "「プレス攻撃」ができるようになったぞ！"},
        {"　　　　　プレス攻撃でこんなブロックを壊せるぞ！"},
    },
    2,
    0.5,
    STORY_SUPER_BOOTS_FOUND,
};

void ReplacePictures(FrameList& list, std::initializer_list<const char*> files) {
    for (int handle : list) ReleaseHandle(handle);
    list.clear();
    for (const char* file : files) AppendGraphic(list, file);
}

// The super hammer swings, and is thrown, as a picture of its own.
void TakeSuperHammer() {
    PlayerState& p = gPlayerState;
    ChangeHammerPictures(1);
    p.hammerPower += 1;
    p.hammerLevel = 1;
}

// The boots bring the ground pound, and the jumps hit harder by the boots'
// level.
void TakeSuperBoots() { gPlayerState.bootsLevel = 1; }

// The treasure's chest, when the stage has one at its place: a stage laid
// out otherwise has no chest to open there, and the scene leaves that
// place alone.
StageObject* ChestOf(const Treasure& treasure) {
    StageObject* chest = GimmickObject(static_cast<int>(treasure.chestObject));
    return chest != nullptr && chest->type == OBJECT_CHEST ? chest : nullptr;
}

// The chest's frame: the stage objects, the partner facing left and the
// player, then `extra` (the treasure).
void DrawChestFrame(const std::function<void()>& extra = {}) {
    DrawSceneFrame([&] {
        gView.DrawStageObjects();
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0);
        gView.DrawPlayer(gWorld.facing, 0, 0, 0, 0);
        if (extra) extra();
    });
}

// A notice with the block over the window's left end.
bool ShowInsetNotice(const PageLines& lines, const std::function<void()>& scene, int inset, double scale) {
    gView.DrawMessageBox(" ", "", "", 1, 0);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        if (NewlyPressedA(in)) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            return LoopStep::Exit;
        }
        scene();
        gView.DrawMessageBox(lines.line1, lines.line2, lines.line3, 0, 0);
        DrawImageRotated(INSET_X, INSET_Y, scale, 0.0, inset, 1, 0);
        return LoopStep::Next;
    });
}

void OpenChest(const Treasure& treasure) {
    const PlayerState& p = gPlayerState;

    // The scene reads nothing of the pad that opened it: every page waits
    // for a press of its own.
    if (gWorld.itemTakenFlags[treasure.keyFlag] == 0) {
        ShowNoticePage(LOCKED, [] { DrawChestFrame(); });
        return;
    }

    const int block = LoadGraphic(treasure.blockFile);
    const int item = LoadGraphic(treasure.itemFile);
    treasure.take();

    StageObject* chest = ChestOf(treasure);
    if (chest != nullptr) {
        WriteObjectFlag(chest->flagIndex, 1);
        ReplacePictures(chest->pictures, {"TBox-open.png"});
    }

    RunTimedLoop(OPEN_CHEST_FRAMES, [](int) { DrawChestFrame(); });

    if (chest != nullptr) {
        float x = static_cast<float>(chest->x), y = static_cast<float>(chest->y);
        const float stepX = (static_cast<float>(p.x) - x) / RISE_FRAMES;
        float speed = RISE_SPEED;
        RunTimedLoop(RISE_FRAMES, [&](int) {
            DrawChestFrame([&] { DrawAtStagePoint(item, x, y - TREASURE_ABOVE); });
            x += stepX;
            y += speed;
            speed += RISE_GRAVITY;
        });
    }

    int jingle = StartJoinJingle();
    bool open = true;
    for (size_t i = 0; i < treasure.notices.size() && open; ++i) {
        auto frame = [&] {
            KeepAreaMusicUnderJingle(jingle);
            DrawChestFrame([&] { DrawAtStagePoint(item, p.x, p.y - TREASURE_ABOVE); });
        };
        open = i == treasure.blockPage ? ShowInsetNotice(treasure.notices[i], frame, block, treasure.blockScale)
                                       : ShowNoticePage(treasure.notices[i], frame);
    }
    EndJoinJingle(jingle);

    EndScene(treasure.storyValue, {item, block});
}

}  // namespace

std::vector<SceneText> TreasureChestTexts() {
    std::vector<SceneText> texts{{LOCKED, false, true}};
    for (const Treasure* treasure : {&SUPER_HAMMER, &SUPER_BOOTS})
        for (const PageLines& page : treasure->notices) texts.push_back({page, false, true});
    return texts;
}

void PlaySuperHammerChestEvent() { OpenChest(SUPER_HAMMER); }
void PlaySuperBootsChestEvent() { OpenChest(SUPER_BOOTS); }
