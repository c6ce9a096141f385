// The Zante family's dojo: Fribb, then Kosti, then Nebbin.  Each rung is
// open on its own stretch of the side counter; a win adds a whole dojo step
// to the counter, which closes the rung behind it, so every badge is won
// once.  The ghost ambushes add single points to the same counter, which
// never reach the next stretch.
#include "menus/dojo.h"

#include <limits>

#include "battle/battle_entry.h"
#include "battle_actions/event_battles.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// A master's question: B walks away without a word, and only a yes is
// confirmed with a sound.
constexpr ChoiceRules MASTER_ASKS{.cancel = ChoiceCancel::SILENT, .confirmSoundOnNo = false};

struct DojoRung {
    DojoMaster master;
    size_t villager;        // the master's place among the dojo's villagers
    int opensAt, closesAt;  // the side counter's stretch in which the rung is open
    DojoBattle battle;
    int prizeBadge;
    const char* prizePicture;
    PageLines greeting;
    PageLines notYet;        // the earlier master is still unbeaten
    PageLines announcement;  // before the question; none for the first master
    PageLines question;
    PageLines beaten;        // the rung is won: the way on
    PageLines loss;
    PageLines win;
};

const DojoRung DOJO_RUNGS[] = {
    {DojoMaster::FRIBB, 0, std::numeric_limits<int16_t>::min(), DOJO_STEP, RunFribbBattle, 29, "Badge-Jump.png",
     {"ザンテ道場へようこそ！"},
     {},
     {},
     {"私と戦うの？"},
     {"次はコスティに挑戦してみたら？", "まあ、勝てないと思うけどね　くすくす"},
     {"まだまだね", "また挑戦しに来てね！"},
     {"すごいじゃない！", "私に勝った証にこのバッジをあげるわ"}},
    {DojoMaster::KOSTI, 1, DOJO_STEP, 2 * DOJO_STEP, RunKostiBattle, 30, "Badge-RenzokuJump.png",
     {"ザンテ道場へようこそ"},
     {"まずはフリッブを倒してくることだ", "また来るがいい"},
     {"次は私が相手をしよう"},
     {"私と戦うか？"},
     {"次はネビンに挑戦するといい", "彼女は私とは比べものにならないほど強い", "覚悟していくことだ"},
     {"修行が足りないな", "次の挑戦を待っているぞ"},
     {"見事だ、なかなかの腕前だな", "勝った証にこのバッジを受け取るがいい"}},
    {DojoMaster::NEBBIN, 2, 2 * DOJO_STEP, 3 * DOJO_STEP, RunNebbinBattle, 39, "Badge-Waon.png",
     {"ザンテ道場へようこそ"},
     {"あいさつはいいけど", "まずはコスティを倒してからにしてね", "弱い人は負けるだけよ"},
     {"私が最後の相手よ"},
     {"私に挑戦してみる？"},
     {"完成版では本気で相手をしてあげる", "覚悟しておいてね"},
     {"まだまだね", "勇者でもそう簡単には", "勝てないわよ"},
     {"すばらしいわ！", "勝った証にこのバッジを受け取って"}},
};

const DojoRung& RungOf(DojoMaster master) {
    for (const DojoRung& rung : DOJO_RUNGS)
        if (rung.master == master) return rung;
    return DOJO_RUNGS[0];
}

void PlayAreaMusicFromStart() { PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1); }

// The master's badge, new and not equipped, with the picture it is shown by.
BadgeRecord MakePrizeBadge(const DojoRung& rung) {
    BadgeRecord badge = MakeBadgeRecordWithoutIcon(rung.prizeBadge);
    badge.icon = LoadGraphic(rung.prizePicture);
    badge.equipped = 0;
    return badge;
}

}  // namespace

DojoStanding DojoRungStanding(DojoMaster master, int sideProgress) {
    const DojoRung& rung = RungOf(master);
    if (sideProgress < rung.opensAt) return DojoStanding::NOT_YET;
    if (sideProgress >= rung.closesAt) return DojoStanding::WON;
    return DojoStanding::OPEN;
}

DojoBattle DojoOpponent(DojoMaster master) { return RungOf(master).battle; }
int DojoPrizeBadge(DojoMaster master) { return RungOf(master).prizeBadge; }

void ChallengeDojo(DojoMaster master, const std::function<int()>& battle) {
    const DojoRung& rung = RungOf(master);
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    p.vx = 0;
    ServicePictures pictures;
    ShowSpeakerPage(VillagerPoint(rung.villager), rung.greeting);

    switch (DojoRungStanding(master, w.sideProgress)) {
        case DojoStanding::NOT_YET: ShowSpeakerPage(VillagerPoint(rung.villager), rung.notYet); return;
        case DojoStanding::WON: ShowSpeakerPage(VillagerPoint(rung.villager), rung.beaten); return;
        case DojoStanding::OPEN: break;
    }
    if (!rung.announcement.line1.empty()) ShowSpeakerPage(VillagerPoint(rung.villager), rung.announcement);
    ShowSpeakerPage(VillagerPoint(rung.villager), rung.question);
    // A closed window takes no challenge up.
    if (AskSpeakerChoice(VillagerPoint(rung.villager), rung.question, pictures.cursor, MASTER_ASKS) != ServiceAnswer::YES)
        return;

    // The battle leaves the player at his battle position.
    const double x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const double vx = p.vx, vy = p.vy;
    gView.PlayBattleStartTransition(0, 0);
    const int result = battle ? battle() : BATTLE_WON;
    auto putBack = [&] {
        p.x = x;
        p.y = y;
        p.vx = vx;
        p.vy = vy;
    };

    if (result == BATTLE_LOST) {
        // No game over here: the master sends the player off to train.
        PlayAreaMusicFromStart();
        putBack();
        p.hp = 1;
        ShowSpeakerPage(VillagerPoint(rung.villager), rung.loss);
        return;
    }
    w.sideProgress = static_cast<int16_t>(w.sideProgress + DOJO_STEP);
    PlayAreaMusicFromStart();
    putBack();
    ShowSpeakerPage(VillagerPoint(rung.villager), rung.win);
    const BadgeRecord prize = MakePrizeBadge(rung);
    p.badges.push_back(prize);
    PlaySoundFile(".\\SE\\GetItem.wav");
    ShowBadgeGetWindow(prize);
}

void ChallengeDojoFribb() { ChallengeDojo(DojoMaster::FRIBB, DojoOpponent(DojoMaster::FRIBB)); }
void ChallengeDojoKosti() { ChallengeDojo(DojoMaster::KOSTI, DojoOpponent(DojoMaster::KOSTI)); }
void ChallengeDojoNebbin() { ChallengeDojo(DojoMaster::NEBBIN, DojoOpponent(DojoMaster::NEBBIN)); }
