/*
 * Gives the player an item touched on the stage and runs the screens that follow. CheckItemPickups
 * finds the item, TakeItem adds it to gPlayerState and returns its texts, and blocking loops then
 * show the banner and, for an overfull bag, the discard menu. These loops redraw the field
 * themselves on each pass. The lying item stays in gWorld.lyingItems until the last screen has
 * closed, and is removed by the index found at the start. The use effects change HP or spirit
 * before their animation begins, so the animation merely shows a result already stored.
 */
#include "field/pickups.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <vector>

#include "battle/battle_entry.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/hammer_pictures.h"
#include "field/master_lists.h"
#include "field/stage_data.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/scene_pages.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Key item ids that do more than show a text: the peach opens the power-up menu in
// CheckItemPickups, and the hammers go through TakeHammer. The values must agree with the cases in
// KeyItemText and LyingItemIconFile.
enum KeyItem { KEY_POWER_PEACH = 5, KEY_SUPER_HAMMER = 6, KEY_ULTRA_HAMMER = 7 };

// One above the capacity because the new item is already in the bag when the banner is drawn; a
// bag that is exactly full gives no warning.
constexpr int BAG_FULL_WARNING_COUNT = BAG_CAPACITY + 1;
constexpr int USE_POSE_FRAMES = 50;
constexpr int RECOVERY_FRAMES = 70;
constexpr Color TEXT_GREY = 0x202020;   // (32,32,32)
constexpr Color NAME_RED = 0xFF2020;    // (255,32,32)
constexpr Color WHITE = 0xFFFFFF;

struct PickupText {
    std::string name;
    std::string lines[2];
};

const char* const BADGE_PIECE_LINE = "何かのバッジらしきものの欠片";
const char* const BADGE_PIECE_HINT = "全部集めて修復してもらおう";

PickupText KeyItemText(int id) {
    switch (id) {
        case 1: return {"たからばこのカギ", {"鍵付き宝箱を開けるための鍵", "　"}};
        case 2: return {"バッジのかけら１", {BADGE_PIECE_LINE, BADGE_PIECE_HINT}};
        case 3: return {"バッジのかけら２", {BADGE_PIECE_LINE, BADGE_PIECE_HINT}};
        case 4: return {"バッジのかけら３", {BADGE_PIECE_LINE, BADGE_PIECE_HINT}};
        case KEY_POWER_PEACH: return {"パワーピーチ", {"べるかの攻撃力が強化されるぞ", ""}};
        case KEY_SUPER_HAMMER: return {"スーパーハンマー", {"ハンマーの攻撃力がアップ！", ""}};
        case KEY_ULTRA_HAMMER: return {"ウルトラハンマー", {"ハンマーの攻撃力がアップ！", ""}};
        default: return {};
    }
}

// A new hammer changes the swing at once: the swing, the throw and the
// thrown hammer become the new level's, the old pictures released.
void TakeHammer(bool ultra) {
    // Power is added to but the level is set outright: taking the super and then the ultra hammer
    // adds 2 to the power and leaves the level at 2. The level must be set before the pictures are
    // changed, as it is what selects them.
    PlayerState& p = gPlayerState;
    p.hammerPower += 1;
    p.hammerLevel = ultra ? 2 : 1;
    ChangeHammerPictures(p.hammerLevel);
}

// What taking the item adds to the player's belongings, and its texts.
PickupText TakeItem(const LyingItem& item) {
    PlayerState& p = gPlayerState;
    PickupText text;
    switch (item.kind) {
        case LYING_BAG_ITEM: {
            ItemRecord record = MakeItemRecord(item.id);
            // The texts are copied out before the record is moved into the bag; after the move its
            // strings could no longer be relied on.
            text = {record.name, {record.lines[0], record.lines[1]}};
            // No capacity check here: the bag may go one over, and CheckItemPickups brings it back
            // down through the discard menu.
            p.bag.push_back(std::move(record));
            break;
        }
        case LYING_KEY_ITEM:
            text = KeyItemText(item.id);
            if (item.id == KEY_SUPER_HAMMER) TakeHammer(false);
            if (item.id == KEY_ULTRA_HAMMER) TakeHammer(true);
            break;
        case LYING_BADGE: {
            // Badges are appended without looking for one of the same id, so the list can hold
            // duplicates.
            BadgeRecord record = MakeBadgeRecordWithoutIcon(item.id);
            text = {record.name, {record.lines[0], record.lines[1]}};
            p.badges.push_back(std::move(record));
            break;
        }
        case LYING_CARD:
            text.name = CardName(item.id);
            CardExplanation(item.id, text.lines);
            // Entry k of the owned-card table counts card k + 1.
            if (item.id >= 1 && item.id <= CARD_ID_COUNT) ++p.ownedCards[item.id - 1];
            break;
        case LYING_PEACH_COIN:
            text = {"ピーチコイン", {"桃をあしらったコイン。", "誰かがいいものと交換してくれるかも？"}};
            ++p.peachCoins;
            break;
        default:
            break;
    }
    return text;
}

// The world coordinate loses its fraction before the camera is subtracted: x 100.9 with the camera
// at 40 gives 60.
int ScreenX(double x) { return static_cast<int>(x) - gWorld.cameraX; }
int ScreenY(double y) { return static_cast<int>(y) - gWorld.cameraY; }

// The field behind the get-item and discarded windows.
void DrawFieldUnderBanner() {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_PARTNER, LAYER_PLAYER, LAYER_FIELD_ENEMIES, LAYER_STAGE_OBJECTS});
}

// Unlike the field under the banner, this one includes the NPCs.
void DrawFieldUnderMenu() {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER, LAYER_PLAYER,
                    LAYER_STAGE_OBJECTS});
}

// Under the use pose the player is the pose itself; under a recovery he
// stands as he is.
void DrawFieldUnderEffect(bool withPlayer) {
    if (withPlayer)
        DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER,
                        LAYER_PLAYER});
    else
        DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER});
}

// The name in red followed by `suffix`, the pair centred on x 320 by the
// width of the whole line.
void DrawNamedBanner(const std::string& name, const char* suffix) {
    DrawImage(160, 43, gView.getItemWindow, 1);
    const std::string line = name + suffix;
    const int font = gView.bannerFont;
    // Centring uses the joined line, and the suffix then starts where the name ends. If the line
    // is 200 px wide and the name 120, the name starts at 220 and the suffix at 340.
    const int x = 320 - MeasureTextWithFont(line.c_str(), font) / 2;
    DrawTextWithFont(x, 60, name.c_str(), NAME_RED, font);
    DrawTextWithFont(x + MeasureTextWithFont(name.c_str(), font), 60, suffix, TEXT_GREY, font);
}

// The discard menu: the player picks one of the carried items (the new one
// included); there is no way out without choosing.
int ChooseItemToDiscard() {
    // The bag must not be empty, since the loop reads bag[s] from its first pass. CheckItemPickups
    // calls this only with more items than the capacity.
    const int window = LoadGraphic("BattleWindow.png");
    const std::vector<ItemRecord>& bag = gPlayerState.bag;
    const int count = static_cast<int>(bag.size());
    int s = 0;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        bool confirmed = false;
        if (in.pressed & PAD_DOWN) {
            // The cursor wraps at both ends: with eleven items, down from 10 goes to 0, and up
            // from 0 goes to 10.
            s = s + 1 >= count ? 0 : s + 1;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        } else if (in.pressed & PAD_UP) {
            s = s - 1 < 0 ? count - 1 : s - 1;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        } else if (NewlyPressedA(in)) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            confirmed = true;
        }
        DrawFieldUnderMenu();
        DrawImage(20, 60, window, 0);
        DrawBagList();
        // The 24 px step must match the row height in DrawBagList, or the cursor drifts away from
        // the names.
        DrawImage(20, 75 + 24 * s, gView.nextCursor, 1);
        DrawItemExplanationBox(bag[static_cast<size_t>(s)].lines);
        DrawRectShape(20, 5, 620, 55, WHITE, 1);
        DrawTextWithFont(40, 11, "捨てるアイテムを選んでください。", TEXT_GREY, gView.listFont);
        DrawTextWithFont(40, 39, "回復アイテムなどを選んだ場合、この場で使用します。", TEXT_GREY, gView.listFont);
        // The confirming pass still draws the whole menu before it ends the loop.
        return confirmed ? LoopStep::Last : LoopStep::Next;
    });
    ReleaseHandle(window);
    return s;
}

// Recovery items are used on the spot; anything else is thrown away.
void UseOrDiscard(int s) {
    PlayerState& p = gPlayerState;
    // A copy, so the id and name do not depend on the bag entry while the effects and windows run.
    const ItemRecord chosen = p.bag[static_cast<size_t>(s)];
    switch (chosen.id) {
        case 1: case 2: case 3: case 5:
            // Needs the item still in the bag, because the pose takes its icon from index s; the
            // erase therefore comes last.
            PlayItemUsePose(s);
            if (chosen.id == 1) UseFieldHealItem(5);
            else if (chosen.id == 2) UseFieldHealItem(15);
            else if (chosen.id == 3) UseFieldHealItem(50);
            else UseFieldSpiritItem(static_cast<int16_t>(p.maxSpiritPower));
            break;
        default:
            WaitForNewlyPressedA([&] {
                DrawFieldUnderBanner();
                ShowItemDiscarded(chosen.name);
            });
            break;
    }
    p.bag.erase(p.bag.begin() + s);
}

void DrawRisingAmount(int amount, int i) {
    const PlayerState& p = gPlayerState;
    // Measured on each pass so that the number stays centred over the player whether it has one
    // digit or more.
    const int width = MeasureFormattedTextWithFont(gView.numberFont, "%d", amount);
    // Starts 68 px above the player's y and climbs 0.8 px a frame, so at i = 50 it is 40 px
    // higher.
    DrawFormattedTextWithFont(ScreenX(p.x) - width / 2, ScreenY(p.y - 68 - 0.8 * i), WHITE, gView.numberFont,
                              "%d", amount);
}

}  // namespace

void CheckItemPickups() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    // Reach is a box with both limits exclusive: a half width of 15 gives 30, so an item 29 px
    // away is taken and one exactly 30 px away is not.
    const double reachX = 2 * w.pickupHalfWidth, reachY = 2 * w.playerMargin;
    // Takes the first match in list order; another item within reach is left for a later call.
    const auto found = std::find_if(w.lyingItems.begin(), w.lyingItems.end(), [&](const LyingItem& it) {
        return std::fabs(p.x - it.x) < reachX && std::fabs(p.y - it.y) < reachY;
    });
    if (found == w.lyingItems.end()) return;
    const size_t index = static_cast<size_t>(found - w.lyingItems.begin());

    LyingItem& item = w.lyingItems[index];
    item.x = p.x;
    item.y = p.y - 80;  // held over the player's head while the window shows
    // Keeps the kind, id and flag at hand for the steps after the window.
    const LyingItem taken = item;
    // Must come before the banner, which needs the texts and counts the bag with the new item in
    // it.
    const PickupText text = TakeItem(taken);
    // An index outside the table, such as -1, marks nothing as taken.
    if (taken.flagIndex >= 0 && taken.flagIndex < ITEM_FLAG_COUNT) w.itemTakenFlags[taken.flagIndex] = 1;
    PlaySoundFile(".\\SE\\GetItem.wav");

    WaitForNewlyPressedA([&] {
        DrawFieldUnderBanner();
        ShowItemGetBanner(text.name, taken.kind);
        gView.DrawBottomTextBox(text.lines[0], text.lines[1]);
    });

    // A pickup adds one bag item and UseOrDiscard removes one, so a bag that was exactly full ends
    // exactly full again.
    if (taken.kind == LYING_BAG_ITEM && static_cast<int>(p.bag.size()) > BAG_CAPACITY) {
        const int s = ChooseItemToDiscard();
        UseOrDiscard(s);
    }
    // TakeItem gives only the text for the peach; its effect is this menu, opened once the banner
    // is closed.
    if (taken.kind == LYING_KEY_ITEM && taken.id == KEY_POWER_PEACH) RunPowerUpMenu();

    // Relies on the index from the search, so nothing run in between may remove or reorder entries
    // of lyingItems.
    RemoveLyingItem(index);
    TakeInputAfterScreen();
}

void ShowItemGetBanner(const std::string& name, uint8_t suppressWarning) {
    DrawNamedBanner(name, "をゲット！");
    // CheckItemPickups passes the item's kind as suppressWarning, so any kind with a nonzero value
    // hides the warning.
    if (static_cast<int>(gPlayerState.bag.size()) >= BAG_FULL_WARNING_COUNT && !suppressWarning) {
        DrawRectShape(160, 110, 480, 160, WHITE, 1);
        const char* warning = "もちものがいっぱいだぞ！";
        const int width = MeasureTextWithFont(warning, gView.bannerFont);
        DrawTextWithFont(320 - width / 2, 120, warning, TEXT_GREY, gView.bannerFont);
    }
}

void ShowItemDiscarded(const std::string& name) { DrawNamedBanner(name, "を捨てた"); }

void DrawBagList() {
    const std::vector<ItemRecord>& bag = gPlayerState.bag;
    for (size_t j = 0; j < bag.size(); ++j) {
        // An entry with id 0 is not drawn but keeps its row, because the row comes from j; later
        // names stay level with the cursor.
        if (bag[j].id == 0) continue;
        const int row = static_cast<int>(j) * 24;
        DrawImageRotated(70, 90 + row, 0.4, 0.0, bag[j].icon, 1, 0);
        DrawTextWithFont(90, 82 + row, bag[j].name.c_str(), TEXT_GREY, gView.listFont);
    }
}

void PlayItemUsePose(int bagIndex) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const int pose = LoadGraphic("Velka-Card.png");
    PlaySoundFile(".\\SE\\UseItem.wav");
    // An index outside the bag plays the pose all the same, with icon handle 0.
    const bool valid = bagIndex >= 0 && bagIndex < static_cast<int>(p.bag.size());
    const int icon = valid ? p.bag[static_cast<size_t>(bagIndex)].icon : 0;
    RunTimedLoop(USE_POSE_FRAMES, [&](int) {
        DrawFieldUnderEffect(false);
        const int px = ScreenX(p.x), py = ScreenY(p.y);
        const int left = w.facing == FACING_LEFT ? 1 : 0;
        DrawImageRotated(px, py, 1.0, 0.0, pose, 1, left);
        // The item is held 35 px out on the side the player faces, mirrored together with the
        // pose.
        DrawImageRotated(left ? px - 35 : px + 35, py - 10, 1.0, 0.0, icon, 1, left);
    });
    ReleaseHandle(pose);
}

void UseFieldHealItem(int16_t amount) {
    PlayerState& p = gPlayerState;
    const int peach = LoadGraphic("MOMOD.bmp");
    PlaySoundFile(".\\SE\\Heal.wav");
    // Only the stored HP is capped, not the number shown: 8 of 10 HP healed by 5 ends at 10, while
    // 5 floats up.
    p.hp = std::min(p.hp + amount, p.maxHp);
    RunTimedLoop(RECOVERY_FRAMES, [&](int i) {
        DrawFieldUnderEffect(true);
        SetDrawTint(255, 0, 0);
        DrawImageRotated(p.x - gWorld.cameraX, p.y - 50 - 0.8 * i - gWorld.cameraY, 1.0, std::numbers::pi, peach,
                         1, 0);
        // Full brightness is restored before the amount is drawn, so the red stays on the peach
        // picture.
        SetDrawTint(255, 255, 255);
        DrawRisingAmount(amount, i);
    });
    ReleaseHandle(peach);
}

void UseFieldSpiritItem(int16_t amount) {
    PlayerState& p = gPlayerState;
    PlaySoundFile(".\\SE\\Heal.wav");
    // Spirit is a double, so a partly filled point is kept in the sum: 2.5 plus 1 gives 3.5 when
    // the maximum allows it.
    p.spiritPower = std::min(p.spiritPower + amount, static_cast<double>(p.maxSpiritPower));
    RunTimedLoop(RECOVERY_FRAMES, [&](int i) {
        DrawFieldUnderEffect(true);
        // The icon belongs to gView, so there is no handle to release afterwards. It starts 18 px
        // below the number and rises at the same rate, which keeps the gap constant.
        DrawImageRotated(p.x - gWorld.cameraX, p.y - 50 - 0.8 * i - gWorld.cameraY, 2.0, 0.0,
                         gView.spiritIcons[4], 1, 0);
        DrawRisingAmount(amount, i);
    });
}

// An unequipped copy earlier in the list is passed over. The result is one more than the vector
// index, so a badge at index 0 gives 1 and callers must subtract 1 before indexing.
int FindEquippedBadge(uint8_t badgeId) {
    const std::vector<BadgeRecord>& badges = gPlayerState.badges;
    for (size_t i = 0; i < badges.size(); ++i)
        if (badges[i].id == badgeId && badges[i].equipped) return static_cast<int>(i) + 1;
    return 0;
}
