// The status tab: the player's portrait and figures.  It changes nothing
// but the current tab, and it is the page every opening slides in.
#include <cstdio>
#include <string>
#include <vector>

#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/text_format.h"
#include "shell/player_state.h"

namespace {

constexpr int NOT_SHOWN = -1;

// One text of the page: where it stands on the tab and in the still
// picture of the slide-in (NOT_SHOWN where it is left out), and its text.
struct StatusRow {
    int x;
    int yOnTab, yInSlideIn;
    std::string (*text)(const PlayerState& p);
};

// The spirit hexagons follow the spirit label at y 138; the peach coin
// stands before its count.  The slide-in shows the defence instead of the
// peach coins, and the money a line lower.
const StatusRow STATUS_ROWS[] = {
    {340, 60, 60, [](const PlayerState& p) { return FormatText("レベル　%d", p.level); }},
    {480, 60, 60, [](const PlayerState& p) { return FormatText("NEXT　%d", static_cast<int>(p.nextExp)); }},
    {340, 110, 110, [](const PlayerState& p) { return FormatText("HP　　　 %d/%d", p.hp, p.maxHp); }},
    {340, 140, 140, [](const PlayerState&) { return std::string("霊力　"); }},
    {340, 170, 170, [](const PlayerState& p) { return FormatText("BP　　　 　%d", p.bpMax); }},
    {340, 210, 210, [](const PlayerState&) { return std::string("攻撃力　"); }},
    {370, 240, 240, [](const PlayerState& p) { return FormatText("ハンマー　　%d × 1 HIT", p.hammerPower); }},
    {370, 264, 264, [](const PlayerState& p) { return FormatText("B射撃　　 　%.1f × 6 HIT", p.bShotPower); }},
    {370, 288, 288, [](const PlayerState& p) { return FormatText("C射撃　　 　%.1f × 10 HIT", p.cShotPower); }},
    {370, 312, 312, [](const PlayerState& p) { return FormatText("スキル強化　%.0f", p.skillLevel); }},
    {340, NOT_SHOWN, 350, [](const PlayerState& p) { return FormatText("防御力　%d", static_cast<int>(p.defence)); }},
    {340, 360, 380, [](const PlayerState& p) { return FormatText("所持金　　　%d 円", p.coins); }},
    {470, 415, NOT_SHOWN, [](const PlayerState& p) { return FormatText(" × %d", p.peachCoins); }},
};
constexpr size_t PEACH_COIN_ROW = sizeof STATUS_ROWS / sizeof STATUS_ROWS[0] - 1;

void DrawStatusPage() {
    const MenuResources& r = gMenuResources;
    const PlayerState& p = gPlayerState;
    r.DrawStandPicture();
    const Color ink = MakeColor(32, 32, 32);
    for (size_t i = 0; i < sizeof STATUS_ROWS / sizeof STATUS_ROWS[0]; ++i) {
        const StatusRow& row = STATUS_ROWS[i];
        if (row.yOnTab == NOT_SHOWN) continue;
        if (i == PEACH_COIN_ROW) r.DrawPeachCoinIcon();
        DrawTextWithFont(row.x, row.yOnTab, row.text(p).c_str(), ink, r.pageFont);
    }
    r.DrawSpiritHexagons(p);
}

}  // namespace

std::vector<MenuText> StatusTexts(const PlayerState& player, StatusLayout layout) {
    std::vector<MenuText> texts;
    for (const StatusRow& row : STATUS_ROWS) {
        const int y = layout == StatusLayout::TAB ? row.yOnTab : row.yInSlideIn;
        if (y != NOT_SHOWN) texts.push_back({row.x, y, row.text(player)});
    }
    return texts;
}

uint8_t RunStatusTab(PauseMenu& menu) {
    // The page has no state byte: B closes the menu by the result itself.
    switch (RunTabBarPage(menu, TabBarA::NOTHING, DrawStatusPage)) {
    case TabBarEnd::CLOSE:
    case TabBarEnd::WINDOW_CLOSED:
        return 1;
    case TabBarEnd::TAB_CHANGED:
    case TabBarEnd::ENTERED:
        break;
    }
    return 0;
}
