#include "exploration/party_change.h"

#include <algorithm>

#include "battle/battle_pieces.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int ROW_PITCH = 40;
constexpr int PORTRAIT_X = 70, PORTRAIT_Y = 90;
constexpr double PORTRAIT_SCALE = 0.4;
constexpr int TEXT_Y = 82;
constexpr int CURSOR_X = 20, CURSOR_Y = 75;

// Each hop: HOP_FRAMES frames thrown up at HOP_SPEED and pulled down by 1 a
// frame, the picture scaled by HOP_SCALE_STEP a frame.
constexpr int HOP_FRAMES = 20;
constexpr double HOP_SPEED = -10;
constexpr double HOP_GRAVITY = 1;
constexpr double HOP_SCALE_STEP = 0.05;
// How far a frame the new partner moves away from the player.
constexpr double ARRIVAL_STEP = 4;
// The floating partners' bob speed at its start.
constexpr double PARTNER_BOB_SPEED = 0.05;

constexpr const char* LEAVE_SOUND = ".\\SE\\nakama_change_IN.wav";
constexpr const char* ARRIVE_SOUND = ".\\SE\\nakama_change_OUT.wav";

bool IsWalkingPartner(int partner) {
    return partner == PARTNER_PILKA || partner == PARTNER_DAKKA || partner == PARTNER_SORREL;
}

// What a swap does differently by where it is chosen.
struct SwapRow {
    PartnerSwap kind;
    const char* leaveSound;   // nullptr: silent
    const char* arriveSound;
    // The new partners whose bob starts again from PARTNER_BOB_SPEED; the
    // others keep the speed they had.
    bool restartsBob[PARTNER_COUNT];
    // Added to the y a new walking partner hops out from.
    double walkerDrop;
    bool villageFog;          // the village square's fog over the hops
};

// restartsBob by new partner: Omra, Lorrim, Pilka, Grenn, Dakka, Sorrel.
constexpr SwapRow SWAP_ROWS[] = {
    {PartnerSwap::CHANGE_MENU, LEAVE_SOUND, ARRIVE_SOUND, {true, true, false, false, false, false}, 0, true},
    // At a super block the floaters all start their bob afresh and the
    // walkers come out 10 px lower, and there is no sound but the block's.
    {PartnerSwap::RANK_UP, nullptr, nullptr, {true, true, false, true, false, false}, 10, false},
};

const SwapRow& SwapRowOf(PartnerSwap kind) {
    for (const SwapRow& row : SWAP_ROWS)
        if (row.kind == kind) return row;
    return SWAP_ROWS[0];
}

// One hop of the partner beside the player: HOP_FRAMES frames moving
// `step` a frame along x on an arc, drawn at scale(i) after the player.
void Hop(double step, double (*scale)(int), bool villageFog) {
    GameWorld& w = gWorld;
    double vy = HOP_SPEED;
    auto move = [&](int) {
        w.partnerY += vy;
        vy += HOP_GRAVITY;
        w.partnerX += step;
    };
    auto draw = [&](int i) {
        auto partner = [&] { gView.DrawPartnerScaled(scale(i)); };
        if (villageFog)
            DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PLAYER,
                            LAYER_OWN, LAYER_WATER, LAYER_DARKNESS, LAYER_VILLAGE_FOREGROUND},
                           partner);
        else
            DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PLAYER,
                            LAYER_OWN, LAYER_WATER, LAYER_DARKNESS},
                           partner);
    };
    RunAnimationFrames(HOP_FRAMES, move, draw);
}

}  // namespace

int PartyListRows() { return std::clamp(gPlayerState.partnerCount, 1, PARTNER_COUNT); }

int StepPartyCursor(int cursor, int delta, int rows) {
    if (rows < 1) return 0;
    return ((cursor + delta) % rows + rows) % rows;
}

int8_t MovePartyCursorByPad(uint32_t pressed, int8_t highlighted, int rows) {
    if (pressed & PAD_DOWN) {
        PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        highlighted = static_cast<int8_t>(StepPartyCursor(highlighted, 1, rows));
    }
    if (pressed & PAD_UP) {
        PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        highlighted = static_cast<int8_t>(StepPartyCursor(highlighted, -1, rows));
    }
    return highlighted;
}

void DrawPartyRows(int highlighted, const std::function<void(int partner, int textY)>& text) {
    const int rows = PartyListRows();
    SetTextureFilter(FILTER_BILINEAR);
    for (int i = 0; i < rows; ++i) {
        const int portrait = FirstPicture(gView.partnerPoses[i * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
        if (portrait > 0) DrawImageRotated(PORTRAIT_X, PORTRAIT_Y + ROW_PITCH * i, PORTRAIT_SCALE, 0.0, portrait, 1, 0);
        text(i, TEXT_Y + ROW_PITCH * i);
    }
    SetTextureFilter(FILTER_NEAREST);
    const int row = static_cast<uint8_t>(highlighted);
    DrawImage(CURSOR_X, CURSOR_Y + ROW_PITCH * row, gView.nextCursor, 1);
    TellShownPiece(ShownPiece::LIST_CURSOR, row);
}

void RunAnimationFrames(int frames, const std::function<void(int frame)>& move,
                        const std::function<void(int frame)>& draw) {
    int moved = 0;
    RunTimedLoop(frames, [&](int i) {
        move(i);
        moved = i + 1;
        draw(i);
    });
    for (; moved < frames; ++moved) move(moved);
}

void RunPartnerSwap(int newPartner, PartnerSwap kind) {
    if (newPartner < 0 || newPartner >= PARTNER_COUNT) return;
    const SwapRow& row = SwapRowOf(kind);
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;

    // The old partner lands on the player in HOP_FRAMES steps.
    const double leaveStep = (p.x - w.partnerX) / HOP_FRAMES;
    w.partnerY = p.y;
    w.partnerAbilityState = 0;
    if (row.leaveSound) PlaySoundFile(row.leaveSound);
    Hop(leaveStep, [](int i) { return 1 - HOP_SCALE_STEP * i; }, row.villageFog);

    p.currentPartner = newPartner;
    // Out toward the side the old partner came from.
    const double arriveStep = leaveStep < 0 ? ARRIVAL_STEP : -ARRIVAL_STEP;
    w.partnerVX = w.partnerVY = 0;
    if (row.restartsBob[newPartner]) w.partnerBobSpeed = PARTNER_BOB_SPEED;
    if (IsWalkingPartner(newPartner)) w.partnerY += row.walkerDrop;
    gView.LoadPartnerSprites();
    if (row.arriveSound) PlaySoundFile(row.arriveSound);
    Hop(arriveStep, [](int i) { return HOP_SCALE_STEP * i; }, row.villageFog);
}
