// The push switches: struck by the hammer, the thrown doll or the thrown
// hammer, a switch is pressed for good and runs the case its flag index
// names: a wall rising, a pan to something that appeared, a new sleeve
// bar, a far mechanism, or in the prize-ball room the colour order that
// opens the prize ball.
#include <cstddef>
#include <vector>

#include "exploration/exploration.h"
#include "exploration/gimmick_frame.h"
#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

constexpr int VIEW_WIDTH = 640;
constexpr int VIEW_CENTRE_X = 320, VIEW_CENTRE_Y = 240;

// ---------------------------------------------------------------------------
// The cases
// ---------------------------------------------------------------------------
// What a case does before its common steps.
enum class Opening : uint8_t {
    NONE,
    DROP_LYING_ITEM,    // the first lying item drops to y 546
    ADD_SLEEVE_BAR,     // a new sleeve bar at (295, 60)
    SET_AT_250,         // the object is put at y 250, the upper half of its box there stamped
    PRIZE_BALL,         // the colour order's prize ball (the whole case)
    DISTANT_MECHANISM,  // the notice of a mechanism far away, which sets flag 59
};

// Which of the object's cells are freed before it rises.
enum class Freed : uint8_t { NONE, WHOLE_BOX, BOTTOM_180_ROWS };

// Where the camera pans (W, H: the stage's size; camX, camY: the camera
// when the pan starts; X, Y: the case's object).
enum class PanTo : uint8_t {
    NONE,
    RIGHT_EDGE_AND_OBJECT,  // ((W - 640 - camX), (Y - (H - 240))) / frames
    LEFT_EDGE_AT_306,       // (-camX, 306 - camY) / frames
    OBJECT_COLUMN,          // ((X - 320 - camX), 0) / frames
    RIGHT_EDGE,             // ((W - 640 - camX), 0) / frames
};

constexpr int NO_OBJECT = -1;

struct PushSwitchCase {
    int flagIndex;
    Opening opening;
    int object;             // the object freed, panned to and raised
    Freed freed;
    PanTo pan;
    int panFrames;
    int risePerFrame;       // px a frame for 60 frames; 0 for no rise
    bool riseWithHammer;    // the thrown hammer flies on while it rises
    int stillFrames;
    int flaggedObjects[2];  // objects whose own flags are set at the end
};

// One row per case, in the order the steps run: the opening, the freed
// cells, the pan, the rise, the still frames, the flags.
constexpr PushSwitchCase PUSH_SWITCH_CASES[] = {
    {4, Opening::NONE, 2, Freed::WHOLE_BOX, PanTo::NONE, 0, 2, false, 0, {2, NO_OBJECT}},
    {5, Opening::NONE, 3, Freed::WHOLE_BOX, PanTo::RIGHT_EDGE_AND_OBJECT, 60, 2, false, 0, {3, NO_OBJECT}},
    {8, Opening::NONE, 1, Freed::WHOLE_BOX, PanTo::NONE, 0, 2, false, 0, {1, NO_OBJECT}},
    {11, Opening::DROP_LYING_ITEM, NO_OBJECT, Freed::NONE, PanTo::LEFT_EDGE_AT_306, 60, 0, false, 30, {NO_OBJECT, NO_OBJECT}},
    {13, Opening::ADD_SLEEVE_BAR, NO_OBJECT, Freed::NONE, PanTo::NONE, 0, 0, false, 60, {NO_OBJECT, NO_OBJECT}},
    {14, Opening::SET_AT_250, 2, Freed::NONE, PanTo::OBJECT_COLUMN, 60, 0, false, 30, {NO_OBJECT, NO_OBJECT}},
    {18, Opening::NONE, 2, Freed::BOTTOM_180_ROWS, PanTo::NONE, 0, 3, true, 0, {NO_OBJECT, NO_OBJECT}},
    {20, Opening::NONE, 1, Freed::BOTTOM_180_ROWS, PanTo::NONE, 0, 3, true, 0, {NO_OBJECT, NO_OBJECT}},
    {24, Opening::PRIZE_BALL, NO_OBJECT, Freed::NONE, PanTo::NONE, 0, 0, false, 0, {NO_OBJECT, NO_OBJECT}},
    {37, Opening::NONE, 9, Freed::WHOLE_BOX, PanTo::RIGHT_EDGE, 30, 2, false, 0, {2, 9}},
    {58, Opening::DISTANT_MECHANISM, NO_OBJECT, Freed::NONE, PanTo::NONE, 0, 0, false, 0, {NO_OBJECT, NO_OBJECT}},
    {77, Opening::NONE, 1, Freed::WHOLE_BOX, PanTo::NONE, 0, 2, false, 0, {1, NO_OBJECT}},
};

// The case of a flag index; nullptr for a flag index without one.
const PushSwitchCase* FindCase(int flagIndex) {
    for (const PushSwitchCase& c : PUSH_SWITCH_CASES)
        if (c.flagIndex == flagIndex) return &c;
    return nullptr;
}

constexpr double DROPPED_ITEM_Y = 546;
constexpr double LEFT_PAN_TARGET_Y = 306;
constexpr int DISTANT_MECHANISM_FLAG = 59;
constexpr double SET_Y = 250;
constexpr int FREED_BOTTOM_ROWS = 180;

// The sleeve bar the case adds: a whole record, every field not named 0.
constexpr double NEW_BAR_X = 295, NEW_BAR_Y = 60;
constexpr int NEW_BAR_HALF_SIZE = 18;
constexpr const char* NEW_BAR_PICTURE = "Sode-Bar.png";

// ---------------------------------------------------------------------------
// The prize ball
// ---------------------------------------------------------------------------
// The ball (object 7), the prize in it (object 8), the floor the prize
// lands on (object 2's height) and the monster hidden in it (field enemy 0,
// sized by the first moving picture of kind 28).
constexpr int PRIZE_BALL = 7;
constexpr int PRIZE = 8;
constexpr int PRIZE_FLOOR = 2;
constexpr int HIDDEN_MONSTER = 0;
constexpr int HIDDEN_MONSTER_KIND = 28;
constexpr const char* BALL_CLOSED = "Kusudama1.png";
constexpr const char* BALL_OPEN = "Kusudama2.png";
constexpr const char* DRUM_ROLL = ".\\SE\\Drumroll.wav";
constexpr std::size_t ORDER_LENGTH = 4;
// Green, purple, red, blue.
constexpr int SOLUTION_ORDER[ORDER_LENGTH] = {2, 3, 1, 0};
constexpr int BALL_PAN_FRAMES = 30;
constexpr double BALL_PAN_BELOW = 100;
constexpr int BALL_WAIT_FRAMES = 150;
constexpr double PRIZE_START_Y = 419;
constexpr double PRIZE_FALL_STEP = 15;
constexpr double MONSTER_BELOW_BALL = 20;
constexpr double MONSTER_GRAVITY = 1.5;
constexpr double MONSTER_FALL_CAP = 20;

// The pressed pictures by colour (0 blue, 1 red, 2 green, 3 purple); a
// colour outside them shows the blue one.
constexpr const char* PRESSED_PICTURES[] = {"Switch-Blue-Push.png", "Switch-Red-Push.png",
                                            "Switch-Green-Push.png", "Switch-Purple-Push.png"};

const char* PressedPicture(int colour) {
    const int count = static_cast<int>(sizeof PRESSED_PICTURES / sizeof PRESSED_PICTURES[0]);
    return PRESSED_PICTURES[colour >= 0 && colour < count ? colour : 0];
}

bool OrderMatches(const std::vector<int>& order) {
    if (order.size() != ORDER_LENGTH) return false;
    for (std::size_t i = 0; i < ORDER_LENGTH; ++i)
        if (order[i] != SOLUTION_ORDER[i]) return false;
    return true;
}

// The room while the prize falls or the monster drops: drawn layer by layer
// with the party standing as they face, and no doll or thrown hammer.
void DrawPrizeFrame() {
    const GameWorld& w = gWorld;
    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawNpcs();
    gView.DrawFieldEnemies();
    gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
    gView.DrawPlayer(w.facing, 0, 0, 0, 0);
    gView.DrawStageObjects();
    SetTextureFilter(FILTER_NEAREST);
}

void ShowBallPicture(const char* file) {
    if (StageObject* ball = GimmickObject(PRIZE_BALL)) ReplaceShownPicture(*ball, file);
}

void DropPrize() {
    if (StageObject* prize = GimmickObject(PRIZE)) prize->y = PRIZE_START_Y;
    ShowBallPicture(BALL_OPEN);
    RunTimedLoop(GIMMICK_FRAMES, [](int) {
        StageObject* prize = GimmickObject(PRIZE);
        const StageObject* floor = GimmickObject(PRIZE_FLOOR);
        if (prize) {
            prize->y += PRIZE_FALL_STEP;
            if (floor && prize->y > floor->y) prize->y = floor->y;
        }
        DrawPrizeFrame();
    });
}

void DropMonster() {
    GameWorld& w = gWorld;
    ShowBallPicture(BALL_OPEN);
    const StageObject* ball = GimmickObject(PRIZE_BALL);
    if (ball && static_cast<std::size_t>(HIDDEN_MONSTER) < w.fieldEnemies.size()) {
        FieldEnemy& monster = w.fieldEnemies[HIDDEN_MONSTER];
        monster.state = 1;
        monster.x = ball->x;
        monster.y = ball->y + MONSTER_BELOW_BALL;
    }
    const int sizing = FirstPicture(gView.enemyFrames[HIDDEN_MONSTER_KIND * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING]);
    RunTimedLoop(GIMMICK_FRAMES, [&](int) {
        if (static_cast<std::size_t>(HIDDEN_MONSTER) < w.fieldEnemies.size()) {
            FieldEnemy& monster = w.fieldEnemies[HIDDEN_MONSTER];
            monster.vy += MONSTER_GRAVITY;
            if (monster.vy > MONSTER_FALL_CAP) monster.vy = MONSTER_FALL_CAP;
            uint8_t airborne = 0;
            gCollider.MoveActorWithCollision(monster.x, monster.y, monster.vx, monster.vy, HIDDEN_MONSTER, sizing,
                                             airborne, COLLIDE_NORMAL, HANDLE_ENEMY);
        }
        DrawPrizeFrame();
    });
}

// The drum roll, a look at the ball and, with the four colours recorded,
// the ball opens: the prize falls out for the right order, the monster for
// a wrong one.  Fewer colours do nothing; more leave the order as it is.
void OpenPrizeBall() {
    GameWorld& w = gWorld;
    std::vector<int>& order = gStoryEvents.pushedSwitchOrder;
    if (order.size() < ORDER_LENGTH) return;
    const int drumRoll = PlaySoundFile(DRUM_ROLL);
    if (const StageObject* ball = GimmickObject(PRIZE_BALL))
        PanGimmickCamera(BALL_PAN_FRAMES, (ball->x - VIEW_CENTRE_X - w.cameraX) / BALL_PAN_FRAMES,
                         (ball->y + BALL_PAN_BELOW - VIEW_CENTRE_Y - w.cameraY) / BALL_PAN_FRAMES, false);
    HoldGimmickFrames(BALL_WAIT_FRAMES);
    if (OrderMatches(order)) {
        // The drum roll plays to its end.
        DropPrize();
        order.clear();
    } else if (order.size() == ORDER_LENGTH) {
        DropMonster();
        ShowBallPicture(BALL_CLOSED);
        // The drum roll stops, unless another sound has taken its place.
        if (gSoundBank.oneShot == drumRoll) StopSoundFile();
        order.clear();
    }
}

// ---------------------------------------------------------------------------
// The common steps
// ---------------------------------------------------------------------------
void RunOpening(const PushSwitchCase& c) {
    GameWorld& w = gWorld;
    switch (c.opening) {
        case Opening::NONE: break;
        case Opening::DROP_LYING_ITEM:
            if (!w.lyingItems.empty()) w.lyingItems.front().y = DROPPED_ITEM_Y;
            break;
        case Opening::ADD_SLEEVE_BAR: {
            StageObject bar;
            bar.type = OBJECT_SLEEVE_BAR;
            bar.x = NEW_BAR_X;
            bar.y = NEW_BAR_Y;
            bar.halfWidth = bar.halfHeight = NEW_BAR_HALF_SIZE;
            FillObjectBox(bar, 1);
            bar.pictures = {LoadGraphic(NEW_BAR_PICTURE)};
            w.stageObjects.push_back(bar);
            break;
        }
        case Opening::SET_AT_250:
            if (StageObject* o = GimmickObject(c.object)) {
                o->y = SET_Y;
                const int x = static_cast<int>(o->x), y = static_cast<int>(SET_Y);
                FillGridCells(x - o->halfWidth, y - o->halfHeight, x + o->halfWidth, y, 1);
            }
            break;
        case Opening::PRIZE_BALL: OpenPrizeBall(); break;
        case Opening::DISTANT_MECHANISM: AnnounceDistantMechanism(DISTANT_MECHANISM_FLAG); break;
    }
}

void FreeCells(const PushSwitchCase& c) {
    const StageObject* o = GimmickObject(c.object);
    if (!o) return;
    switch (c.freed) {
        case Freed::NONE: break;
        case Freed::WHOLE_BOX: FillObjectBox(*o, 0); break;
        case Freed::BOTTOM_180_ROWS: {
            const int x = static_cast<int>(o->x), y = static_cast<int>(o->y);
            FillGridCells(x - o->halfWidth, y + o->halfHeight - FREED_BOTTOM_ROWS, x + o->halfWidth, y + o->halfHeight,
                          0);
            break;
        }
    }
}

void Pan(const PushSwitchCase& c) {
    const GameWorld& w = gWorld;
    if (c.pan == PanTo::NONE || c.panFrames <= 0) return;
    const double frames = c.panFrames;
    const StageObject* o = GimmickObject(c.object);
    double dx = 0, dy = 0;
    switch (c.pan) {
        case PanTo::NONE: return;
        case PanTo::RIGHT_EDGE_AND_OBJECT:
            if (!o) return;
            dx = w.stageWidth - VIEW_WIDTH - w.cameraX;
            dy = o->y - (w.stageHeight - VIEW_CENTRE_Y);
            break;
        case PanTo::LEFT_EDGE_AT_306:
            dx = -w.cameraX;
            dy = LEFT_PAN_TARGET_Y - w.cameraY;
            break;
        case PanTo::OBJECT_COLUMN:
            if (!o) return;
            dx = o->x - VIEW_CENTRE_X - w.cameraX;
            break;
        case PanTo::RIGHT_EDGE: dx = w.stageWidth - VIEW_WIDTH - w.cameraX; break;
    }
    PanGimmickCamera(c.panFrames, dx / frames, dy / frames, false);
}

// The object rises in a rumbling shake; only its old cells changed.
void Rise(const PushSwitchCase& c) {
    if (c.risePerFrame <= 0 || !GimmickObject(c.object)) return;
    PlaySoundFile(RUMBLE_SOUND);
    CameraShake shake;
    RunTimedLoop(GIMMICK_FRAMES, [&](int) {
        shake.Apply();
        if (StageObject* o = GimmickObject(c.object)) o->y -= c.risePerFrame;
        DrawGimmickScene(c.riseWithHammer);
        FinishGimmickScene();
    });
}

void SetFlags(const PushSwitchCase& c) {
    for (int object : c.flaggedObjects)
        if (const StageObject* o = GimmickObject(object)) WriteObjectFlag(o->flagIndex, 1);
}

void RunCase(const PushSwitchCase& c) {
    RunOpening(c);
    FreeCells(c);
    Pan(c);
    Rise(c);
    HoldGimmickFrames(c.stillFrames);
    SetFlags(c);
}

}  // namespace

void PressPushSwitch(int index) {
    StageObject* pressed = GimmickObject(index);
    if (!pressed) return;
    PlaySoundFile(SWITCH_SOUND);
    // In the prize-ball room the switches record their colours and set no
    // flag, so they are fresh again after a stage load.
    if (gWorld.IsAt(PLACE_PRIZE_BALL)) gStoryEvents.pushedSwitchOrder.push_back(pressed->param);
    else WriteObjectFlag(pressed->flagIndex, 1);
    pressed->type = OBJECT_PRESSED_SWITCH;
    ReplaceShownPicture(*pressed, PressedPicture(pressed->param));

    // A case may add an object (and so move the vector): the switch is
    // looked up again afterwards.
    if (const PushSwitchCase* c = FindCase(pressed->flagIndex)) RunCase(*c);
    if (const StageObject* done = GimmickObject(index)) FillObjectBox(*done, 0);
}
