// The music and sound effects: one row per file, each a tone or chord of
// its own pitch so the sounds can be told apart by ear.  Music is a few
// seconds long (it loops); effects are short blips.
#include "tools/assetgen/sounds.h"

#include "tools/assetgen/output.h"
#include "tools/encode/audio_encode.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

enum class Format { Wav, Ogg, Mp3 };

struct SoundRow {
    const char* path;    // under the game folder
    double root;         // Hz
    int voices;          // 1 a tone, 2 a fifth, 3 a major chord
    double seconds;
};

// Played through the bank, by file name, or as area and battle music.
const SoundRow kSounds[] = {
    // Music.
    {"BGM/Title.mp3", 262, 3, 4.0},
    {"BGM/Battle.mp3", 330, 3, 3.0},
    {"BGM/Victory.mp3", 392, 3, 2.5},
    {"BGM/Battle-Old.mp3", 311, 3, 3.0},
    {"BGM/Victory-Old.mp3", 370, 3, 2.5},
    {"BGM/Battle2.ogg", 349, 3, 3.0},
    {"BGM/Stage0.mp3", 294, 3, 4.0},
    {"BGM/Cave.mp3", 220, 2, 4.0},
    {"BGM/Town.mp3", 247, 3, 4.0},
    {"BGM/Shop.mp3", 415, 3, 3.0},
    {"BGM/Drovo.mp3", 196, 3, 3.0},
    {"BGM/Dojo.mp3", 233, 2, 3.0},
    {"BGM/Forest.mp3", 277, 3, 4.0},
    {"BGM/Chikurin.mp3", 208, 3, 4.0},
    {"BGM/Hakusenkan.mp3", 185, 2, 4.0},
    {"BGM/stage3_titei2.mp3", 175, 2, 4.0},
    {"BGM/stage4_mae.mp3", 440, 3, 4.0},
    {"BGM/stage4_ato.mp3", 466, 3, 4.0},
    {"BGM/Stage5.ogg", 165, 2, 4.0},
    {"BGM/LevelUp.mp3", 480, 3, 3.0},
    // The bank's effects.
    {"SE/Select.wav", 880, 1, 0.12},
    {"SE/Cancel.ogg", 450, 2, 0.2},
    {"SE/MoveCursor.wav", 1320, 1, 0.05},
    {"SE/Menu.wav", 660, 2, 0.2},
    {"SE/Bubu.wav", 150, 1, 0.3},
    {"SE/Jump.wav", 587, 1, 0.15},
    {"SE/Hammer.wav", 200, 2, 0.15},
    {"SE/Aware.wav", 988, 2, 0.2},
    {"SE/Hit.wav", 250, 2, 0.12},
    {"SE/Drill.wav", 523, 2, 0.3},
    {"SE/NoDamage.wav", 1175, 1, 0.15},
    {"SE/Nice.wav", 784, 3, 0.3},
    {"SE/Shot.wav", 1047, 1, 0.1},
    {"SE/Slash.wav", 1397, 1, 0.1},
    {"SE/BlockCrash.wav", 131, 2, 0.3},
    {"SE/DrillCharge.wav", 698, 2, 0.4},
    {"SE/Coin.wav", 1568, 2, 0.15},
    {"SE/Ikou.wav", 554, 3, 0.3},
    {"SE/Bom.ogg", 98, 2, 0.4},
    {"SE/OnPeach.wav", 622, 1, 0.1},
    {"SE/NiceHit.wav", 932, 3, 0.25},
    {"SE/Zeppeki.wav", 740, 3, 0.3},
    {"SE/Zuruzuru.wav", 160, 1, 0.3},
    // Footsteps of the ground.
    {"SE/Walk_Stone.wav", 400, 1, 0.06},
    {"SE/Walk_Ground.wav", 300, 1, 0.06},
    {"SE/Walk_Room.wav", 494, 1, 0.06},
    // Played by file name.
    {"SE/Start.wav", 530, 3, 0.6},
    {"SE/Pichun.wav", 1760, 1, 0.4},
    {"SE/Save.wav", 659, 3, 0.5},
    {"SE/FUR.wav", 212, 2, 0.5},
    {"SE/Paper.wav", 1245, 1, 0.2},
    {"SE/Quake.wav", 73, 2, 0.5},
    {"SE/Boomelang.wav", 831, 2, 0.3},
    {"SE/Dokan.wav", 110, 2, 0.5},
    {"SE/HealBlock.wav", 1109, 3, 0.5},
    {"SE/GetItem.wav", 1319, 3, 0.6},
    {"SE/UseItem.wav", 1040, 2, 0.4},
    {"SE/Heal.wav", 1180, 3, 0.5},
    {"SE/Tomoshibi.wav", 193, 2, 0.4},
    {"SE/PowerUp.wav", 887, 3, 0.4},
    {"SE/BS-Blind.wav", 263, 2, 0.4},
    {"SE/Sasen.wav", 1480, 1, 0.2},
    {"SE/Pachin.wav", 1661, 2, 0.1},
    {"SE/Escape.wav", 1000, 1, 0.2},
    {"SE/Graze.wav", 1440, 1, 0.1},
    {"SE/Replace.wav", 1360, 2, 0.2},
    {"SE/Tumble.wav", 140, 2, 0.3},
    // The enemies' attacks.
    {"SE/JumpE1.wav", 610, 1, 0.15},
    {"SE/Kick.wav", 180, 2, 0.12},
    {"SE/Kama-Swing.wav", 1600, 1, 0.15},
    {"SE/Nebbin-Warp.wav", 340, 2, 0.5},
    {"SE/BrisaA.wav", 1250, 2, 0.2},
    {"SE/Throw.wav", 760, 1, 0.15},
    {"SE/Charge.wav", 355, 2, 0.8},
    {"SE/Fall.wav", 500, 1, 0.3},
    {"SE/Goro.wav", 85, 2, 0.5},
    {"SE/Spell.wav", 1010, 3, 0.5},
    // The player's commands.
    {"SE/Parin.wav", 1990, 2, 0.15},
    {"SE/Hiken.wav", 1850, 1, 0.12},
    {"SE/HSlash.wav", 1150, 1, 0.2},
    {"SE/SparkCharge.mp3", 1290, 2, 0.9},
    {"SE/Thunder.wav", 61, 2, 0.6},
    {"SE/nakama_change_IN.wav", 830, 2, 0.2},
    {"SE/nakama_change_OUT.wav", 640, 2, 0.2},
    // The boss and event battles' music, and the partners' and bosses' own actions.
    {"BGM/Battle-Fribb.mp3", 307, 3, 3.0},
    {"BGM/Battle-Orrun.mp3", 320, 3, 3.0},
    {"BGM/Battle-Dakka.mp3", 333, 3, 3.0},
    {"BGM/Battle-Kosti.mp3", 346, 3, 3.0},
    {"BGM/Battle-Nebbin1.mp3", 359, 3, 40.0},
    {"BGM/boss_Lantern_Revel.mp3", 372, 3, 3.0},
    {"BGM/Battle-Vexa.ogg", 385, 3, 3.0},
    {"BGM/Battle-Wenna.mp3", 398, 3, 3.0},
    {"BGM/Boss.mp3", 411, 3, 3.0},
    {"BGM/Battle-Hulden.mp3", 424, 3, 3.0},
    {"BGM/Battle-Brisa.mp3", 437, 3, 3.0},
    {"SE/Sode.wav", 700, 2, 0.20},
    {"SE/Biri.wav", 737, 2, 0.20},
    {"SE/Angry.wav", 774, 2, 0.20},
    {"SE/Spark.mp3", 811, 2, 2.50},
    {"SE/Raser.wav", 848, 2, 0.20},
    {"SE/Swing.wav", 885, 2, 0.12},
    {"SE/Swing2.wav", 922, 2, 0.20},
    {"SE/Drain.wav", 959, 2, 0.20},
    {"SE/Bunshin.wav", 996, 2, 1.00},
    {"SE/Budist.mp3", 533, 2, 6.00},
    // The field's doors, the night's rest at home, the power peach and the
    // jingle of a partner joining.
    {"SE/DoorOpen.wav", 546, 2, 0.30},
    {"SE/DoorClose.wav", 559, 2, 0.25},
    {"SE/Rest.mp3", 572, 3, 2.00},
    {"SE/power36.wav", 585, 3, 0.60},
    {"BGM/nakama.mp3", 598, 3, 3.00},
    // The inn's night: a short jingle played to its end.
    {"BGM/Rest.mp3", 1013, 3, 2.00},
    // The story scenes: the prologue's music, the title cards' jingle and
    // the king fuzzball's encounter.
    {"BGM/Event01.mp3", 1027, 3, 4.00},
    {"BGM/stage_logo_short.mp3", 1039, 3, 2.00},
    {"BGM/ta42.mp3", 1051, 2, 3.00},
    // The doll maker's scene.
    {"BGM/Event-Brisa.mp3", 1200, 3, 4.00},
    // The princess's room.
    {"BGM/pausa.mp3", 1300, 3, 4.00},
    // Olmo's rampage.
    {"BGM/rondeka.mp3", 1441, 3, 4.00},
    // The poison doll's corner at the end of the fields.
    {"BGM/Event-Vexa.ogg", 1611, 3, 4.00},
    // Sorrel's joining: the player dropping onto the diving fairy.
    {"SE/Fall.mp3", 1481, 1, 0.40},
    // The field gimmicks: a switch's click, and the drum roll while the
    // prize ball decides.
    {"SE/Switch.wav", 611, 1, 0.10},
    {"SE/Drumroll.wav", 624, 2, 4.00},
    {"SE/Solve.wav", 637, 3, 0.80},
    {"SE/Burn.wav", 650, 2, 0.50},
    // The peach puzzle: its music, its own cursor blip, the countdown and
    // the peaches' explosion.
    {"BGM/Pazuru.mp3", 667, 3, 4.00},
    {"SE/Cursor.wav", 1703, 1, 0.05},
    {"SE/Count.wav", 691, 2, 0.20},
    {"SE/Bakuon.wav", 719, 2, 0.40},
};

// Low-rate mono keeps the encoders quick; the game's decoder resamples.
constexpr int kRate = 22050;

Format FormatOf(const std::string& path) {
    if (path.ends_with(".ogg")) return Format::Ogg;
    if (path.ends_with(".mp3")) return Format::Mp3;
    return Format::Wav;
}

Pcm16 Render(const SoundRow& s) {
    std::vector<double> notes{s.root};
    if (s.voices >= 2) notes.push_back(s.root * 1.5);       // a fifth
    if (s.voices >= 3) notes.push_back(s.root * 1.25992);  // a major third (equal temper)
    return MakeTone(notes, s.seconds, kRate, 1, 0.3);
}

}  // namespace

int SoundCount() { return static_cast<int>(std::size(kSounds)); }

bool SoundsAreDistinct() {
    // Every sound has a pitch of its own, so none can be mistaken for another.
    for (size_t i = 0; i < std::size(kSounds); ++i)
        for (size_t j = i + 1; j < std::size(kSounds); ++j)
            if (kSounds[i].root == kSounds[j].root) {
                std::fprintf(stderr, "assetgen: %s and %s share a pitch\n", kSounds[i].path, kSounds[j].path);
                return false;
            }
    return true;
}

void WriteSound(Output& out, int index) {
    const SoundRow& s = kSounds[index];
    Pcm16 pcm = Render(s);
    std::vector<uint8_t> bytes;
    switch (FormatOf(s.path)) {
    case Format::Wav: bytes = EncodeWav(pcm); break;
    case Format::Ogg: bytes = EncodeOggVorbis(pcm, 0.1f); break;
    case Format::Mp3: bytes = EncodeMp3(pcm, 48); break;
    }
    out.Write(s.path, bytes);
}
