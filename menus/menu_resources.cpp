// The pause menu's pictures and the drawing pieces its tabs share.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_pieces.h"
#include "field/field_view.h"
#include "field/master_lists.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

const char* const TAB_LABELS[PAUSE_MENU_TAB_COUNT] = {"べるか", "アイテム", "なかま", "バッジ", "デッキ", "コンフィグ"};

// The portrait by hammer level: plain, super, ultra.
const char* const STAND_PICTURES[] = {"Stand-Velka.png", "Stand-VelkaS.png", "Stand-VelkaU.png"};
constexpr int STAND_PICTURE_COUNT = static_cast<int>(sizeof STAND_PICTURES / sizeof STAND_PICTURES[0]);

constexpr int TAB_PITCH = 106;
constexpr int TAB_X = 2;
constexpr int TAB_LABEL_CENTRE_X = 52, TAB_LABEL_Y = 5;
constexpr int PAGE_FRAME_X = 0, PAGE_FRAME_Y = 30;
constexpr int OTHER_TAB_TINT = 128;
constexpr int STAND_X = 0, STAND_Y = 80;
constexpr int HEXAGON_X = 420, HEXAGON_Y = 138, HEXAGON_GAP = 2;
constexpr int BOX_X = 20, BOX_Y = 385;
constexpr int BOX_LINE_X = 40, BOX_LINE1_Y = 398, BOX_LINE2_Y = 428;
// A second line of one full-width space or less is left out.
constexpr int BOX_LINE2_MIN_BYTES = 3;
constexpr int COIN_CENTRE_X = 455, COIN_CENTRE_Y = 425;
constexpr double COIN_SCALE = 0.125;

Color PageInk() { return MakeColor(32, 32, 32); }

// Takes its count from the array: with stem "RP" and first 0, element 0 gets RP0.png, element 1
// gets RP1.png and so on.
template <size_t N>
void LoadNumbered(int (&pictures)[N], const char* stem, int first) {
    for (size_t i = 0; i < N; ++i) pictures[i] = LoadGraphic(stem + std::to_string(first + static_cast<int>(i)) + ".png");
}

template <size_t N>
void ReleaseAll(int (&pictures)[N]) {
    for (int& picture : pictures) {
        ReleaseHandle(picture);
        picture = 0;
    }
}

void Release(int& picture) {
    ReleaseHandle(picture);
    picture = 0;
}

}  // namespace

// Fills the handles that FreeMenuResources releases. Free an earlier set before a second call,
// because the loads overwrite whatever handles are held.
void MenuResources::LoadMenuResources() {
    SetColorKey(KEY_R, KEY_G, KEY_B);
    // Clamped because the level indexes the picture table: 3 or more shows the third portrait, a
    // negative level the first.
    const int level = std::clamp(static_cast<int>(gPlayerState.hammerLevel), 0, STAND_PICTURE_COUNT - 1);
    standPicture = LoadGraphic(STAND_PICTURES[level]);
    cursorIcon = LoadGraphic("icon.bmp");
    LoadNumbered(tabPictures, "MenuTab", 1);
    LoadNumbered(spiritIcons, "RP", 0);
    cardGaugeIcon = LoadGraphic("CardGauge3.png");
    LoadNumbered(pageFrames, "MenuFrame", 1);
    textWindow = LoadGraphic("MenuWindow.png");
    skillWindow = LoadGraphic("MenuWindow2.png");
    panelWindow = LoadGraphic("MonoshiriWindow.png");
    coinIcon = LoadGraphic("PeachCoin.png");
    LoadNumbered(badgeViewTabs, "BadgeTab", 1);
    bpPips[0] = LoadGraphic("BP2.png");
    bpPips[1] = LoadGraphic("BP.png");

    // One entry per owned badge, a null one for a badge without a
    // picture, so the badges tab can take badge i's grey copy at i.
    greyBadgePictures.clear();
    // The index is the only link between the two lists, so adding or removing a badge means
    // rebuilding the grey copies.
    for (BadgeRecord& badge : gPlayerState.badges) {
        SetBadgeRecordIcon(badge);
        const char* file = BadgeIconFile(badge.id);
        greyBadgePictures.push_back(file ? MakeGreyscaleImage((std::string(".\\Graphic\\") + file).c_str()) : 0);
    }

    // Card id k + 1 is "WS000<k + 1>.png": card 12 is "WS00012.png".
    LoadNumbered(cardPictures, "WS000", 1);

    // The fonts belong to gView and are only borrowed, so FreeMenuResources leaves them alone.
    explainFont = gView.hudFonts[2];
    labelFont = gView.menuFonts[0];
    pageFont = gView.listFont;
    moodFont = gView.menuFonts[1];
    loaded_ = true;
}

void MenuResources::FreeMenuResources() {
    if (!loaded_) return;
    Release(standPicture);
    Release(cursorIcon);
    ReleaseAll(tabPictures);
    ReleaseAll(spiritIcons);
    Release(cardGaugeIcon);
    ReleaseAll(pageFrames);
    Release(textWindow);
    Release(skillWindow);
    Release(panelWindow);
    Release(coinIcon);
    ReleaseAll(badgeViewTabs);
    ReleaseAll(bpPips);
    // These icons live in the player's records rather than in this object, so they are zeroed
    // there too.
    for (BadgeRecord& badge : gPlayerState.badges) Release(badge.icon);
    for (int picture : greyBadgePictures) ReleaseHandle(picture);
    greyBadgePictures.clear();
    ReleaseAll(cardPictures);
    loaded_ = false;
}

// Resets every member without releasing a handle; call FreeMenuResources first if the pictures
// still exist.
void MenuResources::ForgetHandles() {
    const MenuResources empty;
    *this = empty;
}

// Must come first in a frame, because it clears the draw target before drawing the page frame and
// the tabs.
void MenuResources::DrawTabBar(PauseMenuTab current) const {
    ClearDrawTarget();
    const int tab = std::clamp(static_cast<int>(current), 0, PAUSE_MENU_TAB_COUNT - 1);
    DrawImage(PAGE_FRAME_X, PAGE_FRAME_Y, pageFrames[tab], 1);
    for (int i = 0; i < PAUSE_MENU_TAB_COUNT; ++i) {
        const int tint = i == tab ? 255 : OTHER_TAB_TINT;
        SetDrawTint(tint, tint, tint);
        DrawImage(TAB_X + TAB_PITCH * i, 0, tabPictures[i], 1);
        // The white label is greyed with its tab.  Text is not tinted by
        // the platform, so the tint goes into the label's colour (its black
        // edge stays black either way).
        const int width = MeasureTextWithFont(TAB_LABELS[i], labelFont);
        // Centred by hand: tab 2 has its centre at 52 + 2 * 106 = 264, and half the measured width
        // is taken off.
        DrawTextWithFont(TAB_LABEL_CENTRE_X + TAB_PITCH * i - width / 2, TAB_LABEL_Y, TAB_LABELS[i],
                         MakeColor(tint, tint, tint), labelFont);
    }
    // Back to full brightness, or the images drawn after the bar would keep the last tab's tint.
    SetDrawTint(255, 255, 255);
}

void MenuResources::DrawMenuCursor(int x, int y) const { DrawImage(x, y, cursorIcon, 1); }

void MenuResources::DrawStandPicture() const { DrawImage(STAND_X, STAND_Y, standPicture, 1); }

// The icon number for one hexagon, from empty to full. With 2.5 spirit, hexagons 0 and 1 are full,
// hexagon 2 gives 4 * 0.5 = 2, and hexagon 3 gives 0.
int SpiritHexagonQuarters(double spiritPower, int index) {
    if (spiritPower >= index + 1) return SPIRIT_HEXAGON_ICONS - 1;
    if (spiritPower > index) {
        // Truncated, so a quarter shows only once it is complete: 2.7 leaves 4 * 0.7 = 2.8, which
        // counts as 2.
        const int quarters = static_cast<int>(4 * (spiritPower - std::floor(spiritPower)));
        return std::clamp(quarters, 0, SPIRIT_HEXAGON_ICONS - 1);
    }
    return 0;
}

void MenuResources::DrawSpiritHexagons(const PlayerState& player) const {
    int width = 0, height = 0;
    GetImageSize(spiritIcons[0], &width, &height);
    // One hexagon per point of the maximum, spaced by the first icon's width plus the gap.
    for (int i = 0; i < player.maxSpiritPower; ++i)
        DrawImage(HEXAGON_X + i * (width + HEXAGON_GAP), HEXAGON_Y,
                  spiritIcons[SpiritHexagonQuarters(player.spiritPower, i)], 1);
}

void MenuResources::DrawExplanationBox(const std::string& line1, const std::string& line2) const {
    DrawImage(BOX_X, BOX_Y, textWindow, 1);
    DrawTextWithFont(BOX_LINE_X, BOX_LINE1_Y, SjisPrefix(line1, CARD_LINE_MAX_BYTES).c_str(), PageInk(), explainFont);
    // A full-width space is two bytes in Shift-JIS, below the minimum of three, so a placeholder
    // second line draws nothing.
    if (SjisLength(line2) >= BOX_LINE2_MIN_BYTES)
        DrawTextWithFont(BOX_LINE_X, BOX_LINE2_Y, SjisPrefix(line2, CARD_LINE_MAX_BYTES).c_str(), PageInk(),
                         explainFont);
}

void MenuResources::DrawPeachCoinIcon() const {
    // Smooth filtering is for the reduction to one eighth; nearest is set again so that later
    // images are not drawn with it.
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageRotated(COIN_CENTRE_X, COIN_CENTRE_Y, COIN_SCALE, 0, coinIcon, 1, 0);
    SetTextureFilter(FILTER_NEAREST);
}
