// The field's draw layers and the camera step.  Each layer draws from the
// current state of gWorld and gPlayerState; none flips the screen, and the
// only state they change is their own animation clocks, the stage objects'
// picture timers, the field enemies' turn timers, the hurt bubble's timer
// and an expired timer switch going back to idle.
//
// Stage points become screen points by subtracting the camera.  Frame
// lists may be empty or shorter than a pose asks for: every picture is
// read through FramePicture / FirstPicture / CyclePicture, which give 0
// (nothing drawn) instead of reading past the list.
#include "field/field_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "events/story_progress.h"
#include "field/field_constants.h"
#include "field/field_enemies.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int CLOCK_WRAP = 100000;
constexpr int ENEMY_CLOCK_WRAP = 3000;
constexpr Color WHITE = 0xFFFFFF;
constexpr Color BLACK = 0x000000;

constexpr int SPIDER_KIND = 25;

int Tick(int& clock, int wrap) {
    if (++clock > wrap) clock = 0;
    return clock;
}

int ScreenX(double x) { return static_cast<int>(x - gWorld.cameraX); }
int ScreenY(double y) { return static_cast<int>(y - gWorld.cameraY); }

int PictureHeight(int picture) {
    int w = 0, h = 0;
    GetImageSize(picture, &w, &h);
    return h;
}

// A sprite at a stage point, centred, scale 1 unless asked.
void DrawAt(int picture, double x, double y, double scale = 1.0, double angle = 0.0, bool mirror = false) {
    if (picture <= 0) return;
    DrawImageRotated(ScreenX(x), ScreenY(y), scale, angle, picture, 1, mirror ? 1 : 0);
}

// The walkers' one-pixel bob.
int WalkBob(int walkCounter) { return (walkCounter / 2) % 6 == 1 ? -1 : 1; }

const FrameList& PartnerPoseList(int partner, int pose) {
    static const FrameList none;
    if (partner < 0 || partner >= PARTNER_COUNT || pose < 0 || pose >= PARTNER_POSES_EACH) return none;
    return gView.partnerPoses[partner * PARTNER_POSES_EACH + pose];
}

const FrameList& PlayerPose(int pose) {
    static const FrameList none;
    return pose >= 0 && pose < PLAYER_POSE_LISTS ? gView.playerPoses[pose] : none;
}

const FrameList& EnemyList(int kind, int list) {
    static const FrameList none;
    if (kind < 0 || kind >= ENEMY_KIND_SLOTS || list < 0 || list >= ENEMY_LISTS_EACH) return none;
    return gView.enemyFrames[kind * ENEMY_LISTS_EACH + list];
}

// A 640 x 480 window of a stage-sized picture at the camera.
void DrawAtCamera(int picture, int sx, int sy) { DrawImagePart(0, 0, sx, sy, SCREEN_WIDTH, SCREEN_HEIGHT, picture, 1); }

// The angle a pipe, wall or platform is drawn at for its param; false when
// that param has no drawn form.
bool PipeAngle(int param, double& angle) {
    switch (param) {
        case 0: angle = 0; return true;
        case 1: angle = PI; return true;
        case 2: angle = -PI / 2; return true;
        case 3: angle = PI / 2; return true;
        default: return false;
    }
}
bool WallAngle(int param, double& angle) {
    switch (param) {
        case 0: angle = 0; return true;
        case 1: angle = PI / 2; return true;
        default: return false;
    }
}

// The picture an object shows now: element timer / 3 of its list.
int CurrentPicture(const StageObject& o) { return FramePicture(o.pictures, o.timer / 3); }

// One step of an object's picture timer (timer switches count time, not
// pictures, and are left alone).
void AdvancePictureTimer(StageObject& o) {
    if (o.type == OBJECT_TIMER_SWITCH) return;
    ++o.timer;
    if (o.timer >= 3 * static_cast<int>(o.pictures.size())) o.timer = 0;
}

// "%d" or "%.0f" text centred on x, 15 px above y.
void DrawObjectNumber(const StageObject& o, const char* text) {
    const int font = gView.hudFonts[0];
    const int width = MeasureTextWithFont(text, font);
    DrawTextWithFont(ScreenX(o.x) - width / 2, ScreenY(o.y) - 15, text, WHITE, font);
}

// A running timer switch whose time is up goes back to idle before it is
// drawn, so the idle picture and the full time show in the frame it runs
// out.  The switch owns its running picture (pressing it loaded a fresh
// one), so that picture is released here instead of left behind.  A time
// that is already past (a switch of 0 seconds) runs out at once rather
// than counting into negative seconds.
void ExpireTimerSwitch(StageObject& o) {
    if (o.timer < 1 || o.param - o.timer / 60.0 > 0) return;
    const int idle = LoadGraphic("Timer-Green.png");
    if (o.pictures.empty()) {
        o.pictures.push_back(idle);
    } else {
        ReplaceStagePicture(o.pictures[0], idle);
    }
    o.timer = 0;
}

void DrawTimerSwitchTime(const StageObject& o) {
    char text[32];
    if (o.timer < 1)
        std::snprintf(text, sizeof text, "%d", o.param);
    else
        std::snprintf(text, sizeof text, "%.0f", o.param - o.timer / 60.0);
    DrawObjectNumber(o, text);
}

void DrawNumberPanel(const StageObject& o) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", o.param);
    DrawObjectNumber(o, text);
}

// The four pieces of a breaking block, particles 1 and 3 mirrored.
void DrawDebris(const DebrisParticle (&particles)[4]) {
    for (int i = 0; i < 4; ++i)
        DrawAt(gView.particlePicture, particles[i].x, particles[i].y, 0.5, 0.0, i == 1 || i == 3);
}

int PartnerIndex() { return gPlayerState.currentPartner; }

}  // namespace

// ---------------------------------------------------------------------------
// Shared pieces
// ---------------------------------------------------------------------------
double TurnWidthFactor(int turnTimer, bool mirroredSide) {
    const double s = mirroredSide ? 0.2 : -0.2;
    return turnTimer == 0 ? (turnTimer - 5) * s : (5 - turnTimer) * s;
}

void DrawPictureCentred(int picture, double cx, double cy, double widthFactor, double heightFactor) {
    if (picture <= 0) return;
    int w = 0, h = 0;
    if (GetImageSize(picture, &w, &h) != 0) return;
    const double hw = w * widthFactor / 2, hh = h * heightFactor / 2;
    DrawImageQuad(cx - hw, cy - hh, cx + hw, cy - hh, cx + hw, cy + hh, cx - hw, cy + hh, picture, 1);
}

// ---------------------------------------------------------------------------
// Background, objects, villagers
// ---------------------------------------------------------------------------
void FieldView::DrawFieldBackground() {
    const GameWorld& w = gWorld;
    const int c = Tick(backgroundClock, CLOCK_WRAP);

    if (w.houseInterior > 0) {
        DrawImage(0, 0, interiorPictures[0], 1);
        if (w.houseInterior == 2) {
            // The shop window's clouds drift in alternate directions.
            const int k = (2 * c) % 672;
            const int strip = interiorPictures[1];
            DrawImage(k - 672, -6, strip, 1);
            DrawImage(30 - k, 45, strip, 1);
            DrawImage(k - 612, 97, strip, 1);
            DrawImage(-k, 148, strip, 1);
            DrawImage(k - 732, 205, strip, 1);
            DrawImage(-k - 30, 257, strip, 1);
            DrawImage(0, 0, interiorPictures[2], 1);
        }
        return;
    }

    // Half-speed horizontal and tenth-speed vertical parallax; the far
    // picture's bottom edge shows when the camera is at the stage bottom.
    const int farHeight = PictureHeight(farBackground);
    DrawAtCamera(farBackground, w.cameraX / 2, w.cameraY / 10 + farHeight - (w.stageHeight - 480) / 10 - 480);

    const int enemies = static_cast<int>(ActiveFieldEnemyCount());
    for (int i = 0; i < enemies; ++i) {
        const FieldEnemy& e = w.fieldEnemies[static_cast<size_t>(i)];
        if (e.state == 0 || e.kind != SPIDER_KIND) continue;
        const int x = ScreenX(e.x), y = ScreenY(e.y);
        DrawRectShape(x - 1, y - 250, x + 1, y + 250, WHITE, 1);   // its thread
    }

    DrawAtCamera(stagePicture, w.cameraX, w.cameraY);

    for (const DecorItem& d : decor) DrawAt(d.picture, d.x, d.y);

    for (const LyingItem& item : w.lyingItems) {
        if (item.kind > 3) {
            // A peach coin spins about its upright axis at a quarter size.
            DrawPictureCentred(item.picture, ScreenX(item.x), ScreenY(item.y), std::sin(c * PI / 60) / 4, 0.25);
        } else {
            DrawAt(item.picture, item.x, item.y);
        }
    }
}

void FieldView::DrawStageObjects() {
    for (StageObject& o : gWorld.stageObjects) {
        const double scale = (o.type == OBJECT_DOOR || o.type == OBJECT_BLACK_BOX) ? 1.0 : 0.5;
        double angle = 0;
        switch (o.type) {
            case OBJECT_PIPE:
                if (PipeAngle(o.param, angle)) DrawAt(CurrentPicture(o), o.x, o.y, scale, angle);
                break;
            case OBJECT_ROTATING_PLATFORM:
                if (o.param == 0) DrawAt(CurrentPicture(o), o.x, o.y, scale);
                if (o.param == 1) DrawAt(CurrentPicture(o), o.x, o.y, scale, PI, true);
                break;
            case OBJECT_WALL:
            case OBJECT_LONG_WALL:
                if (WallAngle(o.param, angle)) DrawAt(CurrentPicture(o), o.x, o.y, scale, angle);
                break;
            case OBJECT_HIDDEN_ITEM_BLOCK:
                if (gWorld.torchLit) DrawAt(FirstPicture(o.pictures), o.x, o.y, scale);
                break;
            case OBJECT_TIMER_SWITCH:
                ExpireTimerSwitch(o);
                DrawAt(FirstPicture(o.pictures), o.x, o.y, scale);
                DrawTimerSwitchTime(o);
                break;
            default:
                DrawAt(CurrentPicture(o), o.x, o.y, scale);
                break;
        }
        if (o.type == OBJECT_NUMBER_PANEL) DrawNumberPanel(o);
        AdvancePictureTimer(o);
    }
}

void FieldView::DrawDoorsAndPipes(uint8_t interior) {
    for (StageObject& o : gWorld.stageObjects) {
        const bool door = o.type == OBJECT_DOOR;
        if (interior) {
            if (door) DrawAt(CurrentPicture(o), o.x, o.y, 1.0);
        } else if (!door) {
            double angle = 0;
            if (o.type != OBJECT_PIPE)
                DrawAt(CurrentPicture(o), o.x, o.y, 0.5);
            else if (PipeAngle(o.param, angle))
                DrawAt(CurrentPicture(o), o.x, o.y, 0.5, angle);
        }
        AdvancePictureTimer(o);
    }
}

void FieldView::DrawNpcs() {
    const int c = Tick(npcClock, CLOCK_WRAP);
    const bool neverMirrored = gWorld.IsAt(PLACE_DOJO);
    const size_t count = std::min(gWorld.npcs.size(), npcFrames.size());
    for (size_t i = 0; i < count; ++i) {
        const FieldEnemy& n = gWorld.npcs[i];
        DrawAt(CyclePicture(npcFrames[i], c / 8), n.x, n.y, 1.0, 0.0, n.facing == FACING_LEFT && !neverMirrored);
    }
}

// ---------------------------------------------------------------------------
// Partner and player
// ---------------------------------------------------------------------------
void FieldView::DrawPartner(uint8_t pose, Facing facing, uint8_t /*dashing*/, uint8_t airborne, int walkCounter,
                            int16_t turnTimer) {
    if (gWorld.torchLit) return;
    const int c = Tick(partnerClock, CLOCK_WRAP);
    const int partner = PartnerIndex();
    int picture = 0;
    int offset = 1;
    switch (partner) {
        case PARTNER_PILKA:
        case PARTNER_DAKKA:
        case PARTNER_SORREL:   // the walkers
            picture = walkCounter != 0 ? CyclePicture(PartnerPoseList(partner, PARTNER_POSE_WALK), walkCounter)
                                       : CyclePicture(PartnerPoseList(partner, pose), c / 8);
            offset = WalkBob(walkCounter);
            if (airborne) {
                const bool falling = partner == PARTNER_DAKKA && gWorld.partnerVY > 0;
                picture = FramePicture(PartnerPoseList(partner, PARTNER_POSE_JUMP), falling ? 1 : 0);
                offset = 0;
            }
            break;
        default:               // the floaters
            picture = CyclePicture(PartnerPoseList(partner, pose), c / 8);
            break;
    }
    SetTextureFilter(FILTER_BILINEAR);
    DrawPictureCentred(picture, ScreenX(gWorld.partnerX), ScreenY(gWorld.partnerY + offset),
                       TurnWidthFactor(turnTimer, facing == FACING_LEFT));
}

void FieldView::DrawPartnerPose(uint8_t pose, Facing facing, int frame) {
    const int picture = FramePicture(PartnerPoseList(PartnerIndex(), pose), frame);
    SetTextureFilter(FILTER_BILINEAR);
    DrawAt(picture, gWorld.partnerX, gWorld.partnerY, 1.0, 0.0, facing == FACING_LEFT);
}

void FieldView::DrawPlayer(Facing facing, uint8_t dashing, uint8_t airborne, int walkCounter, int16_t turnTimer) {
    const PlayerState& p = gPlayerState;
    const int c = walkCounter == 0 ? Tick(playerIdleClock, CLOCK_WRAP) : playerIdleClock;

    int picture = walkCounter != 0 ? CyclePicture(playerPoses[PLAYER_POSE_WALK], walkCounter)
                                   : CyclePicture(playerFrames[PLAYER_FRAMES_STANDING], c / 8);
    if (dashing) picture = FramePicture(playerPoses[PLAYER_POSE_DASH], (walkCounter / 6) % 4);
    int offset = WalkBob(walkCounter);
    if (airborne) {
        picture = FramePicture(playerFrames[PLAYER_FRAMES_JUMP], p.vy <= 0 ? 0 : 1);
        offset = 0;
    }

    // The damage bubble: one white flash, then the damage picture.
    if (hurtTimer == 1) {
        picture = FirstPicture(playerFrames[PLAYER_FRAMES_WHITE]);
        hurtTimer = 2;
    } else if (hurtTimer > 1) {
        picture = FirstPicture(playerFrames[PLAYER_FRAMES_DAMAGE]);
        if (++hurtTimer > 30) hurtTimer = 0;
    }

    double width = 1.0;
    if (p.paperMode) width = std::fabs(p.vx) >= 1 ? 1.0 / 4 : 1.0 / 32;

    const int x = ScreenX(p.x), y = ScreenY(p.y);
    SetTextureFilter(FILTER_BILINEAR);
    DrawPictureCentred(picture, x, y + offset, width * TurnWidthFactor(turnTimer, facing == FACING_LEFT));

    if (hurtTimer > 0) {
        DrawImage(x - 68, y - 92, numberBubble, 1);
        DrawFormattedTextWithFont(x - 52, y - 82, MakeColor(255, 0, 0), numberFont, "%d", hurtAmount);
    }
}

void FieldView::DrawPlayerPose(int pose, int16_t frame, Facing facing) {
    const int picture = FramePicture(PlayerPose(pose), frame);
    SetTextureFilter(FILTER_BILINEAR);
    DrawAt(picture, gPlayerState.x, gPlayerState.y, pose == PLAYER_POSE_HAMMER ? 1.12 : 1.0, 0.0, facing == FACING_LEFT);
}

// ---------------------------------------------------------------------------
// Field enemies, hazards and debris
// ---------------------------------------------------------------------------
void FieldView::DrawFieldEnemies() {
    GameWorld& w = gWorld;
    const int c = Tick(enemyClock, ENEMY_CLOCK_WRAP);
    SetTextureFilter(FILTER_BILINEAR);

    const int enemies = static_cast<int>(ActiveFieldEnemyCount());
    for (int i = 0; i < enemies; ++i) {
        FieldEnemy& e = w.fieldEnemies[static_cast<size_t>(i)];
        if (e.state == 0) continue;
        const FrameList& list = EnemyList(e.kind, e.state - 1);
        if (e.turnTimer > 0 && ++e.turnTimer > TURN_FRAMES) e.turnTimer = 0;

        int picture = 0;
        if (e.state == 1) {
            int divisor = 4;
            switch (e.kind) {
                case 10: case 17: case 18: case 20: case 27: divisor = 8; break;
                case 28: case 29: case 30: case 31: case 32: divisor = 10; break;
                case 49: divisor = 16; break;
                default: break;
            }
            picture = CyclePicture(list, c / divisor);
        } else {
            picture = e.frameCounter < 1 ? FirstPicture(list) : CyclePicture(list, c / 4);
        }
        const int x = ScreenX(e.x), y = ScreenY(e.y);
        // Enemy pictures face left.
        DrawPictureCentred(picture, x, y, TurnWidthFactor(e.turnTimer, e.facing == FACING_RIGHT));

        if (e.balloonTimer > 0) {
            const int balloon = e.noticed ? exclaimMark : questionMark;
            if (balloon > 0) DrawImageRotated(x, y - PictureHeight(picture) / 2 - 20, 1.0, 0.0, balloon, 1, 0);
        }
    }

    // Shots fly on whether or not anyone is left to have fired them.
    for (const Hazard& h : w.hazards) {
        // Upright when it stands still rather than at an angle of 0 / 0.
        const double angle = (h.vx == 0 && h.vy == 0) ? 0.0 : std::atan(static_cast<double>(h.vy) / h.vx);
        DrawAt(h.picture, h.x, h.y, 1.0, angle, h.vx >= 0);
    }
    SetTextureFilter(FILTER_NEAREST);
}

void FieldView::DrawEffectParticles(uint8_t index, uint8_t active) {
    if (!active || index >= gWorld.effects.size()) return;
    DrawDebris(gWorld.effects[index].particles);
}

void FieldView::DrawSparkles(uint8_t shown) {
    if (shown) DrawDebris(gWorld.sparkles);
}

// ---------------------------------------------------------------------------
// Single pictures
// ---------------------------------------------------------------------------
void FieldView::DrawCheckMark(int objectIndex) {
    if (objectIndex < 0 || objectIndex >= static_cast<int>(gWorld.stageObjects.size())) return;
    const StageObject& o = gWorld.stageObjects[static_cast<size_t>(objectIndex)];
    const int h = PictureHeight(FirstPicture(o.pictures));
    DrawImage(ScreenX(o.x) - 16, ScreenY(o.y) - h / 2 - 37, checkMark, 1);
}

void FieldView::DrawPartnerScaled(double scale) {
    const int picture = FirstPicture(PartnerPoseList(PartnerIndex(), PARTNER_POSE_IDLE));
    DrawAt(picture, gWorld.partnerX, gWorld.partnerY, scale, 0.0, gWorld.facing == FACING_LEFT);
}

void FieldView::DrawObjectSquashed(int steps, int objectIndex) {
    if (objectIndex < 0 || objectIndex >= static_cast<int>(gWorld.stageObjects.size())) return;
    const StageObject& o = gWorld.stageObjects[static_cast<size_t>(objectIndex)];
    const int picture = FirstPicture(o.pictures);
    int w = 0, h = 0;
    if (picture <= 0 || GetImageSize(picture, &w, &h) != 0) return;
    // Each step narrows it by 5 % toward its right edge.
    const double right = ScreenX(o.x) + w / 2.0;
    const double left = right - w * (1 - 0.05 * steps);
    const double top = ScreenY(o.y) - h / 2.0;
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageQuad(left, top, right, top, right, top + h, left, top + h, picture, 1);
}

void FieldView::DrawPlayerSpin(double radius, double angle) {
    const int picture = FirstPicture(playerFrames[PLAYER_FRAMES_STANDING]);
    DrawPictureCentred(picture, ScreenX(gPlayerState.x + radius * std::sin(angle)), ScreenY(gPlayerState.y),
                       std::cos(angle));
}

void FieldView::DrawPlayerFlip(double radius, double angle) {
    const int picture = FirstPicture(playerFrames[PLAYER_FRAMES_STANDING]);
    DrawPictureCentred(picture, ScreenX(gPlayerState.x), ScreenY(gPlayerState.y + radius * std::sin(angle)), 1.0,
                       std::cos(angle));
}

// ---------------------------------------------------------------------------
// Overlays
// ---------------------------------------------------------------------------
void FieldView::DrawWaterLayer() {
    const GameWorld& w = gWorld;
    if (IsFloodable(w.Here()) && w.waterRaised) DrawAtCamera(waterLayer, w.cameraX, w.cameraY);
}

void FieldView::DrawStageForeground() { DrawAtCamera(foreground, gWorld.cameraX, gWorld.cameraY); }

void FieldView::DrawVillageForeground() {
    const GameWorld& w = gWorld;
    if (w.IsAt(PLACE_VILLAGE_SQUARE) && w.storyProgress >= STORY_OLMO_BEATEN && w.storyProgress < STORY_VERSION_END &&
        w.houseInterior == 0)
        DrawAtCamera(foreground, w.cameraX / 2, 0);
}

void FieldView::DrawDarkness() {
    const int px = ScreenX(gPlayerState.x), py = ScreenY(gPlayerState.y);
    if (blindSpot > 0) DrawImageRotated(px, py, 1.0, 0.0, blindSpot, 1, 0);
    // Only a 120 x 120 window around the player stays lit.
    DrawRectShape(0, 0, SCREEN_WIDTH, py - 60, BLACK, 1);
    DrawRectShape(0, py + 60, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
    DrawRectShape(0, 0, px - 60, SCREEN_HEIGHT, BLACK, 1);
    DrawRectShape(px + 60, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
}

// ---------------------------------------------------------------------------
// The camera
// ---------------------------------------------------------------------------
void FollowCamera() {
    GameWorld& w = gWorld;
    const double px = gPlayerState.x, py = gPlayerState.y;
    if (w.cameraX < px - 320 && w.cameraX + SCREEN_WIDTH < w.stageWidth) w.cameraX = static_cast<int>(px - 320);
    if (w.cameraX > px - 320 && w.cameraX > 0) w.cameraX = static_cast<int>(px - 320);
    if (w.cameraY < py - 240 && w.cameraY + SCREEN_HEIGHT < w.stageHeight) w.cameraY = static_cast<int>(py - 240);
    if (w.cameraY > py - 240 && w.cameraY > 0) w.cameraY = static_cast<int>(py - 240);
    // The upper clamps come last, so a stage narrower (lower) than the view
    // is drawn against the screen's right (bottom) edge.
    w.cameraX = std::max(w.cameraX, 0);
    w.cameraY = std::max(w.cameraY, 0);
    w.cameraY = std::min(w.cameraY, w.stageHeight - SCREEN_HEIGHT);
    w.cameraX = std::min(w.cameraX, w.stageWidth - SCREEN_WIDTH);
}
