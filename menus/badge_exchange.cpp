// The exchange counter in the shop: its villager trades fifteen badges of
// her own for peach coins, each once, and mends the broken badge for free
// once the player brings its three fragments.
#include "menus/badge_exchange.h"

#include <string>
#include <utility>
#include <vector>

#include "field/field_view.h"
#include "field/field_scene.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/pickups.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "shell/text_format.h"

namespace {

// ---------------------------------------------------------------------------
// The exchange's stock, one row per slot in slot order: the badge, the name
// the list shows, its price in peach coins and the BP the page names.
// ---------------------------------------------------------------------------
constexpr BadgeExchangeOffer BADGE_EXCHANGE_STOCK[BADGE_EXCHANGE_SLOTS] = {
    {7, "タマーニゼッペキ", 1, 3},
    {8, "HPミエール", 2, 2},
    {17, "ニンギョウドロー", 2, 2},
    {18, "グリモワドロー", 2, 1},
    {19, "ウチワドロー", 2, 1},
    {20, "ヒョウタンドロー", 2, 3},
    {21, "セイギョボウドロー", 2, 2},
    {22, "ズイテキドロー", 2, 1},
    {15, "イツーモケンコー", 3, 3},
    {16, "ショウリノブレンノー", 4, 3},
    {25, "レイリョクセツヤク", 5, 4},
    {26, "レイリョクセツヤクP", 5, 4},
    {10, "パワープラス", 8, 9},
    {14, "パワープラスP", 8, 6},
    {44, "デッキミエール", 1, 1},
};

// The mended badge.
constexpr int REPAIRED_BADGE_ID = 23;
constexpr const char* REPAIRED_BADGE_NAME = "スバヤクカワール";
constexpr int REPAIRED_BADGE_BP = 5;
constexpr const char* REPAIRED_BADGE_LINES[2] = {"戦闘中なかまチェンジをしても", "ターンを消費しなくなる"};

}  // namespace

const BadgeExchangeOffer* BadgeExchangeSlot(int slot) {
    return slot >= 0 && slot < BADGE_EXCHANGE_SLOTS ? &BADGE_EXCHANGE_STOCK[slot] : nullptr;
}

std::vector<int> OfferedExchangeSlots(const GameWorld& world) {
    std::vector<int> slots;
    for (int slot = 0; slot < BADGE_EXCHANGE_SLOTS; ++slot)
        if (world.badgeTradeSold[slot] == 0) slots.push_back(slot);
    return slots;
}

BadgeTrade TradeForBadge(PlayerState& player, GameWorld& world, int slot, const BadgeRecord& badge) {
    const BadgeExchangeOffer* offer = BadgeExchangeSlot(slot);
    if (!offer || world.badgeTradeSold[slot] != 0) return BadgeTrade::NOT_OFFERED;
    if (player.peachCoins < offer->peachCoins) return BadgeTrade::TOO_FEW_COINS;
    player.peachCoins -= offer->peachCoins;
    BadgeRecord handed = badge;
    handed.equipped = 0;
    player.badges.push_back(std::move(handed));
    world.badgeTradeSold[slot] = 1;
    return BadgeTrade::TRADED;
}

bool BadgeRepairIsDue(const GameWorld& world) {
    for (int flag : BADGE_FRAGMENT_FLAGS)
        if (world.itemTakenFlags[flag] == 0) return false;
    return world.itemTakenFlags[BADGE_REPAIR_DONE_FLAG] == 0;
}

BadgeRecord RepairedBadge() {
    BadgeRecord badge;
    badge.id = REPAIRED_BADGE_ID;
    badge.name = REPAIRED_BADGE_NAME;
    badge.bp = REPAIRED_BADGE_BP;
    badge.lines[0] = REPAIRED_BADGE_LINES[0];
    badge.lines[1] = REPAIRED_BADGE_LINES[1];
    badge.equipped = 0;
    return badge;
}

// ---------------------------------------------------------------------------
// The exchange
// ---------------------------------------------------------------------------
namespace {

// The exchange's villager is the shop's second one.
constexpr int EXCHANGE_VILLAGER = 1;

// The tall list window and its rows, with the coin box at the lower right
// instead of the money box.
constexpr const char* EXCHANGE_WINDOW = "ShopWindowL.png";
constexpr const char* PEACH_COIN_PICTURE = "PeachCoin.png";
constexpr int EXCHANGE_WINDOW_X = 140, EXCHANGE_WINDOW_Y = 10;
constexpr int EXCHANGE_FIRST_ROW_Y = 20;
constexpr int COIN_PRICE_X = 440;
constexpr int COIN_BOX_LEFT = 505, COIN_BOX_TOP = 340, COIN_BOX_RIGHT = 625, COIN_BOX_BOTTOM = 390;
constexpr int COIN_PICTURE_X = 535, COIN_PICTURE_Y = 365;
constexpr double COIN_PICTURE_SCALE = 0.125;
constexpr int COIN_COUNT_X = 550, COIN_COUNT_Y = 355;

// The pictures the exchange holds for its call, released on every way out.
class ExchangePictures {
public:
    ExchangePictures() {
        SetColorKey(KEY_R, KEY_G, KEY_B);
        window = LoadGraphic(EXCHANGE_WINDOW);
        cursor = LoadGraphic("icon.bmp");
        coin = LoadGraphic(PEACH_COIN_PICTURE);
    }
    ExchangePictures(const ExchangePictures&) = delete;
    ExchangePictures& operator=(const ExchangePictures&) = delete;
    ~ExchangePictures() {
        for (int picture : badges) ReleaseHandle(picture);
        for (int picture : {window, cursor, coin}) ReleaseHandle(picture);
    }
    int window = 0, cursor = 0, coin = 0;
    std::vector<int> badges;
};

void DrawCoinBox(int coinPicture) {
    DrawRectShape(COIN_BOX_LEFT, COIN_BOX_TOP, COIN_BOX_RIGHT, COIN_BOX_BOTTOM, MakeColor(255, 255, 255), 1);
    DrawImageRotated(COIN_PICTURE_X, COIN_PICTURE_Y, COIN_PICTURE_SCALE, 0, coinPicture, 1, 0);
    DrawFormattedTextWithFont(COIN_COUNT_X, COIN_COUNT_Y, MakeColor(32, 32, 32), gView.talkFont, "　 × %d",
                              gPlayerState.peachCoins);
}

bool SheSays(const PageLines& lines, const std::function<void()>& extras = {}) {
    return ShowSpeakerPage(VillagerPoint(EXCHANGE_VILLAGER), lines, extras);
}

// A badge still on offer: its slot, and the explanation its box shows.
struct BadgeOnOffer {
    int slot = 0;
    std::string lines[2];
};

}  // namespace

void ExchangeBadgesForCoins() {
    PlayerState& player = gPlayerState;
    ExchangePictures pictures;
    std::vector<BadgeOnOffer> offer;
    std::vector<ServiceListEntry> rows;
    for (int slot : OfferedExchangeSlots(gWorld)) {
        const BadgeExchangeOffer& badge = *BadgeExchangeSlot(slot);
        const BadgeRecord listed = MakeBadgeRecordWithoutIcon(badge.badgeId);
        offer.push_back({slot, {listed.lines[0], listed.lines[1]}});
        const char* file = BadgeIconFile(badge.badgeId);
        pictures.badges.push_back(file ? LoadGraphic(file) : 0);
        rows.push_back({badge.name, std::to_string(badge.peachCoins), pictures.badges.back()});
    }

    // Every badge has been traded: nothing is left to choose from.
    if (offer.empty()) {
        SheSays({"もう交換してあげられるバッジはないわ", "私の秘蔵のバッジはこれで全部よ"});
        return;
    }

    if (!SheSays({"ピーチコインを持ってるなら私の秘蔵のバッジ", "と交換してあげるわよ"})) return;
    const ServiceListLayout layout{.window = pictures.window,
                                   .windowX = EXCHANGE_WINDOW_X,
                                   .windowY = EXCHANGE_WINDOW_Y,
                                   .firstRowY = EXCHANGE_FIRST_ROW_Y,
                                   .rowsShown = BADGE_EXCHANGE_SLOTS,
                                   .priceX = COIN_PRICE_X,
                                   .box = [&] { DrawCoinBox(pictures.coin); }};
    const int taken = RunServiceList(rows, layout, pictures.cursor, [&](int cursor) {
        const BadgeOnOffer& entry = offer[static_cast<size_t>(cursor)];
        gView.DrawBottomTextBox(entry.lines[0], entry.lines[1]);
    });
    if (taken < 0) return;

    const int slot = offer[static_cast<size_t>(taken)].slot;
    const BadgeExchangeOffer& badge = *BadgeExchangeSlot(slot);
    const PageLines price = {FormatText("それはピーチコイン%d枚と交換するわ", badge.peachCoins),
                                    FormatText("必要BPは%dよ", badge.bp), "交換する？"};
    const SpeakerPoint her = VillagerPoint(EXCHANGE_VILLAGER);
    if (!ShowSpeakerPage(her, price, DrawMoneyBox)) return;
    if (AskSpeakerChoice(her, price, pictures.cursor, {}, [&] { DrawCoinBox(pictures.coin); }) != ServiceAnswer::YES)
        return;
    if (player.peachCoins < badge.peachCoins) {
        SheSays({"コインが足りないようね", "もっと集めてからまたいらっしゃいな"});
        return;
    }
    TradeForBadge(player, gWorld, slot, MakeBadgeRecord(badge.badgeId));
    SheSays({"大事に使いなさいよ"});
}

// ---------------------------------------------------------------------------
// The repair
// ---------------------------------------------------------------------------
namespace {

constexpr const char* GET_ITEM_SOUND = ".\\SE\\GetItem.wav";
// The shop goes black over 60 frames, stays black a second and comes back
// over 60 frames, 9 opacity steps a frame.
constexpr int REPAIR_FADE_FRAMES = 60;
constexpr int REPAIR_FADE_STEP = 9;
constexpr int REPAIR_FADE_IN_FROM = 270;
constexpr int REPAIR_DARK_MS = 1000;

bool HeSays(const PageLines& lines) { return ShowSpeakerPage(PlayerPoint(), lines); }

// The shop while she works, in its own layer order: the doors over the
// room, the villagers, the partner turned to her, the player.
void DrawShopAtWork() {
    const GameWorld& w = gWorld;
    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawDoorsAndPipes(0);
    gView.DrawNpcs();
    gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0);
    gView.DrawPlayer(w.facing, 0, 0, 0, 0);
    SetTextureFilter(FILTER_NEAREST);
}

bool FadeWhileSheWorks(int firstOpacity, int step) {
    return RunTimedLoop(REPAIR_FADE_FRAMES, [&](int frame) {
        DrawShopAtWork();
        DrawBlackOver(firstOpacity + step * frame);
    });
}

}  // namespace

void RepairBadgePiece() {
    bool open = HeSays({"おい、ちょっと見てもらいたいものがあるんだが"}) && SheSays({"なに？", "バッジのかけら？"}) &&
                HeSays({"直せないか？"}) && SheSays({"ふふっ", "くっつけるだけだから簡単よ"});
    open = open && FadeWhileSheWorks(0, REPAIR_FADE_STEP);
    if (open) WaitMilliseconds(REPAIR_DARK_MS);
    open = open && FadeWhileSheWorks(REPAIR_FADE_IN_FROM, -REPAIR_FADE_STEP);
    open = open && SheSays({"できたわ", "・・・あんたいいもの持ってきたわね",
                            "便利なバッジだから是非とも装備しておきなさい"});

    BadgeRecord badge = RepairedBadge();
    SetBadgeRecordIcon(badge);
    gPlayerState.badges.push_back(badge);
    gWorld.itemTakenFlags[BADGE_REPAIR_DONE_FLAG] = 1;
    PlaySoundFile(GET_ITEM_SOUND);

    open = open && ShowBadgeGetWindow(badge);
    open = open && SheSays({"本当はお代をもらうつもりだったけど", "いいバッジだったから",
                            "今回はタダにしておいてあげるわ"});
    if (open) SheSays({"その代わり、ピーチコインをもっと集めて", "また交換しにいらっしゃいな"});
}
