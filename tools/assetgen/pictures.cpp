#include "tools/assetgen/pictures.h"

#include "tools/assetgen/enemies.h"
#include "tools/assetgen/lettering.h"
#include "tools/assetgen/output.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

// Family colours: one per kind of thing, so a screenshot tells them apart.
constexpr Rgb kPlayerRed{214, 58, 58};
constexpr Rgb kBlockGold{206, 160, 52};
constexpr Rgb kSwitchGrey{150, 150, 160};
constexpr Rgb kItemGreen{70, 170, 80};
constexpr Rgb kBadgeAmber{228, 182, 40};
constexpr Rgb kCardBlue{70, 110, 200};
constexpr Rgb kWindowNavy{40, 60, 120};
constexpr Rgb kEffectOrange{250, 140, 30};
constexpr Rgb kBattleTeal{40, 150, 130};
constexpr Rgb kTitlePink{236, 120, 160};
constexpr Rgb kInk{24, 24, 32};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kStoneGrey{140, 140, 136};
constexpr int kKeystoneWidth = 64, kKeystoneHeight = 56;
constexpr Rgb kLeafGreen{60, 150, 60};
// A card slot's back: dark, so an empty row reads as slots to fill, not as blank cards.
constexpr Rgb kCardSlotDark{34, 42, 72};
constexpr Rgb kCardSlotEmblem{52, 64, 108};
// The shop's window: within the band the cloud strips cross (y -6 to 317),
// and its sill ends well above the keeper's head and talk mark (from y 267).
constexpr int kShopWindowLeft = 100, kShopWindowRight = 540, kShopWindowTop = 30, kShopWindowBottom = 200;

// The tabs a name is written over, 10 px in from their left edge: the
// battle's target tab holds the longest enemy name, the command tabs the
// allies' names and, centred under the file select's labels, "ファイル4"
// from 45 px left of their middle.
constexpr int kNameTabHeight = 32;
constexpr int kNameTabWidth = 110;
constexpr int kEnemyTabWidth = 160;
// Where the title pictures centre the game's name: the middle of the
// intro logo's band, which comes to rest at the screen's top.
constexpr int kGameNameCentreY = 131;

// The game's name in the game's own lettering, once main has drawn it.
const Lettering* gGameNameLettering = nullptr;

struct Partner {
    const char* name;
    Rgb colour;
};
constexpr Partner kPartners[] = {
    {"Omra", {80, 150, 230}},  {"Lorrim", {230, 140, 200}}, {"Pilka", {110, 200, 80}},
    {"Grenn", {240, 110, 40}}, {"Dakka", {160, 104, 64}},   {"Sorrel", {246, 206, 50}},
};

std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// Frame label: the part after the family prefix ("Velka-Walk3" -> "Walk3").
std::string Tag(const std::string& name) {
    std::string stem = Stem(name);
    size_t dash = stem.find('-');
    return dash == std::string::npos ? stem : stem.substr(dash + 1);
}

Rgb EnemyColour(int kind) {
    // Spread the kinds around a colour wheel, never close to the key's teal.
    static constexpr Rgb wheel[] = {{150, 90, 200}, {200, 80, 120}, {90, 110, 220}, {180, 120, 60},
                                    {120, 170, 60}, {210, 90, 60},  {100, 80, 160}, {190, 70, 170},
                                    {80, 140, 100}, {170, 150, 70}, {60, 100, 150}};
    return wheel[kind % 11];
}

// Without a label the picture shows its frame tag; "" asks for no label at all.
void Add(std::vector<PictureRow>& list, std::string name, int w, int h, Look look, Rgb colour,
         std::optional<std::string> label = std::nullopt, int variant = 0) {
    PictureRow s;
    s.name = std::move(name);
    s.width = w;
    s.height = h;
    s.look = look;
    s.colour = colour;
    s.label = label ? *label : Tag(s.name);
    s.variant = variant;
    list.push_back(std::move(s));
}

void AddPanel(std::vector<PictureRow>& list, std::string name, int w, int h, Rgb border, Rgb fill,
              std::string label) {
    Add(list, std::move(name), w, h, Look::Panel, border, std::move(label));
    list.back().fill = fill;
}

void AddPlayer(std::vector<PictureRow>& list) {
    auto fig = [&](const std::string& tag, int variant = 0) {
        Add(list, "Velka-" + tag + ".png", kPlayerWidth, kPlayerHeight, Look::Figure, kPlayerRed, tag, variant);
    };
    auto swing = [&](const std::string& tag, int variant) {
        Add(list, "Velka-" + tag + ".png", 112, kPlayerHeight, Look::WideFigure, kPlayerRed, tag, variant);
    };
    for (int i = 1; i <= 4; ++i) fig("Default" + std::to_string(i), i);
    for (int i = 1; i <= 5; ++i) fig("Walk" + std::to_string(i), i);
    for (int i = 1; i <= 2; ++i) fig("Jump" + std::to_string(i), i + 4);
    for (int i = 1; i <= 3; ++i) fig("Dash" + std::to_string(i), i + 1);
    for (const char* tag : {"Damage", "Guard", "Graze", "Card", "Pinch1", "BShot-1", "BShot-2",
                            "Hiken11", "Hiken12", "Hiken2", "Hiken3", "Rusko1", "Rusko2", "Totsu",
                            "Gogou1", "Gogou2", "Sekichu", "Kien0", "Kien1", "Kien2", "Kien3",
                            "SHammer1", "UHammer1", "SHammer2", "J2A1", "J2A2", "J2A3", "Munen",
                            "Victory0", "Victory", "Victory2"})
        fig(tag);
    for (int i = 1; i <= 5; ++i) fig("Grenn" + std::to_string(i), i);  // carrying the torch
    // The piercing thrust's wind-up and thrust, and the charge's pose at
    // each hammer level.
    fig("Tsuranuki1");
    // The great hammer held overhead, the leap with it and the end of its swing.
    for (const char* tag : {"Kaibyaku", "Kaibyaku2", "Kaibyaku3"}) fig(tag);
    swing("Tsuranuki2", 3);
    for (const char* tag : {"Angry2", "AngryS2", "AngryU2"}) fig(tag);
    // The standing portrait of the menus, with the plain and the super hammer.
    Add(list, "Stand-Velka.png", 300, 400, Look::Figure, kPlayerRed, "Stand");
    Add(list, "Stand-VelkaS.png", 300, 400, Look::Figure, kPlayerRed, "StandS", 1);
    Add(list, "Stand-VelkaU.png", 300, 400, Look::Figure, kPlayerRed, "StandU", 2);
    int v = 0;
    for (const char* tag : {"NAttack1", "NAttack2", "NAttack1S", "NAttack2S", "Dokan", "DokanS", "NAttack1U",
                            "NAttack2U", "DokanU"})
        swing(tag, v++);
    Add(list, "Velka-Down.png", 96, 64, Look::Lying, kPlayerRed, "Down");
    // The keystone drawn beside her as she fires from the jump: a stone, not
    // a second figure.
    Add(list, "velka-kaname.png", kKeystoneWidth, kKeystoneHeight, Look::Keystone, kStoneGrey, "");
    // The thrown hammer, drawn rotating.
    Add(list, "Velka-SHammer.png", 48, 48, Look::Icon, {140, 140, 150}, "SH");
    Add(list, "Velka-UHammer.png", 48, 48, Look::Icon, {230, 200, 80}, "UH");
}

void AddPartners(std::vector<PictureRow>& list) {
    // Partner standing, walking, hurt and action pictures; the file select
    // shows the first standing picture of each.
    const std::vector<std::vector<std::string>> frames = {
        {"Default1", "Default2", "Default3", "Default4", "Default5", "Damage", "Attack1", "Attack2",
         "Attack3", "Attack4", "Attack5", "Sode", "Victory1", "Victory2", "Victory3", "Victory4"},
        {"Default1", "Default2", "Default3", "Default4", "Damage", "Walk1", "Walk2", "Walk3", "CShot",
         "Victory1", "Victory2"},
        {"Default1", "Default2", "Default3", "Default4", "Damage", "Walk1", "Walk2", "Walk3", "Walk4",
         "Walk5", "Jump1", "A1", "A2", "Ability", "Victory1", "Victory2"},
        {"Default0", "Default1", "Default2", "Default3", "Damage", "Victory1", "Victory2", "Victory3"},
        {"Default1", "Default2", "Default3", "Default4", "Damage", "Walk1", "Walk2", "Walk3", "Walk4",
         "Jump1", "Jump2", "Ability1", "Ability2", "Ability3", "Victory1", "Victory2"},
        {"Default1", "Default2", "Default3", "Default4", "Damage", "Walk1", "Walk2", "Walk3", "Walk4",
         "Jump", "Ability1", "Ability2", "Victory1", "Victory2"},
    };
    for (size_t p = 0; p < frames.size(); ++p) {
        int v = 0;
        for (const std::string& tag : frames[p]) {
            std::string name = std::string(kPartners[p].name) + "-" + tag + ".png";
            Add(list, name, 64, 80, Look::Figure, kPartners[p].colour, tag, v++);
        }
    }
    // The partners' battle poses of their skills, and the spell portraits
    // (360 wide, so a cut-in slides in in nine frames).
    Add(list, "Grenn-Fire1.png", 64, 80, Look::Figure, kPartners[3].colour, "Fire1", 1);
    Add(list, "Dakka-A4.png", 64, 80, Look::Figure, kPartners[4].colour, "A4", 4);
    Add(list, "Sorrel-S1.png", 64, 80, Look::Figure, kPartners[5].colour, "S1", 1);
    Add(list, "Sorrel-S2.png", 64, 80, Look::Figure, kPartners[5].colour, "S2", 2);
    for (size_t p = 0; p < std::size(kPartners); ++p)
        if (p != 1)
            AddPanel(list, std::string(kPartners[p].name) + "-CutIn.png", 360, 300, kPartners[p].colour,
                     Lighter(kPartners[p].colour, 60), "SPELL");
    Add(list, "Sorrel-SparkCharge.png", 16, 16, Look::Bullet, {250, 240, 120}, "");
    // The poses of the partners' own attacks and skills.
    auto pose = [&](int partner, const std::string& tag, int width = 64) {
        Add(list, std::string(kPartners[partner].name) + "-" + tag + ".png", width, 80,
            width > 64 ? Look::WideFigure : Look::Figure, kPartners[partner].colour, tag, static_cast<int>(tag.size()));
    };
    pose(2, "Sengun");
    for (const char* tag : {"A1", "A2"}) pose(3, tag);
    for (const char* tag : {"A1", "A2", "A3", "Throw"}) pose(4, tag);
    pose(4, "A5", 96);
    pose(4, "S1", 96);
    for (const char* tag : {"A1", "A2", "A3", "A4", "A5", "B1", "B2"}) pose(5, tag);
    Add(list, "Velka-Sengun.png", kPlayerWidth, kPlayerHeight, Look::Figure, kPlayerRed, "Sengun");
    // What the skills throw, stretch and light up.
    Add(list, "Omra-SodeArm.png", 40, 16, Look::Block, kPartners[0].colour, "");
    Add(list, "Sode.png", 64, 16, Look::Block, Lighter(kPartners[0].colour, 40), "");
    for (int i = 1; i <= 2; ++i) {
        Add(list, "Spark" + std::to_string(i) + ".png", 48, 48, Look::Explosion, {200, 220, 255}, "", 2 + 3 * i);
        Add(list, "Raiden" + std::to_string(i) + ".png", 48, 160, Look::Wall, {240, 240, 140}, "", i);
        Add(list, "Lorrim-Raser" + std::to_string(i) + ".png", 48, 48, Look::Explosion, {255, 120, 200}, "", 3 * i);
        list.back().key = {237, 157, 189};  // the muzzle flash is drawn with its own key
    }
    for (int i = 1; i <= 5; ++i)  // the beam by stage: 5 the thinnest, 1 the widest
        Add(list, "Lorrim-Laser" + std::to_string(i) + ".png", 80, 30 - 4 * (i - 1), Look::Block, {255, 110, 190},
            "", i);
    Add(list, "Pilka-Zayaku.png", 64, 48, Look::Bullet, {90, 90, 100}, "");
    Add(list, "Effect-FUV.png", 64, 64, Look::Spirit, {170, 90, 230}, "", 4);
    Add(list, "Effect-Phoenix.png", 96, 96, Look::Flame, {255, 120, 40}, "", 3);
    Add(list, "Effect-Angry.png", 48, 48, Look::Icon, {230, 40, 40}, "#");
    for (int i = 0; i <= 5; ++i)  // the buster spark's core (0, 1) and its glow layers, tinted when drawn
        Add(list, "Sorrel-Spark" + std::to_string(i) + ".png", 480, 120, Look::Block,
            i < 2 ? Rgb{255, 255, 220} : Rgb{240, 240, 240}, "", i);
    // The slot machine: a reel picture per face and reel, and each face large.
    const std::pair<const char*, Rgb> faces[] = {
        {"Grenn", kPartners[3].colour}, {"Pausa", {110, 196, 196}}, {"Bexo", {200, 120, 200}}};
    for (const auto& [face, colour] : faces) {
        for (int reel = 1; reel <= 3; ++reel)
            AddPanel(list, std::string("Slot-") + face + std::to_string(reel) + ".png", 153, 65, colour,
                     Lighter(colour, 70), face);
        Add(list, std::string("Slot-") + face + ".png", 300, 300, Look::Icon, colour, face);
    }
    Add(list, "Effect-Star.png", 100, 100, Look::Spirit, {250, 230, 90}, "", 4);
    // Villagers of the village square and the mansion.
    for (int i = 1; i <= 4; ++i)
        Add(list, "Oskie-Default" + std::to_string(i) + ".png", 100, 150, Look::Figure, {176, 132, 220},
            "Oskie" + std::to_string(i), i);
    for (int i = 1; i <= 3; ++i)
        Add(list, "Pausa-Default" + std::to_string(i) + ".png", 64, 96, Look::Figure, {110, 196, 196},
            "Pausa" + std::to_string(i), i);
    // The inn keeper, the shop keeper and Brisa, who helps in the shop.
    Add(list, "Drovo-Default1.png", 100, 150, Look::Figure, {200, 150, 90}, "Drovo", 1);
    for (int i = 1; i <= 4; ++i) {
        Add(list, "Zalka-Default" + std::to_string(i) + ".png", 100, 150, Look::Figure, {90, 170, 120},
            "Zalka" + std::to_string(i), i);
        Add(list, "Brisa-Default" + std::to_string(i) + ".png", 80, 120, Look::Figure, {230, 150, 200},
            "Brisa" + std::to_string(i), i);
    }
}

// The pictures of the boss and event battles' scenes and of the bosses' own
// attacks and spells.
void AddBossBattles(std::vector<PictureRow>& list) {
    // The openings' faces of the player, and the box and Brisa in them.
    for (const char* tag : {"Angry", "CloseEye", "Surprise"})
        Add(list, std::string("Velka-") + tag + ".png", kPlayerWidth, kPlayerHeight, Look::Figure, kPlayerRed, tag, 2);
    Add(list, "BlackBox-Open.png", 96, 96, Look::Block, {70, 60, 80}, "OPEN");
    Add(list, "Brisa-Angry.png", 96, 96, Look::BlobShoot, EnemyColour(14), "ANGRY");
    Add(list, "Brisa-Down2.png", 96, 96, Look::Lying, EnemyColour(14), "Down");
    // The fire wall on Wenna and the mist round Lupine.
    for (int i = 1; i <= 4; ++i)
        Add(list, "FireWall" + std::to_string(i) + ".png", 96, 96, Look::Flame, kEffectOrange, "", i);
    for (int i = 1; i <= 3; ++i)
        Add(list, "Lupine-Mist" + std::to_string(i) + ".png", 96, 96, Look::Strip, {200, 200, 230}, "", i);
    // Olmo's heal, summon and chain spell.
    const Rgb olmo = EnemyColour(33);
    for (int i = 1; i <= 2; ++i)
        Add(list, "Olmo-Heal" + std::to_string(i) + ".png", 192, 96, Look::Blob, Lighter(olmo, 20 * i), "HEAL", i);
    Add(list, "Olmo-Summon.png", 192, 96, Look::BlobShoot, olmo, "CALL");
    for (int i = 1; i <= 2; ++i)
        Add(list, "Olmo-Chain" + std::to_string(i) + ".png", 192, 128, Look::BlobShoot, olmo, "CH" + std::to_string(i), i);
    for (int i = 3; i <= 4; ++i)
        Add(list, "Olmo-Chain" + std::to_string(i) + ".png", 192, 96, Look::BlobShoot, olmo, "CH" + std::to_string(i), i);
    Add(list, "Olmo-Chain5.png", 700, 96, Look::Lattice, {150, 150, 160}, "");
    Add(list, "Olmo-Effect.png", 96, 96, Look::Spirit, {120, 50, 150}, "", 4);
    AddPanel(list, "Olmo-CutIn.png", 360, 300, olmo, Lighter(olmo, 60), "SPELL");
    // Brisa's calls, throws and big dolls, and the doll bomb's explosion.
    const Rgb brisa = EnemyColour(14);
    Add(list, "Brisa-B.png", 96, 96, Look::BlobShoot, brisa, "CALL", 1);
    Add(list, "Brisa-C.png", 96, 96, Look::BlobShoot, brisa, "THROW", 2);
    AddPanel(list, "Brisa-CutIn.png", 360, 300, brisa, Lighter(brisa, 60), "SPELL");
    Add(list, "BigLorrim-A1.png", 96, 96, Look::Blob, EnemyColour(12), "BIG");
    for (int i = 1; i <= 3; ++i)
        Add(list, "Return" + std::to_string(i) + ".png", 160, 160, Look::Explosion, kEffectOrange, "", 2 * i + 1);
    // Wenna's spells: her portrait, the falling ceiling and the dragon bullets.
    const Rgb wenna = EnemyColour(21);
    AddPanel(list, "Bexo-CutIn.png", 360, 300, wenna, Lighter(wenna, 60), "SPELL");
    Add(list, "Kinkakuji.png", 400, 420, Look::Wall, {200, 170, 60}, "CEILING");
    const Rgb dragons[] = {{230, 60, 60}, {240, 200, 50}, {60, 190, 90}, {70, 120, 230}, {200, 200, 210}};
    for (int i = 0; i < 5; ++i)
        Add(list, "Bullet-Dragon" + std::to_string(i + 1) + ".png", 32, 24, Look::Bullet, dragons[i], "");
    // Lupine breathing in, the gust that carries a doll to her, her portrait.
    const Rgb lupine = EnemyColour(47);
    Add(list, "Lupine-vacuum.png", 96, 96, Look::BlobShoot, lupine, "VAC");
    for (int i = 1; i <= 7; ++i)
        Add(list, "Lupine-vacuum" + std::to_string(i) + ".png", 200, 120, Look::Strip, {210, 230, 240}, "", i);
    AddPanel(list, "Lupine-CutIn.png", 360, 300, lupine, Lighter(lupine, 60), "SPELL");
    // Nebbin's train, eyes, warp blade and gravestone.
    const Rgb nebbin = EnemyColour(37);
    for (const char* tag : {"Densha1", "Densha2", "Sengun1", "Sengun2", "Grave1"})
        Add(list, std::string("Nebbin-") + tag + ".png", 64, 120, Look::BlobShoot, nebbin, tag);
    Add(list, "Nebbin-DenshaGate.png", 80, 180, Look::Door, {90, 60, 120}, "");
    Add(list, "Nebbin-Densha.png", 160, 80, Look::Block, {120, 130, 150}, "CAR");
    Add(list, "Nebbin-Laplus.png", 32, 32, Look::Icon, {240, 240, 250}, "o");
    Add(list, "Nebbin-LaplusBullet.png", 24, 24, Look::Bullet, {200, 60, 200}, "");
    Add(list, "Nebbin-Parin.png", 640, 60, Look::Strip, {250, 250, 255}, "");
    Add(list, "Nebbin-Gate.png", 120, 40, Look::Block, {60, 30, 90}, "");
    Add(list, "Nebbin-Sengun.png", 96, 96, Look::Explosion, {190, 190, 210}, "", 5);
    Add(list, "Nebbin-Grave.png", 64, 96, Look::Rock, {130, 130, 140}, "");
    // Kosti's turning idol.
    Add(list, "Budist.png", 400, 400, Look::Figure, {150, 140, 120}, "IDOL");
}

void AddEnemies(std::vector<PictureRow>& list) {
    std::set<std::string> done;
    for (const EnemyKind& k : EnemyKinds()) {
        if (!k.key || !done.insert(k.key).second) continue;
        const std::string key = k.key;
        const Rgb c = EnemyColour(k.kind);
        const std::string shortKey = key.substr(0, 7);
        for (int n = 1; n <= k.frames; ++n)
            Add(list, key + std::to_string(n) + ".png", k.width, k.height, Look::Blob, c,
                shortKey + std::to_string(n), n);
        Add(list, key + "-Damage.png", k.width, k.height, Look::BlobHurt, c, shortKey);
        // Kinds that share a key share its pictures: the run is as long as the
        // longest any of them draws.
        bool shooter = false, bShots = false, cShots = false;
        int attackFrames = 0;
        for (const EnemyKind& same : EnemyKinds())
            if (same.key && key == same.key) {
                shooter = shooter || FieldShooter(same.kind);
                bShots = bShots || same.bShot > 0;
                cShots = cShots || same.cShot > 0;
                attackFrames = std::max(attackFrames, same.attackFrames);
            }
        if (shooter || bShots)
            for (int n = 1; n <= 2; ++n)
                Add(list, key + "-BShot" + std::to_string(n) + ".png", k.width, k.height, Look::BlobShoot, c,
                    shortKey + "B" + std::to_string(n), n);
        if (cShots)
            for (int n = 1; n <= 2; ++n)
                Add(list, key + "-CShot" + std::to_string(n) + ".png", k.width, k.height, Look::BlobShoot, c,
                    shortKey + "C" + std::to_string(n), n + 2);
        for (int n = 1; n <= attackFrames; ++n)
            Add(list, key + "-A" + std::to_string(n) + ".png", k.width, k.height, Look::BlobShoot, c,
                shortKey + "A" + std::to_string(n), n);
        // The bank loads both bullets of every kind of the world by name, shooting or not.
        Add(list, key + "-BBullet.png", 24, 24, Look::Bullet, c, "B");
        Add(list, key + "-CBullet.png", 24, 24, Look::Bullet, Lighter(c, 30), "C");
    }
    // The four Olmo colours share Olmo's bullet and a second one.
    Add(list, "Olmo-BBullet2.png", 24, 24, Look::Bullet, EnemyColour(29), "B2");
}

// What the enemies' attacks load by name: bullets with a picture each, the
// pictures of the heals, the leaf buff, the beam, the warp, the charge-up
// aura and the clapping hands.
void AddEnemyAttacks(std::vector<PictureRow>& list) {
    auto bullets = [&](const std::string& stem, int count, int size, Rgb c) {
        for (int n = 1; n <= count; ++n)
            Add(list, stem + std::to_string(n) + ".png", size, size, Look::Bullet, Lighter(c, 12 * (n - 1)), "");
    };
    bullets("LorrimE-BBullet", 7, 24, EnemyColour(10));   // a random one of seven per bullet
    bullets("Teala-BBullet", 3, 24, EnemyColour(46));
    const std::pair<const char*, Rgb> rings[] = {
        {"R", {220, 60, 60}}, {"B", {60, 90, 220}}, {"Y", {230, 200, 40}}, {"G", {60, 180, 70}}};
    for (const auto& [colourName, c] : rings)
        Add(list, std::string("RingBullet") + colourName + ".png", 32, 32, Look::Bullet, c, "");
    Add(list, "ZFairy-BBulletL.png", 32, 32, Look::Bullet, Lighter(EnemyColour(49), 30), "");
    // The beam is centred 307 px left of the enemy, so it reaches back to it.
    for (int n = 1; n <= 3; ++n)
        AddPanel(list, "Ichimokuren-CBullet" + std::to_string(n) + ".png", 600, 40, EnemyColour(27),
                 Lighter(EnemyColour(27), 40 + 20 * n), "BEAM" + std::to_string(n));
    Add(list, "Nebbin-Warp2.png", 96, 120, Look::Explosion, Lighter(EnemyColour(36), 40), "", 6);
    Add(list, "Effect-FUR.png", 64, 64, Look::Spirit, {230, 230, 240}, "", 4);
    Add(list, "ringo.png", 32, 32, Look::Icon, {220, 40, 50}, "");
    Add(list, "PFairyS-Heal.png", 64, 64, Look::BlobShoot, EnemyColour(41), "PFairyH");
    Add(list, "Harva-Heal1.png", 96, 96, Look::BlobShoot, EnemyColour(45), "HarvaH1", 1);
    Add(list, "Harva-Heal2.png", 96, 96, Look::BlobShoot, EnemyColour(45), "HarvaH2", 2);
    Add(list, "Teala-momiji.png", 32, 32, Look::Chunk, {220, 90, 30});
    // The hands rise 6 px a frame for 30 frames out of the ground.
    Add(list, "Gimlo-Hand.png", 180, 180, Look::Rock, {236, 196, 160}, "HAND");
}

void AddObjects(std::vector<PictureRow>& list) {
    auto block = [&](const std::string& stem, Rgb c, const std::string& label, int variant = 0) {
        Add(list, stem + ".png", 100, 100, Look::Block, c, label, variant);
    };
    block("EmptyBlock", {150, 120, 80}, "");
    block("ItemBlock", kBlockGold, "?");
    block("HealBlock", {230, 110, 150}, "HP");
    for (int i = 1; i <= 10; ++i) block("SaveBlock" + std::to_string(i), {90, 120, 220}, "SAVE", i);
    block("BadgeBlock", kBadgeAmber, "BDG");
    for (int i = 1; i <= 6; ++i) block("SuperBlock" + std::to_string(i), {190, 90, 220}, "SUP", i);
    block("SuperBlockUsed", {120, 100, 130}, "");
    block("ItemBlockHide", {120, 120, 170}, "?");
    block("Block", {176, 120, 72}, "");
    block("SwitchL-Blue", {70, 110, 230}, "LV");
    const std::pair<const char*, Rgb> switches[] = {
        {"Blue", {60, 100, 230}}, {"Red", {220, 60, 60}}, {"Green", {60, 180, 70}}, {"Purple", {160, 70, 200}}};
    for (const auto& [colourName, c] : switches) {
        block(std::string("Switch-") + colourName, c, "SW");
        block(std::string("Switch-") + colourName + "-Push", Darker(c, 60), "sw");
    }
    block("Timer-Green", {60, 180, 90}, "TIME");
    block("Timer-Red", {200, 60, 50}, "TIME");
    block("Number-Green", {60, 180, 90}, "#");
    block("Number-Red", {220, 70, 60}, "#");
    Add(list, "MomoLift1.png", 140, 80, Look::Block, {240, 150, 170}, "LIFT", 1);
    Add(list, "MomoLift2.png", 140, 80, Look::Block, {240, 150, 170}, "LIFT", 2);
    Add(list, "Sode-Bar.png", 72, 72, Look::Block, {150, 90, 40}, "BAR");
    Add(list, "BigBlockN.png", 460, 460, Look::Block, {170, 120, 70}, "BIG N");
    Add(list, "BigBlockS.png", 460, 460, Look::Block, {130, 130, 150}, "BIG S");
    Add(list, "BigBlockU.png", 460, 460, Look::Block, {210, 180, 70}, "BIG U");
    Add(list, "Dokan.png", 200, 400, Look::Pipe, {50, 170, 60}, "PIPE");
    for (const char* door : {"Omra-HouseDoor", "Drovo-HouseDoor", "Zalka-Door", "Boroya-Door", "Pausa-Door"})
        Add(list, std::string(door) + ".png", 106, 116, Look::Door, {140, 90, 50},
            std::string(door).substr(0, std::string(door).find('-')));
    Add(list, "Kanban.png", 160, 200, Look::Sign, {180, 140, 90}, "SIGN");
    Add(list, "BlackBox.png", 96, 96, Look::Block, {40, 40, 48}, "BOX");
    Add(list, "TBox.png", 120, 100, Look::Block, {200, 140, 40}, "TBOX");
    Add(list, "TBox-open.png", 120, 100, Look::Block, {150, 110, 40}, "OPEN");
    Add(list, "Object-Paper.png", 160, 200, Look::Block, {236, 230, 210}, "PAPER");
    Add(list, "Kusudama1.png", 120, 120, Look::Icon, {240, 200, 60}, "BALL");
    Add(list, "Kusudama2.png", 120, 120, Look::Icon, {240, 120, 60}, "OPEN");
    Add(list, "Bakuhatsu-iwa.png", 360, 400, Look::Rock, {120, 100, 90}, "BOMB ROCK");
    Add(list, "Lattice.png", 80, 240, Look::Lattice, {120, 120, 130}, "");
    Add(list, "Rotate.png", 500, 500, Look::Rotate, {170, 130, 80}, "ROT");
    Add(list, "Object-Wall.png", 60, 800, Look::Wall, {120, 110, 100}, "WALL");
    Add(list, "Object-WallL.png", 80, 1500, Look::Wall, {100, 100, 110}, "WALL");
    Add(list, "PushBlock.png", 200, 200, Look::Block, {150, 110, 180}, "PUSH");
    // Debris of broken blocks, drawn at half size.
    Add(list, "BigBlockNP.png", 80, 80, Look::Chunk, {170, 120, 70});
    Add(list, "Bakuhatsu-iwaP.png", 80, 80, Look::Chunk, {120, 100, 90});
    Add(list, "BigBlockSP.png", 80, 80, Look::Chunk, {130, 130, 150});
    Add(list, "BigBlockUP.png", 80, 80, Look::Chunk, {210, 180, 70});
    Add(list, "BlockNP.png", 80, 80, Look::Chunk, {176, 120, 72});
    // Decor rocks that the collision masks mark.
    Add(list, "Rock1.png", 48, 32, Look::Rock, {130, 120, 110}, "R1");
    Add(list, "Rock2.png", 64, 40, Look::Rock, {110, 110, 120}, "R2");
    Add(list, "Rock3.png", 40, 28, Look::Rock, {150, 130, 100}, "R3");
    Add(list, "Rock4.png", 80, 48, Look::Rock, {100, 120, 100}, "R4");
    Add(list, "Boroya-House.png", 640, 480, Look::Backdrop, {150, 110, 80}, "HUT");
    // The inn's and the shop's rooms; the shop's window shows drifting
    // clouds (a strip twice the screen wide) behind its frame.
    Add(list, "Drovo-House.png", 640, 480, Look::Backdrop, {170, 120, 90}, "INN");
    Add(list, "Zalka-House.png", 640, 480, Look::Backdrop, {120, 150, 110}, "SHOP");
    Add(list, "Zalka-HouseBack.png", 1344, 60, Look::Strip, {240, 240, 250}, "");
    // The shop's front: its wall with the window the clouds drift past, high
    // above the keeper's head, where the talk mark is the only bubble.
    Add(list, "Zalka-HouseFront.png", 640, 480, Look::ShopWall, {90, 70, 50}, "");
}

void AddItemsBadgesCards(std::vector<PictureRow>& list) {
    // The items tab puts a bag item's icon at x 50 and its name at x 110:
    // the icon is narrower than the 60 px between.
    for (const char* item : {"Item-Momo", "Item-MomoS", "Item-Kaminari", "Item-Potion", "Item-ModoruGate",
                             "Item-Drink"})
        Add(list, std::string(item) + ".png", kBagIconSize, kBagIconSize, Look::Icon, kItemGreen,
            Tag(item).substr(0, 5));
    for (const char* item : {"Item-SHammerKey", "Item-PowerPeach"})
        Add(list, std::string(item) + ".png", 64, 64, Look::Icon, kItemGreen, Tag(item).substr(0, 5));
    Add(list, "SHammer.png", 64, 64, Look::Icon, {140, 140, 150}, "SHAM");
    Add(list, "UHammer.png", 64, 64, Look::Icon, {230, 200, 80}, "UHAM");
    for (int i = 1; i <= 3; ++i)
        Add(list, "BadgeParts" + std::to_string(i) + ".png", 64, 64, Look::Icon, {200, 170, 90},
            "PART" + std::to_string(i));
    // Shown at an eighth in the menus and the badge exchange's coin box and
    // at a quarter on the field: a peach on a coin, which no label would
    // survive at that size, unlike the gold yen coin of the battles.
    Add(list, "PeachCoin.png", 128, 128, Look::PeachCoin, {246, 150, 170}, "");
    const char* badges[] = {"Gatsun", "Dokan", "PinchZeppeki", "HP", "Happy", "Nerai", "TamaniZeppeki",
                            "HPMieru", "RP", "PP", "NiceBougyo", "KatteniDraw", "Tsuranuki", "PPP",
                            "Itsumo", "Brenno", "NingyouDraw", "GrimoreDraw", "UchiwaDraw", "HyoutanDraw",
                            "SeigyobouDraw", "ZuitekiDraw", "SubayakuKawaru", "Narikin", "RSetsuyaku",
                            "RSetsuyakuP", "HammerCharge", "BougyoPlus", "Jump", "RenzokuJump", "Skill",
                            "Mawashi", "Momo", "PowerSpell", "Waon", "DeckMieru"};
    for (const char* b : badges)
        Add(list, std::string("Badge-") + b + ".png", 64, 64, Look::Icon, kBadgeAmber, std::string(b).substr(0, 5));
    // Card pictures are named "WS000" followed by the card number: WS0000 .. WS00025.
    for (int id = 0; id <= 25; ++id)
        Add(list, "WS000" + std::to_string(id) + ".png", kCardWidth, kCardHeight, Look::Card, kCardBlue,
            "C" + std::to_string(id));
}

void AddBankAndScreens(std::vector<PictureRow>& list) {
    Add(list, "！.png", 32, 32, Look::Balloon, {250, 220, 40}, "!");
    Add(list, "？.png", 32, 32, Look::Balloon, {120, 200, 250}, "?");
    Add(list, "Fukidashi.png", 32, 32, Look::Balloon, {250, 250, 250}, "...");
    // Over a door (opened with Up) and a sign, the box or a chest (looked at
    // with A): a plain check mark, which names no key.  Its top-left stands
    // 87 px above the player's centre, so at 32 px it clears his head.
    Add(list, "ObjectCheck.png", 32, 32, Look::CheckMark, {120, 240, 120}, "");
    AddPanel(list, "GetItemWindow.png", 320, 64, {230, 130, 40}, {255, 246, 226}, "");
    AddPanel(list, "MenuWindow.png", 600, 90, kWindowNavy, {236, 238, 250}, "");
    AddPanel(list, "MessageWindow.png", 620, 115, {90, 90, 110}, kWhite, "");
    // The notice window's interior is exactly the colour its text reveal
    // paints over the hidden part of a line.
    AddPanel(list, "AlartWindow.png", 560, 110, {120, 170, 200}, {16, 51, 66}, "");
    Add(list, "MOMO.bmp", 240, 180, Look::Transition, {60, 20, 40}, "");
    // The bubble behind damage and heal numbers.  A hit on an enemy keeps
    // it left of x 583 by the right edge, and its number is centred 27 px
    // into it: at 57 px wide it ends at the screen's edge.
    AddPanel(list, "MOMOD.bmp", 57, 52, {200, 40, 40}, {255, 240, 240}, "");
    Add(list, "icon.bmp", 20, 20, Look::Balloon, {250, 200, 40}, ">");
    const char* stamps[] = {"Nice", "Good", "Great", "Zeppeki"};
    for (const char* s : stamps) Add(list, std::string(s) + ".png", 160, 48, Look::Balloon, kEffectOrange, s);
    for (int q = 0; q <= 4; ++q)
        Add(list, "RP" + std::to_string(q) + ".png", 28, 28, Look::Spirit, {90, 170, 250}, "", q);
    // The card row stretches a gauge picture into a card's slot, so each is
    // a card's size: an empty card filling from the bottom by quarters.
    for (int g = 0; g <= 3; ++g)
        Add(list, "CardGauge" + std::to_string(g) + ".png", kCardWidth, kCardHeight, Look::CardGauge, kCardBlue, "", g);
    for (int n = 1; n <= 9; ++n)
        Add(list, "Bakuhatsu" + std::to_string(n) + ".png", 96, 96, Look::Explosion, kEffectOrange, "", n);
    Add(list, "Blind.png", 120, 120, Look::LightCircle, {0, 0, 0}, "");
    Add(list, "Grenn-Fire.png", 48, 48, Look::Flame, kEffectOrange, "F");
    Add(list, "Loading1.png", 200, 150, Look::Figure, kPlayerRed, "LOAD1");
    Add(list, "Loading2.png", 240, 140, Look::WideFigure, kPlayerRed, "LOAD2");
    Add(list, "Loading3.png", 180, 160, Look::Figure, kPartners[0].colour, "LOAD3");
    // Title screen and file select.
    // The prompt's backdrop shows the game's name where the dropping logo
    // of the intro came to rest, so the name stays put as the prompt begins.
    Add(list, "Title2.png", 640, 480, Look::Backdrop, kTitlePink, "SOLVETTA");
    list.back().gameName = true;
    Add(list, "Title2-Logo.png", 640, 480, Look::Backdrop, {250, 200, 150}, "INTRO");
    Add(list, "Title2Logo.png", 640, 270, Look::Logo, kTitlePink, "SOLVETTA");
    list.back().gameName = true;
    // Centred at (320, 340) by the title: the band stands between the logo
    // and the hint lines from y 420.
    Add(list, "Press.png", 320, 56, Look::PressStart, {250, 250, 250}, "PRESS START");
    AddPanel(list, "SaveFile.png", 260, 190, {70, 90, 160}, {30, 40, 80}, "");
    for (int t = 1; t <= 4; ++t)
        AddPanel(list, "CommandTab" + std::to_string(t) + ".png", kNameTabWidth, kNameTabHeight, {200, 120, 40},
                 {250, 210, 150}, "");
    // Battle background pictures: the back picture of each world, its sky and clouds.
    const std::pair<const char*, Rgb> backs[] = {
        {"Back01", {90, 170, 90}},  {"Back02", {90, 80, 70}},    {"Back03", {40, 110, 60}},
        {"Back04", {80, 150, 70}},  {"Back05", {130, 90, 110}},  {"Back06", {100, 80, 60}},
        {"Back07", {230, 190, 60}}, {"Back07-After", {210, 150, 60}}, {"Back08", {90, 70, 120}},
        {"Dojo-back", {170, 120, 70}}};
    for (const auto& [stem, c] : backs) Add(list, std::string(stem) + ".png", 640, 480, Look::Backdrop, c, stem);
    // Back01 is loaded with its own key (0,91,103) wherever the sky shows behind it.
    for (PictureRow& s : list)
        if (s.name == "Back01.png") s.key = {0, 91, 103};
    Add(list, "Back-sky.png", 640, 480, Look::Backdrop, {120, 180, 240}, "SKY");
    Add(list, "Cloud1.png", 640, 120, Look::Strip, {245, 245, 250}, "");
    Add(list, "Cloud2.png", 640, 120, Look::Strip, {230, 235, 245}, "");
}

// The command menu's rows stand 42 px apart; its icons and crosses fit them.
constexpr int kCommandIconSize = 38;

void AddBattle(std::vector<PictureRow>& list) {
    // The piercing jump's flying wave, the thunder item's bolt (its height
    // says where the strike lands) and the twinkle item's sparkle.
    Add(list, "Hiken.png", 48, 48, Look::Flame, {150, 200, 255}, "");
    // The cards' effects: the laser's range wedge (drawn half seen, all of
    // it), the quake's burst, the rising columns, the small and large
    // meters' frames, the great hammer and the spell cut-in portraits.
    AddPanel(list, "hanni.bmp", 128, 32, {250, 240, 150}, {255, 250, 200}, "");
    Add(list, "Effect-Gogou.png", 160, 100, Look::Explosion, {170, 140, 100}, "", 5);
    Add(list, "Effect-Fujou.png", 80, 200, Look::Wall, {150, 110, 70}, "");
    AddPanel(list, "PowerMaterS.png", 28, 68, {60, 60, 60}, {250, 250, 250}, "");
    AddPanel(list, "PowerMaterL.png", 248, 28, {60, 60, 60}, {250, 250, 250}, "");
    Add(list, "HammerL.png", 720, 200, Look::Rotate, {150, 110, 60}, "GREAT HAMMER");
    AddPanel(list, "Spell-Velka.png", 360, 200, kPlayerRed, {255, 230, 230}, "SPELL");
    AddPanel(list, "Spell-Velka2.png", 360, 200, kPlayerRed, {255, 210, 210}, "SPELL 2");
    // The streak of light behind the player's stance-4 counter dash.
    Add(list, "Effect-Rusko.png", 112, 96, Look::Strip, {250, 250, 210}, "");
    Add(list, "Effect-Kaminari.png", 80, 400, Look::Wall, {250, 240, 90}, "BOLT");
    Add(list, "Twinkle.png", 24, 24, Look::Spirit, {250, 250, 180}, "", 4);
    AddPanel(list, "MenuFrame.png", 640, 450, {90, 60, 40}, {250, 240, 220}, "");
    // The pause menu: a tab and a page frame of its own colour per tab, the
    // skill window, the badge views' tabs and the BP pips.
    {
        const Rgb tabColours[6] = {{170, 60, 60}, {60, 120, 170}, {70, 140, 80},
                                   {170, 130, 40}, {90, 80, 160}, {90, 90, 90}};
        for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i + 1);
            AddPanel(list, "MenuTab" + n + ".png", 104, 30, Lighter(tabColours[i], 40), tabColours[i], "");
            AddPanel(list, "MenuFrame" + n + ".png", 640, 450, tabColours[i], {250, 244, 232}, "");
        }
    }
    AddPanel(list, "MenuWindow2.png", 270, 130, kWindowNavy, {236, 238, 250}, "");
    // The views' names are written over the tabs.
    AddPanel(list, "BadgeTab1.png", 150, 60, {170, 130, 40}, {250, 232, 190}, "");
    AddPanel(list, "BadgeTab2.png", 150, 60, {170, 130, 40}, {250, 232, 190}, "");
    Add(list, "BP.png", 14, 14, Look::Icon, {230, 120, 40}, "");
    Add(list, "BP2.png", 14, 14, Look::Icon, {120, 200, 240}, "");
    Add(list, "velka-kaname.bmp", kKeystoneWidth, kKeystoneHeight, Look::Keystone, kStoneGrey, "");
    Add(list, "Shot01.png", 24, 24, Look::Bullet, {250, 90, 90}, "B");
    Add(list, "SShot.bmp", 16, 16, Look::Bullet, {250, 160, 90}, "");
    Add(list, "velka-laser.bmp", 320, 24, Look::Panel, {250, 80, 80}, "LASER");
    list.back().fill = {255, 200, 200};
    Add(list, "velka-laser2.bmp", 320, 24, Look::Panel, {250, 120, 80}, "LASER2");
    list.back().fill = {255, 230, 200};
    Add(list, "Key.png", 48, 48, Look::Icon, {230, 200, 60}, "KEY");
    Add(list, "DrillCommand.png", 64, 64, Look::Icon, kBattleTeal, "DRL");
    Add(list, "Sekichu.png", 96, 160, Look::Wall, {150, 140, 130}, "PILLAR");
    Add(list, "DeathSmoke.png", 96, 96, Look::Explosion, {190, 190, 200}, "", 5);
    Add(list, "NoDamageStar.png", 48, 48, Look::Spirit, {250, 230, 80}, "", 4);
    // Drawn from (26, 76) round a bar from (30, 80) that rises 112 px at most
    // (to x 142), 20 px high: a 4 px rim about that strip.
    AddPanel(list, "PowerMater.png", 120, 28, {60, 60, 70}, {30, 30, 36}, "");
    Add(list, "Yen.png", 32, 32, Look::Icon, {230, 190, 60}, "$");
    Add(list, "Batsu.png", kCommandIconSize, kCommandIconSize, Look::Icon, {220, 50, 50}, "X");
    Add(list, "HimawaLift.png", 140, 40, Look::Block, {246, 206, 50}, "LIFT");
    Add(list, "Left.png", 32, 32, Look::Icon, kBattleTeal, "<");
    Add(list, "Replace.png", 32, 32, Look::Icon, kBattleTeal, "<>");
    Add(list, "CardRotate.png", 32, 32, Look::Icon, kCardBlue, "R");
    Add(list, "Effect-BS.png", 64, 64, Look::Explosion, {250, 250, 160}, "", 3);
    Add(list, "Effect-BS2.png", 64, 64, Look::Explosion, {250, 220, 120}, "", 7);
    // The enemy data window: at (200, 140) its texts run down to y 420 and the
    // enemy stands at x 500; at (240, 140) in the battle manual ten lines run
    // from y 160 to 450.
    AddPanel(list, "MonoshiriWindow.png", 400, 320, kWindowNavy, {230, 236, 250}, "");
    // The target's name is written over it from 10 px in.
    AddPanel(list, "EnemyTab.png", kEnemyTabWidth, kNameTabHeight, {150, 60, 60}, {250, 220, 220}, "");
    // The item list window is drawn without the colour key, so it is opaque through.
    AddPanel(list, "BattleWindow.png", 300, 320, kWindowNavy, {240, 242, 250}, "");
    // The super block's list of partners with their ranks, drawn opaque.
    AddPanel(list, "ShopWindow.png", 420, 300, kWindowNavy, {240, 242, 250}, "");
    // The badge exchange's list at (140, 10): fifteen rows from y 20, 24 px
    // apart, their coin prices at x 440; it stops short of the coin box
    // that the exchange draws before it from (505, 340).
    AddPanel(list, "ShopWindowL.png", 340, 375, kWindowNavy, {240, 242, 250}, "");
    for (int n = 1; n <= 5; ++n)
        Add(list, "Effect-Fire" + std::to_string(n) + ".png", 64, 64, Look::Flame, kEffectOrange, "", n);
    const char* rows[] = {"Velka", "Common", "Omra", "Quor", "Pilka", "Grenn", "Dakka", "Sorrel"};
    for (const char* row : rows)
        for (char c : std::string("ABCD"))
            Add(list, std::string(row) + "Command" + c + ".png", kCommandIconSize, kCommandIconSize, Look::Icon, kBattleTeal,
                std::string(row).substr(0, 3) + c);
    Add(list, "VelkaCommandAS.png", kCommandIconSize, kCommandIconSize, Look::Icon, kBattleTeal, "VelAS");
    Add(list, "VelkaCommandAU.png", kCommandIconSize, kCommandIconSize, Look::Icon, kBattleTeal, "VelAU");
    // The hammer's list of special moves.
    AddPanel(list, "BattleWindowL.png", 360, 250, kWindowNavy, {240, 242, 250}, "");
    // The level-up screen's three growths.
    Add(list, "LevelUp-HP.png", 100, 100, Look::Icon, {230, 90, 90}, "HP");
    Add(list, "LevelUp-Badge.png", 100, 100, Look::Icon, kBadgeAmber, "BP");
    Add(list, "LevelUp-Card.png", 100, 100, Look::Card, kCardBlue, "DECK");
    // The buffs over an enemy or the player.
    Add(list, "PlusAtk.png", 64, 64, Look::Icon, {230, 80, 60}, "ATK+");
    Add(list, "PlusDef.png", 64, 64, Look::Icon, {70, 120, 230}, "DEF+");
}

// ---- the peach puzzle --------------------------------------------------------
// Its background, frame, cursor, explosions and gauge are keyed with their
// own colour; the peaches and the menu cursor with the usual key.
constexpr Rgb kPuzzleKey{255, 194, 14};

// The story scenes' own pictures: faces and props of the opening
// chapter, and the title logos of the prologue and the four chapters.
void AddStoryScenes(std::vector<PictureRow>& list) {
    Add(list, "Omra-Hate.png", 64, 80, Look::Figure, kPartners[0].colour, "Hate", 3);
    Add(list, "Olmo5.png", 64, 64, Look::Blob, EnemyColour(28), "5", 4);
    Add(list, "Oskie-Down.png", 150, 100, Look::Lying, {176, 132, 220}, "Down");
    Add(list, "Item-ComboPeach.png", 48, 48, Look::Icon, {240, 120, 160}, "Combo");
    Add(list, "Reinomomo.png", 48, 48, Look::Icon, {250, 150, 190}, "");
    Add(list, "Rogo-Prologue.png", 400, 90, Look::Logo, kTitlePink, "PROLOGUE");
    for (int i = 1; i <= 4; ++i)
        Add(list, "Rogo-Stage" + std::to_string(i) + ".png", 400, 90, Look::Logo, kTitlePink, "CHAPTER " + std::to_string(i));
    // Pilka leaping in and flapping in a panic; the super boots out of their chest.
    for (int i = 1; i <= 2; ++i)
        Add(list, "Pilka-bata" + std::to_string(i) + ".png", 64, 80, Look::Figure, kPartners[2].colour,
            "bata" + std::to_string(i), i + 2);
    Add(list, "Pilka-Jump.png", 64, 80, Look::Figure, kPartners[2].colour, "Jump", 5);
    Add(list, "SuperBoots.png", 64, 64, Look::Icon, {200, 90, 60}, "BOOT");
    // The doll maker walking, her giant doll as she climbs in, and Omra
    // carrying her off.
    for (int i = 1; i <= 3; ++i)
        Add(list, "Brisa-Walk" + std::to_string(i) + ".png", 96, 96, Look::Blob, EnemyColour(14),
            "Walk" + std::to_string(i), i);
    Add(list, "Hulden-Pira.png", 96, 96, Look::BlobShoot, EnemyColour(13), "PIRA");
    Add(list, "Omra-LiftBrisa.png", 96, 128, Look::Figure, kPartners[0].colour, "LIFT", 2);
    // The princess's two scenes: the player shouting, the princess laughing
    // and beaten.
    Add(list, "Velka-AngryS.png", kPlayerWidth, kPlayerHeight, Look::Figure, kPlayerRed, "AngryS", 1);
    Add(list, "Wenna-laugh.png", 96, 96, Look::BlobShoot, EnemyColour(21), "LAUGH");
    Add(list, "Wenna-Down.png", 96, 96, Look::Lying, EnemyColour(21), "Down");
    // The dark dolls' fourth step, which the scene of their chase shows.
    Add(list, "LorrimE4.png", 64, 64, Look::Blob, EnemyColour(10), "LorrimE4", 4);
    // Olmo come to her senses after her rampage, and Sorrel surprised: at
    // the sight of the fog over the village, and as she joins.
    Add(list, "Olmo-Awake.png", 64, 64, Look::Blob, EnemyColour(28), "AWAKE");
    Add(list, "Sorrel-Surprised.png", 64, 80, Look::Figure, kPartners[5].colour, "Surprised", 2);
    // The harvest sisters at the ultra hammer's chest: Harva before the
    // hammer falls to her and the third step with it, both sisters beaten
    // in one picture, and the player throwing the ultra hammer.
    for (int i = 1; i <= 3; ++i)
        Add(list, "HarvaN" + std::to_string(i) + ".png", 96, 96, Look::Blob, EnemyColour(45),
            "HarvaN" + std::to_string(i), i + 3);
    Add(list, "Harva3.png", 96, 96, Look::Blob, EnemyColour(45), "Harva3", 3);
    Add(list, "Orrun-Down.png", 200, 80, Look::Lying, EnemyColour(45), "Down");
    Add(list, "Velka-UHammer2.png", kPlayerWidth, kPlayerHeight, Look::Figure, kPlayerRed, "UHammer2");
    // Lupine's third step (the battle's run reaches it too) and her temper
    // in the story's last scene.
    Add(list, "Lupine3.png", 96, 96, Look::Blob, EnemyColour(47), "Lupine3", 3);
    Add(list, "Lupine-Angry.png", 96, 96, Look::BlobShoot, EnemyColour(47), "ANGRY");
    // The second flapping frame of each of the fairies Sorrel and the
    // player fight as she joins.
    Add(list, "PFairy2.png", 64, 64, Look::Blob, EnemyColour(40), "PFairy2", 2);
    Add(list, "PFairyS2.png", 64, 64, Look::Blob, EnemyColour(41), "PFairyS2", 2);
    Add(list, "PFairyK2.png", 64, 64, Look::Blob, EnemyColour(42), "PFairyK2", 2);
}

void AddPeachPuzzle(std::vector<PictureRow>& list) {
    const auto keyed = [&](std::string name, int w, int h, Look look, Rgb colour, std::string label) {
        Add(list, std::move(name), w, h, look, colour, std::move(label));
        list.back().key = kPuzzleKey;
    };
    // Drawn whole, without transparency.
    // The menus and the well stand over its middle.
    keyed("PazuruBack.png", 640, 480, Look::Panel, {60, 90, 150}, "");
    list.back().fill = {110, 150, 210};
    keyed("Frame.bmp", 24, 168, Look::FrameSheet, {170, 110, 70}, "");
    keyed("Cursor.bmp", 24, 24, Look::KeyedRing, {255, 255, 255}, "");
    keyed("Baku.BMP", 768, 192, Look::BurstSheet, kEffectOrange, "");
    keyed("Gauge.bmp", 2, 12, Look::Flat, {70, 210, 100}, "");
    keyed("WGauge.bmp", 2, 12, Look::Flat, kWhite, "");
    keyed("YGauge.bmp", 2, 12, Look::Flat, {250, 120, 200}, "");
    // Drawn at 0.13: a cell of the 24-pixel well.
    const std::pair<const char*, Rgb> peaches[] = {{"R", {220, 50, 60}},  {"G", {60, 180, 70}},
                                                   {"B", {60, 90, 220}},  {"Y", {240, 220, 60}},
                                                   {"P", {160, 70, 200}}};
    for (const auto& [letter, colour] : peaches)
        Add(list, std::string("Block") + letter + ".png", 184, 184, Look::Icon, colour, letter);
}

void PaintKeyedRing(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, s.key);
    c.OutlineRect(0, 0, s.width, s.height, s.colour, 2);
}

void PaintFrameSheet(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, s.key);
    for (int top = 0; top + s.width <= s.height; top += s.width) {
        c.FillRect(0, top, s.width, top + s.width, Darker(s.colour, 55));
        c.FillRect(3, top + 3, s.width - 3, top + s.width - 3, s.colour);
    }
}

void PaintBurstSheet(Canvas& c, const PictureRow& s) {
    constexpr int kFrame = 96, kPerRow = 8;
    c.FillRect(0, 0, s.width, s.height, s.key);
    for (int f = 0; f * kFrame < s.width * (s.height / kFrame); ++f) {
        const double cx = kFrame * (f % kPerRow) + kFrame / 2.0, cy = kFrame * (f / kPerRow) + kFrame / 2.0;
        // Grows for the first half, then fades to a small glow.
        const double r = (f < 8 ? 10 + 5 * f : 45 - 4 * (f - 8));
        c.FillEllipse(cx, cy, r, r, f < 8 ? s.colour : Darker(s.colour, 70));
        c.FillEllipse(cx, cy, r * 0.5, r * 0.5, Lighter(s.colour, 60));
    }
}

// ---- painters ---------------------------------------------------------------

// The game's name centred on (cx, cy), white with an ink edge; false when
// there is no lettering to paint with.
bool PaintGameName(Canvas& c, int cx, int cy) {
    const Lettering* name = gGameNameLettering;
    if (!name || name->Empty()) return false;
    const int left = cx - name->width / 2, top = cy - name->height / 2;
    for (int y = 0; y < name->height; ++y)
        for (int x = 0; x < name->width; ++x)
            if (const Lettering::Ink ink = name->At(x, y); ink != Lettering::NONE)
                c.Set(left + x, top + y, ink == Lettering::FILL ? kWhite : kInk);
    return true;
}

void PaintFigure(Canvas& c, const PictureRow& s, int bodyWidth) {
    const int w = bodyWidth, h = s.height;
    const Rgb body = s.colour, edge = Darker(s.colour, 55), skin{250, 214, 180};
    const double headR = w * 0.22;
    const double headY = h * 0.05 + headR;
    c.FillEllipse(w / 2.0, headY, headR, headR, edge);
    c.FillEllipse(w / 2.0, headY, headR - 2, headR - 2, skin);
    c.FillRect(static_cast<int>(w / 2.0 - headR * 0.45) - 1, static_cast<int>(headY - 2),
               static_cast<int>(w / 2.0 - headR * 0.45) + 2, static_cast<int>(headY + 2), kInk);
    c.FillRect(static_cast<int>(w / 2.0 + headR * 0.45) - 2, static_cast<int>(headY - 2),
               static_cast<int>(w / 2.0 + headR * 0.45) + 1, static_cast<int>(headY + 2), kInk);
    const int top = static_cast<int>(headY + headR), legTop = static_cast<int>(h * 0.78);
    c.FillRect(w / 5, top, w - w / 5, legTop, edge);
    c.FillRect(w / 5 + 2, top + 2, w - w / 5 - 2, legTop - 2, body);
    // Legs: the variant moves them, so numbered frames differ visibly.
    const int stride = (s.variant % 4) * 3 - 4;
    const int legW = std::max(4, w / 6);
    c.FillRect(w / 2 - legW - 2 + stride, legTop, w / 2 - 2 + stride, h, edge);
    c.FillRect(w / 2 + 2 - stride, legTop, w / 2 + legW + 2 - stride, h, edge);
    if (!s.label.empty()) {
        int scale = Canvas::FitScale(s.label, w - 4, 2);
        c.LabelCentred(w / 2, (top + legTop) / 2, s.label, kWhite, kInk, scale);
    }
}

void PaintWideFigure(Canvas& c, const PictureRow& s) {
    PictureRow body = s;
    body.label = "";
    int bodyWidth = std::min(s.width, s.height * 2 / 3);
    PaintFigure(c, body, bodyWidth);
    // The hammer: a handle and a head, angled by the variant.
    const int hx = bodyWidth - 6, hy = s.height / 2;
    const int reach = s.width - bodyWidth;
    const int lift = (s.variant % 3 - 1) * s.height / 6;
    c.Line(hx, hy, hx + reach * 2 / 3, hy - lift, {120, 80, 40}, 4);
    c.FillRect(hx + reach * 2 / 3 - 8, hy - lift - 14, s.width - 2, hy - lift + 14, {110, 110, 120});
    int scale = Canvas::FitScale(s.label, s.width - 4, 2);
    c.LabelCentred(s.width / 2, s.height - 8 * scale, s.label, kWhite, kInk, scale);
}

void PaintBlob(Canvas& c, const PictureRow& s) {
    const double squash = 1.0 - 0.08 * (s.variant % 2);
    const double rx = s.width * 0.46, ry = s.height * 0.44 * squash;
    const double cx = s.width / 2.0, cy = s.height - ry - 1;
    c.FillEllipse(cx, cy, rx, ry, Darker(s.colour, 55));
    c.FillEllipse(cx, cy, rx - 2, ry - 2, s.colour);
    const double eyeY = cy - ry * 0.35, eyeDx = rx * 0.38, eyeR = std::max(3.0, rx * 0.16);
    const double look = (s.variant % 3 - 1) * eyeR * 0.4;
    for (double side : {-1.0, 1.0}) {
        if (s.look == Look::BlobHurt) {
            int ex = static_cast<int>(cx + side * eyeDx), ey = static_cast<int>(eyeY);
            int r = static_cast<int>(eyeR);
            c.Line(ex - r, ey - r, ex + r, ey + r, kInk, 2);
            c.Line(ex - r, ey + r, ex + r, ey - r, kInk, 2);
        } else {
            c.FillEllipse(cx + side * eyeDx, eyeY, eyeR, eyeR, kWhite);
            c.FillEllipse(cx + side * eyeDx + look, eyeY, eyeR / 2, eyeR / 2, kInk);
        }
    }
    if (s.look == Look::BlobShoot) {
        c.FillEllipse(cx, cy + ry * 0.2, rx * 0.25, ry * 0.2, kInk);
        c.FillEllipse(cx - rx * 0.85, cy + ry * 0.2, rx * 0.18, rx * 0.18, {250, 240, 120});
    }
    if (s.look == Look::BlobHurt) c.FillEllipse(cx, cy + ry * 0.25, rx * 0.2, ry * 0.1, kInk);
    int scale = Canvas::FitScale(s.label, s.width - 4, 2);
    c.LabelCentred(s.width / 2, static_cast<int>(cy + ry * 0.5), s.label, kWhite, kInk, scale);
}

void PaintBlock(Canvas& c, const PictureRow& s) {
    const int border = std::max(3, std::min(s.width, s.height) / 14);
    c.FillRect(0, 0, s.width, s.height, Darker(s.colour, 50));
    c.FillRect(border, border, s.width - border, s.height - border, s.colour);
    c.FillRect(border, border, s.width - border, border + std::max(2, s.height / 12), Lighter(s.colour, 35));
    // Animated blocks carry a moving stripe.
    if (s.variant > 0) {
        int y = border + (s.variant * s.height / 12) % (s.height - 2 * border);
        c.FillRect(border, y, s.width - border, std::min(y + 4, s.height - border), Lighter(s.colour, 60));
    }
    if (!s.label.empty()) {
        int scale = Canvas::FitScale(s.label, s.width - 2 * border, 6);
        scale = std::min(scale, std::max(1, (s.height - 2 * border) / 9));
        c.LabelCentred(s.width / 2, s.height / 2, s.label, kWhite, kInk, scale);
    }
}

void PaintPanel(Canvas& c, const PictureRow& s) {
    const int border = std::max(2, std::min(8, std::min(s.width, s.height) / 8));
    c.FillRect(0, 0, s.width, s.height, s.colour);
    c.OutlineRect(0, 0, s.width, s.height, Darker(s.colour, 50), 2);
    c.FillRect(border, border, s.width - border, s.height - border, s.fill);
    if (!s.label.empty()) {
        int scale = Canvas::FitScale(s.label, s.width - 2 * border, 3);
        scale = std::min(scale, std::max(1, (s.height - 2 * border) / 8));
        c.LabelCentred(s.width / 2, s.height / 2, s.label, s.colour, s.fill, scale);
    }
}

void PaintIcon(Canvas& c, const PictureRow& s) {
    const double r = std::min(s.width, s.height) / 2.0 - 1;
    c.FillEllipse(s.width / 2.0, s.height / 2.0, r, r, Darker(s.colour, 50));
    c.FillEllipse(s.width / 2.0, s.height / 2.0, r - 3, r - 3, s.colour);
    c.FillEllipse(s.width / 2.0 - r * 0.35, s.height / 2.0 - r * 0.4, r * 0.25, r * 0.18, Lighter(s.colour, 60));
    if (!s.label.empty()) {
        int scale = Canvas::FitScale(s.label, static_cast<int>(r * 1.7), 3);
        c.LabelCentred(s.width / 2, s.height / 2, s.label, kWhite, kInk, scale);
    }
}

void PaintCard(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, Darker(s.colour, 50));
    c.FillRect(3, 3, s.width - 3, s.height - 3, kWhite);
    c.FillRect(6, 6, s.width - 6, s.height / 2, s.colour);
    c.FillPolygon(s.width / 2.0, s.height / 4.0 + 3, s.width / 6.0, 4, Lighter(s.colour, 60));
    int scale = Canvas::FitScale(s.label, s.width - 8, 2);
    c.LabelCentred(s.width / 2, s.height * 3 / 4, s.label, s.colour, kWhite, scale);
}

void PaintBackdrop(Canvas& c, const PictureRow& s) {
    const int bands = 8;
    for (int b = 0; b < bands; ++b) {
        Rgb band = b < bands / 2 ? Lighter(s.colour, 60 - b * 14) : Darker(s.colour, 100 - (b - bands / 2) * 12);
        c.FillRect(0, s.height * b / bands, s.width, s.height * (b + 1) / bands, band);
    }
    for (int i = 0; i < s.width / 160 + 1; ++i)
        c.FillEllipse(i * 160 + 80, s.height * 0.8, 120, s.height * 0.18, Darker(s.colour, 70));
    c.FillRect(0, s.height * 7 / 8, s.width, s.height, Darker(s.colour, 45));
    // The sky of the first back picture is its own key, so the sky picture shows through.
    if (!(s.key == kKeyColour)) c.FillRect(0, 0, s.width, s.height * 3 / 8, s.key);
    if (s.gameName && PaintGameName(c, s.width / 2, kGameNameCentreY)) return;
    // Play stands in front of it: the label stays small, in the lower right
    // corner, below the windows and the texts drawn over the scene.
    if (!s.label.empty()) c.LabelInCorner(s.label, kWhite, kInk, 1);
}

void PaintStrip(Canvas& c, const PictureRow& s) {
    for (int i = 0; i < 5; ++i) {
        double cx = 64 + i * 128 + (i % 2) * 20, cy = s.height / 2.0 + ((i % 3) - 1) * 14;
        c.FillEllipse(cx, cy, 56, 22, s.colour);
        c.FillEllipse(cx + 24, cy - 12, 30, 18, s.colour);
    }
    c.LabelCentred(s.width / 2, s.height / 2, s.label, {150, 160, 190}, s.colour, 2);
}

void PaintBalloon(Canvas& c, const PictureRow& s) {
    const double r = std::min(s.width, s.height) / 2.0 - 1;
    if (s.width > s.height * 2) {  // rating stamps: a banner
        c.FillRect(2, 2, s.width - 2, s.height - 2, Darker(s.colour, 50));
        c.FillRect(5, 5, s.width - 5, s.height - 5, s.colour);
    } else {
        c.FillEllipse(s.width / 2.0, s.height / 2.0 - 1, r, r * 0.85, Darker(s.colour, 40));
        c.FillEllipse(s.width / 2.0, s.height / 2.0 - 1, r - 2, r * 0.85 - 2, s.colour);
    }
    int scale = Canvas::FitScale(s.label, s.width - 4, 4);
    scale = std::min(scale, std::max(1, s.height / 10));
    c.LabelCentred(s.width / 2, s.height / 2, s.label, kInk, kWhite, scale);
}

void PaintPipe(Canvas& c, const PictureRow& s) {
    const Rgb edge = Darker(s.colour, 50), shine = Lighter(s.colour, 45);
    const int lip = s.height / 8;
    c.FillRect(s.width / 10, lip, s.width - s.width / 10, s.height, edge);
    c.FillRect(s.width / 10 + 6, lip, s.width - s.width / 10 - 6, s.height, s.colour);
    c.FillRect(s.width / 10 + 16, lip, s.width / 10 + 30, s.height, shine);
    c.FillRect(0, 0, s.width, lip + 6, edge);
    c.FillRect(6, 6, s.width - 6, lip, s.colour);
    c.FillRect(20, 6, 36, lip, shine);
    c.LabelCentred(s.width / 2, s.height / 2, s.label, kWhite, kInk, 4);
}

void PaintLattice(Canvas& c, const PictureRow& s) {
    for (int x = 0; x < s.width; x += 20) c.FillRect(x + 4, 0, x + 14, s.height, s.colour);
    for (int y = 0; y < s.height; y += 60) c.FillRect(0, y + 6, s.width, y + 16, Darker(s.colour, 70));
}

void PaintRotate(Canvas& c, const PictureRow& s) {
    // Five boxes along the diagonal, the resting form rising to the right.
    for (int d = -200; d <= 200; d += 100) {
        int cx = s.width / 2 + d, cy = s.height / 2 - d;
        c.FillRect(cx - 50, cy - 50, cx + 50, cy + 50, Darker(s.colour, 55));
        c.FillRect(cx - 44, cy - 44, cx + 44, cy + 44, s.colour);
    }
    c.LabelCentred(s.width / 2, s.height / 2, s.label, kWhite, kInk, 5);
}

void PaintWall(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, Darker(s.colour, 55));
    c.FillRect(4, 4, s.width - 4, s.height - 4, s.colour);
    for (int y = 40; y < s.height; y += 80) c.FillRect(4, y, s.width - 4, y + 4, Darker(s.colour, 75));
    int scale = Canvas::FitScale(s.label, s.width - 8, 3);
    for (int y = s.height / 4; y < s.height; y += s.height / 2) c.LabelCentred(s.width / 2, y, s.label, kWhite, kInk, scale);
}

void PaintRock(Canvas& c, const PictureRow& s) {
    c.FillEllipse(s.width / 2.0, s.height / 2.0, s.width / 2.0 - 1, s.height / 2.0 - 1, Darker(s.colour, 55));
    c.FillEllipse(s.width / 2.0, s.height / 2.0, s.width / 2.0 - 4, s.height / 2.0 - 4, s.colour);
    c.FillEllipse(s.width * 0.35, s.height * 0.35, s.width * 0.12, s.height * 0.1, Lighter(s.colour, 40));
    int scale = Canvas::FitScale(s.label, s.width - 8, 6);
    scale = std::min(scale, std::max(1, s.height / 12));
    c.LabelCentred(s.width / 2, s.height / 2, s.label, kWhite, kInk, scale);
}

void PaintChunk(Canvas& c, const PictureRow& s) {
    c.FillTriangle(4, s.height * 0.7, s.width * 0.45, 4, s.width - 4, s.height * 0.55, Darker(s.colour, 55));
    c.FillTriangle(10, s.height * 0.68, s.width * 0.45, 12, s.width - 10, s.height * 0.55, s.colour);
    c.FillTriangle(4, s.height * 0.7, s.width - 4, s.height * 0.55, s.width * 0.6, s.height - 4,
                   Darker(s.colour, 75));
}

void PaintSpirit(Canvas& c, const PictureRow& s) {
    const double cx = s.width / 2.0, cy = s.height / 2.0, r = std::min(s.width, s.height) / 2.0 - 1;
    c.FillPolygon(cx, cy, r, 6, Darker(s.colour, 45));
    c.FillPolygon(cx, cy, r - 3, 6, {40, 50, 70});
    // The quarters held light the hexagon's six slices clockwise from the top.
    const int slices = (std::clamp(s.variant, 0, 4) * 6 + 2) / 4;
    for (int i = 0; i < slices; ++i) {
        double a0 = -std::numbers::pi / 2 + std::numbers::pi / 3 * i;
        double a1 = a0 + std::numbers::pi / 3;
        c.FillTriangle(cx, cy, cx + (r - 3) * std::cos(a0), cy + (r - 3) * std::sin(a0),
                       cx + (r - 3) * std::cos(a1), cy + (r - 3) * std::sin(a1), s.colour);
    }
}

void PaintExplosion(Canvas& c, const PictureRow& s) {
    const double grow = 0.25 + 0.08 * s.variant;
    const double r = std::min(s.width, s.height) / 2.0 * std::min(grow, 1.0) - 1;
    for (int i = 0; i < 8; ++i) {
        double a = std::numbers::pi / 4 * i + s.variant * 0.2;
        c.FillTriangle(s.width / 2.0, s.height / 2.0, s.width / 2.0 + r * std::cos(a - 0.3),
                       s.height / 2.0 + r * std::sin(a - 0.3), s.width / 2.0 + r * 1.0 * std::cos(a),
                       s.height / 2.0 + r * 1.0 * std::sin(a), Darker(s.colour, 80));
    }
    c.FillEllipse(s.width / 2.0, s.height / 2.0, r * 0.75, r * 0.75, s.colour);
    c.FillEllipse(s.width / 2.0, s.height / 2.0, r * 0.4, r * 0.4, Lighter(s.colour, 60));
}

void PaintTransition(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, s.colour);
    for (int y = 0; y < s.height; y += 12)
        for (int x = (y / 12) % 2 * 12; x < s.width; x += 24) c.FillRect(x, y, x + 6, y + 6, Lighter(s.colour, 25));
    // A peach-shaped opening, exactly the key, through which the scene shows.
    const double cx = s.width / 2.0, cy = s.height / 2.0 + 6;
    c.FillEllipse(cx - 16, cy, 38, 40, Lighter(s.colour, 45));
    c.FillEllipse(cx + 16, cy, 38, 40, Lighter(s.colour, 45));
    c.FillEllipse(cx - 16, cy, 34, 36, kKeyColour);
    c.FillEllipse(cx + 16, cy, 34, 36, kKeyColour);
    c.FillTriangle(cx - 40, cy + 6, cx + 40, cy + 6, cx, cy + 52, kKeyColour);
}

void PaintLightCircle(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, {0, 0, 0});
    c.FillEllipse(s.width / 2.0, s.height / 2.0, s.width / 2.0, s.height / 2.0, {40, 36, 30});
    c.FillEllipse(s.width / 2.0, s.height / 2.0, s.width / 2.0 - 6, s.height / 2.0 - 6, kKeyColour);
}

void PaintLogo(Canvas& c, const PictureRow& s) {
    // The intro's tall logo keeps its band clear of its edges; a chapter's
    // logo strip is all band.
    const bool tall = s.height >= 200;
    const int left = tall ? 60 : 0, top = tall ? 60 : 0, right = s.width - left, bottom = s.height - (tall ? 50 : 0);
    c.FillRect(left, top, right, bottom, Darker(s.colour, 50));
    c.FillRect(left + 6, top + 6, right - 6, bottom - 6, s.colour);
    if (s.gameName && PaintGameName(c, s.width / 2, kGameNameCentreY)) return;
    // The lettering, outline included, stays inside the band's inner edge.
    const int innerWidth = right - left - 12, innerHeight = bottom - top - 12;
    int scale = Canvas::FitScale(s.label, innerWidth, 8);
    scale = std::max(1, std::min(scale, innerHeight / 9));
    c.LabelCentred(s.width / 2, (top + bottom) / 2, s.label, kWhite, kInk, scale);
}

void PaintPressStart(Canvas& c, const PictureRow& s) {
    constexpr Rgb band{60, 40, 70};
    c.FillRect(0, 0, s.width, s.height, Darker(band, 60));
    c.FillRect(3, 3, s.width - 3, s.height - 3, band);
    c.LabelCentred(s.width / 2, s.height / 2, s.label, s.colour, band, Canvas::FitScale(s.label, s.width - 16, 4));
}

void PaintCheckMark(Canvas& c, const PictureRow& s) {
    const double r = std::min(s.width, s.height) / 2.0 - 1;
    c.FillEllipse(s.width / 2.0, s.height / 2.0, r, r, Darker(s.colour, 40));
    c.FillEllipse(s.width / 2.0, s.height / 2.0, r - 2, r - 2, s.colour);
    const int w = s.width, h = s.height;
    c.Line(w * 5 / 20, h * 11 / 20, w * 9 / 20, h * 15 / 20, kInk, 3);
    c.Line(w * 9 / 20, h * 15 / 20, w * 15 / 20, h * 6 / 20, kInk, 3);
}

// The slot of a card still to come: a dark card back with its emblem,
// charged from the bottom in the cards' blue by `variant` quarters, with a
// notch on either side at each quarter.
void PaintCardGauge(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, Darker(s.colour, 50));
    c.FillRect(3, 3, s.width - 3, s.height - 3, kCardSlotDark);
    c.FillPolygon(s.width / 2.0, s.height / 2.0, s.width / 4.0, 4, kCardSlotEmblem);
    const int inside = s.height - 6, filled = inside * std::clamp(s.variant, 0, 4) / 4;
    c.FillRect(3, s.height - 3 - filled, s.width - 3, s.height - 3, Lighter(s.colour, 30));
    for (int q = 1; q < 4; ++q) {
        const int y = 3 + inside * q / 4;
        c.FillRect(0, y, 6, y + 2, Darker(s.colour, 50));
        c.FillRect(s.width - 6, y, s.width, y + 2, Darker(s.colour, 50));
    }
}

void PaintPeachCoin(Canvas& c, const PictureRow& s) {
    const double cx = s.width / 2.0, cy = s.height / 2.0, r = std::min(s.width, s.height) / 2.0 - 1;
    c.FillEllipse(cx, cy, r, r, Darker(s.colour, 55));
    c.FillEllipse(cx, cy, r * 0.9, r * 0.9, Lighter(s.colour, 65));
    // The peach: two round halves with a cleft, a point on top, a leaf.
    const double pr = r * 0.36, py = cy + r * 0.12;
    c.FillEllipse(cx - pr * 0.55, py, pr, pr, s.colour);
    c.FillEllipse(cx + pr * 0.55, py, pr, pr, s.colour);
    c.FillTriangle(cx - pr * 1.1, py - pr * 0.3, cx + pr * 1.1, py - pr * 0.3, cx, py - pr * 1.55, s.colour);
    c.Line(static_cast<int>(cx), static_cast<int>(py - pr * 1.2), static_cast<int>(cx), static_cast<int>(py + pr * 0.7),
           Darker(s.colour, 70), std::max(2, s.width / 40));
    c.FillEllipse(cx + pr * 0.75, py - pr * 1.35, pr * 0.6, pr * 0.3, kLeafGreen);
}

void PaintKeystone(Canvas& c, const PictureRow& s) {
    // A rounded stone sitting flat on the ground.
    const double cx = s.width / 2.0, cy = s.height * 0.5;
    c.FillEllipse(cx, cy, s.width / 2.0 - 1, s.height * 0.5 - 1, Darker(s.colour, 55));
    c.FillRect(3, static_cast<int>(s.height * 0.6), s.width - 3, s.height, Darker(s.colour, 55));
    c.FillEllipse(cx, cy, s.width / 2.0 - 4, s.height * 0.5 - 4, s.colour);
    c.FillRect(6, static_cast<int>(s.height * 0.6), s.width - 6, s.height - 3, s.colour);
    c.FillEllipse(s.width * 0.3, s.height * 0.22, s.width * 0.14, s.height * 0.07, Lighter(s.colour, 40));
    c.Line(s.width * 3 / 4, s.height * 2 / 3, s.width * 5 / 8, s.height - 6, Darker(s.colour, 65), 2);
    // The straw rope round its middle, twisted, and one zigzag paper streamer
    // hanging off it to the side.
    const int ropeTop = static_cast<int>(s.height * 0.38), ropeBottom = ropeTop + std::max(4, s.height / 9);
    c.FillRect(1, ropeTop, s.width - 1, ropeBottom, {214, 180, 100});
    for (int x = 1; x < s.width - 1; x += 6) c.FillRect(x, ropeTop, x + 2, ropeBottom, {170, 136, 70});
    const int sx = s.width * 2 / 3;
    for (int k = 0; k < 4; ++k) c.FillRect(sx + (k % 2) * 4, ropeBottom + k * 5, sx + (k % 2) * 4 + 6, ropeBottom + k * 5 + 5, kWhite);
}

// The wall over the whole room, the window in it keyed so that the room's
// sky and the cloud strip show through, split by a cross of bars.
void PaintShopWall(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, s.colour);
    for (int y = 0; y < s.height; y += 12)
        for (int x = (y / 12) % 2 * 12; x < s.width; x += 24) c.FillRect(x, y, x + 6, y + 6, Lighter(s.colour, 25));
    const int x0 = kShopWindowLeft, x1 = kShopWindowRight, y0 = kShopWindowTop, y1 = kShopWindowBottom;
    const Rgb frame = Lighter(s.colour, 45);
    c.FillRect(x0 - 10, y0 - 10, x1 + 10, y1 + 10, frame);
    c.FillRect(x0 - 16, y1 + 10, x1 + 16, y1 + 18, Lighter(s.colour, 30));   // the sill
    c.FillRect(x0, y0, x1, y1, kKeyColour);
    const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    c.FillRect(midX - 4, y0, midX + 4, y1, frame);
    c.FillRect(x0, midY - 4, x1, midY + 4, frame);
}

void PaintDoor(Canvas& c, const PictureRow& s) {
    c.FillRect(0, 0, s.width, s.height, Darker(s.colour, 50));
    c.FillRect(6, 6, s.width - 6, s.height, s.colour);
    c.FillRect(14, 14, s.width - 14, s.height / 2 - 4, Lighter(s.colour, 20));
    c.FillEllipse(s.width - 22, s.height * 0.6, 5, 5, {240, 210, 80});
    c.LabelCentred(s.width / 2, s.height * 3 / 4, s.label, kWhite, kInk, 2);
}

void PaintSign(Canvas& c, const PictureRow& s) {
    c.FillRect(s.width / 2 - 10, s.height / 2, s.width / 2 + 10, s.height, Darker(s.colour, 55));
    c.FillRect(0, 0, s.width, s.height * 11 / 20, Darker(s.colour, 55));
    c.FillRect(8, 8, s.width - 8, s.height * 11 / 20 - 8, s.colour);
    c.LabelCentred(s.width / 2, s.height / 4, s.label, kInk, s.colour, 4);
}

void PaintFlame(Canvas& c, const PictureRow& s) {
    const double cx = s.width / 2.0, sway = (s.variant % 3 - 1) * s.width * 0.06;
    c.FillEllipse(cx, s.height * 0.64, s.width * 0.36, s.height * 0.32, s.colour);
    c.FillTriangle(cx - s.width * 0.34, s.height * 0.6, cx + s.width * 0.34, s.height * 0.6, cx + sway, 2, s.colour);
    c.FillEllipse(cx, s.height * 0.7, s.width * 0.18, s.height * 0.18, {250, 230, 120});
    if (!s.label.empty()) c.LabelCentred(static_cast<int>(cx), static_cast<int>(s.height * 0.7), s.label, kInk, {250, 230, 120}, 1);
}

}  // namespace

void UseGameNameLettering(const Lettering* lettering) { gGameNameLettering = lettering; }

std::vector<PictureRow> PictureRows() {
    std::vector<PictureRow> list;
    AddPlayer(list);
    AddPartners(list);
    AddBossBattles(list);
    AddEnemies(list);
    AddEnemyAttacks(list);
    AddObjects(list);
    AddItemsBadgesCards(list);
    AddBankAndScreens(list);
    AddBattle(list);
    AddPeachPuzzle(list);
    AddStoryScenes(list);
    std::set<std::string> seen;
    for (const PictureRow& s : list)
        if (!seen.insert(s.name).second) throw std::logic_error("picture listed twice: " + s.name);
    return list;
}

Canvas PaintPicture(const PictureRow& s) {
    const bool opaque = s.look == Look::Backdrop || s.look == Look::Panel || s.look == Look::Block ||
                        s.look == Look::Card || s.look == Look::Transition || s.look == Look::LightCircle ||
                        s.look == Look::CardGauge || s.look == Look::PressStart || s.look == Look::ShopWall;
    Canvas c(s.width, s.height, opaque ? s.colour : kKeyColour);
    switch (s.look) {
    case Look::Figure: PaintFigure(c, s, s.width); break;
    case Look::WideFigure: PaintWideFigure(c, s); break;
    case Look::Lying: {
        // A figure turned on its side: paint upright, then rotate a quarter turn.
        PictureRow up = s;
        up.width = s.height;
        up.height = s.width;
        up.label = "";
        Canvas tall(up.width, up.height, kKeyColour);
        PaintFigure(tall, up, up.width);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) c.Set(x, y, tall.Get(y, up.height - 1 - x));
        c.LabelCentred(s.width / 2, s.height / 2, s.label, kWhite, kInk, 2);
        break;
    }
    case Look::Blob: case Look::BlobHurt: case Look::BlobShoot: PaintBlob(c, s); break;
    case Look::Bullet:
        c.FillEllipse(s.width / 2.0, s.height / 2.0, s.width / 2.0 - 1, s.height / 2.0 - 1, s.colour);
        c.FillEllipse(s.width / 2.0, s.height / 2.0, s.width / 4.0, s.height / 4.0, Lighter(s.colour, 70));
        break;
    case Look::Block: PaintBlock(c, s); break;
    case Look::Panel: PaintPanel(c, s); break;
    case Look::Icon: PaintIcon(c, s); break;
    case Look::Card: PaintCard(c, s); break;
    case Look::Backdrop: PaintBackdrop(c, s); break;
    case Look::Strip: PaintStrip(c, s); break;
    case Look::Balloon: PaintBalloon(c, s); break;
    case Look::Pipe: PaintPipe(c, s); break;
    case Look::Lattice: PaintLattice(c, s); break;
    case Look::Rotate: PaintRotate(c, s); break;
    case Look::Wall: PaintWall(c, s); break;
    case Look::Rock: PaintRock(c, s); break;
    case Look::Chunk: PaintChunk(c, s); break;
    case Look::Spirit: PaintSpirit(c, s); break;
    case Look::Explosion: PaintExplosion(c, s); break;
    case Look::Transition: PaintTransition(c, s); break;
    case Look::LightCircle: PaintLightCircle(c, s); break;
    case Look::Logo: PaintLogo(c, s); break;
    case Look::PressStart: PaintPressStart(c, s); break;
    case Look::CheckMark: PaintCheckMark(c, s); break;
    case Look::CardGauge: PaintCardGauge(c, s); break;
    case Look::Door: PaintDoor(c, s); break;
    case Look::Sign: PaintSign(c, s); break;
    case Look::Flame: PaintFlame(c, s); break;
    case Look::KeyedRing: PaintKeyedRing(c, s); break;
    case Look::FrameSheet: PaintFrameSheet(c, s); break;
    case Look::BurstSheet: PaintBurstSheet(c, s); break;
    case Look::Flat: c.FillRect(0, 0, s.width, s.height, s.colour); break;
    case Look::PeachCoin: PaintPeachCoin(c, s); break;
    case Look::Keystone: PaintKeystone(c, s); break;
    case Look::ShopWall: PaintShopWall(c, s); break;
    }
    return c;
}

void WritePicture(Output& out, const PictureRow& row) {
    Canvas c = PaintPicture(row);
    // A picture with its own key must not hold the default key's colour either.
    if (!(row.key == kKeyColour)) KeepClearOfKey(c.Image(), kKeyColour);
    const std::string path = "Graphic/" + row.name;
    if (row.name.size() > 4 && (row.name.ends_with(".bmp") || row.name.ends_with(".BMP")))
        out.WriteBmp(path, c, row.key);
    else
        out.WritePng(path, c, row.key);
}
