// The title screen: intro, settings file, press-start prompt, file select.
#pragma once

#include <string>

constexpr const char* FONT_GOTHIC = "ＭＳ Ｐゴシック";
constexpr const char* FONT_POP = "HGP創英角ﾎﾟｯﾌﾟ体";

struct TitleScreen {
    // Press-start background, intro background, dropping logo, press-start picture.
    int pictures[4] = {};
    int music = 0;
    // Gothic 20; pop 20; pop 14 (credit lines); pop 48 (game-over letters); pop 24.
    int fonts[5] = {};
};


enum TitleFont { TITLE_FONT_TEXT = 0, TITLE_FONT_LABEL, TITLE_FONT_CREDIT, TITLE_FONT_LARGE, TITLE_FONT_MEDIUM };

// 0 once a save slot has been chosen, -1 when the window was closed.
int RunTitle();
void LoadTitleResources();
// Makes the title fonts again (all but the credit font) after the field's
// graphics bank has released every font.
void RecreateTitleFonts();
// The hint line under the prompt: the keys that start the game, confirm,
// cancel and show the status bar, as the settings in `gConfig` bind them.
std::string TitleKeyHints();
