// A night's rest at home: the bed's question, the partner hopping into the
// player's arms, the party going in at the door while the music fades, a
// dark night that restores HP and spirit, and the player stepping out
// again while the music comes back.
#include <algorithm>
#include <cmath>

#include "events/scene_toolkit.h"
#include "exploration/door_sequence.h"
#include "exploration/exploration.h"
#include "exploration/yes_no_choice.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int HOME_DOOR = 0;
constexpr int HAMMER_SOUND_FRAME = 5;
constexpr int HOP_FRAMES = 20;
constexpr double HOP_START_SPEED = -10;
constexpr double HOP_REACH = 60;
constexpr double HOP_STEP = 3;
constexpr double HOP_SHRINK = 0.05;
// The music fades out over sixty counts of the counter.
constexpr int MUSIC_FADE_COUNTS = 60;

// The area music follows a counter: each frame of the way in raises it
// and then sets the volume from it, each frame of the way out sets the
// volume from it and then lowers it.  Silent from 60 on, the full setting
// at 0 and below.
class MusicCounter {
public:
    void Up() {
        ++count_;
        Apply();
    }
    void Down() {
        Apply();
        --count_;
    }

private:
    void Apply() const {
        const int bgm = gConfig.bgmVolume;
        const int volume = std::clamp(bgm - bgm * count_ / MUSIC_FADE_COUNTS, 0, std::max(bgm, 0));
        SetSoundVolume(volume, gSoundBank.areaMusic);
    }
    int count_ = 0;
};

// Behind the question, the field as its own frame draws it.
void DrawFieldBehindQuestion() {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_PARTNER, LAYER_PLAYER_BLINKING});
}

// The layer orders of the door frames.  Going in, the door opens behind the
// player and closes in front of him; coming out, the door is in front of the
// player while it opens and closes, as when leaving a village house.  The
// partner hopped into the player's arms: it is in none of them.
constexpr DoorLayer WAY_IN[] = {DOOR_LAYER_BACKGROUND, DOOR_LAYER_SMOOTH, DOOR_LAYER_OBJECTS_BUT_DOORS,
                                DOOR_LAYER_NPCS,       DOOR_LAYER_DOOR,   DOOR_LAYER_PLAYER};
constexpr DoorLayer SHUTTING_IN[] = {DOOR_LAYER_BACKGROUND, DOOR_LAYER_SMOOTH, DOOR_LAYER_OBJECTS_BUT_DOORS,
                                     DOOR_LAYER_NPCS,       DOOR_LAYER_PLAYER, DOOR_LAYER_DOOR};
constexpr DoorLayer WAY_OUT[] = {DOOR_LAYER_BACKGROUND, DOOR_LAYER_SMOOTH, DOOR_LAYER_OBJECTS_BUT_DOORS,
                                 DOOR_LAYER_NPCS, DOOR_LAYER_PLAYER, DOOR_LAYER_DOOR};

void DrawNight() {
    gView.DrawFieldBackground();
    gView.DrawStageObjects();
}

// The partner jumps from beside the player into his arms, shrinking away.
bool HopIntoThePlayer(MusicCounter& music) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const double toward = p.x > w.partnerX ? 1 : -1;
    w.partnerX = p.x - toward * HOP_REACH;
    w.partnerY = p.y;
    double vy = HOP_START_SPEED;
    return RunTimedLoop(HOP_FRAMES, [&](int i) {
        music.Up();
        w.partnerY += vy;
        vy += 1;
        w.partnerX += toward * HOP_STEP;
        gView.DrawFieldBackground();
        SetTextureFilter(FILTER_BILINEAR);
        gView.DrawStageObjects();
        gView.DrawPlayer(w.facing, 0, 0, 0, 0);
        gView.DrawPartnerScaled(1 - HOP_SHRINK * i);
        SetTextureFilter(FILTER_NEAREST);
    });
}

// Everything after the bed was chosen; false when the window was closed.
bool SpendTheNight() {
    PlayerState& p = gPlayerState;
    MusicCounter music;
    if (!HopIntoThePlayer(music)) return false;

    const DoorScene in{HOME_DOOR, WAY_IN, [&] { music.Up(); }};
    if (!SwingDoorOpen(in) || !WalkUpToDoor(in)) return false;
    if (!SwingDoorShut({HOME_DOOR, SHUTTING_IN})) return false;

    // The party is inside: only the house and the stage are seen.
    if (!RunScreenFade(Fade::OUT, [](int) { DrawNight(); })) return false;
    p.hp = p.maxHp;
    p.spiritPower = p.maxSpiritPower;
    PlaySoundFile(".\\SE\\Rest.mp3");
    if (!RunScreenFade(Fade::IN, [](int) { DrawNight(); })) return false;

    // The player comes out alone: the partner stays out of sight (it is
    // not drawn) until the rest ends and puts it back where it stood
    // before the question.
    const DoorScene out{HOME_DOOR, WAY_OUT, [&] { music.Down(); }};
    return SwingDoorOpen(out) && WalkOnTheSpot(out) && SwingDoorShut(out);
}

}  // namespace

void RestAtHome() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const double keptX = std::trunc(w.partnerX), keptY = std::trunc(w.partnerY);
    p.vx = 0;
    const int cursor = LoadChoiceCursor();
    // A swing caught at its sounding frame sounds once while the question
    // stands over it.
    if (w.actionTimer == HAMMER_SOUND_FRAME) PlaySoundHandle(gSoundBank.hammerSound, PLAY_BACKGROUND, 1);

    if (AskYesNo({"ベッドインしますか？"}, DrawFieldBehindQuestion, cursor, PageClose::SILENT) == YesNo::YES) {
        SpendTheNight();
        w.partnerX = keptX;
        w.partnerY = keptY;
    }
    ReleaseHandle(cursor);
}
