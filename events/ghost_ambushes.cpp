// Off the story ladder: the ghosts that waylay the party under the village,
// and the two edges the story closes for a while, where the player turns
// back instead of crossing.
#include <cstdint>
#include <functional>

#include "battle_actions/event_battles.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// ---------------------------------------------------------------------------
// The ghost ambushes
// ---------------------------------------------------------------------------
constexpr const char* GHOST_PICTURE = "Spector-A1.png";
constexpr double GHOST_X = 400;          // stage x, whatever the party's place
constexpr double GHOST_RISE = 30;        // above the player's reference point
constexpr int GHOST_FADE_FRAMES = 60;
constexpr double GHOST_FADE_RATE = 4.3;  // opacity per frame
constexpr int GHOST_HOVER_FRAMES = 30;
constexpr const char* GHOST_GROAN = "うぅらぁめぇしぃやぁぁ～～～　　　　　";

// The party as the ghost finds it: the partner and the player standing,
// both facing right.  Neither the stage objects nor the field enemies show.
void DrawAmbushedParty() {
    DrawSceneFrame([] {
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
    });
}

void DrawGhost(int picture, int ghostY, int opacity) {
    SetBlendMode(BLEND_ALPHA, opacity);
    DrawAtStagePoint(picture, GHOST_X, ghostY);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// The groan, the ghost fading in beside the party, and its battle.  A
// battle not lost counts one more ghost survived.
void PlayGhostAmbush(int (*battle)()) {
    GameWorld& w = gWorld;
    const int ghostY = static_cast<int>(gPlayerState.y - GHOST_RISE);
    const int ghost = LoadGraphic(GHOST_PICTURE);

    const int tailX = static_cast<int>(GHOST_X) - w.cameraX;
    const int tailY = ghostY - w.cameraY;
    ShowSpeechPage({GHOST_GROAN}, tailX, tailY, DrawAmbushedParty, /*bigText=*/true);
    RunTimedLoop(GHOST_FADE_FRAMES, [&](int i) {
        DrawAmbushedParty();
        DrawGhost(ghost, ghostY, static_cast<int>(GHOST_FADE_RATE * i));
    });
    RunTimedLoop(GHOST_HOVER_FRAMES, [&](int) {
        DrawAmbushedParty();
        DrawGhost(ghost, ghostY, 255);
    });

    // The battle brings its own music and starts the area's again itself.
    // After a defeat the game over has released every picture already.
    if (!RunSceneBattle(battle, TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS)) return;
    w.sideProgress = static_cast<int16_t>(w.sideProgress + 1);
    ReleaseHandle(ghost);
}

// ---------------------------------------------------------------------------
// The turn-back edges
// ---------------------------------------------------------------------------
constexpr double TURN_BACK_STEP = 20;   // out of the exit's reach again

// The player's line over the stage, the partner and the field enemies, with
// the player drawn by `drawPlayer`; then the step back.
void TurnBack(const PageLines& line, const std::function<void()>& drawPlayer) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const int tailX = static_cast<int>(p.x) - w.cameraX;
    const int tailY = static_cast<int>(p.y) - w.cameraY;
    ShowSpeechPage(line, tailX, tailY, [&] {
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
            drawPlayer();
            gView.DrawFieldEnemies();
        });
    });
    p.x -= TURN_BACK_STEP;
    p.vx = 0;
}

}  // namespace

void PlayFirstGhostAmbushEvent() { PlayGhostAmbush(RunGhostBattle); }

void PlaySecondGhostAmbushEvent() { PlayGhostAmbush(RunSecondGhostBattle); }

void PlayTurnBackUntilRemedyEvent() {
    const int closedEyes = LoadGraphic("Velka-CloseEye.png");
    TurnBack({"めんどうなのはわかるけど、おとなしく戻ってね。", "そっちに行ってもお話は進まないから。　　　　　"},
             [&] { DrawAtStagePoint(closedEyes, gPlayerState.x, gPlayerState.y); });
    ReleaseHandle(closedEyes);
}

void PlayTurnBackAfterSistersEvent() {
    TurnBack({"こっちにはもう用はないよね。　　　　　"},
             [] { gView.DrawPlayer(gWorld.facing, 0, 0, 0, 0); });
}
