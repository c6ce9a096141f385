#include "tools/assetgen/stages.h"

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/enemies.h"
#include "tools/assetgen/output.h"
#include "tools/assetgen/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// Exact mask colours: solid, free, and the single-pixel markers.
constexpr Rgb kSolid{0, 0, 0};
constexpr Rgb kFree{255, 255, 255};
constexpr Rgb kRockMarkers[4] = {{43, 43, 43}, {74, 74, 74}, {137, 137, 137}, {184, 184, 184}};
constexpr Rgb kSleeveBarMarker{129, 69, 0};
constexpr int kRockHeights[4] = {32, 40, 28, 48};  // Rock1..4.png

constexpr Rgb kWhite{255, 255, 255};
// The field's status bar covers the view's top rows when it is shown.
constexpr int kStatusBarRows = 48;
constexpr int kLedgeThickness = 16;
constexpr int kBlockRise = 180;  // a block's centre above the floor: struck by a jump, clear of a walk

// Item flags that the story and the village services look up by number.
const std::set<int> kReservedItemFlags = {22, 25, 34, 35, 40, 48, 51, 52};

// The enemy kinds whose pictures each world loads.
const std::map<int, std::vector<int>> kWorldKinds = {
    {0, {0, 1, 2, 3, 4, 34, 35, 36, 37}},
    {1, {0, 5, 23, 26, 27, 38, 39}},
    {2, {0, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {3, {0, 3, 8, 9, 16, 17, 18, 19, 21, 20}},
    {4, {0, 24, 26, 25, 27, 28, 29, 30, 31, 32, 33}},
    {5, {40, 41, 42, 43, 44, 45, 46, 47, 48}},
    {6, {49, 50, 51, 52, 59, 60, 61, 62}},
};

struct ObjectEntry {
    int type = 0, x = 0, y = 0;
    double radius = 0, angularSpeed = 0;
    int valueA = 0, valueB = 0, param = 0, flagIndex = 0;
};
struct EnemyEntry {
    int kind = 0, x = 0, y = 0;
    double speed = 1;
    std::array<int, 4> party{};
};
struct ItemEntry {
    int kind = 0, id = 0, x = 0, y = 0, flagIndex = 0;
};
struct Ledge {
    int x0, x1, top, bottom;  // solid over [x0, x1) x [top, bottom)
};
struct Marker {
    int x, y;
    Rgb colour;
};

struct Stage {
    int world = 0, area = 0, width = 0, height = 0;
    std::vector<int> groundTop;  // per column; height means no ground
    std::vector<Ledge> ledges;
    std::vector<ObjectEntry> objects;
    std::vector<EnemyEntry> enemies;
    std::vector<ItemEntry> items;
    std::vector<Marker> markers;
    bool autoRocks = true;
};

// Flag numbers are handed out across the whole game in stage order, so two
// things never share one.
struct FlagCounters {
    int nextItem = 1;
    int nextObject = 120;
    int TakeItemFlag() {
        while (kReservedItemFlags.count(nextItem)) ++nextItem;
        return nextItem++;
    }
};

[[noreturn]] void Fail(const Stage& s, const std::string& why) {
    std::fprintf(stderr, "assetgen: stage %d-%d: %s\n", s.world, s.area, why.c_str());
    std::exit(1);
}

// The highest surface under [x - half, x + half]: something placed there
// stands on the topmost step it overlaps.
int GroundAt(const Stage& s, int x, int half = 32) {
    int top = s.height;
    for (int cx = std::max(0, x - half); cx < std::min(s.width, x + half); ++cx) top = std::min(top, s.groundTop[cx]);
    return top;
}

// "X" or "X@F": the x and the surface to stand on.
std::pair<int, int> PlaceToken(const Stage& s, const std::string& token) {
    size_t at = token.find('@');
    int x = std::atoi(token.substr(0, at).c_str());
    int surface = at == std::string::npos ? GroundAt(s, x) : std::atoi(token.substr(at + 1).c_str());
    if (x < 0 || x >= s.width) Fail(s, "x outside the stage: " + token);
    return {x, surface};
}

void ApplyCommand(Stage& s, const std::string& command, FlagCounters& flags) {
    std::istringstream in(command);
    std::string verb;
    in >> verb;
    std::vector<std::string> args;
    int forcedFlag = -1;
    for (std::string a; in >> a;) {
        if (a[0] == '#')
            forcedFlag = std::atoi(a.c_str() + 1);
        else
            args.push_back(a);
    }
    auto num = [&](size_t i) {
        if (i >= args.size()) Fail(s, "missing value in \"" + command + "\"");
        return std::atoi(args[i].c_str());
    };
    auto itemFlag = [&] { return forcedFlag >= 0 ? forcedFlag : flags.TakeItemFlag(); };
    auto objectFlag = [&] { return forcedFlag >= 0 ? forcedFlag : flags.nextObject++; };
    auto block = [&](int type, int param, int flag) {
        auto [x, f] = PlaceToken(s, args.at(0));
        ObjectEntry o;
        o.type = type;
        o.x = x;
        o.y = f - kBlockRise;
        o.param = param;
        o.flagIndex = flag;
        if (o.y - 25 < 0) Fail(s, "block above the stage top: " + command);
        s.objects.push_back(o);
    };
    auto onGround = [&](int type, int halfHeight, int flag) {
        auto [x, f] = PlaceToken(s, args.at(0));
        ObjectEntry o;
        o.type = type;
        o.x = x;
        o.y = f - halfHeight;
        o.flagIndex = flag;
        s.objects.push_back(o);
    };

    if (verb == "floor") {
        for (int x = std::max(0, num(0)); x < std::min(s.width, num(1)); ++x) s.groundTop[x] = num(2);
    } else if (verb == "stairs") {
        const int x0 = num(0), x1 = num(1), from = num(2), to = num(3);
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / 60.0)));
        for (int i = 0; i < steps; ++i) {
            const int a = x0 + (x1 - x0) * i / steps, b = x0 + (x1 - x0) * (i + 1) / steps;
            const int top = from + (to - from) * (i + 1) / steps;
            for (int x = std::max(0, a); x < std::min(s.width, b); ++x) s.groundTop[x] = top;
        }
    } else if (verb == "ledge") {
        s.ledges.push_back({num(0), num(1), num(2), num(2) + kLedgeThickness});
    } else if (verb == "solid") {
        // A block of rock hanging in the air: a pillar over a gate, the walls of a closed pocket.
        if (num(2) >= num(3) || num(0) >= num(1)) Fail(s, "an empty solid block: " + command);
        s.ledges.push_back({num(0), num(1), num(2), num(3)});
    } else if (verb == "pipe") {
        auto [x, f] = PlaceToken(s, args.at(0));
        ObjectEntry o;
        o.type = 8;
        o.x = x;
        o.param = args.size() > 1 ? num(1) : 0;
        o.flagIndex = args.size() > 2 ? num(2) : 0;
        // Upright pipes stand half in the ground, their open top 100 px up;
        // a hanging pipe's mouth is just above the player's head; a sideways
        // pipe's mouth is at the player's height.
        o.y = o.param == 0 ? f : o.param == 1 ? f - 2 * 50 - 98 : f - kPlayerHeight / 2;
        s.objects.push_back(o);
    } else if (verb == "save") {
        block(3, 0, 0);
    } else if (verb == "empty") {
        block(0, 0, forcedFlag >= 0 ? forcedFlag : 0);
    } else if (verb == "heal") {
        block(2, 0, 0);
    } else if (verb == "item") {
        block(1, num(1), itemFlag());
    } else if (verb == "badge") {
        block(12, num(1), itemFlag());
    } else if (verb == "hidden") {
        block(28, num(1), itemFlag());
    } else if (verb == "super") {
        block(17, 0, objectFlag());
    } else if (verb == "big") {
        onGround(7, 115, objectFlag());
    } else if (verb == "bigS") {
        onGround(19, 115, objectFlag());
    } else if (verb == "bigU") {
        onGround(32, 115, objectFlag());
    } else if (verb == "pound") {
        onGround(26, 25, objectFlag());
    } else if (verb == "sign") {
        onGround(10, 50, 0);
    } else if (verb == "door") {
        // The player steps out of a door 11 px below its centre and must stand there.
        onGround(9, kPlayerHeight / 2 + 11, 0);
    } else if (verb == "obj") {
        // Any stage object at a stage point: the gimmicks the game addresses
        // by their place in the object list.
        ObjectEntry o;
        o.type = num(0);
        o.x = num(1);
        o.y = num(2);
        o.param = args.size() > 3 ? num(3) : 0;
        // Blocks holding something take the next item flag, as the block commands do.
        const bool holdsItem = o.type == 1 || o.type == 12 || o.type == 28;
        o.flagIndex = holdsItem ? itemFlag() : forcedFlag >= 0 ? forcedFlag : 0;
        if (o.x < 0 || o.x >= s.width || o.y < 0 || o.y >= s.height) Fail(s, "object outside the stage: " + command);
        s.objects.push_back(o);
    } else if (verb == "lift") {
        ObjectEntry o;
        o.type = 4;
        o.x = num(0);
        o.y = num(1);
        o.radius = num(2);
        o.angularSpeed = num(3);
        o.valueA = num(4);
        o.valueB = num(5);
        s.objects.push_back(o);
    } else if (verb == "foe") {
        auto [x, f] = PlaceToken(s, args.at(1));
        EnemyEntry e;
        e.kind = num(0);
        const EnemyKind& k = Enemy(e.kind);
        e.x = x;
        e.y = k.flies ? f - 150 : f - k.height / 2;
        e.speed = k.flies ? 1.5 : 1.0;
        e.party = {e.kind, -1, -1, -1};
        if (args.size() > 2) {
            std::istringstream party(args[2]);
            std::string v;
            for (int i = 0; i < 4 && std::getline(party, v, ','); ++i) e.party[i] = std::atoi(v.c_str());
        }
        s.enemies.push_back(e);
    } else if (verb == "lying") {
        ItemEntry it;
        it.kind = num(0);
        it.id = num(1);
        auto [x, f] = PlaceToken(s, args.at(2));
        it.x = x;
        it.y = f - 40;
        it.flagIndex = itemFlag();
        s.items.push_back(it);
    } else if (verb == "bar") {
        s.markers.push_back({num(0), num(1), kSleeveBarMarker});
    } else if (verb == "rock") {
        int n = std::clamp(num(0), 1, 4);
        auto [x, f] = PlaceToken(s, args.at(1));
        s.markers.push_back({x, f - kRockHeights[n - 1] / 2 - 1, kRockMarkers[n - 1]});
    } else if (verb == "norocks") {
        s.autoRocks = false;
    } else {
        Fail(s, "unknown command \"" + verb + "\"");
    }
}

bool Solid(const Stage& s, int x, int y) {
    if (y >= s.groundTop[x]) return true;
    for (const Ledge& l : s.ledges)
        if (x >= l.x0 && x < l.x1 && y >= l.top && y < l.bottom) return true;
    return false;
}

Stage BuildStage(const StageText& text, FlagCounters& flags) {
    Stage s;
    s.world = text.world;
    s.area = text.area;
    s.width = text.width;
    s.height = text.height;
    s.groundTop.assign(s.width, s.height);
    std::string layout = text.layout;
    for (size_t start = 0; start <= layout.size();) {
        size_t end = layout.find(';', start);
        if (end == std::string::npos) end = layout.size();
        std::string command = layout.substr(start, end - start);
        if (command.find_first_not_of(' ') != std::string::npos) ApplyCommand(s, command, flags);
        start = end + 1;
    }
    // A few decor rocks on the ground, one per screen width, away from the edges.
    if (s.autoRocks && s.world != 10)
        for (int i = 0, x = 260; x < s.width - 200; ++i, x += 640) {
            int f = GroundAt(s, x, 40);
            int n = (s.area + i) % 4;
            int y = f - kRockHeights[n] / 2 - 1;
            if (f < s.height && y > 0 && !Solid(s, x, y)) s.markers.push_back({x, y, kRockMarkers[n]});
        }
    return s;
}

void Check(const Stage& s) {
    if (s.world == 10) return;
    const std::vector<int>& kinds = kWorldKinds.at(s.world);
    auto loaded = [&](int k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
    if (s.enemies.size() > 10) Fail(s, "more than 10 field enemies");
    for (const EnemyEntry& e : s.enemies) {
        if (!loaded(e.kind)) Fail(s, "enemy kind " + std::to_string(e.kind) + " is not loaded in this world");
        for (int k : e.party)
            if (k >= 0 && !loaded(k)) Fail(s, "party kind " + std::to_string(k) + " is not loaded in this world");
        if (e.party[0] < 0) Fail(s, "a party without an enemy");
    }
    for (const ObjectEntry& o : s.objects)
        if (o.type == 8 && o.flagIndex > 0 && (o.flagIndex > static_cast<int>(s.objects.size()) ||
                                               s.objects[o.flagIndex - 1].type != 8))
            Fail(s, "a pipe whose target is not a pipe");
    for (const Marker& m : s.markers) {
        if (Solid(s, m.x, m.y)) Fail(s, "a marker inside solid ground");
        // A sleeve bar becomes a solid 36 x 36 box: keep it over the player's head.
        if (m.colour == kSleeveBarMarker) {
            for (int x = std::max(0, m.x - 34); x < std::min(s.width, m.x + 34); ++x)
                for (int y = m.y + 18; y < m.y + 18 + kPlayerHeight + 4 && y < s.height; ++y)
                    if (Solid(s, x, y)) Fail(s, "a sleeve bar too low to walk under");
        }
    }
}

// ---- pictures ------------------------------------------------------------------

Rgb WorldColour(int world, int area) {
    switch (world) {
    case 0: return area == 6 ? Rgb{120, 100, 80} : area == 8 ? Rgb{170, 140, 100} : Rgb{96, 160, 72};
    case 1: case 10: return {120, 100, 84};
    case 2: return {52, 124, 62};
    case 3: return area <= 5 ? Rgb{112, 152, 60} : Rgb{146, 104, 124};
    case 4: return {112, 86, 62};
    case 5: return {200, 168, 64};
    default: return {104, 84, 144};
    }
}

std::string StageName(const Stage& s) { return std::to_string(s.world) + "-" + std::to_string(s.area); }

Canvas PaintStage(const Stage& s) {
    const Rgb ground = WorldColour(s.world, s.area);
    const Rgb edge = Lighter(ground, 40), deep = Darker(ground, 70), ledge = Lighter(ground, 20);
    // The sky is the key colour, so the far background shows through it.
    Canvas c(s.width, s.height, kKeyColour);
    for (int x = 0; x < s.width; ++x) {
        const int top = s.groundTop[x];
        for (int y = top; y < s.height; ++y) {
            const bool brick = ((y - top) / 16 + x / 32) % 2 == 0;
            c.Set(x, y, y - top < 6 ? edge : brick ? ground : deep);
        }
    }
    for (const Ledge& l : s.ledges) {
        c.FillRect(l.x0, l.top, l.x1, l.bottom, Darker(ledge, 60));
        c.FillRect(l.x0 + 2, l.top + 2, l.x1 - 2, l.bottom - 2, ledge);
    }
    // One label per screen-sized cell that is open sky there, so a screenshot
    // names the stage; below the rows the field's status bar covers when the
    // view stands on the cell, so it never shows through "HP".
    for (int y0 = 0; y0 < s.height; y0 += 480)
        for (int x0 = 0; x0 < s.width; x0 += 640) {
            const int lx = x0 + 12, ly = y0 + kStatusBarRows + 8;
            if (lx + 150 >= s.width || ly + 40 >= s.height) continue;
            if (Solid(s, lx, ly + 30) || Solid(s, lx + 150, ly + 30)) continue;
            std::string label = "STAGE " + StageName(s) + "  X" + std::to_string(x0) + " Y" + std::to_string(y0);
            c.LabelCentred(lx + Canvas::TextWidth(label, 2) / 2, ly + 8, label, kWhite, {30, 30, 40}, 2);
        }
    return c;
}

Canvas PaintMask(const Stage& s) {
    Canvas c(s.width, s.height, kFree);
    for (int x = 0; x < s.width; ++x)
        for (int y = s.groundTop[x]; y < s.height; ++y) c.Set(x, y, kSolid);
    for (const Ledge& l : s.ledges) c.FillRect(l.x0, l.top, l.x1, l.bottom, kSolid);
    for (const Marker& m : s.markers) c.Set(m.x, m.y, m.colour);
    return c;
}

// A far background: opaque, its own colour bands and hills; the label
// repeated so the parallax layer is recognisable.
Canvas PaintFar(const std::string& stem, int w, int h, Rgb colour) {
    Canvas c(w, h, colour);
    const int bands = 6;
    for (int b = 0; b < bands; ++b)
        c.FillRect(0, h * b / bands, w, h * (b + 1) / bands, Lighter(colour, 70 - b * 10));
    for (int i = 0; i * 220 < w + 220; ++i)
        c.FillEllipse(i * 220 + 90, h - 60, 150, 110 + (i % 3) * 30, Darker(colour, 80 - (i % 2) * 10));
    c.FillRect(0, h - 40, w, h, Darker(colour, 60));
    for (int y = 40; y < h - 60; y += 240)
        for (int x = 40; x < w - 100; x += 400) c.Text(x, y, stem, Darker(colour, 45), 3);
    return c;
}

// A layer drawn over the whole field: keyed, with a pattern that lets the
// field show between its pixels.
Canvas PaintOverlay(const std::string& stem, int w, int h, Rgb colour, int fromY) {
    Canvas c(w, h, kKeyColour);
    for (int y = std::max(0, fromY); y < h; ++y)
        for (int x = (y & 1); x < w; x += 2) c.Set(x, y, ((x / 8 + y / 6) % 5) ? colour : Lighter(colour, 40));
    for (int x = 40; x < w - 200; x += 640) c.LabelCentred(x + 80, std::max(20, fromY + 20), stem, kWhite, colour, 2);
    return c;
}

std::string FarName(int world, int area) {
    switch (world) {
    case 0: return area == 9 ? "Stage2-2B" : "Stage0-" + std::to_string(area) + "B";
    case 1: case 10: return "Stage1-1B";
    case 2: return area >= 3 ? "Stage2-3B" : "Stage2-2B";
    case 3: return area >= 6 ? "Stage3-6B" : "Stage3-1B";
    case 4: return area >= 2 ? "Stage4-2B" : "Stage0-3B";
    case 5: return "Stage4B";
    default: return area >= 2 ? "Stage6B" : "Stage0-3B";
    }
}

// ---- tables --------------------------------------------------------------------

std::string ObjectText(const Stage& s) {
    std::string t = "type x y radius angularSpeed valueA valueB param flagIndex\n";
    char line[160];
    for (const ObjectEntry& o : s.objects) {
        std::snprintf(line, sizeof line, "%d %d %d %.1f %.1f %d %d %d %d\n", o.type, o.x, o.y, o.radius,
                      o.angularSpeed, o.valueA, o.valueB, o.param, o.flagIndex);
        t += line;
    }
    return t;
}

std::string EnemyText(const Stage& s) {
    // Read by lines as well as by tokens: exactly one line per enemy, no blank lines.
    std::string t = "kind x y speed spare1 spare2 spare3 unused1 unused2\n";
    char line[100];
    for (const EnemyEntry& e : s.enemies) {
        std::snprintf(line, sizeof line, "%d %d %d %.1f 0 0 0 0 0\n", e.kind, e.x, e.y, e.speed);
        t += line;
    }
    return t;
}

std::string ItemText(const Stage& s) {
    std::string t = "kind id x y flagIndex\n";
    char line[100];
    for (const ItemEntry& i : s.items) {
        std::snprintf(line, sizeof line, "%d %d %d %d %d\n", i.kind, i.id, i.x, i.y, i.flagIndex);
        t += line;
    }
    return t;
}

std::string PartyText(const Stage& s) {
    std::string t;
    char line[64];
    for (const EnemyEntry& e : s.enemies) {
        std::snprintf(line, sizeof line, "%d %d %d %d\n", e.party[0], e.party[1], e.party[2], e.party[3]);
        t += line;
    }
    return t;
}

void WriteStage(Output& out, const Stage& s) {
    const std::string name = StageName(s);
    out.WriteText("Data/Stage" + name + "Object.txt", ObjectText(s));
    if (s.world == 10) return;  // the dungeon shares world 1 area 11's picture and has no other tables
    out.WriteText("Data/Stage" + name + "_Enemy.txt", EnemyText(s));
    out.WriteText("Data/Stage" + name + "_Item.txt", ItemText(s));
    out.WriteText("Data/Stage" + name + "_EnemyParty.txt", PartyText(s));
    Canvas picture = PaintStage(s);
    out.WritePng("Graphic/Stage" + name + ".png", picture);
    Canvas mask = PaintMask(s);
    out.WritePng("Graphic/Stage" + name + "M.png", mask, kKeyColour, false);
    if (s.world == 0 && s.area == 8) {
        // The village foreground, drawn from (cameraX / 2, 0) late in the story.
        Canvas fore = PaintOverlay("Stage0-8F", 640 + (s.width - 640 + 1) / 2, 480, {90, 100, 130}, 400);
        out.WritePng("Graphic/Stage0-8F.png", fore);
    }
    if (s.world == 4 && (s.area == 5 || s.area == 9)) {
        // The raised water: stage-sized, copied from the camera.
        const std::string stem = "Stage4-" + std::to_string(s.area) + "W";
        Canvas water = PaintOverlay(stem, s.width, s.height, {40, 90, 220}, s.height - 170);
        out.WritePng("Graphic/" + stem + ".png", water);
    }
}

}  // namespace

bool PlanStages(std::vector<std::function<void(Output&)>>& jobs) {
    FlagCounters flags;
    auto stages = std::make_shared<std::vector<Stage>>();
    for (const StageText& text : StageTexts()) {
        stages->push_back(BuildStage(text, flags));
        Check(stages->back());
    }
    // An object flag belongs to one object of the game: a second one would
    // open, press or burn with the first.  The prize-ball room's switches
    // share theirs, which that room never sets; a lever's flag index only
    // picks the platforms it turns and is no object flag.
    std::map<int, std::string> objectFlagOwners;
    for (const Stage& st : *stages)
        for (const ObjectEntry& o : st.objects) {
            const bool itemOrPipe = o.type == 1 || o.type == 12 || o.type == 28 || o.type == 8;
            const bool prizeRoomSwitch = st.world == 4 && st.area == 6 && o.type == 14;
            const bool lever = o.type == 21;
            if (itemOrPipe || o.flagIndex == 0 || prizeRoomSwitch || lever) continue;
            auto [it, fresh] = objectFlagOwners.emplace(o.flagIndex, StageName(st));
            if (!fresh) Fail(st, "object flag " + std::to_string(o.flagIndex) + " already used in stage " + it->second);
        }
    if (flags.nextItem > 192) {
        std::fprintf(stderr, "assetgen: %d item flags, more than the 192 the game keeps\n", flags.nextItem);
        return false;
    }
    if (flags.nextObject > 256) {
        std::fprintf(stderr, "assetgen: object flags run past 255\n");
        return false;
    }

    // Far layers are sized for the largest stage that shows them: the game
    // copies a 640 x 480 window from (cameraX / 2, cameraY / 10 + H - (stageH - 480) / 10 - 480).
    auto farSizes = std::make_shared<std::map<std::string, std::pair<int, int>>>();
    auto needFar = [&](const std::string& stem, int stageW, int stageH) {
        auto& [w, h] = (*farSizes)[stem];
        w = std::max({w, 640 + (stageW - 640 + 1) / 2, 640});
        h = std::max({h, 480 + (stageH - 480 + 9) / 10, 480});
    };
    for (const Stage& s : *stages) {
        if (s.world == 10) continue;
        needFar(FarName(s.world, s.area), s.width, s.height);
        if (s.world == 5) needFar("Stage4B-After", s.width, s.height);
    }

    for (size_t i = 0; i < stages->size(); ++i)
        jobs.push_back([stages, i](Output& out) { WriteStage(out, (*stages)[i]); });
    jobs.push_back([farSizes](Output& out) {
        for (const auto& [stem, size] : *farSizes) {
            int world = stem[5] - '0';
            Rgb colour = Lighter(WorldColour(world, stem == "Stage3-6B" ? 6 : 1), 10);
            Canvas far = PaintFar(stem, size.first, size.second, colour);
            out.WritePng("Graphic/" + stem + ".png", far);
        }
    });
    return true;
}
