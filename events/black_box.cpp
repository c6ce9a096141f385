// Deep in the forest a black box sits in the party's way and laughs at
// them.  Beaten, it hands over its power in a flash of light: the player
// spins under falling sparkles and learns paper mode, the box explains it,
// turns about and is gone for good.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/forest_scene_texts.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

// The box is the area's sixth object: the stage's own objects come first
// and the loader appends the box after them, where it also stands when the
// area lacks it.
constexpr size_t BOX_OBJECT = 5;
constexpr double BOX_LOAD_X = 600, BOX_LOAD_Y = 1174;

// In battle the box is enemy kind 11; it speaks beaten by the first picture
// of that kind's damage animation.
constexpr int BOX_ENEMY_KIND = 11;

// The flash: 48 frames, white for the first 8 of every 16.
constexpr int FLASH_FRAMES = 48;
constexpr int FLASH_PERIOD = 16, FLASH_WHITE = 8;

// The spin: 120 frames of turn values swinging 0..10 by 2, a sparkle every
// 8 frames from a 56 px band over the player's head, falling 3 px a frame
// until it is 55 px below the player's centre.
constexpr int SPIN_FRAMES = 120;
constexpr int SPIN_STEP = 2, SPIN_WIDEST = 10;
constexpr int SPARKLE_EVERY = 8;
constexpr int SPARKLE_COUNT = SPIN_FRAMES / SPARKLE_EVERY;
constexpr int SPARKLE_BAND = 56, SPARKLE_BAND_LEFT = 28;
constexpr int SPARKLE_ABOVE = 55, SPARKLE_BELOW = 55;
constexpr int SPARKLE_FALL = 3;
constexpr int SPARKLE_HIDDEN_X = -100;

// Leaving: the box turns about over 11 frames, from mirrored to facing
// front, then narrows to a fifth of its width over 5; each frame's half
// width is (steps) * 0.2 * w / 2.
constexpr int TURN_FRAMES = 11, NARROW_FRAMES = 5;
constexpr int TURN_HALF = 5;
constexpr double WIDTH_STEP = 0.2;

enum class Speaker : uint8_t { BOX, PLAYER };
// How the box is drawn for a page: beaten and facing either way, or open.
enum class BoxLook : uint8_t { BEATEN_MIRRORED, BEATEN, OPEN };

struct Page {
    Speaker speaker;
    BoxLook box;
    PageLines lines;
    bool bigText = false;
};

// Before the battle the stage draws the box, whatever the pages' look.
const Page BOX_LAUGHS[] = {
    {Speaker::BOX, BoxLook::OPEN, {"ハーッハッハッハ！"}, true},
    {Speaker::BOX, BoxLook::OPEN, {"おろかものめ！"}, true},
};

const Page BOX_GIVES_UP[] = {
    {Speaker::BOX, BoxLook::BEATEN_MIRRORED, {"ま、まいった……"}},
    {Speaker::PLAYER, BoxLook::BEATEN_MIRRORED, {"さあ、あんたのその能力をよこしなさい。"}},
    {Speaker::BOX, BoxLook::BEATEN, {"くっ、しかたあるまい……"}},
    {Speaker::BOX, BoxLook::OPEN, {"ぬおおおおっ！"}, true},
};

const PageLines PAPER_MODE_LEARNED = {"ペーパーモードを習得した！"};

const Page PAPER_MODE_EXPLAINED[] = {
    {Speaker::BOX, BoxLook::OPEN, {"ペーパーモードは、フィールドでRを押している間、", "体がペラペラの紙のようになる能力だ。"}},
    {Speaker::BOX, BoxLook::OPEN, {"床のせまいすき間も通り抜けられるぞ。", "せいぜいうまく使うがいい。"}},
    {Speaker::BOX, BoxLook::OPEN, {"では、アディオース！"}, true},
};

struct Sparkle {
    int x = 0, y = 0;
};

class BoxScene {
public:
    BoxScene() {
        standIn_.x = BOX_LOAD_X;
        standIn_.y = BOX_LOAD_Y;
    }

    // The box by its fixed place; the stand-in when the area has fewer
    // objects, which no step draws or removes.
    bool HasBox() const { return gWorld.stageObjects.size() > BOX_OBJECT; }
    const StageObject& Box() const { return HasBox() ? gWorld.stageObjects[BOX_OBJECT] : standIn_; }

    int sparkle = 0, openBox = 0;

    int Picture(BoxLook look) const {
        if (look == BoxLook::OPEN) return openBox;
        return FirstPicture(gView.enemyFrames[BOX_ENEMY_KIND * ENEMY_LISTS_EACH + ENEMY_FRAMES_DAMAGE]);
    }
    void DrawBox(BoxLook look) const {
        if (HasBox()) DrawAtStagePoint(Picture(look), Box().x, Box().y, look == BoxLook::BEATEN_MIRRORED);
    }

    // The pages in order over scene(page); false once the window is
    // closed (the later pages then end at once).
    bool ShowPages(std::span<const Page> pages, const std::function<void(const Page&)>& scene) const {
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        bool open = true;
        for (const Page& page : pages) {
            const bool box = page.speaker == Speaker::BOX;
            const int tailX = static_cast<int>((box ? Box().x : p.x) - w.cameraX);
            const int tailY = static_cast<int>((box ? Box().y : p.y) - w.cameraY);
            open = ShowSpeechPage(page.lines, tailX, tailY, [&] { scene(page); }, page.bigText) && open;
        }
        return open;
    }

    // The open box stretched from bx - halfWidth to bx + halfWidth (a
    // negative half width mirrors it), its own height.
    void DrawOpenBoxStretched(double halfWidth) const {
        if (!HasBox()) return;
        int width = 0, height = 0;
        GetImageSize(openBox, &width, &height);
        const double x = Box().x - gWorld.cameraX, y = Box().y - gWorld.cameraY;
        DrawImageStretched(static_cast<int>(x - halfWidth), static_cast<int>(y - height / 2.0),
                           static_cast<int>(x + halfWidth), static_cast<int>(y + height / 2.0), openBox, 1);
    }

private:
    StageObject standIn_;
};

void DrawParty() {
    const Facing facing = gWorld.facing;
    gView.DrawPartner(PARTNER_POSE_IDLE, facing, 0, 0, 0, 0);
    gView.DrawPlayer(facing, 0, 0, 0, 0);
}

// The open box with the field enemies and the party, as the lesson shows
// them from the flash on.
void DrawLesson(const BoxScene& scene, int16_t turn = 0) {
    const Facing facing = gWorld.facing;
    DrawSceneFrame([&] {
        scene.DrawBox(BoxLook::OPEN);
        gView.DrawFieldEnemies();
        gView.DrawPartner(PARTNER_POSE_IDLE, facing, 0, 0, 0, 0);
        gView.DrawPlayer(facing, 0, 0, 0, turn);
    });
}

bool Flash(const BoxScene& scene) {
    return RunTimedLoop(FLASH_FRAMES, [&](int k) {
        if (k % FLASH_PERIOD < FLASH_WHITE)
            DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 255, 255), 1);
        else
            DrawLesson(scene);
    });
}

// The player spins while the sparkles fall on him.
bool SpinUnderSparkles(const BoxScene& scene) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    int spinTimer = 0, spinStep = SPIN_STEP;
    std::array<Sparkle, SPARKLE_COUNT> sparkles{};
    size_t added = 0;
    return RunTimedLoop(SPIN_FRAMES, [&](int k) {
        DrawLesson(scene, static_cast<int16_t>(spinTimer));
        spinTimer += spinStep;
        if (spinTimer >= SPIN_WIDEST) spinStep = -spinStep;
        if (spinTimer <= 0) spinStep = -spinStep;
        if (k % SPARKLE_EVERY == 0 && added < sparkles.size()) {
            const int r = RandomUpTo(SPARKLE_BAND);
            sparkles[added++] = {static_cast<int>(r + p.x - SPARKLE_BAND_LEFT - w.cameraX),
                                 static_cast<int>(p.y - SPARKLE_ABOVE - w.cameraY)};
        }
        for (Sparkle& s : sparkles) {
            s.y += SPARKLE_FALL;
            if (s.y + w.cameraY > p.y + SPARKLE_BELOW) s.x = SPARKLE_HIDDEN_X;
            if (s.x > 0) DrawImageRotated(s.x, s.y, 1.0, 0.0, scene.sparkle, 1, 0);
        }
    });
}

// The box turns about and narrows away.
bool BoxLeaves(const BoxScene& scene) {
    int width = 0, height = 0;
    GetImageSize(scene.openBox, &width, &height);
    auto frame = [&](double steps) {
        DrawSceneFrame([&] {
            DrawParty();
            scene.DrawOpenBoxStretched(steps * WIDTH_STEP * width / 2);
        });
    };
    const bool turned = RunTimedLoop(TURN_FRAMES, [&](int m) { frame(m - TURN_HALF); });
    const bool narrowed = RunTimedLoop(NARROW_FRAMES, [&](int m) { frame(TURN_HALF - m); });
    return turned && narrowed;
}

}  // namespace

std::vector<SceneText> BlackBoxTexts() {
    std::vector<SceneText> texts;
    for (std::span<const Page> pages : {std::span<const Page>(BOX_LAUGHS), std::span<const Page>(BOX_GIVES_UP),
                                        std::span<const Page>(PAPER_MODE_EXPLAINED)})
        for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
    texts.push_back({PAPER_MODE_LEARNED, false, true});
    return texts;
}

void PlayBlackBoxEvent() {
    PlayerState& p = gPlayerState;
    BoxScene scene;

    // Until the battle the box is the stage object it is.
    scene.ShowPages(BOX_LAUGHS, [](const Page&) {
        DrawSceneFrame([] {
            gView.DrawStageObjects();
            DrawParty();
            gView.DrawFieldEnemies();
        });
    });

    if (!RunSceneBattle(RunBlackBoxBattle, TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS)) return;
    scene.sparkle = LoadGraphic("Twinkle.png");
    scene.openBox = LoadGraphic("BlackBox-Open.png");

    // From here the scene draws the box itself.
    scene.ShowPages(BOX_GIVES_UP, [&](const Page& page) {
        DrawSceneFrame([&] {
            scene.DrawBox(page.box);
            DrawParty();
            gView.DrawFieldEnemies();
        });
    });
    Flash(scene);
    PlaySoundFile(".\\SE\\HealBlock.wav");
    SpinUnderSparkles(scene);
    ShowNoticePage(PAPER_MODE_LEARNED, [&] { DrawLesson(scene); });
    scene.ShowPages(PAPER_MODE_EXPLAINED, [&](const Page& page) {
        DrawSceneFrame([&] {
            scene.DrawBox(page.box);
            DrawParty();
            gView.DrawFieldEnemies();
        });
    });
    BoxLeaves(scene);

    if (scene.HasBox()) RemoveStageObject(BOX_OBJECT);
    p.paperUnlocked = 1;
    EndScene(STORY_PAPER_MODE_LEARNED, {scene.sparkle, scene.openBox});
}
