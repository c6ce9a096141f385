// Two lessons underground, each the first time the party comes out of a
// pipe into its room: in the first dark room Grenn explains her fire and
// why she matters in the dark; in the flooded room Omra explains the
// water.  Both go the same way: the surprised player, the partner who
// knows (made current for the talk, her pictures left as they are), the
// player's answer, and the partner who led the party in put back.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "events/dakka_scenes.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"

namespace {

// The talker floats 40 px above the player when the partner who led the
// party in walks (Pilka, Dakka); a floating one leaves her at its height.
constexpr double TALKER_ABOVE = 40;

enum class Speaker : uint8_t { PLAYER, PARTNER };
// How the player is drawn for a page.
enum class Look : uint8_t { SURPRISED, FACING_RIGHT, FACING_LEFT };

struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
};

// The surprised player's first line; then the talk.
struct Lesson {
    Page surprise;
    std::span<const Page> talk;
    int teacher;
};

const Page DARK_TALK[] = {
    {Speaker::PARTNER, Look::FACING_RIGHT, {"あたしの火で、まわりを明るく照らしてやるぞ！"}},
    {Speaker::PARTNER, Look::FACING_RIGHT,
     {"それに、暗い場所で戦闘になると、", "できる攻撃がずいぶん限られてしまうんだ。",
      "まともに戦えるのは、あたしくらいだろうな。"}},
    {Speaker::PARTNER, Look::FACING_RIGHT,
     {"スーパーブロックを見つけたら、", "あたしのランクを上げておくのがおすすめだぞ。"}},
    {Speaker::PLAYER, Look::FACING_LEFT,
     {"ここぞとばかりに自分を売りこんでくるわね……", "まあ、そういう決まりならしかたないけど。"}},
};
const Lesson DARKNESS{{Speaker::PLAYER, Look::SURPRISED, {"うわっ、真っ暗！"}}, DARK_TALK, PARTNER_GRENN};

const Page WATER_TALK[] = {
    {Speaker::PARTNER, Look::FACING_RIGHT,
     {"水に入ると、穴に落ちたときと同じように", "元いた場所にもどされてしまいます。"}},
    {Speaker::PARTNER, Look::FACING_RIGHT, {"水位を下げないと通れない場所もあるので、", "気をつけてくださいね。"}},
    {Speaker::PLAYER, Look::FACING_RIGHT, {"ふふん、紙はしょせん紙ってわけね。"}},
};
const Lesson WATER{{Speaker::PLAYER, Look::SURPRISED, {"うわっ、水だわ！"}}, WATER_TALK, PARTNER_OMRA};

// Where the first page sets the filter back: before the water and the
// darkness, as every page does, or after them (the water lesson's first).
enum class FilterBack : uint8_t { BEFORE_WATER, AFTER_DARKNESS };

// The lesson's frame: the villagers, the party and the stage objects over
// them, then the room's water and darkness as the field shows them.
void DrawLessonFrame(Look look, int surprised, FilterBack filterBack) {
    const PlayerState& p = gPlayerState;
    auto party = [&] {
        gView.DrawNpcs();
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        switch (look) {
            case Look::SURPRISED: DrawAtStagePoint(surprised, p.x, p.y); break;
            case Look::FACING_RIGHT: gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0); break;
            case Look::FACING_LEFT: gView.DrawPlayer(FACING_LEFT, 0, 0, 0, 0); break;
        }
        gView.DrawStageObjects();
    };
    if (filterBack == FilterBack::AFTER_DARKNESS) {
        DrawSceneFrame([&] {
            party();
            DrawFieldScene({LAYER_WATER, LAYER_DARKNESS});
        });
        return;
    }
    DrawSceneFrame(party);
    DrawFieldScene({LAYER_WATER, LAYER_DARKNESS});
}

void ShowLessonPage(const Page& page, int surprised, FilterBack filterBack = FilterBack::BEFORE_WATER) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const bool partner = page.speaker == Speaker::PARTNER;
    const int tailX = static_cast<int>(partner ? w.partnerX : p.x) - w.cameraX;
    const int tailY = static_cast<int>(partner ? w.partnerY : p.y) - w.cameraY;
    ShowSpeechPage(page.lines, tailX, tailY, [&] { DrawLessonFrame(page.look, surprised, filterBack); });
}

// The talker takes the floor: lifted to the floating height when the one
// who led walks, then made current without her own pictures.
void TeacherStepsIn(int teacher) {
    const PlayerState& p = gPlayerState;
    if (p.currentPartner == PARTNER_PILKA || p.currentPartner == PARTNER_DAKKA) gWorld.partnerY = p.y - TALKER_ABOVE;
    ForcePartner(teacher, PartnerSprites::KEPT);
}

}  // namespace

std::vector<SceneText> CaveTutorialTexts() {
    std::vector<SceneText> texts;
    for (const Lesson* lesson : {&DARKNESS, &WATER}) {
        texts.push_back({lesson->surprise.lines});
        for (const Page& page : lesson->talk) texts.push_back({page.lines});
    }
    return texts;
}

// A closed window ends every page at once; the partner is still put back
// and the story moves on.
void PlayDarknessTutorialEvent() {
    const int savedPartner = gPlayerState.currentPartner;
    const int surprised = LoadGraphic("Velka-Surprise.png");
    ShowLessonPage(DARKNESS.surprise, surprised);
    TeacherStepsIn(DARKNESS.teacher);
    for (const Page& page : DARKNESS.talk) ShowLessonPage(page, surprised);
    RestorePartner(savedPartner, PartnerSprites::RELOADED);
    EndScene(STORY_DARKNESS_EXPLAINED, {surprised});
}

void PlayWaterTutorialEvent() {
    const int savedPartner = gPlayerState.currentPartner;
    const int surprised = LoadGraphic("Velka-Surprise.png");
    ShowLessonPage(WATER.surprise, surprised, FilterBack::AFTER_DARKNESS);
    TeacherStepsIn(WATER.teacher);
    for (const Page& page : WATER.talk) ShowLessonPage(page, surprised);
    // Here the picture goes before the partner is put back.
    ReleaseHandle(surprised);
    RestorePartner(savedPartner, PartnerSprites::RELOADED);
    EndScene(STORY_WATER_EXPLAINED);
}
