// The items of the bag used in battle, and the recoveries the items, the
// end of turn, victory and the boss battles share: the HP or spirit is
// added at once, then a 70-frame display shows the amount rising over the
// player.  Each effect first asks for its target where it has one, shows
// the user holding the item up, then plays.
#include "battle/battle_items.h"

#include <algorithm>
#include <iterator>
#include <numbers>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/enemy_damage.h"
#include "battle/target_select.h"
#include "field/field_view.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int RECOVERY_FRAMES = 70;
constexpr double RISE_PER_FRAME = 0.8;
constexpr double SPIRIT_PICTURE_SCALE = 2.0;
constexpr const char* HEAL_SOUND = ".\\SE\\Heal.wav";

// The recovery scene with `picture` rising over the player (upside down
// and red for the HP bubble), and the amount in white over it.
void ShowRecovery(int16_t amount, int picture, double scale, double angle, bool redTint) {
    const PlayerState& p = gPlayerState;
    RunTimedLoop(RECOVERY_FRAMES, [&](int t) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        if (picture > 0) {
            if (redTint) SetDrawTint(255, 0, 0);
            DrawImageRotated(Trunc(p.x), Trunc(p.y - 50 - RISE_PER_FRAME * t), scale, angle, picture, 1, 0);
            SetDrawTint(255, 255, 255);
        }
        const int width = MeasureFormattedTextWithFont(gView.numberFont, "%d", amount);
        DrawFormattedTextWithFont(Trunc(p.x) - width / 2, Trunc(p.y - 68 - RISE_PER_FRAME * t),
                                  MakeColor(255, 255, 255), gView.numberFont, "%d", amount);
    });
}

}  // namespace

void HealPlayer(int16_t amount) {
    PlaySoundFile(HEAL_SOUND);
    PlayerState& p = gPlayerState;
    p.hp = std::min(p.hp + amount, p.maxHp);
    ShowRecovery(amount, gView.numberBubble, 1.0, std::numbers::pi, true);
}

void RestoreSpirit(int16_t amount, uint8_t) {
    PlaySoundFile(HEAL_SOUND);
    PlayerState& p = gPlayerState;
    p.spiritPower = std::min(p.spiritPower + amount, static_cast<double>(p.maxSpiritPower));
    ShowRecovery(amount, gView.spiritIcons[SPIRIT_ICON_COUNT - 1], SPIRIT_PICTURE_SCALE, 0.0, false);
}

// ---------------------------------------------------------------------------
// The item effects
// ---------------------------------------------------------------------------
namespace {

constexpr int USE_ITEM_FRAMES = 50;
// Left of this the player cannot be seen holding anything up (he stands
// behind the partner), and the item is shown over the partner instead.
constexpr double HOLDING_UP_MIN_X = 100;
constexpr int16_t HOLDING_UP_POSE = PLAYER_FRAMES_CARD;
constexpr int HELD_ITEM_DX = 35, HELD_ITEM_DY = -10;
constexpr int ITEM_OVER_PARTNER_DY = -100;
constexpr const char* USE_ITEM_SOUND = ".\\SE\\UseItem.wav";

// The badge that makes every heal item stronger.
constexpr uint8_t BADGE_STRONGER_HEALS = 33;
struct HealAmounts {
    int16_t plain, withBadge;
};
constexpr HealAmounts SMALL_HEAL = {5, 6}, MIDDLE_HEAL = {15, 18}, LARGE_HEAL = {50, 60};

// The lightning: each slot in use is struck for this many frames, the bolt
// growing by BOLT_GROWTH rows a frame until it reaches the ground.
constexpr int STRIKE_FRAMES = 21;
constexpr int BOLT_GROWTH = 70;
constexpr int BOLT_TOP = -20;
constexpr int BOLT_ALPHA = 180;
constexpr int16_t THUNDER_DAMAGE = 5;
constexpr int THUNDER_AFTER_FRAMES = 30;
// The player's pose row while the lightning strikes.
constexpr int THUNDER_POSE_ROW = 9;
constexpr int16_t ENEMY_POSE_IDLE = 0, ENEMY_POSE_REELING = 1, ENEMY_POSE_STRUCK = 6;
constexpr const char* BOLT_PICTURE = ".\\Graphic\\Effect-Kaminari.png";
constexpr const char* THUNDER_SOUND = ".\\SE\\Thunder.wav";

// The sparkles: a new one every SPARKLE_EVERY frames over the player's head,
// falling until they pass his feet.
constexpr int TWINKLE_FRAMES = 75;
constexpr int SPARKLE_EVERY = 8;
constexpr int SPARKLE_SPREAD = 56;
constexpr int SPARKLE_REACH = 55;   // above the player's y they start, below it they go out
constexpr int SPARKLE_FALL = 3;
constexpr int SPARKLE_OUT_X = -100;
constexpr int SPARKLE_BLINK_FRAMES = 6;
constexpr double SPARKLE_SMALL_SCALE = 0.5;
constexpr const char* SPARKLE_PICTURE = ".\\Graphic\\Twinkle.png";
constexpr const char* TWINKLE_SOUND = ".\\SE\\HealBlock.wav";
// What the sparkles cure.
constexpr StatusId CURED_BY_TWINKLE[] = {STATUS_POISON, STATUS_SPIRIT_DRAIN, STATUS_SLEEP};

void DrawCentredPicture(int picture, double x, double y, double scale) {
    if (picture <= 0) return;
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageRotated(Trunc(x), Trunc(y), scale, 0.0, picture, 1, 0);
    SetTextureFilter(FILTER_NEAREST);
}

int UseHealItem(int bagIndex, HealAmounts amounts) {
    if (SelectTarget(TARGET_PLAYER, nullptr) == NO_TARGET) return BATTLE_ITEM_CANCELLED;
    PlayUseItemAnimation(bagIndex);
    HealPlayer(FindEquippedBadge(BADGE_STRONGER_HEALS) > 0 ? amounts.withBadge : amounts.plain);
    return BATTLE_ITEM_USED;
}

// The lightning of both item commands.  The player's shows the strikes
// through the hit display of the attacks; the partner's draws the scene
// and the enemies' reactions itself.
class Lightning {
public:
    explicit Lightning(bool forPartner) : forPartner_(forPartner) {
        SetColorKey(KEY_R, KEY_G, KEY_B);
        bolt_ = LoadImageFile(BOLT_PICTURE);
        // A missing picture has no size: the bolt then reaches the ground at
        // once and draws nothing.
        GetImageSize(bolt_, &w_, &h_);
    }
    ~Lightning() { ReleaseHandle(bolt_); }
    Lightning(const Lightning&) = delete;
    Lightning& operator=(const Lightning&) = delete;

    // Slot by slot from slot 0 to the last in use, beaten ones too.
    void Strike() {
        PlaySoundFile(THUNDER_SOUND);
        const int count = EnemySlotsInUse();
        int slot = 0, k = 0;
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        RunFrameLoop(previous, [&](const FrameInput&) {
            ClearDrawTarget();
            if (k >= STRIKE_FRAMES) {
                ++slot;
                k = 0;
                PlaySoundFile(THUNDER_SOUND);
            }
            if (slot >= count) return LoopStep::Exit;
            if (forPartner_) ReelStruck();
            int length = BOLT_GROWTH * k;
            if (length > h_) {
                if (forPartner_ && damage_[slot] == 0 && gEnemies[slot].alive) gEnemies[slot].pose = ENEMY_POSE_STRUCK;
                damage_[slot] = THUNDER_DAMAGE;
                length = h_;
            }
            if (forPartner_) {
                DrawBattleBackground();
                DrawPlayerSprite(0);
                DrawPartnerSprite(0);
                DrawEnemies();
            } else {
                ApplyDamageToEnemies(damage_, 0, THUNDER_POSE_ROW, 0, DAMAGE_PER_SLOT, k, 0);
            }
            DrawBolt(gEnemies[slot].x, length);
            DrawBattleOverlay();
            ShowStruck();
            ++k;
            return LoopStep::Next;
        });
    }

    void Linger() {
        RunTimedLoop(THUNDER_AFTER_FRAMES, [&](int) {
            if (forPartner_) ReelStruck();
            DrawBattleBackground();
            DrawPlayerSprite(0);
            DrawPartnerSprite(0);
            DrawEnemies();
            if (!forPartner_) DrawBattleOverlay();
            ShowStruck();
        });
    }

    void Apply() {
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) DamageEnemy(slot, THUNDER_DAMAGE);
        FinishPlayerAttack();
        if (forPartner_)
            for (EnemySlot& e : gEnemies) e.pose = ENEMY_POSE_IDLE;
    }

private:
    void DrawBolt(float x, int length) const {
        const int rows = length + BOLT_TOP;
        if (bolt_ <= 0 || rows <= 0) return;
        SetBlendMode(BLEND_ALPHA, BOLT_ALPHA);
        DrawImagePart(Trunc(x - w_ / 2), BOLT_TOP, 0, 0, w_, rows, bolt_, 1);
        SetBlendMode(BLEND_OPAQUE, 255);
    }
    void ShowStruck() const {
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
            if (damage_[slot] > 0) ShowEnemyHit(slot, THUNDER_DAMAGE, 0);
    }
    void ReelStruck() const {
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
            if (damage_[slot] > 0 && gEnemies[slot].alive) gEnemies[slot].pose = ENEMY_POSE_REELING;
    }

    bool forPartner_;
    int bolt_ = 0;
    int w_ = 0, h_ = 0;
    float damage_[ENEMY_SLOT_COUNT] = {};
};

int UseThunder(int bagIndex, bool forPartner) {
    Lightning lightning(forPartner);
    if (SelectTarget(TARGET_ALL, nullptr) == NO_TARGET) return BATTLE_ITEM_CANCELLED;
    PlayUseItemAnimation(bagIndex);
    lightning.Strike();
    lightning.Linger();
    lightning.Apply();
    return BATTLE_ITEM_USED;
}

bool CuredByTwinkle(const StatusEntry& s) {
    return std::find(std::begin(CURED_BY_TWINKLE), std::end(CURED_BY_TWINKLE), s.id) != std::end(CURED_BY_TWINKLE);
}

constexpr BattleItemEffect BATTLE_ITEM_TABLE_PLAYER[] = {
    nullptr,
    UseSmallHealItemInBattle,    // 1
    UseMiddleHealItemInBattle,   // 2
    UseLargeHealItemInBattle,    // 3
    UseThunderItem,              // 4
    UseSpiritItemInBattle,       // 5
    nullptr,                     // 6: no battle effect
    UseTwinkleItem,              // 7
};
constexpr BattleItemEffect BATTLE_ITEM_TABLE[] = {
    nullptr,
    UseSmallHealItemInBattle,    // 1
    UseMiddleHealItemInBattle,   // 2
    UseLargeHealItemInBattle,    // 3
    UseThunderItemForPartner,    // 4
    UseSpiritItemInBattle,       // 5
};

template <size_t N>
BattleItemEffect Lookup(const BattleItemEffect (&table)[N], int itemId) {
    return itemId >= 0 && itemId < static_cast<int>(N) ? table[itemId] : nullptr;
}

}  // namespace

BattleItemEffect PlayerBattleItemEffect(int itemId) { return Lookup(BATTLE_ITEM_TABLE_PLAYER, itemId); }
BattleItemEffect PartnerBattleItemEffect(int itemId) { return Lookup(BATTLE_ITEM_TABLE, itemId); }

void PlayUseItemAnimation(int bagIndex) {
    const PlayerState& p = gPlayerState;
    PlaySoundFile(USE_ITEM_SOUND);
    RunTimedLoop(USE_ITEM_FRAMES, [&](int) {
        DrawBattleBackground();
        DrawEnemies();
        DrawPartnerSprite(0);
        if (p.x > HOLDING_UP_MIN_X) {
            DrawPlayerSprite(HOLDING_UP_POSE);
            DrawItemIcon(Trunc(p.x + HELD_ITEM_DX), Trunc(p.y + HELD_ITEM_DY), bagIndex);
        } else {
            DrawPlayerSprite(0);
            DrawItemIcon(Trunc(gPartnerX), Trunc(gPartnerY + ITEM_OVER_PARTNER_DY), bagIndex);
        }
        DrawBattleOverlay();
    });
}

int UseSmallHealItemInBattle(int bagIndex) { return UseHealItem(bagIndex, SMALL_HEAL); }
int UseMiddleHealItemInBattle(int bagIndex) { return UseHealItem(bagIndex, MIDDLE_HEAL); }
int UseLargeHealItemInBattle(int bagIndex) { return UseHealItem(bagIndex, LARGE_HEAL); }

int UseSpiritItemInBattle(int bagIndex) {
    // A cancelled choice keeps the item, as it does for every other item.
    if (SelectTarget(TARGET_PLAYER, nullptr) == NO_TARGET) return BATTLE_ITEM_CANCELLED;
    PlayUseItemAnimation(bagIndex);
    RestoreSpirit(static_cast<int16_t>(gPlayerState.maxSpiritPower), 1);
    return BATTLE_ITEM_USED;
}

int UseThunderItem(int bagIndex) { return UseThunder(bagIndex, false); }
int UseThunderItemForPartner(int bagIndex) { return UseThunder(bagIndex, true); }

int UseTwinkleItem(int bagIndex) {
    PlayerState& p = gPlayerState;
    const int picture = LoadImageFile(SPARKLE_PICTURE);
    PlayUseItemAnimation(bagIndex);
    PlaySoundFile(TWINKLE_SOUND);

    struct Sparkle {
        int x, y;
    };
    std::vector<Sparkle> sparkles;
    RunTimedLoop(TWINKLE_FRAMES, [&](int t) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        DrawEnemies();
        if (t % SPARKLE_EVERY == 0)
            sparkles.push_back({Trunc(p.x + RandomUpTo(SPARKLE_SPREAD) - SPARKLE_SPREAD / 2), Trunc(p.y - SPARKLE_REACH)});
        const double scale = (t / SPARKLE_BLINK_FRAMES) % 2 == 1 ? SPARKLE_SMALL_SCALE : 1.0;
        for (Sparkle& s : sparkles) {
            s.y += SPARKLE_FALL;
            if (s.y > p.y + SPARKLE_REACH) s.x = SPARKLE_OUT_X;
            if (s.x > 0) DrawCentredPicture(picture, s.x, s.y, scale);
        }
    });

    // Every such entry goes, also two of them side by side.
    std::vector<StatusEntry>& statuses = p.statuses;
    const bool wasAsleep = std::any_of(statuses.begin(), statuses.end(),
                                       [](const StatusEntry& s) { return s.id == STATUS_SLEEP; });
    statuses.erase(std::remove_if(statuses.begin(), statuses.end(), CuredByTwinkle), statuses.end());
    if (wasAsleep) gPlayerAsleep = 0;

    gPartnerY = gPartnerHomeY;
    ReleaseHandle(picture);
    return BATTLE_ITEM_USED;
}
