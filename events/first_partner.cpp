// Right after the prologue, on the road outside the home: the two agree to
// look for the water imp's stall, Omra joins officially with the jingle
// and two lessons (the sleeve bar and her battle skills), and the player
// may try a practice battle.  Omra is in the party from the start of a new
// game; the party size stays as it is.
#include <cstdint>
#include <functional>
#include <span>

#include "battle_actions/event_battles.h"
#include "events/opening_scenes.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "exploration/yes_no_choice.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Who speaks a page: Omra (the tail at her) or the player (the tail 60 px
// to the left of her, beside her head as she faces Omra).
enum class Speaker : uint8_t { OMRA, PLAYER };
// How the player stands through a page: facing one way, or turning.
enum class PlayerTurn : uint8_t { FACING_RIGHT, TURNING_LEFT, FACING_LEFT, TURNING_RIGHT };

struct TalkPage {
    Speaker speaker;
    PlayerTurn player;
    PageLines lines;
};

const TalkPage TALK[] = {
    {Speaker::OMRA, PlayerTurn::FACING_RIGHT, {"それで、これからどうするの？"}},
    {Speaker::PLAYER, PlayerTurn::TURNING_LEFT, {"まずは情報集めね。", "この先に、とある河童の露店があるはずよ。"}},
    {Speaker::OMRA, PlayerTurn::FACING_LEFT, {"うん、ちょっと前にできたみたいだよ。"}},
    {Speaker::PLAYER, PlayerTurn::TURNING_RIGHT, {"じゃあ、そこへ行ってみましょう。", "ついでに買い物もしておきたいしね。"}},
    {Speaker::OMRA, PlayerTurn::FACING_RIGHT,
     {"このあたりは敵がうろついてるから気をつけてね。", "HPや霊力が少なくなったら、",
      "わたしの家のドアの前で上を押して休んでいってね。"}},
};

constexpr double PLAYER_TAIL_LEFT = 60;
constexpr int TURN_STEPS = 10;   // the turn counter runs 0..10, then holds

// The sleeve bar's notice: the lines leave seven full-width spaces at
// their head for the bar's picture.
const PageLines JOIN_PAGES[] = {
    {"おむらさんがなかまになった！"},
    {"　　　　　　　フィールドでCを押すと", "　　　　　　　こんな丸太に捕まることができるぞ！"},
    {"戦闘ではぐりぐりすることでヒット数が上がる", "「ドリル」や、敵のステータスや特徴を教えてくれる",
     "「生き字引」を使えるぞ！"},
};
constexpr size_t SLEEVE_BAR_PAGE = 1;
constexpr int SLEEVE_BAR_X = 105, SLEEVE_BAR_Y = 70;
constexpr double SLEEVE_BAR_SCALE = 0.5;

const PageLines PRACTICE_QUESTION{"バトルの練習をしますか？"};

constexpr double FLOATING_PARTNER_BOB_SPEED = 0.05;

void DrawTalkFrame(Facing facing, int turnTimer) {
    DrawSceneFrame([&] {
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        gView.DrawPlayer(facing, 0, 0, 0, static_cast<int16_t>(turnTimer));
    });
}

bool ShowTalk(const TalkPage& page) {
    const PlayerState& p = gPlayerState;
    const GameWorld& w = gWorld;
    const bool omra = page.speaker == Speaker::OMRA;
    const int tailX = static_cast<int>((omra ? w.partnerX : p.x - PLAYER_TAIL_LEFT) - w.cameraX);
    const int tailY = static_cast<int>((omra ? w.partnerY : p.y) - w.cameraY);
    int turn = 0;
    return ShowSpeechPage(page.lines, tailX, tailY, [&] {
        switch (page.player) {
            case PlayerTurn::FACING_RIGHT: DrawTalkFrame(FACING_RIGHT, 0); break;
            case PlayerTurn::FACING_LEFT: DrawTalkFrame(FACING_LEFT, 0); break;
            case PlayerTurn::TURNING_LEFT: DrawTalkFrame(FACING_LEFT, turn); break;
            case PlayerTurn::TURNING_RIGHT: DrawTalkFrame(FACING_RIGHT, turn); break;
        }
        if (turn < TURN_STEPS) ++turn;
    });
}

void DrawJoinFrame() {
    DrawSceneFrame([] {
        gView.DrawStageObjects();
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
    });
}

// The join's notice pages under the jingle.  The sleeve bar's page draws
// the bar's picture over the window, into the space its lines leave.
bool ShowJoinPages(int sleeveBar) {
    int jingle = StartJoinJingle();
    bool open = true;
    for (size_t i = 0; i < std::size(JOIN_PAGES) && open; ++i) {
        const PageLines& page = JOIN_PAGES[i];
        if (i != SLEEVE_BAR_PAGE) {
            open = ShowNoticePage(page, [&] {
                KeepAreaMusicUnderJingle(jingle);
                DrawJoinFrame();
            });
            continue;
        }
        open = ShowNoticePageUnder(
            page,
            [&] {
                KeepAreaMusicUnderJingle(jingle);
                DrawJoinFrame();
            },
            [&] { DrawImageRotated(SLEEVE_BAR_X, SLEEVE_BAR_Y, SLEEVE_BAR_SCALE, 0.0, sleeveBar, 1, 0); });
    }
    EndJoinJingle(jingle);
    return open;
}

void DrawOfferFrame() {
    const GameWorld& w = gWorld;
    DrawSceneFrame([&] {
        DrawFieldScene({LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES});
        gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
        gView.DrawPlayer(w.facing, 0, 0, 0, 0);
    });
}

// The practice battle with its lessons; afterwards the area music picks up
// where the battle stopped it, silent, for the field to fade it back in,
// and the partner starts its field life afresh.
void RunPractice() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    RunSceneBattle([] { return RunPracticeBattle(1); }, TransitionMusic::STANDARD, KeptPlayer::EXACT);
    SetSoundVolume(0, gSoundBank.areaMusic);
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 0);
    w.musicFadeIn = 1;
    w.partnerAbilityState = 0;
    if (p.currentPartner == PARTNER_OMRA || p.currentPartner == PARTNER_LORRIM) {
        w.partnerVX = 0;
        w.partnerVY = 0;
        w.partnerBobSpeed = FLOATING_PARTNER_BOB_SPEED;
    }
}

}  // namespace

std::vector<SceneText> FirstPartnerTexts() {
    std::vector<SceneText> texts;
    for (const TalkPage& page : TALK) texts.push_back({page.lines, false, false});
    for (const PageLines& page : JOIN_PAGES) texts.push_back({page, false, true});
    texts.push_back({PRACTICE_QUESTION, false, true});
    return texts;
}

void PlayPartnerJoinsEventOmra() {
    const int cursor = LoadChoiceCursor();

    // A closed window ends every page at once; the steps between them
    // still run.
    for (const TalkPage& page : TALK) ShowTalk(page);

    const int sleeveBar = LoadGraphic("Sode-Bar.png");
    ShowJoinPages(sleeveBar);

    // The choice is taken without a sound of its own: the battle's
    // transition follows at once.  A closed window counts as yes, and the
    // battle then ends at once.
    const YesNo answer = AskYesNo(PRACTICE_QUESTION, DrawOfferFrame, cursor, PageClose::SILENT);
    if (answer != YesNo::NO) RunPractice();

    EndScene(STORY_OMRA_JOINED, {cursor, sleeveBar});
}
