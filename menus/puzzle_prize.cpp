// The sixth row of the shop keeper's menu: the peach puzzle for free, and a
// badge for a high score.
#include "menus/puzzle_prize.h"

#include <algorithm>

#include "field/field_view.h"
#include "field/master_lists.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* PRIZE_PICTURE = "Badge-Narikin.png";

bool OwnsBadge(int id) {
    const std::vector<BadgeRecord>& badges = gPlayerState.badges;
    return std::any_of(badges.begin(), badges.end(), [id](const BadgeRecord& b) { return b.id == id; });
}

}  // namespace

bool AwardPuzzlePrize(int score) {
    // The badge is given once, however it came into the player's hands.
    if (score < PUZZLE_PRIZE_SCORE || OwnsBadge(PUZZLE_PRIZE_BADGE)) return false;
    BadgeRecord prize = MakeBadgeRecordWithoutIcon(PUZZLE_PRIZE_BADGE);
    prize.icon = LoadGraphic(PRIZE_PICTURE);
    prize.equipped = 0;
    gPlayerState.badges.push_back(prize);
    ShowServicePage({"お、すごい！", "景品を贈呈するよ！おめでとう！"});
    PlaySoundFile(".\\SE\\GetItem.wav");
    ShowBadgeGetWindow(prize);
    return true;
}

void PlayPuzzleForPrize() {
    int score = 0;
    {
        ServicePictures pictures;
        const PageLines offer{"おまけのパズルゲームで遊ぶことができるよ", "プレイするかい？", "プレイ料金はいただかないよ"};
        ShowServicePage(offer);
        if (AskServiceChoice(offer, ChoiceCancel::IGNORED, pictures.cursor) != ServiceAnswer::YES) return;
        ShowServicePage({"どのモードでもいいから30万点以上取ったら", "いいものあげるよ", "がんばってね！"});
        ShowServicePage({"点を取るだけなら連結+グラブで", "ひたすら連鎖していけばいいよ！"});

        StopSoundHandle(gSoundBank.areaMusic);
        StopSoundHandle(gSoundBank.shopMusic);
        gView.PlayBattleStartTransition(0, 0);
        score = RunPeachPuzzle();
    }
    AwardPuzzlePrize(score);
}
