/*
 * Runs the recurring beats of a story scene by moving shared state (the player, the partner, the
 * camera, the sound handles) and calling the scene's own drawing back on each frame. Most frame
 * loops go through RunTimedLoop; the conditional walk pumps messages and flips by itself. A false
 * result travels up from those loops, and the cleanup after them still runs, so handles loaded
 * here are released even after a close. Some pieces work in pairs: a forced partner is later
 * restored, and scene music or a jingle that was started is later ended through the handle it
 * returned.
 */
#include "events/scene_toolkit.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "battle/battle_entry.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "platform/platform.h"
#include "shell/file_select.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

int PictureHeight(int picture) {
    int width = 0, height = 0;
    GetImageSize(picture, &width, &height);
    return height;
}

void PlayAreaMusicFromStart() { PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1); }

}  // namespace

bool RunScreenFade(Fade fade, const std::function<void(int frame)>& scene, int coverBottom) {
    return RunTimedLoop(SCENE_FADE_FRAMES, [&](int k) {
        if (scene) scene(k);
        // The scene is drawn before the blend changes, so only the black rectangle is translucent.
        // On frame 10 a fade out has opacity 90 and a fade in 180.
        SetBlendMode(BLEND_ALPHA, FadeOpacity(fade, k));
        DrawRectShape(0, 0, SCREEN_WIDTH, coverBottom, MakeColor(0, 0, 0), 1);
        // The blend mode stays set between draws, so without this reset the next frame's scene
        // would be drawn with the fade's opacity.
        SetBlendMode(BLEND_OPAQUE, 255);
    });
}

// ---------------------------------------------------------------------------
// The scene frame
// ---------------------------------------------------------------------------
void DrawSceneFrame(const std::function<void()>& actors) {
    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    if (actors) actors();
    SetTextureFilter(FILTER_NEAREST);
}

void DrawAtStagePoint(int picture, double x, double y, bool mirror) {
    // Stage to screen: with the camera at x 600, a picture at stage x 1000 lands at 400. Fractions
    // are passed on here, whereas SurpriseMarkPoint cuts them off.
    DrawImageRotated(x - gWorld.cameraX, y - gWorld.cameraY, 1.0, 0.0, picture, 1, mirror ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Surprise marks
// ---------------------------------------------------------------------------
SurprisedActor SurprisedPlayer() {
    const PlayerState& p = gPlayerState;
    return {p.x, p.y, FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING])};
}

SurprisedActor SurprisedPartner() {
    const int partner = gPlayerState.currentPartner;
    // The poses of all partners lie in one flat list, a block of PARTNER_POSES_EACH per partner.
    // The range check keeps an index outside 0 to PARTNER_COUNT - 1 from reading past it; picture
    // 0 is then used.
    const int picture = partner >= 0 && partner < PARTNER_COUNT
                            ? FirstPicture(gView.partnerPoses[partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE])
                            : 0;
    return {gWorld.partnerX, gWorld.partnerY, picture};
}

MarkCentre SurpriseMarkPoint(const SurprisedActor& actor) {
    const int h = PictureHeight(actor.standingPicture);
    // With y 298.6, a picture 75 high and the camera at 0, the mark's y is 298 - 37 - 20 = 241.
    return {static_cast<int>(actor.x) - gWorld.cameraX,
            static_cast<int>(actor.y) - h / 2 - gWorld.cameraY - SURPRISE_MARK_RISE};
}

bool ShowSurpriseMarks(std::initializer_list<SurprisedActor> actors, const std::function<void()>& scene, int frames) {
    PlaySoundHandle(gSoundBank.noticeSound, PLAY_BACKGROUND, 1);
    return RunTimedLoop(frames, [&](int) {
        ClearDrawTarget();
        if (scene) scene();
        for (const SurprisedActor& actor : actors) {
            // Worked out anew each frame, so the mark follows a camera the scene moves. The
            // actor's position is a copy taken before the call, so an actor that walks during the
            // beat leaves its mark behind.
            const MarkCentre mark = SurpriseMarkPoint(actor);
            DrawImageRotated(mark.x, mark.y, 1.0, 0.0, gView.exclaimMark, 1, 0);
        }
    });
}

// ---------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------
namespace {

// Both get the same step, so the gap between them holds; y is untouched. Moving and counting come
// before the drawing, so the picture shows the new position.
void WalkOneFrame(int& walkCounter, const std::function<void(int)>& scene, double step) {
    gPlayerState.x += step;
    gWorld.partnerX += step;
    ++walkCounter;
    if (scene) scene(walkCounter);
}

}  // namespace

bool RunPartyWalk(int frames, int& walkCounter, const std::function<void(int walkCounter)>& scene, double step) {
    return RunTimedLoop(frames, [&](int) { WalkOneFrame(walkCounter, scene, step); });
}

// Its own loop: the end is a condition the scene gives, not a count.
bool RunPartyWalkWhile(const std::function<bool()>& goOn, int& walkCounter,
                       const std::function<void(int walkCounter)>& scene, double step) {
    // The cap is checked before goOn. At 4 px a frame it allows 8000 px, and reaching it is
    // reported like a normal end.
    for (int frame = 0; frame < SCENE_WALK_CAP && goOn(); ++frame) {
        // A close is noticed before the step, so the party does not move in that frame.
        if (PumpWindowMessages() != 0) return false;
        WalkOneFrame(walkCounter, scene, step);
        FlipScreen();
    }
    // Catches a close that came during the last frame, or when goOn failed at once and the loop
    // never ran.
    return PumpWindowMessages() == 0;
}

// ---------------------------------------------------------------------------
// The forced partner
// ---------------------------------------------------------------------------
int ForcePartner(int partner, PartnerSprites sprites) {
    const int kept = gPlayerState.currentPartner;
    // Must come before the load, which takes no argument and so depends on the partner set here.
    gPlayerState.currentPartner = partner;
    if (sprites == PartnerSprites::RELOADED) gView.LoadPartnerSprites();
    return kept;
}

// Pass the same `sprites` as to ForcePartner: KEPT after a RELOADED change would leave the forced
// partner's pictures loaded for the restored one.
void RestorePartner(int kept, PartnerSprites sprites) {
    gPlayerState.currentPartner = kept;
    if (sprites == PartnerSprites::RELOADED) gView.LoadPartnerSprites();
}

// ---------------------------------------------------------------------------
// Scene music
// ---------------------------------------------------------------------------
int StartSceneMusic(const char* file) {
    // Only stopped, not released, so the same handle can be started again when the scene's track
    // ends.
    StopSoundHandle(gSoundBank.areaMusic);
    const std::string path = std::string(".\\BGM\\") + file;
    const int track = LoadSoundFile(path.c_str(), 3);
    SetSoundVolume(gConfig.bgmVolume, track);
    PlaySoundHandle(track, PLAY_LOOP, 1);
    return track;
}

// The caller's variable is set to 0 through the reference, so it no longer holds a released
// handle. The old track is silent before any area music begins.
void EndSceneMusic(int& track, AfterSceneMusic after) {
    StopSoundHandle(track);
    ReleaseHandle(track);
    track = 0;
    switch (after) {
        case AfterSceneMusic::AREA_MUSIC: PlayAreaMusicFromStart(); break;
        case AfterSceneMusic::NEW_AREA_MUSIC: PlayAreaMusic(); break;
        case AfterSceneMusic::SILENCE: break;
    }
}

// ---------------------------------------------------------------------------
// The event battle
// ---------------------------------------------------------------------------
bool RunSceneBattle(const std::function<int()>& entry, TransitionMusic music, KeptPlayer kept, int sceneMusic,
                    int8_t firstStrike) {
    PlayerState& p = gPlayerState;
    // True for both whole-pixel choices. The cast cuts toward zero, so 412.7 becomes 412 and -0.5
    // becomes 0.
    const bool whole = kept != KeptPlayer::EXACT;
    const double x = whole ? static_cast<int>(p.x) : p.x;
    const double y = whole ? static_cast<int>(p.y) : p.y;
    const double vx = p.vx, vy = p.vy;
    // The track is stopped but not released; the handle still belongs to the caller.
    StopSoundHandle(sceneMusic);
    gView.PlayBattleStartTransition(firstStrike, static_cast<uint8_t>(music));
    // With no entry given, the battle counts as won.
    const int result = entry ? entry() : BATTLE_WON;
    // The kept values are not put back on this path. Every result other than BATTLE_LOST falls
    // through to the restore below.
    if (result == BATTLE_LOST) {
        RunGameOver();
        return false;
    }
    p.x = x;
    p.y = y;
    if (kept != KeptPlayer::WHOLE_PIXELS_ONLY) {
        p.vx = vx;
        p.vy = vy;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The join notice
// ---------------------------------------------------------------------------
void JoinParty(int partySize) {
    PlayerState& p = gPlayerState;
    // A size below 1 becomes 1 and one above PARTNER_COUNT becomes that count, so the index below
    // stays within the list: size 1 gives partner 0.
    p.partnerCount = std::clamp(partySize, 1, PARTNER_COUNT);
    p.currentPartner = p.partnerCount - 1;
    gView.LoadPartnerSprites();
}

int StartJoinJingle() {
    gView.DrawMessageBox(" ", "", "", 1, 0);
    StopSoundHandle(gSoundBank.areaMusic);
    const int jingle = LoadSoundFile(JOIN_JINGLE, 3);
    PlaySoundHandle(jingle, PLAY_BACKGROUND, 1);
    return jingle;
}

void KeepAreaMusicUnderJingle(int jingle) {
    // Both tests matter: without the first the area music would sound over the jingle, and without
    // the second it would restart on every frame.
    if (!IsSoundPlaying(jingle) && !IsSoundPlaying(gSoundBank.areaMusic)) PlayAreaMusicFromStart();
}

void EndJoinJingle(int& jingle) {
    StopSoundHandle(jingle);
    // Area music that already came in under the notice pages plays on without a jump back to its
    // start.
    if (!IsSoundPlaying(gSoundBank.areaMusic)) PlayAreaMusicFromStart();
    ReleaseHandle(jingle);
    jingle = 0;
}

bool ShowJoinNotice(int partySize, std::span<const PageLines> pages, const std::function<void(size_t page)>& scene) {
    JoinParty(partySize);
    int jingle = StartJoinJingle();
    bool open = true;
    // A close during one page skips the rest, but the jingle is still ended below.
    for (size_t i = 0; i < pages.size() && open; ++i)
        open = ShowNoticePage(pages[i], [&] {
            KeepAreaMusicUnderJingle(jingle);
            if (scene) scene(i);
        });
    EndJoinJingle(jingle);
    return open;
}

// ---------------------------------------------------------------------------
// The power peach
// ---------------------------------------------------------------------------
bool ShowPowerPeach(const std::function<void()>& scene, PeachShown shown) {
    const PlayerState& p = gPlayerState;
    const int peach = LoadGraphic("Item-PowerPeach.png");
    PlaySoundFile(".\\SE\\power36.wav");
    const PageLines pages[] = {{"パワーピーチをゲット！"}, {"べるかの攻撃力が強化されるぞ！"}};
    bool open = true;
    for (size_t i = 0; i < std::size(pages) && open; ++i) {
        // The first page shows the peach in either mode; the second only with BOTH_PAGES.
        const bool withPeach = i == 0 || shown == PeachShown::BOTH_PAGES;
        open = ShowNoticePage(pages[i], [&] {
            if (scene) scene();
            // `p` refers to the live player state, so the peach stays above him if the scene moves
            // him.
            if (withPeach) DrawAtStagePoint(peach, p.x, p.y - POWER_PEACH_RISE);
        });
    }
    // The menu runs even after a close: its own loop then ends at once.
    RunPowerUpMenu();
    ReleaseHandle(peach);
    // The second test covers a close during the menu, whose result is not otherwise looked at.
    return open && PumpWindowMessages() == 0;
}

// ---------------------------------------------------------------------------
// The room change
// ---------------------------------------------------------------------------
void ChangeRoom(Place to, RoomReload reload, RoomVillagers villagers) {
    GameWorld& w = gWorld;
    // World and area are set first because LoadStageData is not handed the place. The old grid,
    // objects and items go before the load, while they are still the old stage's.
    w.world = to.world;
    w.area = to.area;
    FreeCollisionGrid();
    ClearStageObjects();
    ClearLyingItems();
    LoadStageData(false);
    if (reload == RoomReload::GRAPHICS_BANK) gView.LoadGraphicsBank();
    else gView.LoadStageGraphics();
    // This has to follow the loads, which would otherwise bring the villagers back.
    if (villagers == RoomVillagers::EMPTIED) {
        // Handles are released before the lists are cleared, since clearing drops the numbers
        // needed to release them. Villagers and their frames are emptied together: a scene then
        // adds one entry to each, as the return gate does for Oskie, and the two lists stay in
        // step.
        for (const FrameList& frames : gView.npcFrames)
            for (int picture : frames) ReleaseHandle(picture);
        gView.npcFrames.clear();
        w.npcs.clear();
    }
}

// ---------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------
void EndScene(int16_t storyValue, std::initializer_list<int> loaded) {
    // The handles come by value, so the caller's own variables keep the old numbers and must not
    // be drawn or played afterwards. An empty list releases nothing and only the story value is
    // written.
    for (int handle : loaded) ReleaseHandle(handle);
    gWorld.storyProgress = storyValue;
}
