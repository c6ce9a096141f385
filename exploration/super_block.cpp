// The super block: struck from below it bounces, explains itself and lists
// the party with their ranks; the partner chosen is swapped in beside the
// player if need be, showered with sparkles, strikes a victory pose and
// gains a rank.  Only then is the block used up, for good (its object flag
// is saved).
#include "exploration/super_block.h"

#include <cstddef>
#include <cstdint>

#include "battle/battle_sprites.h"
#include "exploration/exploration.h"
#include "exploration/party_change.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_objects.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* LIST_WINDOW_PICTURE = ".\\Graphic\\ShopWindow.png";
constexpr int LIST_WINDOW_X = 20, LIST_WINDOW_Y = 60;
constexpr const char* BLOCK_SOUND = ".\\SE\\Save.wav";
constexpr const char* SPARKLE_PICTURE = "Twinkle.png";
constexpr const char* SPARKLE_SOUND = ".\\SE\\HealBlock.wav";
constexpr const char* USED_BLOCK_PICTURE = "SuperBlockUsed.png";
constexpr uint8_t TOP_HAMMER_LEVEL = 2;

constexpr int NAME_X = 90, RANK_X = 210;
constexpr Color CHOOSABLE_COLOUR = 0x202020;   // (32,32,32)
constexpr Color GREYED_COLOUR = 0xA0A0A0;      // (160,160,160)

// Where a new sparkle starts: up to SPARKLE_SPREAD px either side of the
// partner, SPARKLE_START_ABOVE px above it.
constexpr int SPARKLE_SPREAD = 28;
constexpr double SPARKLE_START_ABOVE = 55;

// The pose: POSE_FRAMES frames.  Lorrim hops (speed from -LORRIM_HOP_SPEED,
// LORRIM_HOP_GRAVITY a frame, turned back once past LORRIM_HOP_SPEED)
// except in the first LORRIM_REST_FRAMES of every LORRIM_HOP_CYCLE; Dakka
// and Sorrel hold their first picture up to POSE_CHANGE_FRAME, when
// Sorrel's sounds.
constexpr int POSE_FRAMES = 60;
constexpr int LORRIM_HOP_CYCLE = 30, LORRIM_REST_FRAMES = 5;
constexpr double LORRIM_HOP_SPEED = 18, LORRIM_HOP_GRAVITY = 1.5;
constexpr int POSE_CHANGE_FRAME = 20;
constexpr const char* SORREL_POSE_SOUND = ".\\SE\\Pachin.wav";

// By partner, the skill rank 1 brings, then rank 2's.  The descriptions
// fit the bottom box (44 bytes of Shift-JIS).
const RankUpSkillNotice SKILL_NOTICES[PARTNER_COUNT][2] = {
    {{"防御を無視して敵１体にダメージを与えるワザ", "「ビリビリそで」が使えるようになる"},
     {"防御を無視して敵１体を何度も撃つスペル", "「電光石火遊泳弾」が使えるようになる"}},
    {{"１ターンの間、べるかへの攻撃を引き受けるワザ", "「みがわり」が使えるようになる"},
     {"大爆発で敵全体にダメージを与えるワザ", "「ロリムばくはつ劇場」が使えるようになる"}},
    {{"幻を見せて、敵の攻撃を外れやすくするスペル", "「F.U.V」が使えるようになる"},
     {"べるかの攻撃力と防御力を上げるスペル", "「千軍一騎の薬」が使えるようになる"}},
    {{"倒れたべるかを復活させるワザ", "「フェニックスの羽」が使えるようになる"},
     {"べるかのＨＰがしばらく回復し続けるスペル", "「漣嶺人形」が使えるようになる"}},
    {{"一度だけ攻撃力を２倍にするワザ", "「はがねのコブシ」が使えるようになる"},
     {"敵１体に圧倒的な一撃をたたき込むスペル", "「一歩滅殺」が使えるようになる"}},
    {{"敵全員の攻撃力を上げ、防御力を下げるワザ", "「ちょうはつ」が使えるようになる"},
     {"太いレーザーで敵をまとめてなぎ払うスペル", "「バスタースパーク」が使えるようになる"}},
};

const char* const RANK_NAMES[TOP_PARTNER_RANK + 1] = {"ランク　ノーマル", "ランク　スーパー", "ランク　ウルトラ"};

bool ValidPartner(int partner) { return partner >= 0 && partner < PARTNER_COUNT; }

bool HammerAtTop() { return gPlayerState.hammerLevel >= TOP_HAMMER_LEVEL; }

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

// The field behind the block's pages and list.
void DrawBlockScene() {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER,
                    LAYER_PLAYER, LAYER_WATER, LAYER_DARKNESS});
}

// The list until a partner who can rank up is taken (returned) or B backs
// out (-1); -1 too when the window was closed.
int ChooseRankUpPartner(int window) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    int8_t highlighted = static_cast<int8_t>(gPlayerState.currentPartner);
    int chosen = -1;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const int rows = PartyListRows();
        DrawBlockScene();
        DrawImage(LIST_WINDOW_X, LIST_WINDOW_Y, window, 0);
        gView.DrawPartnerRankList(highlighted);
        if (const RankUpSkillNotice* notice = SkillNoticeFor(highlighted))
            gView.DrawBottomTextBox(notice->description, notice->skill);

        highlighted = MovePartyCursorByPad(in.pressed, highlighted, rows);
        if (in.pressed & buttonA) {
            if (CanRankUp(highlighted)) {
                Play(gSoundBank.confirmSound);
                chosen = highlighted;
                return LoopStep::Exit;
            }
            Play(gSoundBank.refusalSound);
        }
        if (in.pressed & buttonB) {
            Play(gSoundBank.cancelSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    return chosen;
}

void ShowerWithSparkles() {
    const GameWorld& w = gWorld;
    const int picture = LoadGraphic(SPARKLE_PICTURE);
    PlaySoundFile(SPARKLE_SOUND);
    std::vector<RankUpSparkle> sparkles;
    RunAnimationFrames(
        SPARKLE_FRAMES, [&](int counter) { StepRankUpSparkles(sparkles, counter); },
        [&](int) {
            DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES});
            // The party stands still under the shower.
            gView.DrawPlayer(w.facing, 0, 0, 0, 0);
            gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
            SetTextureFilter(FILTER_BILINEAR);
            for (const RankUpSparkle& s : sparkles)
                if (s.x > 0 && picture > 0) DrawImageRotated(s.x, s.y, 1.0, 0.0, picture, 1, 0);
            SetTextureFilter(FILTER_NEAREST);
            DrawFieldScene({LAYER_WATER, LAYER_DARKNESS});
        });
    ReleaseHandle(picture);
}

// The picture of the partner's pose list for pose frame j, as each partner
// counts it.
int VictoryFrame(int partner, int j) {
    switch (partner) {
        case PARTNER_LORRIM: return j % LORRIM_HOP_CYCLE < LORRIM_REST_FRAMES ? 0 : 1;
        case PARTNER_DAKKA:
        case PARTNER_SORREL: return j <= POSE_CHANGE_FRAME ? 0 : 1;
        default: return j;
    }
}

void StrikeVictoryPose() {
    GameWorld& w = gWorld;
    const int partner = gPlayerState.currentPartner;
    double hopSpeed = -LORRIM_HOP_SPEED;
    RunAnimationFrames(
        POSE_FRAMES,
        [&](int j) {
            if (partner != PARTNER_LORRIM || j % LORRIM_HOP_CYCLE < LORRIM_REST_FRAMES) return;
            w.partnerY += hopSpeed;
            hopSpeed += LORRIM_HOP_GRAVITY;
            if (hopSpeed > LORRIM_HOP_SPEED) hopSpeed = -hopSpeed;
        },
        [&](int j) {
            if (partner == PARTNER_SORREL && j == POSE_CHANGE_FRAME) PlaySoundFile(SORREL_POSE_SOUND);
            ClearDrawTarget();
            DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES});
            SetTextureFilter(FILTER_BILINEAR);
            DrawFieldScene({LAYER_PLAYER});
            gView.DrawPartnerVictoryPose(VictoryFrame(partner, j), w.facing == FACING_LEFT ? 1 : 0);
            SetTextureFilter(FILTER_NEAREST);
        });
}

// The block is used up: its flag is set (and saved), and it loads as a
// used block from now on.
void UseUpBlock(StageObject& block) {
    if (block.flagIndex >= 0 && block.flagIndex < OBJECT_FLAG_COUNT) gWorld.objectFlags[block.flagIndex] = 1;
    block.type = OBJECT_USED_SUPER_BLOCK;
    for (int handle : block.pictures) ReleaseHandle(handle);
    block.pictures.clear();
    AppendGraphic(block.pictures, USED_BLOCK_PICTURE);
    block.timer = 0;
}

}  // namespace

bool CanRankUp(int partner) {
    if (!ValidPartner(partner)) return false;
    const int rank = gPartners[partner].rank;
    return rank == 0 || (rank == 1 && HammerAtTop());
}

const RankUpSkillNotice* SkillNoticeAtRank(int partner, int rank) {
    if (!ValidPartner(partner) || rank < 1 || rank > TOP_PARTNER_RANK) return nullptr;
    return &SKILL_NOTICES[partner][rank - 1];
}

const RankUpSkillNotice* SkillNoticeFor(int partner) {
    if (!ValidPartner(partner)) return nullptr;
    const int rank = gPartners[partner].rank;
    if (rank >= TOP_PARTNER_RANK) return nullptr;
    return SkillNoticeAtRank(partner, rank != 0 && HammerAtTop() ? 2 : 1);
}

const char* RankName(int rank) { return rank >= 0 && rank <= TOP_PARTNER_RANK ? RANK_NAMES[rank] : ""; }

void StepRankUpSparkles(std::vector<RankUpSparkle>& sparkles, int counter) {
    const GameWorld& w = gWorld;
    if (counter % SPARKLE_INTERVAL == 0) {
        RankUpSparkle s;
        s.x = RandomUpTo(2 * SPARKLE_SPREAD) + w.partnerX - SPARKLE_SPREAD - w.cameraX;
        s.y = w.partnerY - SPARKLE_START_ABOVE - w.cameraY;
        sparkles.push_back(s);
    }
    for (RankUpSparkle& s : sparkles) {
        s.y += SPARKLE_FALL;
        if (s.y + w.cameraY > gPlayerState.y + SPARKLE_STOP_BELOW) s.x = SPARKLE_DONE_X;
    }
}

void FieldView::DrawPartnerRankList(int highlighted) {
    DrawPartyRows(highlighted, [this](int partner, int y) {
        const Color colour = CanRankUp(partner) ? CHOOSABLE_COLOUR : GREYED_COLOUR;
        DrawTextWithFont(NAME_X, y, PARTNER_BATTLE_NAMES[partner], colour, listFont);
        DrawTextWithFont(RANK_X, y, RankName(gPartners[partner].rank), colour, listFont);
    });
}

void UseSuperBlock(int object) {
    GameWorld& w = gWorld;
    auto block = [&]() -> StageObject* {
        if (object < 0 || static_cast<size_t>(object) >= w.stageObjects.size()) return nullptr;
        return &w.stageObjects[static_cast<size_t>(object)];
    };
    // Only a fresh block ranks anyone up.
    if (!block() || block()->type != OBJECT_SUPER_BLOCK) return;

    const int window = LoadImageFile(LIST_WINDOW_PICTURE);
    if (w.torchLit) SetPlayerSpriteSet(false);
    PlaySoundFile(BLOCK_SOUND);
    const bool open =
        RunBlockBounce(object, BlockBounce::SUPER_BLOCK) &&
        ShowNoticePage({"これはランクアップブロックだ", "なかまを１人ランクアップさせることができるぞ！"},
                       DrawBlockScene) &&
        ShowNoticePage({"ランクアップすると攻撃力がアップし、", "さらに新しいワザを使えるようになるぞ！"},
                       DrawBlockScene);
    const int chosen = open ? ChooseRankUpPartner(window) : -1;
    if (chosen < 0) {
        // Backed out: the block stays fresh for another time.
        ReleaseHandle(window);
        return;
    }

    if (chosen != gPlayerState.currentPartner) RunPartnerSwap(chosen, PartnerSwap::RANK_UP);
    ShowerWithSparkles();
    StrikeVictoryPose();

    gPartners[chosen].rank += 1;
    if (StageObject* b = block()) UseUpBlock(*b);
    ReleaseHandle(window);
}
