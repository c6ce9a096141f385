// The card shop: the keeper's second service.  Battle cards for fixed
// prices, from a stock that grows with the story and with the cards the
// player has found; one copy a purchase.
#include "menus/card_shop.h"

#include <climits>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/master_lists.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/text_format.h"

namespace {

// ---------------------------------------------------------------------------
// Stock and prices
// ---------------------------------------------------------------------------
// A group of the stock, in list order: its cards are offered each once the
// player owns a copy, or all together from a story step on.
enum class Offered : uint8_t { WHEN_OWNED, FROM_STORY };
struct CardStockGroup {
    Offered when;
    int16_t story;   // FROM_STORY: the first story value that offers them
    std::vector<int> cards;
};
const std::vector<CardStockGroup>& CardStockGroups() {
    static const std::vector<CardStockGroup> groups = {
        {Offered::WHEN_OWNED, 0, {1, 2, 3, 4, 5, 6}},
        {Offered::FROM_STORY, STORY_OMRA_JOINED, {7, 8}},
        {Offered::FROM_STORY, STORY_BRISA_BEATEN, {10, 11, 14}},
        {Offered::FROM_STORY, STORY_WENNA_BEATEN, {12}},
        {Offered::FROM_STORY, STORY_OLMO_BEATEN, {13, 9}},
        // Cards 22 to 25 have no price, name or explanation at the shop, so
        // it does not restock them.
        {Offered::WHEN_OWNED, 0, {17, 18, 19, 20, 21}},
    };
    return groups;
}

// One row per card the shop sells.  Card 20's longer label stands a little
// further right.
struct CardPriceRow {
    int card;
    int price;
    int labelX;
};
constexpr int PRICE_LABEL_X = 390;
constexpr CardPriceRow CARD_PRICES[] = {
    {1, 4000, PRICE_LABEL_X},   {2, 4000, PRICE_LABEL_X},   {3, 4000, PRICE_LABEL_X},
    {4, 4000, PRICE_LABEL_X},   {5, 4000, PRICE_LABEL_X},   {6, 4000, PRICE_LABEL_X},
    {7, 2000, PRICE_LABEL_X},   {8, 4000, PRICE_LABEL_X},   {9, 3000, PRICE_LABEL_X},
    {10, 5000, PRICE_LABEL_X},  {11, 3000, PRICE_LABEL_X},  {12, 6000, PRICE_LABEL_X},
    {13, 12000, PRICE_LABEL_X}, {14, 4000, PRICE_LABEL_X},  {15, 10000, PRICE_LABEL_X},
    {16, 3000, PRICE_LABEL_X},  {17, 16000, PRICE_LABEL_X}, {18, 25000, PRICE_LABEL_X},
    {19, 25000, PRICE_LABEL_X}, {20, 36000, 405},           {21, 50000, PRICE_LABEL_X},
};

const CardPriceRow* FindCardPrice(int cardId) {
    for (const CardPriceRow& row : CARD_PRICES)
        if (row.card == cardId) return &row;
    return nullptr;
}

int OwnedCopies(const PlayerState& player, int cardId) {
    return cardId >= 1 && cardId <= CARD_ID_COUNT ? player.ownedCards[cardId - 1] : 0;
}

}  // namespace

std::vector<int> CardShopStock(const PlayerState& player, int storyProgress) {
    std::vector<int> stock;
    for (const CardStockGroup& group : CardStockGroups()) {
        if (group.when == Offered::FROM_STORY && storyProgress < group.story) continue;
        for (int card : group.cards)
            if (group.when == Offered::FROM_STORY || OwnedCopies(player, card) > 0) stock.push_back(card);
    }
    return stock;
}

int CardPrice(int cardId) {
    const CardPriceRow* row = FindCardPrice(cardId);
    return row ? row->price : 0;
}

std::string CardPriceLabel(int cardId) {
    const CardPriceRow* row = FindCardPrice(cardId);
    return row ? FormatText("￥%d", row->price) : std::string();
}

int CardPriceLabelX(int cardId) {
    const CardPriceRow* row = FindCardPrice(cardId);
    return row ? row->labelX : PRICE_LABEL_X;
}

CardPurchase BuyCard(int cardId) {
    const int price = CardPrice(cardId);
    if (price <= 0) return CardPurchase::NOT_SOLD;
    if (!PayCoins(price)) return CardPurchase::TOO_LITTLE_MONEY;
    int& owned = gPlayerState.ownedCards[cardId - 1];
    if (owned < INT_MAX) ++owned;
    return CardPurchase::BOUGHT;
}

// ---------------------------------------------------------------------------
// The service
// ---------------------------------------------------------------------------
namespace {

// A card on the list: its row and the two explanation lines.
struct CardOnSale {
    int card = 0;
    std::string lines[2];
};

// The pictures of the cards on sale, released when the service ends.
class CardPictures {
public:
    CardPictures() = default;
    CardPictures(const CardPictures&) = delete;
    CardPictures& operator=(const CardPictures&) = delete;
    ~CardPictures() {
        for (int picture : pictures_) ReleaseHandle(picture);
    }
    int Load(int card) {
        // Card 12 gives "WS00012.png": the number follows the zeros whole.
        pictures_.push_back(LoadGraphic(FormatText("WS000%d.png", card)));
        return pictures_.back();
    }

private:
    std::vector<int> pictures_;
};

}  // namespace

void BuyCards() {
    PlayerState& player = gPlayerState;
    ServicePictures pictures(ServicePictures::List::WINDOW);
    SetColorKey(KEY_R, KEY_G, KEY_B);
    CardPictures cardPictures;
    std::vector<CardOnSale> onSale;
    std::vector<ServiceListEntry> rows;
    for (int card : CardShopStock(player, gWorld.storyProgress)) {
        CardOnSale& entry = onSale.emplace_back();
        entry.card = card;
        CardExplanation(card, entry.lines);
        rows.push_back({player.cardNames[card], CardPriceLabel(card), cardPictures.Load(card), CardPriceLabelX(card)});
    }

    if (!ShowServicePage({"どれが欲しいんだい？"})) return;
    const ServiceListLayout layout{.window = pictures.listWindow, .rowsShown = SHOP_LIST_ROWS};
    const int taken = RunServiceList(rows, layout, pictures.cursor, [&](int cursor) {
        const CardOnSale& entry = onSale[static_cast<size_t>(cursor)];
        gView.DrawBottomTextBox(entry.lines[0], entry.lines[1]);
    });
    if (taken < 0) return;

    const int card = onSale[static_cast<size_t>(taken)].card;
    const PageLines price = {FormatText("それは%d円だよ！", CardPrice(card)), "買ってくかい？"};
    if (!ShowServicePage(price, DrawMoneyBox)) return;
    if (AskServiceChoice(price, ChoiceCancel::IGNORED, pictures.cursor, DrawMoneyBox) != ServiceAnswer::YES) return;
    if (BuyCard(card) == CardPurchase::BOUGHT) ShowServicePage({"まいどあり～"}, DrawMoneyBox);
    else ShowServicePage({"お金が足りないみたいだね", "もっと稼いでからまた来てね！"});
}
