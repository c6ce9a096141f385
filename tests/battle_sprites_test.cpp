// The battle's actors and small pieces, drawn into the headless back buffer
// from flat pictures put into the frame lists, so a pixel tells which
// picture was drawn and where.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_pieces.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "harness/battle_fixture.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;

int Flat(uint32_t rgb, int size = 20) { return FlatPicture(size, size, rgb); }

void Fill(uint32_t rgb) { DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, rgb, 1); }

// Every pixel of the back buffer is `rgb`.
bool ScreenIs(uint32_t rgb) {
    std::vector<uint32_t> pixels;
    if (!ReadBackBuffer(pixels)) return false;
    for (uint32_t p : pixels)
        if (Rgb(p) != rgb) return false;
    return true;
}

class BattleDraw : public BattleTest {
protected:
    uint32_t At(int x, int y) const { return Rgb(game_.Pixel(x, y)); }

    // After a draw: blend, tint and filter are back to plain, so a flat
    // picture shows its own colour.
    void ExpectPlainDrawState() {
        DrawImage(0, 0, Flat(WHITE, 4), 1);
        EXPECT_EQ(At(1, 1), WHITE);
    }
};

}  // namespace

TEST_F(BattleDraw, ThePlayerShowsThePictureItsStateAndPoseAskFor) {
    PlayerState& p = gPlayerState;
    const uint32_t STAND = 0x4080C0, PINCH = 0xC04080, DOWN = 0x80C040, JUMP = 0x6060A0;
    const uint32_t PILLAR = 0xA0A060, FLASH = 0xF0F0F0;
    for (FrameList& list : gView.playerFrames) list.clear();
    gView.playerFrames[PLAYER_FRAMES_STANDING] = {Flat(STAND)};
    gView.playerFrames[PLAYER_FRAMES_PINCH] = {Flat(PINCH)};
    gView.playerFrames[PLAYER_FRAMES_DOWN] = {Flat(DOWN)};
    gView.playerFrames[PLAYER_FRAMES_JUMP] = {Flat(JUMP)};
    gBattleView.pillarPicture = Flat(PILLAR, 40);
    gBattleView.pillarSilhouette = Flat(FLASH, 40);
    p.x = 300;
    p.y = 200;
    p.homeX = 140;
    p.homeY = 314;
    p.maxHp = 20;

    struct Case {
        const char* what;
        int hp;
        int16_t pose;
        bool pillar, asleep;
        uint32_t atPlayer, lower, atHome;   // (x, y), (x, y + 22), (homeX, homeY - 10)
    } cases[] = {
        {"HP 0 stands, not in the pinch", 0, 0, false, false, STAND, BLACK, BLACK},
        {"HP at exactly 30 % is the pinch", 6, 0, false, false, PINCH, BLACK, BLACK},
        {"HP above 30 % stands", 7, 0, false, false, STAND, BLACK, BLACK},
        {"a pose shows its list's first picture", 20, PLAYER_FRAMES_JUMP, false, false, JUMP, BLACK, BLACK},
        {"pose 11 lies 17 px lower", 20, 11, false, false, BLACK, DOWN, BLACK},
        {"asleep lies whatever the pose", 20, PLAYER_FRAMES_JUMP, false, true, BLACK, DOWN, BLACK},
        {"the pillar forces standing and covers home", 6, PLAYER_FRAMES_JUMP, true, true, STAND, BLACK, PILLAR},
        {"pose 6 flashes the pillar's silhouette", 20, 6, true, false, STAND, BLACK, FLASH},
        {"a pose past the lists draws nothing", 20, 12, false, false, BLACK, BLACK, BLACK},
        {"a negative pose draws nothing", 20, -1, false, false, BLACK, BLACK, BLACK},
    };
    for (const Case& c : cases) {
        Fill(BLACK);
        p.hp = c.hp;
        gPillarUp = c.pillar;
        gPlayerAsleep = c.asleep;
        DrawPlayerSprite(c.pose);
        EXPECT_EQ(At(300, 200), c.atPlayer) << c.what;
        EXPECT_EQ(At(300, 222), c.lower) << c.what;
        EXPECT_EQ(At(140, 304), c.atHome) << c.what;
    }
    gPillarUp = gPlayerAsleep = 0;

    // Poison tints green; the red field halves the opacity; both end with the draw.
    p.hp = 20;
    p.statuses = {{STATUS_POISON, 3}};
    Fill(BLACK);
    DrawPlayerSprite(0);
    EXPECT_EQ(At(300, 200), 0x008000u);
    ExpectPlainDrawState();
    p.statuses.clear();
    gRedField = 1;
    Fill(BLACK);
    DrawPlayerSprite(0);
    const uint32_t half = At(300, 200);
    EXPECT_NEAR(static_cast<int>(half >> 16), 0x40 / 2, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0xC0 / 2, 2);
    ExpectPlainDrawState();
    gRedField = 0;

    // A pose animation of nine pictures plays 0, 0, 0, 1, 1, 1, 2, 2, 2, one flip each.
    FrameList nine;
    std::vector<uint32_t> colours;
    for (int i = 0; i < 9; ++i) {
        colours.push_back(0x101010u * static_cast<uint32_t>(i + 2));
        nine.push_back(Flat(colours.back()));
    }
    gView.playerPoses[PLAYER_POSE_BSHOT] = nine;
    std::vector<uint32_t> shown;
    const int start = game_.Frame();
    for (int k = 1; k <= 10; ++k) game_.AtFrame(start + k, [&] { shown.push_back(At(300, 200)); });
    PlayPlayerPoseAnimation(PLAYER_POSE_BSHOT);
    EXPECT_EQ(game_.Frame() - start, 9);
    EXPECT_EQ(shown, (std::vector<uint32_t>{colours[0], colours[0], colours[0], colours[1], colours[1], colours[1],
                                            colours[2], colours[2], colours[2]}));
}

TEST_F(BattleDraw, PartnerAndEnemiesShowThePictureTheirStateAsksFor) {
    // A knocked-out partner shows its hit picture whatever the pose.
    const uint32_t IDLE = 0x3070B0, KO = 0xB07030;
    gPlayerState.currentPartner = PARTNER_OMRA;
    gView.partnerPoses[PARTNER_POSE_IDLE] = {Flat(IDLE)};
    gView.partnerPoses[PARTNER_POSE_DAMAGE] = {Flat(KO)};
    for (int16_t turns : {2, 0}) {
        Fill(BLACK);
        gPartnerKoTurns = turns;
        DrawPartnerSprite(0);
        EXPECT_EQ(At(60, 300), turns ? KO : IDLE) << turns;
    }

    // Partner 0's victory plays once: picture min(frame, 3n - 3) / 3, then
    // stays on its last picture; standing on y 415 - its height.
    const uint32_t V[3] = {0x602020, 0x206020, 0x202060};
    gView.partnerVictoryFrames[PARTNER_OMRA] = {Flat(V[0]), Flat(V[1]), Flat(V[2])};
    const struct {
        int8_t frame;
        int picture;
    } victory[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {7, 2}, {100, 2}};
    for (const auto& v : victory) {
        Fill(BLACK);
        DrawResultPartner(1.0f, true, v.frame);
        EXPECT_EQ(At(60, 395), V[v.picture]) << int{v.frame};
    }

    // An evading enemy keeps its idle picture when the caller sets the hit pose.
    const uint32_t A = 0x50A050, B = 0xA050A0, C = 0x5050A0, D = 0xA0A050;
    auto lists = [](int kind) { return &gView.enemyFrames[kind * ENEMY_LISTS_EACH]; };
    PlaceEnemy(0, 0, 400, 300);
    lists(0)[0] = {Flat(A), Flat(B)};
    lists(0)[1] = {Flat(C)};
    gEnemies[0].pose = 1;
    for (uint8_t evaded : {1, 0}) {
        Fill(BLACK);
        gAttackEvaded = evaded;
        DrawEnemies();
        EXPECT_EQ(At(400, 300), evaded ? A : C) << int{evaded};
    }
    gAttackEvaded = 0;

    // Idle speeds by kind: DrawEnemies animates list 0; DrawEnemy animates
    // the pose's list (2 here) for the kinds it names, list 0 for the rest.
    const struct {
        int kind;
        int frameCounter;
        uint32_t idle, single;
    } speeds[] = {
        {0, 4, B, B},     // every 4, list 0
        {10, 8, B, D},    // every 8, pose list
        {28, 10, B, D},   // every 10
        {33, 10, A, D},   // every 12; every 10
        {34, 4, A, B},    // every 8; every 4, list 0
        {46, 8, A, D},    // every 10; every 8
        {49, 16, B, D},   // every 16
        {50, 4, A, B},    // every 30; every 4, list 0
    };
    for (const auto& s : speeds) {
        ResetBattleState();
        PlaceEnemy(0, s.kind, 400, 300);
        lists(s.kind)[0] = {Flat(A), Flat(B)};
        lists(s.kind)[2] = {Flat(C), Flat(D)};
        gBattleView.frameCounter = s.frameCounter;
        Fill(BLACK);
        DrawEnemies();
        EXPECT_EQ(At(400, 300), s.idle) << "kind " << s.kind;
        gEnemies[0].pose = 2;
        Fill(BLACK);
        DrawEnemy(0, 0);
        EXPECT_EQ(At(400, 300), s.single) << "kind " << s.kind;
    }

    // Lists, frames and slots outside their tables draw nothing.
    gEnemies[0].alive = 0;
    Fill(BLACK);
    DrawEnemy(0, 0);
    DrawEnemy(9, 0);
    DrawEnemyEffectFrame(0, 12, 0);
    DrawEnemyEffectFrame(-1, 0, 0);
    DrawEnemyScaled(8, 0, 1.0f);
    DrawEnemyBulletImage(100, 100, 0, 200);
    gActingEnemy = 200;
    DrawActingEnemyBBullet(100, 100, 0, 0);
    DrawActingEnemyCBullet(100, 100, 0);
    DrawBattlePlayerPose(25, 0);
    DrawBattlePlayerPose(PLAYER_POSE_BSHOT, 99);
    DrawPlayerPoseMirrored(-1, 0);
    DrawPartnerSprite(10);
    DrawPartnerAnimFrame(PARTNER_POSE_IDLE, 5);
    DrawPartnerActionFrame(9, 0);
    DrawItemIcon(100, 100, 99);
    EXPECT_TRUE(ScreenIs(BLACK));
}

TEST_F(BattleDraw, PiecesDrawWhereAndWhenTheirStateSays) {
    gPlayerState.x = 300;
    gPlayerState.y = 300;

    // Stamps: nothing below 0 or past the table; 1 at full size, above it 0.9.
    gView.ratingStamps[1] = Flat(RED, 100);
    gView.ratingStamps[2] = Flat(GREEN, 100);
    const struct {
        int8_t rating;
        uint32_t centre, edge;   // (250, 180) and 47 px right of it
    } stamps[] = {{-1, BLACK, BLACK}, {1, RED, RED}, {2, GREEN, BLACK}, {5, BLACK, BLACK}};
    for (const auto& s : stamps) {
        Fill(BLACK);
        DrawRatingStamp(s.rating);
        EXPECT_EQ(At(250, 180), s.centre) << int{s.rating};
        EXPECT_EQ(At(297, 180), s.edge) << int{s.rating};
    }

    // The hit spark grows to frame 7, then the second picture fades from
    // fully opaque at frame 8.
    gBattleView.hitSparks[0] = Flat(GREEN, 40);
    gBattleView.hitSparks[1] = Flat(RED, 40);
    Fill(BLUE);
    DrawHitSpark(200, 200, 4);
    EXPECT_EQ(At(200, 200), GREEN);
    EXPECT_EQ(At(215, 200), BLUE);
    Fill(BLUE);
    DrawHitSpark(200, 200, 8);
    EXPECT_EQ(At(200, 200), RED);
    Fill(BLUE);
    DrawHitSpark(200, 200, 30);
    EXPECT_NE(At(200, 200), RED);
    EXPECT_NE(At(200, 200), BLUE);
    ExpectPlainDrawState();

    // The blind darkness only while the partner stands at x 60; over an
    // enemy only while blind as well.
    gView.blindSpot = Flat(WHITE, 120);
    const struct {
        float partnerX;
        uint8_t blind;
        bool overEnemy;
        bool dark;
    } blinds[] = {{60.0f, 0, false, true}, {61.0f, 0, false, false}, {60.0f, 0, true, false},
                  {60.0f, 1, true, true},  {59.5f, 1, true, false}};
    for (const auto& b : blinds) {
        gPartnerX = b.partnerX;
        gBlind = b.blind;
        Fill(BLUE);
        b.overEnemy ? DrawBlindDarknessOverEnemy() : DrawBlindDarkness();
        EXPECT_EQ(At(10, 10), b.dark ? BLACK : BLUE) << b.partnerX << " " << int{b.blind};
        EXPECT_EQ(At(300, 300), b.dark ? WHITE : BLUE) << b.partnerX << " " << int{b.blind};
        EXPECT_EQ(At(300, 370), b.dark ? BLACK : BLUE) << b.partnerX << " " << int{b.blind};
    }
    gPartnerX = 60;
    gBlind = 0;

    // The speech windows: empty lines show the cursor at once; three
    // characters take eight calls at 0.4 a call; a restart types again.
    gBattleView.messageWindow = FlatPicture(620, 120, 0x808080);
    gView.nextCursor = Flat(RED, 16);
    auto cursor = [this] { return At(575, 85) == RED; };
    DrawPartnerSpeech("", "", "", false);
    EXPECT_TRUE(cursor());
    DrawPartnerSpeech("あいう", "", "", true);
    for (int call = 1; call <= 7; ++call) {
        DrawPartnerSpeech("あいう", "", "", false);
        EXPECT_FALSE(cursor()) << call;
    }
    DrawPartnerSpeech("あいう", "", "", false);
    EXPECT_TRUE(cursor());
    DrawPartnerSpeech("あいう", "", "", true);   // still complete, then restarted
    EXPECT_TRUE(cursor());
    DrawPartnerSpeech("あいう", "", "", false);
    EXPECT_FALSE(cursor());
    // The other window counts on its own.
    DrawBattleSpeech("", "", "", true, 300, 300, false);
    DrawBattleSpeech("あ", "", "", false, 300, 300, false);
    EXPECT_FALSE(cursor());
    DrawBattleSpeech("あ", "", "", false, 300, 300, false);
    DrawBattleSpeech("あ", "", "", false, 300, 300, false);
    EXPECT_TRUE(cursor());
}

TEST(BattlePictureMakers, GreyAndMaskFollowTheFilesPixels) {
    const std::string folder = HeadlessGame::TempFolder("battle-makers");
    HeadlessGame game(folder);
    ASSERT_TRUE(game.Started());
    // The key; a colour that packs like the key on the 16-bit screen; a
    // clear pixel that is not the key; a visible pixel.
    RgbaImage image;
    image.width = 4;
    image.height = 1;
    image.pixels = {0, 123, 140, 255, 4, 121, 143, 255, 200, 50, 50, 0, 90, 0, 0, 255};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(image, bytes));
    const std::string path = folder + "/Sprite.png";
    ASSERT_TRUE(WriteWholeFile(path, bytes));

    Fill(RED);
    const int mask = MakeMaskImage(path.c_str());
    ASSERT_GT(mask, 0);
    DrawImage(0, 0, mask, 1);
    EXPECT_EQ(Rgb(game.Pixel(0, 0)), RED);
    EXPECT_EQ(Rgb(game.Pixel(1, 0)), RED);
    EXPECT_EQ(Rgb(game.Pixel(2, 0)), RED);
    EXPECT_EQ(Rgb(game.Pixel(3, 0)), WHITE);

    // Grey 0.298912 R + 0.586611 G + 0.114478 B, truncated; alpha kept.
    Fill(BLUE);
    const int grey = MakeGreyscaleImage(path.c_str());
    ASSERT_GT(grey, 0);
    DrawImage(0, 0, grey, 1);
    EXPECT_EQ(Rgb(game.Pixel(0, 0)), 0x585858u);   // 88.18
    EXPECT_EQ(Rgb(game.Pixel(2, 0)), BLUE);
    EXPECT_EQ(Rgb(game.Pixel(3, 0)), 0x1A1A1Au);   // 26.90

    EXPECT_EQ(MakeMaskImage((folder + "/Missing.png").c_str()), 0);
    EXPECT_EQ(MakeGreyscaleImage((folder + "/Missing.png").c_str()), 0);
}
