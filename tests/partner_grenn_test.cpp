// Grenn's actions: the kick's timing window at its edges and its damage,
// the torch's run of shown buttons (pressed by reading the row of circles
// off the screen, so a run of any length can be played), its damage and
// burn, the feather that revives the player once through the enemy phase
// and the end of the turn, and the slot machine's reels (stopped by
// watching flat coloured reel pictures pass the middle) with the
// regeneration that follows at every end of turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_types.h"
#include "battle/enemy_phase.h"
#include "battle/statuses.h"
#include "battle_actions/partner_commands.h"
#include "battle_actions/partner_skills.h"
#include "harness/partner_fixture.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, C = BUTTON_C, D = BUTTON_D;
constexpr const char* KICK_SOUND = ".\\SE\\Kick.wav";
constexpr const char* TORCH_STRIKE_SOUND = ".\\SE\\Pachin.wav";
// The phoenix's cry; the fall before it sounds as a defeat does.
constexpr const char* REVIVAL_SOUND = ".\\SE\\HealBlock.wav";
constexpr const char* SPELL_SOUND = ".\\SE\\Spell.wav";
constexpr int ENEMY_HP = 20;

void Hush(std::initializer_list<int> sounds) {
    for (int s : sounds) StopSoundHandle(s);
}
bool Heard(int sound) { return IsSoundPlaying(sound) != 0; }

int BurnTurns(int slot) {
    const auto i = EnemyStatusIndex(slot, STATUS_BURN);
    return i ? gEnemies[slot].statuses[*i].turns : 0;
}
int BurnEntries(int slot) {
    return static_cast<int>(std::count_if(gEnemies[slot].statuses.begin(), gEnemies[slot].statuses.end(),
                                          [](const StatusEntry& s) { return s.id == STATUS_BURN; }));
}

}  // namespace

class GrennActions : public PartnerSkillTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PartnerSkillTest::SetUp());
        StartRow(PARTNER_GRENN);
    }

    // Calls `action` when the game looks up `path` (a sound played by file
    // name), besides recording it.
    void OnPath(const std::string& path, std::function<void()> action) {
        SetGamePathObserver([this, path, action](const std::string& p, bool) {
            played_.push_back(p);
            if (p == path) action();
        });
    }
    // The frame count at which `path` was first looked up from now on.
    void RecordFrameOf(const std::string& path, int* frame) {
        *frame = -1;
        OnPath(path, [this, frame] {
            if (*frame < 0) *frame = game_.Frame();
        });
    }

    // Presses `mask` once, read by the frame after the one just presented.
    void PressNext(uint32_t mask) {
        const size_t f = static_cast<size_t>(game_.Frame());
        script_.resize(std::max(script_.size(), f + 2), 0u);
        script_[f] = mask;
        game_.ScriptPad(script_);
    }
    // Every frame from `first` until `watch` returns false or the frame cap.
    void WatchFrames(int first, std::function<bool()> watch) {
        watch_ = std::move(watch);
        watching_ = true;
        // A step still due from an earlier watch ends there.
        const int generation = ++generation_;
        step_ = [this, generation] {
            if (!watching_ || generation != generation_) return;
            watching_ = watch_();
            if (watching_ && game_.Frame() < FRAME_CAP * 4) game_.AtFrame(game_.Frame() + 1, step_);
        };
        game_.AtFrame(first, step_);
    }
    void StopWatching() { watching_ = false; }
    // The target choice that opens every action, confirmed on its second frame.
    void ConfirmTarget() {
        script_.assign(static_cast<size_t>(game_.Frame()) + 2, 0u);
        script_.back() = A;
        game_.ScriptPad(script_);
    }

    std::vector<uint32_t> script_;
    std::function<bool()> watch_;
    std::function<void()> step_;
    bool watching_ = false;
    int generation_ = 0;
};

// ---------------------------------------------------------------------------
// The kick
// ---------------------------------------------------------------------------
TEST_F(GrennActions, TheKickIsTimedByAPressInItsLastFiveFrames) {
    // Kick frames count from 0; the wind-up of 50 frames before them reads
    // no input.
    constexpr int WIND_UP = 50;
    struct Case {
        const char* name;
        int rank, badges, defence;
        std::vector<std::pair<int, uint32_t>> presses;   // at kick frame (negative: in the wind-up)
        int held;                                       // A held from the wind-up for this many kick frames
        bool timed;
        int damage;
    };
    const Case cases[] = {
        {"no press", 0, 0, 0, {}, 0, false, 1},
        {"the sixth frame is too early", 0, 0, 0, {{5, A}}, 0, false, 1},
        {"the seventh frame is the first timed one", 0, 0, 0, {{6, A}}, 0, true, 2},
        {"the eleventh frame is the last", 0, 0, 0, {{10, A}}, 0, true, 2},
        {"a press after the kick landed counts for nothing", 0, 0, 0, {{11, A}}, 0, false, 1},
        {"only the first press of the kick counts", 0, 0, 0, {{2, A}, {8, A}}, 0, false, 1},
        {"a press in the wind-up counts for nothing", 0, 0, 0, {{-10, A}}, 0, false, 1},
        {"nor does A held from the wind-up into the window", 0, 0, 0, {}, 8, false, 1},
        {"another button does not time it", 0, 0, 0, {{7, B}}, 0, false, 1},
        {"rank 1: the half point is lost", 1, 0, 0, {}, 0, false, 2},
        {"rank 1, timed", 1, 0, 0, {{8, A}}, 0, true, 3},
        {"rank 2 with a badge against defence 1", 2, 1, 1, {}, 0, false, 4},
        {"the same, timed", 2, 1, 1, {{9, A}}, 0, true, 5},
        {"defence above the kick: nothing", 0, 0, 5, {}, 0, false, 0},
        {"nothing, timed or not", 0, 0, 5, {{6, A}}, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRow(PARTNER_GRENN, c.rank);
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
        gEnemies[0].defence = static_cast<int16_t>(c.defence);
        Hush({gSoundBank.niceSound, gSoundBank.niceHitSound, gSoundBank.noDamageSound, gSoundBank.hitSound});
        ConfirmTarget();
        // The kick's frames are counted from its sound, which starts the wind-up.
        OnPath(KICK_SOUND, [&] {
            std::vector<uint32_t> pads(WIND_UP + 20, 0u);
            for (const auto& [frame, mask] : c.presses) pads[static_cast<size_t>(WIND_UP + frame)] |= mask;
            for (int k = -4; k < c.held; ++k) pads[static_cast<size_t>(WIND_UP + k)] |= A;
            Pads(pads);
        });
        int8_t struck = -1;

        const int16_t dealt = GrennKickAttack(&struck);

        EXPECT_EQ(dealt, c.damage);
        EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - c.damage);
        EXPECT_EQ(struck, 0);
        EXPECT_EQ(Heard(gSoundBank.niceSound), c.timed && c.damage > 0);
        EXPECT_EQ(Heard(gSoundBank.hitSound), c.damage > 0);
        EXPECT_EQ(Heard(gSoundBank.noDamageSound), c.damage == 0);
        EXPECT_EQ(gEnemies[0].pose, 0);
        EXPECT_EQ(gPartnerY, PARTNER_HOME_Y) << "she drops to her home height for the way back";
        EXPECT_EQ(gPartnerVx, 8);
    }
    gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 0;
}

TEST_F(GrennActions, TheKickFliesToTheEnemyAndHerWayHomeEnds) {
    ConfirmTarget();
    float xAtSound = 0;
    OnPath(KICK_SOUND, [&] { xAtSound = gPartnerX; });

    RunPartnerBasicAttackWith(GrennKickAttack);

    int w = 0, h = 0;
    GetEnemyImageSize(0, &w, &h);
    // The approach, 8 px a frame, stops on the first step that reaches 40 px
    // left of the picture's left edge.
    const float stop = ENEMY_X - w / 2 - 40;
    EXPECT_GE(xAtSound, stop);
    EXPECT_LT(xAtSound, stop + 8);
    // Home, then the change of places that hands the turn over.
    EXPECT_EQ(gPartnerX, gPartnerHomeX);
    EXPECT_EQ(gPartnerY, PARTNER_HOME_Y);
    EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - 4) << "rank 2 without badges, untimed";
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
}

TEST_F(GrennActions, BackingOutOfAnyActionTakesNothing) {
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* soundNotPlayed;
    };
    const Case cases[] = {
        {"the kick",
         [] {
             int8_t struck = 5;
             EXPECT_EQ(GrennKickAttack(&struck), PARTNER_ATTACK_CANCELLED);
             EXPECT_EQ(struck, 5);
         },
         KICK_SOUND},
        {"the torch", GrennTorchSkill, TORCH_STRIKE_SOUND},
        {"the feather", GrennPhoenixFeatherSkill, REVIVAL_SOUND},
        {"the slot machine", GrennSlotMachineSpell, ".\\SE\\Quake.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRow(PARTNER_GRENN);
        Pads({0, B});

        c.run();

        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);
        EXPECT_EQ(gPlayerState.spiritPower, 10);
        EXPECT_EQ(gPlayerState.cardGauge, 4);
        EXPECT_EQ(gPhoenixArmed, 0);
        EXPECT_EQ(gEnemies[0].hp, ENEMY_HP);
        EXPECT_FALSE(Played(c.soundNotPlayed));
    }
}

// ---------------------------------------------------------------------------
// The torch
// ---------------------------------------------------------------------------
class GrennTorch : public GrennActions {
protected:
    static constexpr int ROW_Y = 72;
    static constexpr int ROW_ENTRIES = 8;
    // A point inside circle `column` left of its letter.
    static int ColumnX(int column) { return 61 + 28 * column - 9; }

    // The button whose colour circle `column` shows, or -1 for none.
    int ShownButton(int column) const {
        const uint32_t rgb = Rgb(game_.Pixel(ColumnX(column), ROW_Y));
        const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        if (r < 40 && g > 215 && b < 40) return 0;                        // A, green
        if (r > 215 && g < 40 && b < 40) return 1;                        // B, red
        if (r < 40 && g < 40 && b > 215) return 2;                        // C, blue
        if (r > 215 && g > 80 && g < 120 && b > 215) return 3;            // D, pink
        return -1;
    }

    // Plays the torch: `correct` presses of the button shown next, then a
    // wrong one when `wrong`.  `first` is the frame count at which the row
    // first shows.  `afterLast` runs on the frame after the last correct press.
    void PlayRun(int first, int correct, bool wrong, std::function<void()> afterLast = {}) {
        pressed_ = 0;
        int next = first;
        bool wrongDone = false;
        bool afterLastDone = false;
        WatchFrames(first, [=, this, &wrongDone, &afterLastDone]() mutable {
            const int f = game_.Frame();
            if (f == next - 1 && pressed_ == correct && !afterLastDone && afterLast) {
                afterLast();
                afterLastDone = true;
            }
            if (f < next) return true;
            const bool more = pressed_ < correct;
            if (!more && !(wrong && !wrongDone)) return false;
            const int shown = ShownButton(std::min(pressed_, ROW_ENTRIES - 1));
            if (shown < 0) return true;
            constexpr uint32_t MASKS[] = {A, B, C, D};
            PressNext(MASKS[more ? shown : (shown + 1) % 4]);
            if (more) {
                ++pressed_;
            } else {
                wrongDone = true;
            }
            next = f + 2;
            return true;
        });
        GrennTorchSkill();
        StopWatching();
    }

    int pressed_ = 0;
};

TEST_F(GrennTorch, EveryCorrectPressWithinTheTimeCountsAndBurns) {
    struct Case {
        const char* name;
        int rank, badges;
        int presses;
        bool wrong;
        std::vector<int> defences;   // slots 0..
        std::vector<int> damages;
    };
    const Case cases[] = {
        {"no correct press: nothing and no burn", 2, 0, 0, false, {0}, {0}},
        {"three, then a wrong button ends the run", 2, 0, 3, true, {0}, {1}},
        {"nine presses", 2, 0, 9, false, {0}, {5}},
        {"ten presses without a badge: 6 - defence each", 2, 0, 10, false, {0, 2, 6}, {6, 4, 0}},
        {"thirteen presses", 2, 0, 13, false, {0}, {7}},
        {"the badges count with the rank: factor 1 at rank 1 with two", 1, 2, 5, false, {1}, {4}},
        {"at rank 0 the badges add nothing", 0, 3, 5, false, {0}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRow(PARTNER_GRENN, c.rank);
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = static_cast<uint8_t>(c.badges);
        for (size_t s = 0; s < c.defences.size(); ++s) {
            if (s > 0) PlaceEnemy(static_cast<int>(s), 0, ENEMY_X - 70 * s, ENEMY_Y, ENEMY_HP);
            gEnemies[s].defence = static_cast<int16_t>(c.defences[s]);
        }
        const int start = game_.Frame();
        int strikeAt = -1;
        RecordFrameOf(TORCH_STRIKE_SOUND, &strikeAt);
        ConfirmTarget();
        // The target choice shows one frame, the wait for the confirming
        // press to come up another; the row shows from the next frame on.
        const int rowFrom = start + 3;
        int lastPressAt = -1;

        PlayRun(rowFrom, c.presses, c.wrong, [&] { lastPressAt = game_.Frame(); });

        EXPECT_EQ(pressed_, c.presses);
        if (c.wrong) {
            EXPECT_EQ(strikeAt, lastPressAt + 2) << "the wrong press, the next frame, ends the run";
        } else {
            EXPECT_EQ(strikeAt, start + 2 + 200) << "the run lasts its 200 frames";
        }
        for (size_t s = 0; s < c.damages.size(); ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(gEnemies[s].hp, ENEMY_HP - c.damages[s]);
            EXPECT_EQ(BurnTurns(static_cast<int>(s)), c.damages[s] > 0 ? 3 : 0);
            EXPECT_EQ(gEnemies[s].pose, 0);
        }
        EXPECT_EQ(gPlayerState.spiritPower, 8);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    }
    gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 0;
}

TEST_F(GrennTorch, APressCountsFromTheRunsSecondFrameToItsTwoHundredth) {
    // With factor 1.4 (rank 2, two badges) one correct press deals 1.
    // The run's first frame takes the pad as it stands, so a press can
    // first count on its second.
    struct Case {
        const char* name;
        int frame;   // of the run, from 0
        int damage;
    };
    const Case cases[] = {
        {"the second frame", 1, 1},
        {"the last frame", 199, 1},
        {"one frame after the run", 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRow(PARTNER_GRENN, 2);
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 2;
        const int start = game_.Frame();
        ConfirmTarget();
        // Run frame j reads the pad while start + 2 + j frames have been shown.
        PlayRun(start + 2 + c.frame, 1, false);
        EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - c.damage);
    }
    gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = 0;
}

// Holds a mended fault: more correct presses than the eight buttons shown
// would overrun the row; it grows and shows the latest eight.
TEST_F(GrennTorch, ALongRunShowsItsLatestEightButtons) {
    // Twelve presses: the row holds thirteen entries, the last eight shown,
    // the one to press next rightmost.
    const int start = game_.Frame();
    ConfirmTarget();
    std::vector<int> shown;
    PlayRun(start + 3, 12, false, [&] {
        for (int column = 0; column <= 12; ++column) shown.push_back(ShownButton(column));
    });

    ASSERT_EQ(shown.size(), 13u);
    for (int column = 0; column < 8; ++column) EXPECT_GE(shown[column], 0) << "column " << column;
    for (int column = 8; column <= 12; ++column) EXPECT_EQ(shown[column], -1) << "column " << column;
    EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - 7);
}

TEST_F(GrennTorch, ABurnAlreadyHeldStartsItsThreeTurnsAgain) {
    gEnemies[0].statuses = {{STATUS_GUARD_UP, 2}, {STATUS_BURN, 1}};
    PlaceEnemy(1, 0, ENEMY_X - 70, ENEMY_Y, ENEMY_HP);
    gEnemies[1].statuses = {{STATUS_BURN, 5}};
    const int start = game_.Frame();
    ConfirmTarget();

    PlayRun(start + 3, 4, true);

    EXPECT_EQ(BurnEntries(0), 1);
    EXPECT_EQ(BurnTurns(0), 3);
    ASSERT_EQ(gEnemies[0].statuses.size(), 2u);
    EXPECT_EQ(gEnemies[0].statuses[0].id, STATUS_GUARD_UP);
    EXPECT_EQ(gEnemies[0].statuses[0].turns, 2);
    EXPECT_EQ(BurnTurns(1), 3) << "a longer burn is cut to three";
    EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - 2);
}

// ---------------------------------------------------------------------------
// The phoenix feather and the revival
// ---------------------------------------------------------------------------
TEST_F(GrennActions, TheFeatherArmsOneRevival) {
    const int start = game_.Frame();
    ConfirmTarget();

    GrennPhoenixFeatherSkill();

    EXPECT_EQ(gPhoenixArmed, 1);
    // The target choice, the feather shown, the phoenix's flight, the
    // feather again and the change of places.
    EXPECT_EQ(game_.Frame() - start, 1 + 30 + 75 + 30 + 5);
    EXPECT_EQ(gPlayerState.spiritPower, 7);
    EXPECT_EQ(gPlayerState.cardGauge, 1);
    EXPECT_EQ(gPlayerState.hand[1], 6) << "three front cards paid";
    EXPECT_EQ(gPlayerState.hand[2], 0);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
}

TEST_F(GrennActions, ThePhoenixRevivesThePlayerOnceAtTheEnemyPhaseAndTheEndOfTurn) {
    struct Case {
        const char* name;
        std::function<void()> fall;   // brings the player to 0 HP in the battle's own course
    };
    const Case cases[] = {
        {"after an enemy's action",
         [] {
             // The enemy does not act; the phase still looks at the HP.
             gEnemies[0].alive = 0;
             gPlayerState.hp = 0;
             RunEnemyPhase();
         }},
        {"from poison at the end of the turn",
         [] {
             gPlayerState.hp = 2;
             gPlayerState.statuses = {{STATUS_POISON, 3}};
             EndTurn();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRow(PARTNER_GRENN);
        PlayerState& p = gPlayerState;
        p.maxHp = 30;
        gPhoenixArmed = 1;

        c.fall();

        EXPECT_EQ(p.hp, 30);
        EXPECT_EQ(gPhoenixArmed, 255);
        EXPECT_EQ(gBattleLost, 0);
        EXPECT_TRUE(Played(REVIVAL_SOUND));
        EXPECT_EQ(p.y, PLAYER_HOME_Y);

        played_.clear();
        c.fall();

        EXPECT_EQ(p.hp, 0) << "no second revival";
        EXPECT_EQ(gPhoenixArmed, 255);
        EXPECT_EQ(gBattleLost, 1);
        EXPECT_FALSE(Played(REVIVAL_SOUND));
        gBattleLost = 0;
    }
}

// ---------------------------------------------------------------------------
// The slot machine
// ---------------------------------------------------------------------------
namespace {

constexpr uint32_t GRENN_RED = 0xFF0000, PAUSA_GREEN = 0x00FF00, BEXO_BLUE = 0x0000FF;
constexpr int REEL_W = 153, REEL_H = 65, REEL_TOP = 140;

void WriteFlatPng(const std::string& path, int width, int height, uint32_t rgb) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* px = image.At(x, y);
            px[0] = rgb >> 16 & 0xFF;
            px[1] = rgb >> 8 & 0xFF;
            px[2] = rgb & 0xFF;
            px[3] = 255;
        }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(image, bytes));
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

// The generated game with flat reel pictures: Grenn red, Pausa green and
// Bexo blue on every reel.
const std::string& SlotGame() {
    static const std::string folder = [] {
        const std::string copy = HeadlessGame::GeneratedGameCopy("grenn-slots");
        for (int reel = 1; reel <= 3; ++reel) {
            const std::string n = std::to_string(reel);
            WriteFlatPng(copy + "/Graphic/Slot-Grenn" + n + ".png", REEL_W, REEL_H, GRENN_RED);
            WriteFlatPng(copy + "/Graphic/Slot-Pausa" + n + ".png", REEL_W, REEL_H, PAUSA_GREEN);
            WriteFlatPng(copy + "/Graphic/Slot-Bexo" + n + ".png", REEL_W, REEL_H, BEXO_BLUE);
        }
        return copy;
    }();
    return folder;
}

}  // namespace

class GrennSlots : public GrennActions {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GrennActions::SetUp());
        folder_ = GetGameFolder();
        SetGameFolder(SlotGame());
    }
    void TearDown() override {
        SetGameFolder(folder_);
        GrennActions::TearDown();
    }

    static int ReelMiddleY(int reel) { return REEL_TOP + REEL_H * reel + REEL_H / 2; }
    uint32_t ReelColour(int reel, int x) const { return Rgb(game_.Pixel(x, ReelMiddleY(reel))); }

    // Plays the spell: reel r is stopped when `wanted[r]` passes the middle
    // (or, for 0, at the first chance).  Returns the three colours the reels
    // show in the middle once stopped.
    std::vector<uint32_t> Spin(const std::vector<uint32_t>& wanted) {
        const int start = game_.Frame();
        ConfirmTarget();
        int reel = 0;
        // The spin's first frame has been shown, and A that confirmed the
        // target comes up on its second.
        int next = start + 3;
        std::vector<uint32_t> result;
        WatchFrames(next, [&] {
            const int f = game_.Frame();
            if (reel == 3) {
                // The stopped reels, whole and centred, over the result frames.
                for (int r = 0; r < 3; ++r) {
                    const uint32_t middle = ReelColour(r, 320);
                    EXPECT_EQ(ReelColour(r, 320 - REEL_W / 2), middle) << "reel " << r;
                    EXPECT_EQ(ReelColour(r, 320 + REEL_W / 2), middle) << "reel " << r;
                    result.push_back(middle);
                }
                return false;
            }
            if (f < next) return true;
            // Across the middle now and after the next step of at most 15 px.
            const bool there = wanted[reel] == 0 ||
                               (ReelColour(reel, 320) == wanted[reel] && ReelColour(reel, 305) == wanted[reel]);
            if (!there) return true;
            PressNext(A);
            ++reel;
            next = f + 2;
            return true;
        });
        GrennSlotMachineSpell();
        StopWatching();
        return result;
    }

    std::string folder_;
};

TEST_F(GrennSlots, ThreeOfAPictureHealAShareOfTheMaximumEveryTurn) {
    struct Case {
        const char* name;
        int maxHp;
        std::vector<uint32_t> reels;
        int regen;   // 0: no match
    };
    const Case cases[] = {
        {"three Grenn: 10 %", 50, {GRENN_RED, GRENN_RED, GRENN_RED}, 5},
        {"three Pausa: 7 %", 50, {PAUSA_GREEN, PAUSA_GREEN, PAUSA_GREEN}, 3},
        {"three Bexo: 5 %", 50, {BEXO_BLUE, BEXO_BLUE, BEXO_BLUE}, 2},
        {"three Grenn with max HP 8: at least 1", 8, {GRENN_RED, GRENN_RED, GRENN_RED}, 1},
        {"three Bexo with max HP 8: at least 1", 8, {BEXO_BLUE, BEXO_BLUE, BEXO_BLUE}, 1},
        {"three Grenn with max HP 99", 99, {GRENN_RED, GRENN_RED, GRENN_RED}, 9},
        {"two alike are no match", 50, {GRENN_RED, GRENN_RED, BEXO_BLUE}, 0},
        {"the last reel alike is no match", 50, {PAUSA_GREEN, BEXO_BLUE, BEXO_BLUE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRow(PARTNER_GRENN);
        gPlayerState.maxHp = c.maxHp;
        gHpRegenPerTurn = 0;
        Hush({gSoundBank.niceSound, gSoundBank.refusalSound});
        // The effect played by file name holds its handle until the next one.
        StopSoundFile();
        const int handles = CountLiveHandles();

        const std::vector<uint32_t> shown = Spin(c.reels);
        StopSoundFile();

        EXPECT_EQ(shown, c.reels);
        EXPECT_EQ(gHpRegenPerTurn, c.regen);
        EXPECT_EQ(Heard(gSoundBank.niceSound), c.regen > 0);
        EXPECT_EQ(Heard(gSoundBank.refusalSound), c.regen == 0);
        EXPECT_EQ(Played(SPELL_SOUND), c.regen > 0) << "the cut-in of a match";
        EXPECT_EQ(gPlayerState.spiritPower, 6);
        EXPECT_EQ(gPlayerState.cardGauge, 0);
        EXPECT_EQ(gPlayerState.cardInUse, 3) << "the card in hand slot 1 when the spell began";
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
        EXPECT_EQ(CountLiveHandles(), handles) << "every picture released";
    }
}

TEST_F(GrennSlots, APressBeforeAnyPictureReachedTheMiddleStillStopsOnOne) {
    const std::vector<uint32_t> shown = Spin({0, 0, 0});
    ASSERT_EQ(shown.size(), 3u);
    for (uint32_t colour : shown) EXPECT_TRUE(colour == GRENN_RED || colour == PAUSA_GREEN || colour == BEXO_BLUE);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
}

TEST_F(GrennSlots, TheRegenerationHealsAtEveryEndOfTurnWhileTheBattleGoesOn) {
    PlayerState& p = gPlayerState;
    p.maxHp = 50;
    ASSERT_EQ(Spin({GRENN_RED, GRENN_RED, GRENN_RED}).size(), 3u);
    ASSERT_EQ(gHpRegenPerTurn, 5);

    p.hp = 30;
    EndTurn();
    EXPECT_EQ(p.hp, 35);
    EndTurn();
    EXPECT_EQ(p.hp, 40) << "and again the next turn";
    p.hp = 48;
    EndTurn();
    EXPECT_EQ(p.hp, 50) << "never past the maximum";

    // Once every enemy is beaten the battle is over: no more healing.
    p.hp = 30;
    gEnemies[0].alive = 0;
    gDefeatedCount = 1;
    EndTurn();
    EXPECT_EQ(p.hp, 30);
}
