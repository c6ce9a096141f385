// Grenn's feather and slot machine: the phoenix feather that brings the
// player back once from 0 HP (the revival itself is called by the enemy
// phases and the end of the turn), and the slot machine whose three
// matching pictures heal the player at every end of turn for the rest of
// the battle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_items.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/partner_toolkit.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* FIRE_POSE_PICTURE = ".\\Graphic\\Grenn-Fire1.png";

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

void DrawCentred(double x, double y, int picture, double scale = 1.0) {
    if (picture > 0) DrawImageRotated(x, y, scale, 0.0, picture, 1, 0);
}

void Release(int picture) {
    if (picture > 0) ReleaseHandle(picture);
}

// The scene most of her frames share: the player, the enemies, her in
// `pose` at her place, the overlay.
void DrawSceneWithHer(int pose) {
    DrawBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawEnemies();
    DrawCentred(gPartnerX, gPartnerY, pose);
    DrawBattleOverlay();
}

// ---- the feather and the revival ---------------------------------------------
constexpr const char* PHOENIX_PICTURE = ".\\Graphic\\Effect-Phoenix.png";
constexpr const char* TWINKLE_PICTURE = ".\\Graphic\\Twinkle.png";
constexpr const char* PHOENIX_SOUND = ".\\SE\\HealBlock.wav";
constexpr const char* REVIVAL_DOWN_SOUND = ".\\SE\\Pichun.wav";
constexpr double FEATHER_COST = 3;
constexpr int FEATHER_GAUGE_POINTS = 3;
constexpr int FEATHER_STILL_FRAMES = 30;
constexpr int PHOENIX_FLIGHT_FRAMES = 75;
constexpr double PHOENIX_START_DX = 40, PHOENIX_START_DY = -80;
constexpr double PHOENIX_START_VX = -5, PHOENIX_START_VY = 5;
constexpr double PHOENIX_SWAY = 0.2, PHOENIX_RISE = 0.3;
// The phoenix turns when its sideways speed has run out; it then sets off
// the other way at the speed that runs out again in SWAY_HALF frames.
constexpr double PHOENIX_TURN_BELOW = 0.05;
constexpr double PHOENIX_SWAY_HALF = 25;
constexpr int TWINKLE_EVERY = 8;
constexpr int TWINKLE_SPREAD = 56;
constexpr double TWINKLE_START_DY = -55, TWINKLE_GONE_DY = 55, TWINKLE_FALL = 3;
constexpr int TWINKLE_BLINK = 6;
constexpr double TWINKLE_SMALL = 0.5;
constexpr int16_t PLAYER_POSE_HIT = 1;
constexpr int16_t PLAYER_POSE_DOWN = 11;
constexpr int REVIVAL_SHAKE_FRAMES = 60, REVIVAL_DOWN_FRAMES = 60;
constexpr double REVIVAL_SHAKE = 2;
constexpr int REVIVAL_PHOENIX_FRAMES = 40;
constexpr double REVIVAL_PHOENIX_DY = -50;
constexpr uint8_t PHOENIX_ARMED = 1, PHOENIX_SPENT = 255;

// ---- the slot machine ------------------------------------------------------
constexpr const char* SLOT_PROMPT = "Aでスロットを止めてぐれぐれの絵に揃えろ！";
constexpr const char* SLOT_STOP_SOUND = ".\\SE\\Quake.wav";
constexpr double SLOT_COST = 4;
constexpr int SLOT_GAUGE_POINTS = 4;
constexpr int REEL_COUNT = 3;
constexpr int REEL_PICTURES = 3;   // Grenn, Pausa, Bexo, in the strip's order
struct SlotPicture {
    const char* reel[REEL_COUNT];   // on reels 1, 2 and 3
    const char* legend;
    const char* odds;
    double share;                   // of the maximum HP healed every turn on a match
};
constexpr SlotPicture SLOT_PICTURES[REEL_PICTURES] = {
    {{".\\Graphic\\Slot-Grenn1.png", ".\\Graphic\\Slot-Grenn2.png", ".\\Graphic\\Slot-Grenn3.png"},
     ".\\Graphic\\Slot-Grenn.png", "10%", 0.1},
    {{".\\Graphic\\Slot-Pausa1.png", ".\\Graphic\\Slot-Pausa2.png", ".\\Graphic\\Slot-Pausa3.png"},
     ".\\Graphic\\Slot-Pausa.png", "7%", 0.07},
    {{".\\Graphic\\Slot-Bexo1.png", ".\\Graphic\\Slot-Bexo2.png", ".\\Graphic\\Slot-Bexo3.png"},
     ".\\Graphic\\Slot-Bexo.png", "5%", 0.05},
};
constexpr int REEL_TOP = 140;
// The size of a reel picture, kept when the picture is missing so that
// the reels still turn and stop (unseen).
constexpr int REEL_PICTURE_W = 153, REEL_PICTURE_H = 65;
// The reels show through a window 2w wide centred on this x.
constexpr int REEL_WINDOW_CENTRE = 320;
constexpr int REEL_STEP = 5;   // reel r moves (r + 1) times this a frame
constexpr int LEGEND_X = 520, LEGEND_Y = 150, LEGEND_STEP = 60;
constexpr int ODDS_X = 550, ODDS_Y = 142;
constexpr double LEGEND_SCALE = 0.16;
constexpr int SLOT_RESULT_FRAMES = 30;
constexpr int SLOT_WIN_FRAMES = 60, SLOT_AFTER_WIN_FRAMES = 30;
constexpr int SLOT_WIN_OPACITY = 240, SLOT_WIN_FADE = 4;
constexpr double SLOT_WIN_DY = -120, SLOT_WIN_RISE = 2, SLOT_WIN_SCALE = 0.25;
// The regeneration is a signed byte.
constexpr int REGEN_MOST = 127;

// ---------------------------------------------------------------------------
// The twinkles that fall on the player while the phoenix flies.
// ---------------------------------------------------------------------------
class Twinkles {
public:
    // Frame i: a new twinkle every TWINKLE_EVERY frames, each falls and
    // those below the player's feet are gone; the rest are drawn.
    void StepAndDraw(int i, int picture) {
        const PlayerState& p = gPlayerState;
        if (i % TWINKLE_EVERY == 0)
            points_.push_back({p.x + RandomUpTo(TWINKLE_SPREAD) - TWINKLE_SPREAD / 2, p.y + TWINKLE_START_DY});
        const double scale = (i / TWINKLE_BLINK) % 2 == 1 ? TWINKLE_SMALL : 1.0;
        std::erase_if(points_, [&](Point& t) {
            t.y += TWINKLE_FALL;
            return t.y > p.y + TWINKLE_GONE_DY;
        });
        for (const Point& t : points_) DrawCentred(t.x, t.y, picture, scale);
    }

private:
    struct Point {
        double x, y;
    };
    std::vector<Point> points_;
};


// ---------------------------------------------------------------------------
// The slot machine's reels.
// ---------------------------------------------------------------------------
struct Reel {
    int x[REEL_PICTURES] = {};
    bool spinning = true;
    int result = -1;   // none while it spins
};

class SlotMachine {
public:
    SlotMachine() {
        for (int r = 0; r < REEL_COUNT; ++r)
            for (int c = 0; c < REEL_PICTURES; ++c) pictures_[r][c] = LoadImageFile(SLOT_PICTURES[c].reel[r]);
        for (int c = 0; c < REEL_PICTURES; ++c) legends_[c] = LoadImageFile(SLOT_PICTURES[c].legend);
        if (GetImageSize(pictures_[0][0], &w_, &h_) != 0 || w_ <= 0 || h_ <= 0) {
            w_ = REEL_PICTURE_W;
            h_ = REEL_PICTURE_H;
        }
        for (Reel& reel : reels_)
            for (int c = 0; c < REEL_PICTURES; ++c) reel.x[c] = (c - 1) * w_;
    }
    ~SlotMachine() {
        for (auto& row : pictures_)
            for (int picture : row) Release(picture);
        for (int picture : legends_) Release(picture);
    }
    SlotMachine(const SlotMachine&) = delete;
    SlotMachine& operator=(const SlotMachine&) = delete;

    // Stops the topmost reel still spinning; true once all have stopped.
    bool StopNextReel() {
        for (Reel& reel : reels_) {
            if (!reel.spinning) continue;
            const int c = PictureAtCentre(reel);
            reel.x[c] = REEL_WINDOW_CENTRE - w_ / 2;
            reel.x[(c + 1) % REEL_PICTURES] = reel.x[c] + w_;
            reel.x[(c + REEL_PICTURES - 1) % REEL_PICTURES] = reel.x[c] - w_;
            reel.result = c;
            reel.spinning = false;
            break;
        }
        return std::none_of(std::begin(reels_), std::end(reels_), [](const Reel& r) { return r.spinning; });
    }

    void Draw() const {
        for (int r = 0; r < REEL_COUNT; ++r)
            for (int c = 0; c < REEL_PICTURES; ++c) DrawReelPicture(reels_[r].x[c], REEL_TOP + r * h_, pictures_[r][c]);
        for (int c = 0; c < REEL_PICTURES; ++c) {
            DrawCentred(LEGEND_X, LEGEND_Y + LEGEND_STEP * c, legends_[c], LEGEND_SCALE);
            DrawTextWithFont(ODDS_X, ODDS_Y + LEGEND_STEP * c, SLOT_PICTURES[c].odds, MakeColor(255, 255, 255),
                             gView.commandFont);
        }
    }

    void Spin() {
        for (int r = 0; r < REEL_COUNT; ++r) {
            Reel& reel = reels_[r];
            if (!reel.spinning) continue;
            for (int& x : reel.x) {
                x += REEL_STEP * (r + 1);
                if (x >= REEL_WINDOW_CENTRE + w_) x = REEL_WINDOW_CENTRE - 2 * w_;
            }
        }
    }

    // The picture every reel stopped on, or -1 when they differ (or a reel
    // still spins: the window was closed).
    int Match() const {
        const int c = reels_[0].result;
        for (const Reel& reel : reels_)
            if (reel.result != c) return -1;
        return c;
    }
    int Legend(int c) const { return legends_[c]; }

private:
    // The picture across the window's centre line.  A press before any
    // picture has come across it (on the spin's first frames) takes the
    // one nearest to it.
    int PictureAtCentre(const Reel& reel) const {
        for (int c = 0; c < REEL_PICTURES; ++c)
            if (reel.x[c] > REEL_WINDOW_CENTRE - w_ && reel.x[c] <= REEL_WINDOW_CENTRE) return c;
        int nearest = 0;
        const auto offCentre = [&](int c) { return std::abs(reel.x[c] + w_ / 2 - REEL_WINDOW_CENTRE); };
        for (int c = 1; c < REEL_PICTURES; ++c)
            if (offCentre(c) < offCentre(nearest)) nearest = c;
        return nearest;
    }

    // Only the part inside the window [centre - w, centre + w) shows.
    void DrawReelPicture(int x, int y, int picture) const {
        const int left = REEL_WINDOW_CENTRE - w_, right = REEL_WINDOW_CENTRE + w_;
        if (x < left) {
            const int hidden = left - x;
            if (w_ - hidden > 0) DrawImagePart(left, y, hidden, 0, w_ - hidden, h_, picture, 1);
        } else if (x + w_ > right) {
            if (right - x > 0) DrawImagePart(x, y, 0, 0, right - x, h_, picture, 1);
        } else {
            DrawImage(x, y, picture, 1);
        }
    }

    int pictures_[REEL_COUNT][REEL_PICTURES] = {};
    int legends_[REEL_PICTURES] = {};
    int w_ = 0, h_ = 0;
    Reel reels_[REEL_COUNT];
};

void DrawSlotScene(int torch) {
    DrawBattleBackground();
    DrawEnemies();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawCentred(gPartnerX, gPartnerY, torch);
    DrawActionPrompt(SLOT_PROMPT, false);
}

void DrawDimmedSlotScene(int torch) {
    DrawDimmedBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawCentred(gPartnerX, gPartnerY, torch);
    DrawEnemies();
}

}  // namespace

// ---------------------------------------------------------------------------
// The phoenix feather and the revival
// ---------------------------------------------------------------------------
void GrennPhoenixFeatherSkill() {
    const PlayerState& p = gPlayerState;
    const int phoenix = LoadImageFile(PHOENIX_PICTURE);
    const int torch = LoadImageFile(FIRE_POSE_PICTURE);
    const int twinkle = LoadImageFile(TWINKLE_PICTURE);
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (ChoosePartnerTarget(TARGET_PLAYER, nullptr) == NO_TARGET) {
        for (int picture : {phoenix, torch, twinkle}) Release(picture);
        return;
    }
    PayPartnerSkill(FEATHER_COST, FEATHER_GAUGE_POINTS);

    RunTimedLoop(FEATHER_STILL_FRAMES, [&](int) { DrawSceneWithHer(torch); });

    PlaySoundFile(PHOENIX_SOUND);
    double x = p.x + PHOENIX_START_DX, y = p.y + PHOENIX_START_DY;
    double vx = PHOENIX_START_VX, vy = PHOENIX_START_VY, ax = PHOENIX_SWAY;
    Twinkles twinkles;
    RunTimedLoop(PHOENIX_FLIGHT_FRAMES, [&](int i) {
        x += vx;
        y += vy;
        vx += ax;
        vy -= PHOENIX_RISE;
        if (std::fabs(vx) < PHOENIX_TURN_BELOW) {
            ax = -ax;
            vx = -PHOENIX_SWAY_HALF * ax;
            vy = PHOENIX_START_VY;
        }
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawCentred(gPartnerX, gPartnerY, torch);
        DrawEnemies();
        DrawBattleOverlay();
        twinkles.StepAndDraw(i, twinkle);
        DrawCentred(x, y, phoenix);
    });

    RunTimedLoop(FEATHER_STILL_FRAMES, [&](int) { DrawSceneWithHer(torch); });

    gPhoenixArmed = PHOENIX_ARMED;
    gPartnerY = gPartnerHomeY;
    FinishPartnerSkill({phoenix, torch, twinkle}, false);
}

void RunPhoenixRevival() {
    PlayerState& p = gPlayerState;
    const int phoenix = LoadImageFile(PHOENIX_PICTURE);
    const int twinkle = LoadImageFile(TWINKLE_PICTURE);
    ReadPadState(PAD_KEYBOARD_AND_PAD1);

    const auto drawScene = [&](int16_t pose) {
        ClearDrawTarget();
        DrawBattleBackground();
        DrawPlayerSprite(pose);
        DrawPartnerSprite(0);
        DrawEnemies();
        DrawBattleOverlay();
    };
    // The player shakes as he falls.
    double shake = REVIVAL_SHAKE;
    const auto shakeOnEvenFrames = [&](int i) {
        if (i % 2 != 0) return;
        p.y += shake;
        shake = -shake;
    };
    RunTimedLoop(REVIVAL_SHAKE_FRAMES, [&](int i) {
        shakeOnEvenFrames(i);
        drawScene(PLAYER_POSE_HIT);
    });
    PlaySoundFile(REVIVAL_DOWN_SOUND);
    RunTimedLoop(REVIVAL_DOWN_FRAMES, [&](int i) {
        shakeOnEvenFrames(i);
        drawScene(PLAYER_POSE_DOWN);
    });
    p.y = p.homeY;

    RunTimedLoop(REVIVAL_PHOENIX_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawPlayerSprite(PLAYER_POSE_DOWN);
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        DrawCentred(p.x, p.y + REVIVAL_PHOENIX_DY, phoenix);
    });

    PlaySoundFile(PHOENIX_SOUND);
    Twinkles twinkles;
    RunTimedLoop(PHOENIX_FLIGHT_FRAMES, [&](int i) {
        drawScene(PLAYER_POSE_DOWN);
        twinkles.StepAndDraw(i, twinkle);
    });

    HealPlayer(static_cast<int16_t>(std::min<int>(p.maxHp, INT16_MAX)));
    gPhoenixArmed = PHOENIX_SPENT;
    gPartnerY = gPartnerHomeY;
    Release(phoenix);
    Release(twinkle);
}

// ---------------------------------------------------------------------------
// The slot machine
// ---------------------------------------------------------------------------
void GrennSlotMachineSpell() {
    PlayerState& p = gPlayerState;
    p.cardInUse = static_cast<int8_t>(p.hand[1]);
    if (ChoosePartnerTarget(TARGET_PLAYER, SLOT_PROMPT) == NO_TARGET) return;

    int torch = 0;
    int match = -1;
    {
        SlotMachine slots;
        torch = LoadImageFile(FIRE_POSE_PICTURE);
        PayPartnerSkill(SLOT_COST, SLOT_GAUGE_POINTS);

        // A reel stops at each press of A, the top one first.
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        RunFrameLoop(previous, [&](const FrameInput& in) {
            DrawSlotScene(torch);
            if (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) {
                PlaySoundFile(SLOT_STOP_SOUND);
                if (slots.StopNextReel()) return LoopStep::Exit;
            }
            slots.Draw();
            slots.Spin();
            return LoopStep::Next;
        });

        match = slots.Match();
        Play(match >= 0 ? gSoundBank.niceSound : gSoundBank.refusalSound);
        RunTimedLoop(SLOT_RESULT_FRAMES, [&](int) {
            DrawSlotScene(torch);
            slots.Draw();
        });

        if (match >= 0) {
            ShowPartnerSpellCutIn(PARTNER_GRENN);
            const int legend = slots.Legend(match);
            RunTimedLoop(SLOT_WIN_FRAMES, [&](int k) {
                DrawDimmedBattleBackground();
                DrawPlayerSprite(p.battlePose);
                DrawCentred(gPartnerX, gPartnerY, torch);
                SetBlendMode(BLEND_ALPHA, SLOT_WIN_OPACITY - SLOT_WIN_FADE * k);
                DrawCentred(p.x, p.y + SLOT_WIN_DY + SLOT_WIN_RISE * k, legend, SLOT_WIN_SCALE);
                SetBlendMode(BLEND_OPAQUE, 255);
                DrawEnemies();
            });
            RunTimedLoop(SLOT_AFTER_WIN_FRAMES, [&](int) { DrawDimmedSlotScene(torch); });
            const int regen = Trunc(p.maxHp * SLOT_PICTURES[match].share);
            gHpRegenPerTurn = static_cast<int8_t>(std::clamp(regen, 1, REGEN_MOST));
        }
    }
    FinishPartnerSkill({torch}, false);
}
