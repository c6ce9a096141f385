// The victory screen: the party gathers on a zoomed result screen, the
// experience counts down against the next level with a tick per point, the
// coins are paid, and the party walks off into black, or the level-up
// screen lets the player choose a growth.
#include "battle/victory.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/player_turn.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Turns a won battle into gains for gPlayerState while showing them. RunVictory fixes the rewards
// through ComputeVictoryRewards first, then feeds the experience through ExpCountDown while its
// timed scenes draw, so the player's state changes during the animation and not in one go. A level
// gained on the way hands control to RunLevelUp, which raises one maximum picked from
// LEVEL_UP_CHOICES; otherwise the party walks off. A closed window only cuts the drawing short:
// the rest of the count, the coins and the refilled HP are still applied. Both screens move the
// party through the same shared positions, p.x, p.y, gPartnerX and gPartnerY.
constexpr int THIEF_KIND = 18;
constexpr int COINS_PER_LEVEL = 100;
// LevelStep sets nextExp to 20 times the level just reached, so this rate is worth one whole
// level: at level 5 it gives 100, the same amount that reaching level 5 asked for. The X10 rate is
// worth half of that.
constexpr int EXP_PER_LEVEL_X20 = 20;
constexpr int EXP_PER_LEVEL_X10 = 10;
// The experience is counted down over this many steps.
constexpr double COUNT_DOWN_STEPS = 100;
// The save file keeps the level and these maxima in one byte each; a
// growth stops there so that the game and its save agree.
constexpr int SAVED_BYTE_MAX = 255;
constexpr int VICTORY_MUSIC_RATE = 48000;

constexpr int ZOOM_FRAMES = 20;
constexpr int TEXT_IN_FRAMES = 20;
constexpr int TEXT_SLIDE_FRAMES = 60;
// Together with TEXT_OUT_FRAMES this makes 100 frames, exactly COUNT_DOWN_STEPS. Shortening either
// one without the other constant would leave experience uncounted while the window is open.
constexpr int CELEBRATE_FRAMES = 60;
constexpr int TEXT_OUT_FRAMES = 40;
constexpr int WALK_OFF_FRAMES = 60;
// Over ZOOM_FRAMES this adds 20 * 0.03 = 0.6, which takes the party from 1.0 to the 1.6 that
// LEVEL_UP_START_SCALE picks up again.
constexpr float ZOOM_SCALE_STEP = 0.03f;
constexpr double RESULT_PLAYER_X = 320, RESULT_PARTNER_X = 200, RESULT_Y = 320;
// At 60 px a frame the texts go from -600 to 0 in ten frames, and the eleventh is clamped to 40;
// the rest of the slide's frames hold them there.
constexpr int TEXT_START_X = -600, TEXT_X = 40;
constexpr int EXP_TEXT_Y = 80, COIN_TEXT_Y = 130;
constexpr int TEXT_SLIDE_STEP = 60, TEXT_OUT_STEP = 40;
constexpr int WALK_OFF_STEP = 12;
constexpr int FADE_STEP = 5;
constexpr uint8_t RESULT_STANDING = 0, RESULT_VICTORY = 1;
// The partners' celebrations: the frame after which two of them change
// picture (one of them with a clap), and the last frame the others show.
constexpr int CELEBRATION_TURN_FRAME = 20;
constexpr int CELEBRATION_LAST_FRAME = 60;
constexpr double BOB_START = -18, BOB_STEP = 1.5, BOB_LIMIT = 18;

constexpr int LEVEL_UP_ZOOM_FRAMES = 20;
constexpr float LEVEL_UP_START_SCALE = 1.6f;
constexpr int DROP_IN_FRAME_CAP = 60;
constexpr double DROP_IN_SPEED = 30;
constexpr double DROP_IN_STOP_Y = 180;
constexpr int CHOICE_X0 = 200, CHOICE_DX = 120;
constexpr int CHOICE_COUNT = 3;
constexpr int TRIANGLE_ALPHA = 200;
constexpr int BLINK_FRAMES = 8;
constexpr int REFILL_MIN_FRAMES = 60;
constexpr double REFILL_FADE_PER_FRAME = 4.3;
constexpr int REFILL_FRAME_CAP = 600;

constexpr const char* LEVEL_UP_MUSIC = ".\\BGM\\LevelUp.mp3";
constexpr const char* CLAP_SOUND = ".\\SE\\Pachin.wav";
constexpr const char* GROWTH_SOUND = ".\\SE\\HealBlock.wav";
constexpr const char* LEVEL_UP_TITLE = "レベルアップ！";

// Text whose left edge is x minus half its measured width.
void DrawCentredText(double x, double y, const std::string& text, Color color, int font) {
    // The halving is done in whole pixels, so an odd width puts the text half a pixel right of
    // true centre.
    const int width = MeasureTextWithFont(text.c_str(), font);
    DrawTextWithFont(Trunc(x) - width / 2, Trunc(y), text.c_str(), color, font);
}

void DrawCentredPicture(int picture, double x, double y) {
    // A zero or negative handle draws nothing, and the filter is then left as it was.
    if (picture <= 0) return;
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageRotated(Trunc(x), Trunc(y), 1.0, 0.0, picture, 1, 0);
    SetTextureFilter(FILTER_NEAREST);
}

// The growths of the level-up screen, in the order they are offered.
struct LevelUpChoice {
    const char* picture;
    const char* label;
    int r, g, b;
    const char* line1;
    const char* line2;
    // Pointing at the member lets one piece of code show, cap and raise whichever maximum the row
    // names, so a new growth needs only a table row and a matching CHOICE_COUNT.
    int PlayerState::*maximum;
    int step;
};
const LevelUpChoice LEVEL_UP_CHOICES[CHOICE_COUNT] = {
    {".\\Graphic\\LevelUp-HP.png", "HP", 255, 100, 100, "HP最大値がアップする。", "戦闘に自信のない人にオススメ。",
     &PlayerState::maxHp, 5},
    {".\\Graphic\\LevelUp-Badge.png", "BP", 100, 100, 255, "BP最大値がアップする。",
     "バッジをたくさん付けたい人にオススメ。", &PlayerState::bpMax, 3},
    {".\\Graphic\\LevelUp-Card.png", "デッキ最大枚数", 100, 255, 100,
     "デッキ１つあたりに入れられるカード最大枚数がアップする。",
     "カードをたくさん使いたい人にオススメ。", &PlayerState::deckMax, 2},
};

int GrownMaximum(const LevelUpChoice& choice) {
    // Near the cap the growth is cut short: a maxHp of 253 with a step of 5 becomes 255, not 258.
    // The label uses the same result, so it shows what will really be stored.
    return std::min(gPlayerState.*choice.maximum + choice.step, SAVED_BYTE_MAX);
}

// The rectangle the result backdrop is stretched into, with the
// increments of its zoom.
struct ZoomRect {
    double x1, y1, x2, y2;
    // x1 has no increment because the left edge stays where it is.
    double i1, i2, i3;   // of y1, x2 and y2
};

// The experience counted down against PlayerState.nextExp, a step a frame.
class ExpCountDown {
public:
    // Dividing by a double keeps the fraction: 50 points give a step of 0.5, which whole-number
    // division would turn into 0.
    explicit ExpCountDown(int16_t exp) : step_(exp / COUNT_DOWN_STEPS), remaining_(exp) {}

    void Frame() {
        PlayerState& p = gPlayerState;
        if (remaining_ > 0) {
            // A tick sounds only when the whole part changes, so 50 points tick on every second
            // frame, while 250 points move 2.5 a frame and still tick just once each.
            const int before = Trunc(remaining_);
            p.nextExp -= step_;
            remaining_ -= step_;
            if (Trunc(remaining_) != before) {
                StopSoundHandle(gSoundBank.coinSound);
                PlaySoundHandle(gSoundBank.coinSound, PLAY_BACKGROUND, 1);
            }
        }
        // Checked even when nothing remains to count. After a level the remaining experience goes
        // on counting against the new nextExp, so one reward can pass several levels.
        if (p.nextExp <= 0) LevelStep();
    }
    // What a closed window left uncounted, at once.
    void Finish() {
        // The bound allows 101 passes, one more than the steps, so a fraction left by rounding
        // cannot keep the loop running.
        for (int i = 0; remaining_ > 0 && i <= COUNT_DOWN_STEPS; ++i) Frame();
    }
    // The overshoot past a level is dropped: the next level's experience
    // is counted afresh.
    void LevelStep() {
        PlayerState& p = gPlayerState;
        const int old = p.level;
        p.level = std::min(old + 1, SAVED_BYTE_MAX);
        // Uses the level before the rise: going from 4 to 5 gives 4 * 20 + 20 = 100. At the level
        // cap the requirement is still renewed, so nextExp does not stay at or below zero.
        p.nextExp = old * 20 + 20;
        levelled_ = true;
    }
    bool Levelled() const { return levelled_; }

private:
    double step_;
    // Experience not yet taken from nextExp; it is fractional, like the step.
    double remaining_;
    bool levelled_ = false;
};

// The partner's celebration in count-down frame e.
void DrawPartnerCelebration(float scale, int e, double& bob) {
    int frame = e;
    switch (gPlayerState.currentPartner) {
        case PARTNER_LORRIM:
            // Rests for the first 5 frames of each 30 and hops for the other 25.
            if (e % 30 > 4) {
                gPartnerY += static_cast<float>(bob);
                bob += BOB_STEP;
                // The first hop adds -18 up to +18 and so ends at its starting height. By then bob
                // has reached 19.5 and flips to -19.5, so the second hop adds up to -37.5 and ends
                // that much higher; RunVictory sets gPartnerY afresh after the celebration.
                if (bob > BOB_LIMIT) bob = -bob;
                frame = 1;
            } else {
                frame = 0;
            }
            break;
        case PARTNER_DAKKA: frame = e > CELEBRATION_TURN_FRAME ? 1 : 0; break;
        case PARTNER_SORREL:
            // Tested for equality so that the clap starts once, one frame before the picture
            // changes.
            if (e == CELEBRATION_TURN_FRAME) PlaySoundFile(CLAP_SOUND);
            frame = e > CELEBRATION_TURN_FRAME ? 1 : 0;
            break;
        // Other partners get the running frame number itself.
        default: break;
    }
    DrawResultPartner(scale, true, static_cast<int8_t>(frame));
}

void DrawRewardTexts(int x, const VictoryRewards& rewards) {
    const Color colour = MakeColor(200, 255, 0);
    DrawFormattedTextWithFont(x, EXP_TEXT_Y, colour, gView.resultFonts[0], "EXP　%d", rewards.exp);
    DrawFormattedTextWithFont(x, COIN_TEXT_Y, colour, gView.resultFonts[0], "お金　%d円", rewards.coins);
}

// ---- the level-up screen ---------------------------------------------------
struct LevelUpScreen {
    int pictures[CHOICE_COUNT] = {};
    // Title, triangle, pictures and labels are all placed relative to this, so changing it moves
    // the whole group.
    double y = 0;   // the pictures' centre line

    void DrawScene() const {
        DrawDimmedBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
    }
    void DrawTitle() const {
        DrawCentredText(320, y - 150, LEVEL_UP_TITLE, MakeColor(255, 255, 100), gView.resultFonts[0]);
    }
    void DrawTriangle(int k) const {
        SetBlendMode(BLEND_ALPHA, TRIANGLE_ALPHA);
        // The base spans 60 px on either side of the picture's centre: for k = 1 it runs from 260
        // to 380 around x = 320. The apex stays above the screen's top edge.
        DrawTriangleShape(320, -20, 140 + CHOICE_DX * k, Trunc(y - 60), 260 + CHOICE_DX * k, Trunc(y - 60),
                          MakeColor(255, 255, 230), 1);
        SetBlendMode(BLEND_OPAQUE, 255);
    }
    void DrawPicture(int i, bool grey) const {
        if (grey) SetDrawTint(160, 160, 160);
        DrawCentredPicture(pictures[i], CHOICE_X0 + CHOICE_DX * i, y);
        // The tint outlives the call, so it is set back to white or whatever is drawn next would
        // be darkened too.
        SetDrawTint(255, 255, 255);
    }
    // The label of choice k and its maximum before and after.
    void DrawLabel(int k, int before, int after) const {
        const LevelUpChoice& c = LEVEL_UP_CHOICES[k];
        const Color colour = MakeColor(c.r, c.g, c.b);
        const int font = gView.resultFonts[1];
        const int x = CHOICE_X0 + CHOICE_DX * k;
        DrawCentredText(x, y + 75, c.label, colour, font);
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, "%2d → %2d", before, after);
        DrawCentredText(x, y + 125, numbers, colour, font);
    }
};

}  // namespace

// Reads the slots and the player's level as they stand and changes neither. `mode` replaces only
// the experience; the coins come from the enemies in every mode.
VictoryRewards ComputeVictoryRewards(VictoryReward mode) {
    const PlayerState& p = gPlayerState;
    VictoryRewards r;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        const EnemySlot& e = gEnemies[slot];
        if (e.noReward) continue;
        // An enemy above the player gives its whole level; one below gives
        // less the further below it is.
        int16_t d = static_cast<int16_t>(p.level - e.level + 1);
        // Keeps the divisor at 1 or more, so an enemy two levels above the player does not divide
        // by -1. With the player at level 5, a level 5 enemy has d = 1 and gives 5, and a level 3
        // enemy has d = 3 and gives 1.
        if (d <= 0) d = 1;
        // Rounds after each enemy, not once at the end. At player level 5, a level 2 enemy is
        // worth 2 / 4 = 0.5 and counts as 1, while a level 1 enemy is worth 0.2 and counts as 0.
        r.exp = static_cast<int16_t>(Trunc(r.exp + static_cast<double>(e.level) / d + 0.5));
        r.coins += COINS_PER_LEVEL * e.level;
        // Doubles only the level-based coins: a level 4 enemy pays 800 instead of 400, but the
        // stolen coins added below are returned once.
        if (gBadgeFlags[BADGE_FLAG_DOUBLE_COINS]) r.coins += COINS_PER_LEVEL * e.level;
        if (e.kind == THIEF_KIND && e.charged) r.coins += e.stolenCoins;
    }
    if (mode == VICTORY_REWARD_LEVEL_X20) r.exp = static_cast<int16_t>(p.level * EXP_PER_LEVEL_X20);
    if (mode == VICTORY_REWARD_LEVEL_X10) r.exp = static_cast<int16_t>(p.level * EXP_PER_LEVEL_X10);
    return r;
}

void RunVictory(VictoryReward mode) {
    PlayerState& p = gPlayerState;
    // Worked out before the count-down starts, because LevelStep raises p.level and the rewards
    // depend on it.
    const VictoryRewards rewards = ComputeVictoryRewards(mode);
    ExpCountDown countDown(rewards.exp);
    gRedField = 0;
    int partnerW = 0, partnerH = 0;
    // The clamp keeps the index inside the pose table even when currentPartner is out of range.
    GetImageSize(FirstPicture(gView.partnerPoses[std::clamp(p.currentPartner, 0, PARTNER_COUNT - 1) *
                                                 PARTNER_POSES_EACH]),
                 &partnerW, &partnerH);

    StopMusicChannel();
    StopSoundHandle(gSoundBank.battleMusic);
    SetSoundFrequency(VICTORY_MUSIC_RATE, gSoundBank.victoryMusic);
    SetSoundVolume(gConfig.bgmVolume, gSoundBank.victoryMusic);
    PlaySoundHandle(gSoundBank.victoryMusic, PLAY_BACKGROUND, 1);

    // A closed window ends every loop; what is left runs without drawing.
    bool open = true;
    // Once one loop reports a closed window, the later ones are skipped, but the code between them
    // still runs, so positions, experience and coins end up settled.
    auto timed = [&open](int frames, const std::function<void(int)>& draw) {
        if (open) open = RunTimedLoop(frames, draw);
    };

    // The zoom into the result screen, the party gathering in the middle.
    ZoomRect r{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, -12.5, 26, 10.5};
    float scale = 1.0f;
    // Steps are a twentieth of the way from wherever the battle left each of them, so all arrive
    // together on the last zoom frame.
    const double playerDx = (RESULT_PLAYER_X - p.x) / ZOOM_FRAMES, playerDy = (RESULT_Y - p.y) / ZOOM_FRAMES;
    const double partnerDx = (RESULT_PARTNER_X - gPartnerX) / ZOOM_FRAMES;
    const double partnerDy = (RESULT_Y - gPartnerY) / ZOOM_FRAMES;
    timed(ZOOM_FRAMES, [&](int) {
        // Cutting to whole pixels each frame shapes the result: the increments add up to -155, but
        // ten of them end in a half that is dropped, so y1 finishes at -150, where RunLevelUp
        // starts its own zoom.
        r.y1 = Trunc(r.y1 + r.i1);
        r.x2 = Trunc(r.x2 + r.i2);
        r.y2 = Trunc(r.y2 + r.i3);
        p.x += playerDx;
        p.y += playerDy;
        gPartnerX = static_cast<float>(gPartnerX + partnerDx);
        gPartnerY = static_cast<float>(gPartnerY + partnerDy);
        r.i1 += 0.5;
        r.i2 -= 1;
        r.i3 -= 0.5;
        scale += ZOOM_SCALE_STEP;
        DrawResultBackdrop(Trunc(r.x1), Trunc(r.y1), Trunc(r.x2), Trunc(r.y2));
        DrawResultPlayer(scale, RESULT_STANDING, false, 0);
        DrawResultPartner(scale, false, 0);
    });
    // Refers to r itself, so every later scene keeps the rectangle the zoom ended on.
    auto backdrop = [&r] { DrawResultBackdrop(Trunc(r.x1), Trunc(r.y1), Trunc(r.x2), Trunc(r.y2)); };

    // Sets exact places, because the steps may miss by rounding or never have run at all.
    p.x = RESULT_PLAYER_X;
    p.y = RESULT_Y;
    gPartnerX = static_cast<float>(RESULT_PARTNER_X);
    // A taller picture gets a smaller y: a height of 120 gives 410 - 30 = 380.
    gPartnerY = static_cast<float>(410 - partnerH / 4);
    int textX = TEXT_START_X;
    auto standingScene = [&] {
        ClearDrawTarget();
        backdrop();
        DrawResultPlayer(scale, RESULT_STANDING, false, 0);
        DrawResultPartner(scale, false, 0);
        DrawRewardTexts(textX, rewards);
    };
    timed(TEXT_IN_FRAMES, [&](int) { standingScene(); });
    timed(TEXT_SLIDE_FRAMES, [&](int) {
        standingScene();
        textX = std::min(textX + TEXT_SLIDE_STEP, TEXT_X);
    });

    // The count-down, the party celebrating.
    textX = TEXT_X;
    double bob = BOB_START;
    // One count-down step is taken per drawn frame here and in the next loop, whatever the amount
    // of experience.
    timed(CELEBRATE_FRAMES, [&](int e) {
        countDown.Frame();
        ClearDrawTarget();
        backdrop();
        DrawResultPlayer(scale, RESULT_VICTORY, true, static_cast<int8_t>(e));
        DrawPartnerCelebration(scale, e, bob);
        DrawRewardTexts(textX, rewards);
    });
    // Undoes the height offset and whatever the celebration's hops added.
    gPartnerY = static_cast<float>(RESULT_Y);
    timed(TEXT_OUT_FRAMES, [&](int) {
        countDown.Frame();
        textX += TEXT_OUT_STEP;
        ClearDrawTarget();
        backdrop();
        DrawResultPlayer(scale, RESULT_STANDING, false, 0);
        DrawResultPartner(scale, true, CELEBRATION_LAST_FRAME);
        DrawRewardTexts(textX, rewards);
    });
    // With the window open the two loops have already taken all 100 steps; this is for when they
    // were cut short.
    if (!open) countDown.Finish();

    // Repeated subtraction of fractions can leave 12.9999 where 13 is meant. Adding 0.1 before
    // cutting gives 13, and a tiny remainder above zero becomes 0.
    p.nextExp = Trunc(p.nextExp + 0.1);
    // Catches a requirement met exactly, where the remainder had hidden the zero from Frame. The
    // second condition keeps this correction from adding to a level already gained.
    if (p.nextExp <= 0 && !countDown.Levelled()) countDown.LevelStep();
    p.vx = 0;
    p.coins += rewards.coins;

    // Several levels gained at once still open one level-up screen.
    if (countDown.Levelled()) {
        // Returns without the walk-off, since RunLevelUp brings the party back to its battle
        // positions instead.
        RunLevelUp();
        return;
    }
    int alpha = 0;
    timed(WALK_OFF_FRAMES, [&](int j) {
        p.x += WALK_OFF_STEP;
        gPartnerX += WALK_OFF_STEP;
        backdrop();
        DrawResultPlayer(scale, RESULT_STANDING, true, static_cast<int8_t>(j));
        DrawResultPartner(scale, false, 0);
        SetBlendMode(BLEND_ALPHA, alpha);
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
        SetBlendMode(BLEND_OPAQUE, 255);
        // The black cover gains 5 a frame and is fully opaque after 51 steps, while the party
        // covers 60 * 12 = 720 px.
        alpha += FADE_STEP;
    });
}

void RunLevelUp() {
    PlayerState& p = gPlayerState;
    const int music = LoadSoundFile(LEVEL_UP_MUSIC, 3);
    SetSoundVolume(gConfig.bgmVolume, music);
    SetTextureFilter(FILTER_BILINEAR);
    SetColorKey(KEY_R, KEY_G, KEY_B);
    LevelUpScreen screen;
    for (int i = 0; i < CHOICE_COUNT; ++i) screen.pictures[i] = LoadImageFile(LEVEL_UP_CHOICES[i].picture);
    PlaySoundHandle(music, PLAY_LOOP, 1);

    bool open = true;

    // The victory zoom undone, the party walking back home.
    {
        // Picks up the enlarged view and runs the same increments with the opposite sign.
        ZoomRect r{0, -150, 960, 590, -12.5, 26, 10.5};
        float scale = LEVEL_UP_START_SCALE;
        // Must be set before the steps below are computed from them; after a closed window the
        // party may be elsewhere.
        p.x = RESULT_PLAYER_X;
        p.y = RESULT_Y;
        gPartnerX = static_cast<float>(RESULT_PARTNER_X);
        gPartnerY = static_cast<float>(RESULT_Y);
        const double playerDx = (PLAYER_BATTLE_HOME_X - p.x) / LEVEL_UP_ZOOM_FRAMES;
        const double playerDy = (PLAYER_BATTLE_HOME_Y - p.y) / LEVEL_UP_ZOOM_FRAMES;
        const double partnerDx = (gPartnerHomeX - gPartnerX) / LEVEL_UP_ZOOM_FRAMES;
        const double partnerDy = (gPartnerHomeY - gPartnerY) / LEVEL_UP_ZOOM_FRAMES;
        open = RunTimedLoop(LEVEL_UP_ZOOM_FRAMES, [&](int) {
            r.y1 = Trunc(r.y1 - r.i1);
            r.x2 = Trunc(r.x2 - r.i2);
            r.y2 = Trunc(r.y2 - r.i3);
            r.i1 += 0.5;
            r.i2 -= 1;
            r.i3 -= 0.5;
            p.x += playerDx;
            p.y += playerDy;
            gPartnerX = static_cast<float>(gPartnerX + partnerDx);
            gPartnerY = static_cast<float>(gPartnerY + partnerDy);
            scale -= ZOOM_SCALE_STEP;
            ClearDrawTarget();
            DrawResultBackdrop(Trunc(r.x1), Trunc(r.y1), Trunc(r.x2), Trunc(r.y2));
            DrawResultPlayer(scale, RESULT_STANDING, false, 0);
            DrawResultPartner(scale, false, 0);
        });
    }
    // Exact home positions, needed because rounding or a closed window can leave the party short
    // of them.
    p.x = PLAYER_BATTLE_HOME_X;
    p.y = PLAYER_BATTLE_HOME_Y;
    gPartnerX = gPartnerHomeX;
    gPartnerY = gPartnerHomeY;

    // The three pictures drop in from the top.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    double v = DROP_IN_SPEED;
    int frames = 0;
    if (open)
        open = RunFrameLoop(previous, [&](const FrameInput&) {
            // The drop slows by 1 px a frame: y goes 30, 59, 87, 114, 140, 165, 189.
            screen.y += v;
            v -= 1;
            // Leaves before drawing, with y already past the limit. The group therefore rests at
            // 189, not 180, and the choice loop draws it there.
            if (screen.y > DROP_IN_STOP_Y) return LoopStep::Exit;
            screen.DrawScene();
            for (int i = 0; i < CHOICE_COUNT; ++i) screen.DrawPicture(i, false);
            screen.DrawTitle();
            return ++frames >= DROP_IN_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
        });

    // The choice.
    int k = 0;
    bool chosen = false;
    // Ends only on A or a closed window; there is no way to decline a growth.
    if (open)
        open = RunFrameLoop(previous, [&](const FrameInput& in) {
            // Taken before the input is read, so a cursor move shows from the next frame on.
            const LevelUpChoice& c = LEVEL_UP_CHOICES[k];
            ClearDrawTarget();
            screen.DrawScene();
            screen.DrawTriangle(k);
            for (int i = 0; i < CHOICE_COUNT; ++i) screen.DrawPicture(i, i != k);
            screen.DrawLabel(k, p.*c.maximum, GrownMaximum(c));
            screen.DrawTitle();
            DrawDescriptionBox(c.line1, c.line2);
            if (in.pressed & PAD_RIGHT) {
                PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
                k = (k + 1) % CHOICE_COUNT;
            } else if (in.pressed & PAD_LEFT) {
                PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
                // Adding the count first keeps the remainder from going negative: from 0, left
                // gives (0 + 3 - 1) % 3 = 2.
                k = (k + CHOICE_COUNT - 1) % CHOICE_COUNT;
            } else if (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) {
                PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
                chosen = true;
                return LoopStep::Last;
            }
            return LoopStep::Next;
        });

    // The growth, and HP refilled a point a frame while the screen fades.
    if (chosen) {
        const LevelUpChoice& c = LEVEL_UP_CHOICES[k];
        // Read before the raise, because the label goes on showing the old value beside the new
        // one.
        const int before = p.*c.maximum;
        PlaySoundFile(GROWTH_SOUND);
        // Has to come before the refill, which then runs up to the new maxHp when HP was chosen.
        p.*c.maximum = GrownMaximum(c);
        p.spiritPower = p.maxSpiritPower;
        int t = 0;
        if (open)
            RunFrameLoop(previous, [&](const FrameInput&) {
                p.hp = std::min(p.hp + 1, p.maxHp);
                // Eight frames lit, then eight dark: t = 0 to 7 shows the triangle, t = 8 to 15
                // hides it and greys the chosen picture along with the others.
                const bool shown = (t / BLINK_FRAMES) % 2 == 0;
                ClearDrawTarget();
                screen.DrawScene();
                if (shown) screen.DrawTriangle(k);
                for (int i = 0; i < CHOICE_COUNT; ++i) screen.DrawPicture(i, i != k || !shown);
                screen.DrawLabel(k, before, p.*c.maximum);
                screen.DrawTitle();
                // Almost fully black at t = 59, where 4.3 * 59 cuts to 253.
                SetBlendMode(BLEND_ALPHA, Trunc(REFILL_FADE_PER_FRAME * t));
                DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
                SetBlendMode(BLEND_OPAQUE, 255);
                // Full HP alone ends this no earlier than t = 61, so the fade is seen through.
                // Going from 10 to 105 HP takes 95 frames and ends at t = 94; the cap stops a
                // refill that would run past frame 600.
                if ((t > REFILL_MIN_FRAMES && p.hp >= p.maxHp) || t >= REFILL_FRAME_CAP) return LoopStep::Exit;
                ++t;
                return LoopStep::Next;
            });
    }

    // Needed for the paths that skip or cut short the refill: no choice made, a closed window or
    // the frame cap.
    p.hp = p.maxHp;
    p.spiritPower = p.maxSpiritPower;
    for (int picture : screen.pictures) ReleaseHandle(picture);
    ReleaseHandle(music);
    // Puts back the filter changed at the start, for whatever draws next.
    SetTextureFilter(FILTER_NEAREST);
}
