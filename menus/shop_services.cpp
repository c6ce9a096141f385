// The shop keeper's four item services: buying from the shop's stock at
// prices that rise with every purchase, selling a bag item, and moving
// items between the bag and the shop's storage.  Each shows its pages over
// the shop and hands back to the keeper's menu.
#include "menus/shop_services.h"

#include <cstddef>
#include <string>
#include <vector>

#include "battle/battle_items.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/item_records.h"
#include "field/master_lists.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"
#include "shell/text_format.h"

namespace {

// ---------------------------------------------------------------------------
// The shop's tables
// ---------------------------------------------------------------------------
constexpr int SHOP_ITEM_STOCK[] = {ITEM_SMALL_HEAL, ITEM_MIDDLE_HEAL, ITEM_SPIRIT, ITEM_FIELD_ONLY, ITEM_TWINKLE};

// A stocked item's price: base + step for every purchase counted.
struct StockPrice {
    int itemId;
    int base;
    int step;
};
constexpr StockPrice SHOP_ITEM_PRICES[] = {
    {ITEM_SMALL_HEAL, 500, 100},
    {ITEM_MIDDLE_HEAL, 2000, 500},
    {ITEM_SPIRIT, 500, 100},
    {ITEM_FIELD_ONLY, 2500, 1000},
    {ITEM_TWINKLE, 500, 100},
};

// The twinkle item is sold here too, so the shop takes it back at half its
// first price, as it does the other two items that start at 500.
constexpr SellPrice SELL_PRICES[] = {
    {ITEM_SMALL_HEAL, 250, "￥250"},
    {ITEM_MIDDLE_HEAL, 1000, "￥1000"},
    {ITEM_LARGE_HEAL, 7500, "￥7500"},
    {ITEM_THUNDER, 800, "￥800"},
    {ITEM_SPIRIT, 250, "￥250"},
    {ITEM_FIELD_ONLY, 1250, "￥1250"},
    {ITEM_TWINKLE, 250, "￥250"},
};

constexpr uint8_t BUY_COUNT_LIMIT = 255;
constexpr int EXPLANATION_MAX_SJIS_BYTES = 79;

// ---------------------------------------------------------------------------
// The keeper's lines
// ---------------------------------------------------------------------------
const PageLines BAG_FULL = {"もちものがいっぱいみたいだね", "使うか売るか預けるかしてからまた来てね！"};
const PageLines THANK_YOU = {"まいどあり～"};

void CountPurchase(int itemId) {
    if (itemId < 0 || itemId >= ITEM_ID_SLOTS) return;
    uint8_t& count = gWorld.itemBuyCount[itemId];
    if (count < BUY_COUNT_LIMIT) ++count;
}

// A stock record as the master lists give it, with its icon.
ItemRecord StockRecord(int itemId) {
    ItemRecord record = MakeItemRecord(itemId);
    for (std::string& line : record.lines) line = SjisPrefix(line, EXPLANATION_MAX_SJIS_BYTES);
    return record;
}

bool BagIsFull() { return gPlayerState.bag.size() >= static_cast<size_t>(BAG_CAPACITY); }

// The list rows of some items: icon and name, and the price label `price`
// gives ("" for none).
template <typename Price>
std::vector<ServiceListEntry> ItemRows(const std::vector<ItemRecord>& items, Price price) {
    std::vector<ServiceListEntry> rows;
    rows.reserve(items.size());
    for (const ItemRecord& item : items) rows.push_back({item.name, price(item), item.icon});
    return rows;
}
std::string NoPrice(const ItemRecord&) { return {}; }

// The question about the item taken, first as a page with the money box,
// then with the yes/no window under it.
ServiceAnswer AskAboutItem(const PageLines& question, ChoiceCancel cancel, const ServicePictures& pictures) {
    if (!ShowServicePage(question, DrawMoneyBox)) return ServiceAnswer::CLOSED;
    return AskServiceChoice(question, cancel, pictures.cursor, DrawMoneyBox);
}

// The purchase from the opening page on; the stock index bought, or -1.
int BuyFromStock(const std::vector<ItemRecord>& stock, const ServicePictures& pictures) {
    PlayerState& p = gPlayerState;
    if (BagIsFull()) {
        ShowServicePage(BAG_FULL);
        return -1;
    }
    if (!ShowServicePage({"どれが欲しいんだい？"})) return -1;
    const std::vector<ServiceListEntry> rows =
        ItemRows(stock, [](const ItemRecord& item) { return FormatText("￥%d", ShopItemPrice(item.id)); });
    const int taken = RunServiceList(rows, pictures, [&](int cursor) {
        DrawItemExplanationBox(stock[static_cast<size_t>(cursor)].lines);
    });
    if (taken < 0) return -1;
    const ItemRecord& item = stock[static_cast<size_t>(taken)];
    const int price = ShopItemPrice(item.id);
    const PageLines question = {FormatText("それは%d円だよ！", price), "買ってくかい？"};
    if (AskAboutItem(question, ChoiceCancel::IGNORED, pictures) != ServiceAnswer::YES) return -1;
    if (!PayCoins(price)) {
        ShowServicePage({"お金が足りないみたいだね", "もっと稼いでからまた来てね！"});
        return -1;
    }
    p.bag.push_back(item);
    CountPurchase(item.id);
    ShowServicePage(THANK_YOU, DrawMoneyBox);
    return taken;
}

}  // namespace

std::span<const int> ShopItemStock() { return SHOP_ITEM_STOCK; }

int ShopItemPrice(int itemId) {
    for (const StockPrice& row : SHOP_ITEM_PRICES)
        if (row.itemId == itemId) {
            const int bought = itemId >= 0 && itemId < ITEM_ID_SLOTS ? gWorld.itemBuyCount[itemId] : 0;
            return row.base + row.step * bought;
        }
    return 0;
}

SellPrice SellPriceOf(int itemId) {
    for (const SellPrice& row : SELL_PRICES)
        if (row.itemId == itemId) return row;
    return {itemId, 0, ""};
}

void DrawItemExplanationBox(const std::string lines[2]) {
    DrawImage(20, 385, gView.menuWindow, 1);
    DrawTextWithFont(40, 398, lines[0].c_str(), MakeColor(0, 0, 0), gView.listFont);
    DrawTextWithFont(40, 428, lines[1].c_str(), MakeColor(0, 0, 0), gView.listFont);
}

void BuyItems() {
    const ServicePictures pictures(ServicePictures::List::WINDOW);
    std::vector<ItemRecord> stock;
    for (int id : SHOP_ITEM_STOCK) stock.push_back(StockRecord(id));
    const int bought = BuyFromStock(stock, pictures);
    // The record bought keeps its icon in the bag.
    for (size_t i = 0; i < stock.size(); ++i)
        if (static_cast<int>(i) != bought) ReleaseHandle(stock[i].icon);
}

void SellItems() {
    const ServicePictures pictures(ServicePictures::List::WINDOW);
    std::vector<ItemRecord>& bag = gPlayerState.bag;
    if (bag.empty()) {
        ShowServicePage({"売れるものを何も持ってないみたいだね", "売るものができたらまた来てね！"});
        return;
    }
    if (!ShowServicePage({"どれを売ってくれるんだい？"})) return;
    const std::vector<ServiceListEntry> rows =
        ItemRows(bag, [](const ItemRecord& item) { return std::string(SellPriceOf(item.id).label); });
    const int taken = RunServiceList(rows, pictures, [&](int cursor) {
        const ItemRecord& item = bag[static_cast<size_t>(cursor)];
        gView.DrawBottomTextBox(item.lines[0], item.lines[1]);
    });
    if (taken < 0) return;
    const int price = SellPriceOf(bag[static_cast<size_t>(taken)].id).pays;
    const PageLines question = {FormatText("それは%d円で買い取るよ！", price), "売っちゃうかい？"};
    if (AskAboutItem(question, ChoiceCancel::CANCEL_SOUND, pictures) != ServiceAnswer::YES) return;
    // Coins past what a save can hold would be lost: the sale is refused.
    if (!ReceiveCoins(price)) {
        PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
        return;
    }
    bag.erase(bag.begin() + taken);
    ShowServicePage(THANK_YOU, DrawMoneyBox);
}

void DepositItems() {
    const ServicePictures pictures(ServicePictures::List::WINDOW);
    PlayerState& p = gPlayerState;
    if (p.bag.empty()) {
        ShowServicePage({"預けられるものを何も持ってないみたいだね", "預けるものができたらまた来てね！"});
        return;
    }
    if (!ShowServicePage({"どれを預けるんだい？"})) return;
    const int taken = RunServiceList(ItemRows(p.bag, NoPrice), pictures, [&](int cursor) {
        DrawItemExplanationBox(p.bag[static_cast<size_t>(cursor)].lines);
    });
    if (taken < 0) return;
    if (AskAboutItem({"それを預けるかい？"}, ChoiceCancel::CANCEL_SOUND, pictures) != ServiceAnswer::YES) return;
    p.storage.push_back(p.bag[static_cast<size_t>(taken)]);
    p.bag.erase(p.bag.begin() + taken);
    ShowServicePage({"それじゃ預かっておくよ"}, DrawMoneyBox);
}

void WithdrawItems() {
    const ServicePictures pictures(ServicePictures::List::WINDOW);
    PlayerState& p = gPlayerState;
    if (p.storage.empty()) {
        ShowServicePage({"今は何も預かってないよ"});
        return;
    }
    if (BagIsFull()) {
        ShowServicePage(BAG_FULL);
        return;
    }
    if (!ShowServicePage({"どれを持っていくんだい？"})) return;
    const int taken = RunScrollingServiceList(ItemRows(p.storage, NoPrice), pictures, [&](int cursor) {
        DrawItemExplanationBox(p.storage[static_cast<size_t>(cursor)].lines);
    });
    if (taken < 0) return;
    if (AskAboutItem({"それを持っていくかい？"}, ChoiceCancel::IGNORED, pictures) != ServiceAnswer::YES) return;
    p.bag.push_back(p.storage[static_cast<size_t>(taken)]);
    p.storage.erase(p.storage.begin() + taken);
    ShowServicePage({"それじゃお返ししておくよ"}, DrawMoneyBox);
}
