// The dialogue of the fixed battles: the speech pages, the openings that
// play between the slide-in and the first turn, and Brisa's arrival between
// the two stages of the Hulden battle.  The lines are tables of pages; the
// scenes behind them are drawn every frame.
#include <functional>
#include <string>
#include <utility>

#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/statuses.h"
#include "battle_actions/boss_attacks.h"
#include "battle_actions/boss_toolkit.h"
#include "battle_actions/event_battle_parts.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* EMPTY_LINE = "　";

constexpr int BOX_SLOT = 3;      // the box, the ghost and Brisa stand in slot 3
constexpr int WENNA_SLOT = 0;
constexpr int KIND_BRISA = 14;

// The still frames before the box and the ghosts speak.
constexpr int SETTLE_FRAMES = 40;
constexpr int BOX_SCENE_FRAMES = 30;
constexpr int GHOST_SCENE_FRAMES = 20;
// Brisa's arrival.
constexpr int WHITE_FLASH_FRAMES = 120;
constexpr float BRISA_START_Y = -100;
// Added to her y on the first frame of the fall; the step then grows by 1 each frame: 10, 11, 12
// and so on.
constexpr float BRISA_FIRST_FALL_STEP = 10;
// Her fall speeds up every frame; were her home far below the screen, the
// fall still ends here.
constexpr int BRISA_FALL_FRAME_CAP = 600;
// Eleven steps from -5 to 5 that add up to zero: she rises 5 + 4 + 3 + 2 + 1 = 15 px, hangs for
// one frame and comes down the same 15 px. Unequal ends would no longer bring her back to her
// starting height.
constexpr int BRISA_HOP_FIRST_STEP = -5, BRISA_HOP_LAST_STEP = 5;

std::function<void(EventBossAction)> gBossActionStandIn;
std::function<void()> gEnemyPhaseStandIn;
std::function<void(const EventBattleNews&)> gBattleObserver;
// Holds only the pointer given to TellEventBattleBegins, so that string must live until the battle
// ends. The names in the battle table are literals and do.
const char* gObservedBattle = "";

// ---- the pages -------------------------------------------------------------

const SpeechPage BOX_PAGES[] = {
    {Speaker::SLOT_3, "いきなり戦闘になるとは思わなかっただろー！　"},
    {Speaker::SLOT_3, "おとなしく能力をくれてやると思ったら大間違いだ　", "オロカモノめ！　"},
    {Speaker::PLAYER, "いきなり喧嘩売ってきて何言ってんだコイツ・・・　"},
};
const SpeechPage BOX_ANGRY_PAGES[] = {
    {Speaker::PLAYER, "能力とか言っても本家やってない人はわかんねーよ！　"},
};

const SpeechPage GHOST_PAGES[] = {
    {Speaker::SLOT_3, "ウルィィィィ・・・　", nullptr, nullptr, true},
    {Speaker::SLOT_3, "モモ・・・クワセロ・・・・・・！！　"},
};
const SpeechPage GHOST_CLOSED_EYE_PAGES[] = {
    {Speaker::PLAYER, "・・・・・・・・・・マガなんとかじゃないのか　"},
};
// Spoken with partner 0 standing in.
const SpeechPage GHOST_PARTNER_PAGES[] = {
    {Speaker::PARTNER, "最近の怨霊はグルメなんですかね　"},
    {Speaker::PLAYER, "桃はグルメじゃないだろ・・・　　　", "多分　"},
};

const SpeechPage SECOND_GHOST_PAGES[] = {
    {Speaker::SLOT_3, "ウルィィィィ・・・　", nullptr, nullptr, true},
    {Speaker::SLOT_3, "マッテタゾ・・・！　"},
};
const SpeechPage SECOND_GHOST_CLOSED_EYE_PAGES[] = {
    {Speaker::PLAYER, "やっぱり出たな、2回目　"},
    {Speaker::SLOT_3, "ウォレ、ワカッタゾ！　　　", "ガッタイシタライツカハマケル！　　　", "ナラガッタイシナケレバイイ！！　　　"},
    {Speaker::SLOT_3, "ウォレ、オマエヲタオス！　　　", "タダソレダケ！　　　"},
};

const SpeechPage WENNA_REMATCH_PAGES[] = {
    {Speaker::SLOT_0, "いくら大口を叩いたところで、　　　", "私が不死身である限り、　　　", "あなたに勝機はない！　　"},
};
const SpeechPage WENNA_REMATCH_CLOSED_EYE_PAGES[] = {
    {Speaker::PLAYER, "ふん、1ターン経っても同じことが言えるか？　　"},
};

const SpeechPage FAIRY_TRIO_PAGES[] = {
    {Speaker::PARTNER, "私の「ひまわリフト」を使えば空中の敵にも　", "ハンマーや蒼閃の剣なんかが使えるようになるわ　", "　"},
    {Speaker::PARTNER, "空中防御持ちの敵に対して有効な攻撃手段が　　", "ないときなんかは活用してみるといいわ　",
     "ただ、私が先に行動しないと意味ないから注意してね　　"},
};

const SpeechPage BRISA_DOWN_PAGES[] = {
    {Speaker::SLOT_3, "ふぐぅ　", nullptr, nullptr, true},
    {Speaker::SLOT_3, "あー、私のフルデンがー・・・　"},
};
const SpeechPage BRISA_ANGRY_PAGES[] = {
    {Speaker::SLOT_3, "どーしてくれるのよ！　　　　　　", "住むところまで無くなっちゃったじゃない！　　"},
};
const SpeechPage BRISA_SURPRISED_PAGES[] = {
    {Speaker::PLAYER, "あれ家だったのかよ！　　"},
};
const SpeechPage BRISA_ANGRY_AGAIN_PAGES[] = {
    {Speaker::SLOT_3, "もうこーなりゃヤケクソよ！　　　　　　　　", "主人公爆発しろ！　　"},
};
// Spoken with partner 1 standing in.
const SpeechPage BRISA_CLOSING_PAGES[] = {
    {Speaker::PLAYER, "お前も苦労してるんだな・・・　　　"},
    {Speaker::PARTNER, "面目ナイデス　　　"},
};

// ---- drawing ---------------------------------------------------------------

std::string Line(const char* text) { return text ? text : EMPTY_LINE; }

// The float positions are cut to whole pixels. RunSpeechPages asks once per page, so the window
// keeps pointing at the place where the speaker stood when the page began.
void SpeakerPoint(Speaker speaker, int& x, int& y) {
    switch (speaker) {
        case Speaker::SLOT_0:
            x = static_cast<int>(gEnemies[WENNA_SLOT].x);
            y = static_cast<int>(gEnemies[WENNA_SLOT].y);
            break;
        case Speaker::SLOT_3:
            x = static_cast<int>(gEnemies[BOX_SLOT].x);
            y = static_cast<int>(gEnemies[BOX_SLOT].y);
            break;
        case Speaker::PLAYER:
            x = static_cast<int>(gPlayerState.x);
            y = static_cast<int>(gPlayerState.y);
            break;
        case Speaker::PARTNER:
            x = static_cast<int>(gPartnerX);
            y = static_cast<int>(gPartnerY);
            break;
    }
}

// The player in his battle pose, or `picture` in his place.
void DrawPlayerOrPicture(int picture, bool mirrored = false) {
    const PlayerState& p = gPlayerState;
    if (picture != 0)
        DrawPictureAt(picture, p.x, p.y, mirrored);
    else
        DrawPlayerSprite(p.battlePose);
}

// Uses the slot's current position, not its home. This is how the Brisa scenes follow her fall and
// hop: the interlude only changes the slot's y.
void DrawAtSlot3(int picture, bool mirrored = false) {
    DrawPictureAt(picture, gEnemies[BOX_SLOT].x, gEnemies[BOX_SLOT].y, mirrored);
}

// Frames that show the scene without pumping the window: a close is seen
// by the pages that follow.
void ShowStillFrames(int frames, const std::function<void()>& scene) {
    for (int i = 0; i < frames; ++i) {
        scene();
        FlipScreen();
    }
}

// Background, the player, every enemy and the partner: the battle as the
// slide-in left it.
void DrawSettledScene() {
    // The order is the layering: the background goes first because it would cover whatever was
    // drawn before it, and later sprites lie over earlier ones.
    DrawBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawEnemies();
    DrawPartnerSprite(0);
}

// The ghost raising its arms; `playerPicture` stands in for the player.
void DrawGhostScene(int playerPicture) {
    DrawBattleBackground();
    DrawPlayerOrPicture(playerPicture);
    DrawEnemyEffectFrame(BOX_SLOT, ENEMY_EFFECT_ATTACK, 0);
    DrawPartnerSprite(0);
}

// Brisa (as `brisa`) alone with the party; `playerPicture` stands in for
// the player.
void DrawBrisaScene(int brisa, bool brisaMirrored, int playerPicture = 0, bool playerMirrored = false) {
    DrawBattleBackground();
    DrawPlayerOrPicture(playerPicture, playerMirrored);
    DrawAtSlot3(brisa, brisaMirrored);
    DrawPartnerSprite(0);
}

int LoadOpeningPicture(ActionPictures& pictures, const char* path) {
    // Set before each load, so that the picture's transparency does not depend on a key left
    // behind by some other loader.
    SetColorKey(KEY_R, KEY_G, KEY_B);
    return pictures.Load(path);
}

// The ghosts' shared start: the settled battle, then the ghost alone.
void ShowGhostArrival() {
    ShowStillFrames(SETTLE_FRAMES, DrawSettledScene);
    ShowStillFrames(GHOST_SCENE_FRAMES, [] { DrawGhostScene(0); });
}

// The partner shown while its lines are spoken, put back however the
// pages end.
class PartnerStandIn {
public:
    // Only remembers the current partner. The opening itself assigns the one who speaks, at the
    // point where it should appear, and the destructor undoes that on the early returns as well.
    PartnerStandIn() : saved_(gPlayerState.currentPartner) {}
    ~PartnerStandIn() { gPlayerState.currentPartner = saved_; }
    // A copy would write the saved partner back a second time at its own end, possibly over a
    // later change, so copying is ruled out.
    PartnerStandIn(const PartnerStandIn&) = delete;
    PartnerStandIn& operator=(const PartnerStandIn&) = delete;

private:
    int saved_;
};

}  // namespace

// Runs one frame loop per page. With a count of 0 it draws nothing, leaves `previous` alone and
// returns true, so an empty table counts as read to the end.
bool RunSpeechPages(const SpeechPage* pages, size_t count, const std::function<void()>& scene, uint32_t& previous) {
    for (size_t i = 0; i < count; ++i) {
        const SpeechPage& page = pages[i];
        int x = 0, y = 0;
        SpeakerPoint(page.speaker, x, y);
        DrawBattleSpeech(EMPTY_LINE, EMPTY_LINE, EMPTY_LINE, true, x, y, false);
        // Line turns a null line into EMPTY_LINE first, since a std::string must not be built from
        // a null pointer. The strings are made once per page, not on each frame.
        const std::string line1 = Line(page.line1), line2 = Line(page.line2), line3 = Line(page.line3);
        const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
            // Tested before drawing: the frame that takes the press plays the sound and leaves
            // without drawing the finished page again.
            if (NewlyPressedA(in)) {
                PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
                return LoopStep::Exit;
            }
            scene();
            DrawBattleSpeech(line1, line2, line3, false, x, y, page.large);
            return LoopStep::Next;
        });
        if (!open) return false;
        // Reads the pad anew so that the A that closed this page, if still held, is already known
        // to the next page and does not close that one too. After the last page it does the same
        // for the caller's next table.
        previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    }
    return true;
}

bool PlayBlackBoxOpening(uint32_t& previous) {
    ActionPictures pictures;
    const int openBox = LoadOpeningPicture(pictures, ".\\Graphic\\BlackBox-Open.png");
    const int angry = LoadOpeningPicture(pictures, ".\\Graphic\\Velka-Angry.png");
    // Draws slot 3 by hand with the opened box in place of calling DrawEnemies, which would show
    // the enemy's usual sprite. The handles are captured by value, but `pictures` must still
    // outlive the scenes that use them.
    const auto boxScene = [openBox](int playerPicture) {
        DrawBattleBackground();
        DrawPlayerOrPicture(playerPicture);
        DrawAtSlot3(openBox);
        DrawPartnerSprite(0);
    };
    ShowStillFrames(SETTLE_FRAMES, DrawSettledScene);
    ShowStillFrames(BOX_SCENE_FRAMES, [&] { boxScene(0); });
    // The && stops at the first false, so a window closed during the box's pages never starts the
    // angry page.
    return RunSpeechPages(BOX_PAGES, [&] { boxScene(0); }, previous) &&
           RunSpeechPages(BOX_ANGRY_PAGES, [&] { boxScene(angry); }, previous);
}

bool PlayGhostOpening(uint32_t& previous) {
    ActionPictures pictures;
    const int closedEye = LoadOpeningPicture(pictures, ".\\Graphic\\Velka-CloseEye.png");
    {
        PartnerStandIn partner;
        ShowGhostArrival();
        const auto closedEyeScene = [closedEye] { DrawGhostScene(closedEye); };
        if (!RunSpeechPages(GHOST_PAGES, [] { DrawGhostScene(0); }, previous)) return false;
        if (!RunSpeechPages(GHOST_CLOSED_EYE_PAGES, closedEyeScene, previous)) return false;
        // Changed only now, after the ghost's and the player's pages, so the earlier scenes still
        // show the partner the player brought along.
        gPlayerState.currentPartner = PARTNER_OMRA;
        if (!RunSpeechPages(GHOST_PARTNER_PAGES, closedEyeScene, previous)) return false;
    }
    // No scene after this point uses the closed-eye picture, so it is given up before the summons
    // run.
    pictures.ReleaseAll();
    // Two more ghosts rise: three stand when the battle begins.
    gActingEnemy = BOX_SLOT;
    // gActingEnemy has to be set first, as the call carries no slot. Slot 3 already stands, and
    // each summon is to add one ghost: 1 + 2 = 3.
    RunEventBossAction(EventBossAction::GHOST_SUMMON);
    RunEventBossAction(EventBossAction::GHOST_SUMMON);
    // RunEventBossAction returns nothing, so a window closed during the summons is asked for here.
    return PumpWindowMessages() == 0;
}

bool PlaySecondGhostOpening(uint32_t& previous) {
    ActionPictures pictures;
    const int closedEye = LoadOpeningPicture(pictures, ".\\Graphic\\Velka-CloseEye.png");
    {
        PartnerStandIn partner;
        ShowGhostArrival();
        const bool open =
            RunSpeechPages(SECOND_GHOST_PAGES, [] { DrawGhostScene(0); }, previous) &&
            RunSpeechPages(SECOND_GHOST_CLOSED_EYE_PAGES, [closedEye] { DrawGhostScene(closedEye); }, previous);
        if (!open) return false;
    }
    pictures.ReleaseAll();
    // All four ghosts stand.
    gActingEnemy = BOX_SLOT;
    // One summon for each of slots 0 to 2, which the battle's set-up hides; with slot 3 that makes
    // 1 + 3 = 4.
    for (int i = 0; i < 3; ++i) RunEventBossAction(EventBossAction::SECOND_GHOST_SUMMON);
    return PumpWindowMessages() == 0;
}

bool PlayWennaRematchOpening(uint32_t& previous) {
    ActionPictures pictures;
    const int closedEye = LoadOpeningPicture(pictures, ".\\Graphic\\Velka-CloseEye.png");
    const auto scene = [](int playerPicture) {
        DrawBattleBackground();
        // DrawPlayerOrPicture would draw the battle pose for picture 0. This scene wants pose 0
        // instead, hence the branch of its own.
        if (playerPicture != 0)
            DrawPlayerOrPicture(playerPicture);
        else
            DrawPlayerSprite(0);
        DrawEnemies();
        DrawPartnerSprite(0);
    };
    return RunSpeechPages(WENNA_REMATCH_PAGES, [&] { scene(0); }, previous) &&
           RunSpeechPages(WENNA_REMATCH_CLOSED_EYE_PAGES, [&] { scene(closedEye); }, previous);
}

bool PlayFairyTrioOpening(uint32_t& previous) {
    return RunSpeechPages(
        FAIRY_TRIO_PAGES,
        [] {
            // The enemies are drawn last here, so they lie over the partner where the two overlap;
            // DrawSettledScene has it the other way round.
            DrawBattleBackground();
            DrawPlayerSprite(gPlayerState.battlePose);
            DrawPartnerSprite(0);
            DrawEnemies();
        },
        previous);
}

// Joins the two stages of the battle: flash, entrance, fall, talk. A false return may come at
// several points, and the caller then ends the battle without starting Brisa's loop.
bool PlayBrisaInterlude(uint32_t& previous) {
    ActionPictures pictures;
    const int closedEye = LoadOpeningPicture(pictures, ".\\Graphic\\Velka-CloseEye.png");
    const int surprised = LoadOpeningPicture(pictures, ".\\Graphic\\Velka-Surprise.png");
    const int angry = LoadOpeningPicture(pictures, ".\\Graphic\\Brisa-Angry.png");
    const int down = LoadOpeningPicture(pictures, ".\\Graphic\\Brisa-Down2.png");
    PartnerStandIn partner;

    ShowStillFrames(WHITE_FLASH_FRAMES, [] {
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 255, 255), 1);
    });

    // Must run before the slot is touched: it brings Brisa in, and her start height is written
    // afterwards so that the entrance cannot overwrite it.
    RunEventBossAction(EventBossAction::BRISA_ENTRANCE);
    EnemySlot& brisa = gEnemies[BOX_SLOT];
    brisa.y = BRISA_START_Y;
    // Nobody has the turn during the interlude. The caller sets the player's phase again before it
    // enters the phase loop.
    gBattlePhase = BATTLE_PHASE_NONE;

    // She drops in, faster every frame.
    const int hurt = FramePicture(EnemyFrames(KIND_BRISA, ENEMY_FRAMES_DAMAGE), 0);
    float step = BRISA_FIRST_FALL_STEP;
    // Ends once she has reached or passed her home. From y = -100 to a home at 300 she needs 400
    // px: 20 frames give 390, the 21st gives 420. The cap would only cut in after 600 frames, or
    // 185700 px.
    for (int frame = 0; brisa.homeY > brisa.y && frame < BRISA_FALL_FRAME_CAP; ++frame) {
        // This loop is written by hand, so it has to pump the window itself to notice a close.
        if (PumpWindowMessages() != 0) return false;
        brisa.y += step;
        DrawBrisaScene(hurt, false);
        FlipScreen();
        step += 1;
    }
    // Takes back the overshoot of the last step, 20 px in the example above, and also puts her in
    // place if the cap ended the fall.
    brisa.y = brisa.homeY;

    if (!RunSpeechPages(BRISA_DOWN_PAGES, [down] { DrawBrisaScene(down, true); }, previous)) return false;

    // Up on her feet with a hop.
    const int standing = FramePicture(EnemyFrames(KIND_BRISA, ENEMY_FRAMES_MOVING), 0);
    const bool open = RunTimedLoop(BRISA_HOP_LAST_STEP - BRISA_HOP_FIRST_STEP + 1, [&](int i) {
        brisa.y += static_cast<float>(BRISA_HOP_FIRST_STEP + i);
        // Keeps her from sinking below her home. The present steps end exactly on it, so this
        // matters only if they are changed.
        if (brisa.y > brisa.homeY) brisa.y = brisa.homeY;
        DrawBrisaScene(standing, false);
    });
    if (!open) return false;

    const auto angryScene = [angry] { DrawBrisaScene(angry, false); };
    if (!RunSpeechPages(BRISA_ANGRY_PAGES, angryScene, previous)) return false;
    if (!RunSpeechPages(BRISA_SURPRISED_PAGES, [=] { DrawBrisaScene(angry, false, surprised); }, previous))
        return false;
    if (!RunSpeechPages(BRISA_ANGRY_AGAIN_PAGES, angryScene, previous)) return false;
    // Set just before the closing pages, the only ones here in which the partner speaks; `partner`
    // puts the old one back on return.
    gPlayerState.currentPartner = PARTNER_LORRIM;
    return RunSpeechPages(BRISA_CLOSING_PAGES, [=] { DrawBrisaScene(angry, false, closedEye, true); }, previous);
}

void RunEventBossAction(EventBossAction action) {
    if (gBossActionStandIn) {
        gBossActionStandIn(action);
        return;
    }
    switch (action) {
        // In each case the action runs first and is told afterwards, so an observer sees the
        // battle as the action left it.
        case EventBossAction::BRISA_ENTRANCE: BrisaEntrance(); return TellEventBattleRan("BrisaEntrance");
        case EventBossAction::BRISA_SUMMON_DOLL: BrisaSummonDoll(); return TellEventBattleRan("BrisaSummonDoll");
        case EventBossAction::GHOST_SUMMON: GhostSummon(); return TellEventBattleRan("GhostSummon");
        case EventBossAction::SECOND_GHOST_SUMMON: SecondGhostSummon(); return TellEventBattleRan("SecondGhostSummon");
        case EventBossAction::GHOST_BATTLE_INTRO: GhostBattleIntro(); return TellEventBattleRan("GhostBattleIntro");
        case EventBossAction::WENNA_BATTLE_INTRO: WennaBattleIntro(); return TellEventBattleRan("WennaBattleIntro");
        case EventBossAction::WENNA_REMATCH_INTRO: WennaRematchIntro(); return TellEventBattleRan("WennaRematchIntro");
    }
}

void RunEventEnemyPhase(void (*phase)()) {
    if (gEnemyPhaseStandIn)
        gEnemyPhaseStandIn();
    else if (phase)
        phase();
}

void SetEventBossActionStandIn(std::function<void(EventBossAction)> standIn) {
    gBossActionStandIn = std::move(standIn);
}

void SetEventEnemyPhaseStandIn(std::function<void()> standIn) { gEnemyPhaseStandIn = std::move(standIn); }

void SetEventBattleObserver(std::function<void(const EventBattleNews&)> observer) { gBattleObserver = std::move(observer); }

void TellEventBattleBegins(const char* battle) {
    // Stored even with no observer set, so that one set in mid-battle still gets the right name.
    // Brisa's stage calls this without an ENDS for Hulden, and the single ENDS that follows
    // carries her name.
    gObservedBattle = battle;
    if (gBattleObserver) gBattleObserver({EventBattleNews::What::BEGINS, battle});
}

void TellEventBattleRan(const char* action) {
    if (gBattleObserver) gBattleObserver({EventBattleNews::What::RAN, gObservedBattle, action});
}

void TellEventBattleOffered(const char* action, double chance) {
    // The fields are filled by position, so the 0 stands in for `result` to let `chance` land in
    // its own field.
    if (gBattleObserver) gBattleObserver({EventBattleNews::What::OFFERED, gObservedBattle, action, 0, chance});
}

void TellEventBattleEnds(int result) {
    if (gBattleObserver) gBattleObserver({EventBattleNews::What::ENDS, gObservedBattle, nullptr, result});
    // Cleared only after the observer was told, since the ENDS news still needs the name.
    gObservedBattle = "";
}
