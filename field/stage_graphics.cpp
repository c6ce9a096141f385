/*
 * Gives a stage its pictures and its walkable ground, once gWorld already holds the world, the
 * area, the objects and the lying items. LoadStageGraphics drives the helpers in a fixed order:
 * the stage picture gives the size, the grid is allocated to it, the mask fills the grid and
 * yields markers, the markers become rocks and sleeve bars, and then the object boxes are stamped.
 * Backgrounds and villagers come last, after the old layers are released. The helpers write to
 * gView while LoadStageGraphics uses its own members, so the order holds together only when it is
 * called on gView.
 */
#include "field/stage_graphics.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

// Matches are exact, with no tolerance: (0,0,0) is solid, but (1,1,1) and (43,43,44) are free. A
// mask saved with smoothed edges or lossy colours would therefore lose solid cells and markers
// along its outlines.
MaskColour ClassifyMaskColour(uint8_t r, uint8_t g, uint8_t b) {
    if (r == 0 && g == 0 && b == 0) return MASK_SOLID;
    if (r == g && g == b) {
        switch (r) {
            case 43: return MASK_ROCK1;
            case 74: return MASK_ROCK2;
            case 137: return MASK_ROCK3;
            case 184: return MASK_ROCK4;
            default: return MASK_FREE;
        }
    }
    if (r == 129 && g == 69 && b == 0) return MASK_SLEEVE_BAR;
    return MASK_FREE;
}

void ScanMaskIntoGrid(const uint8_t* rgba, int maskWidth, int maskHeight, CollisionGrid& grid,
                      std::vector<MaskMarker>& markers) {
    // Without pixel data the grid and the marker list stay as the caller passed them.
    if (!rgba) return;
    // A mask of another size than the stage picture sets only the part
    // both cover; the rest of the grid stays free.
    const int width = std::min(maskWidth, grid.Width());
    const int height = std::min(maskHeight, grid.Height());
    // The step from one row to the next comes from the mask's full width, not the clipped one.
    // With a mask 700 wide over a grid 640 wide, 640 columns are read but each row is still 2800
    // bytes apart.
    const size_t stride = static_cast<size_t>(maskWidth) * 4;
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = rgba + static_cast<size_t>(x) * 4;
        for (int y = 0; y < height; ++y, p += stride) {
            const MaskColour colour = ClassifyMaskColour(p[0], p[1], p[2]);
            // Both values are written, so whatever the cell held before is lost. Anything stamped
            // into the grid has to be stamped after this scan.
            grid.At(x, y) = colour == MASK_SOLID ? 1 : 0;
            if (colour != MASK_SOLID && colour != MASK_FREE) markers.push_back({x, y, colour});
        }
    }
}

void StampObjectIntoGrid(const StageObject& o, CollisionGrid& grid) {
    // The position is cut to whole pixels before the box is laid around it. With x = 100.7 and a
    // half width of 18, the box starts at 82 and its last solid column is 117.
    const int x = static_cast<int>(o.x), y = static_cast<int>(o.y);
    const int hw = o.halfWidth, hh = o.halfHeight;
    // Fill is half-open: [x1, x2) x [y1, y2), clipped to the grid.
    auto box = [&](int cx, int cy, int i1, int i2, int k1, int k2) { grid.Fill(cx + i1, cy + k1, cx + i2, cy + k2, 1); };
    switch (o.type) {
        case OBJECT_LIFT: case OBJECT_DOOR: case OBJECT_SIGNBOARD:   // these have no cells
            return;
        case OBJECT_PIPE:
            // y grows downwards, so -hh to 0 is the half above the centre. The other half stays as
            // the mask left it, and a param outside 0 to 3 stamps nothing.
            switch (o.param) {
                case 0: box(x, y, -hw, hw, -hh, 0); break;   // upper half
                case 1: box(x, y, -hw, hw, 0, hh); break;    // lower half
                case 2: box(x, y, -hw, 0, -hh, hh); break;   // left half
                case 3: box(x, y, 0, hw, -hh, hh); break;    // right half
                default: break;
            }
            return;
        // The boxes sit at offsets -100, -50, 0, 50 and 100. With param 0 the first is 100 left of
        // and 100 below the centre, so the diagonal rises to the right; any other param makes it
        // fall to the right.
        case OBJECT_ROTATING_PLATFORM:
            // Five boxes along the platform's resting diagonal.
            for (int d = -100; d <= 100; d += 50) box(x + d, o.param != 0 ? y + d : y - d, -hw, hw, -hh, hh);
            return;
        default:
            box(x, y, -hw, hw, -hh, hh);
            return;
    }
}

void FreeCollisionGrid() { gWorld.grid.Free(); }

namespace {

// The dungeon ignores the area number, so its floors share one picture and one mask. The suffix
// picks the file: "M" for the mask, empty for the stage picture.
std::string StagePicturePath(int world, int area, const char* suffix) {
    char path[64];
    if (world == WORLD_DUNGEON) std::snprintf(path, sizeof path, ".\\Graphic\\Stage1-11%s.png", suffix);
    else std::snprintf(path, sizeof path, ".\\Graphic\\Stage%d-%d%s.png", world, area, suffix);
    return path;
}

void MissingStageFile(const char* what, const std::string& path) {
    FatalDataError(std::string("the stage ") + what + " \"" + path + "\" is missing or unreadable (looked for " +
                   ResolveGamePath(path.c_str()) + ")");
}

// An index outside the flag array counts as a flag that is not set, so such a chest gets its
// closed picture and nothing is read out of bounds.
bool ObjectFlag(const StageObject& o) {
    return o.flagIndex >= 0 && o.flagIndex < OBJECT_FLAG_COUNT && gWorld.objectFlags[o.flagIndex] != 0;
}

// Both ends are included: 1 to 10 appends ten pictures, in rising order.
void AppendNumbered(FrameList& list, const char* pattern, int first, int last) {
    char name[64];
    for (int n = first; n <= last; ++n) {
        std::snprintf(name, sizeof name, pattern, n);
        AppendGraphic(list, name);
    }
}

// In the village square the door is told apart by its place in the stage's object list, so
// reordering those objects would swap or drop door pictures. On nullptr the door is left without a
// picture.
const char* DoorPicture(size_t index) {
    const GameWorld& w = gWorld;
    if (w.IsAt(PLACE_HOME)) return "Omra-HouseDoor.png";
    if (w.IsAt(PLACE_VILLAGE_SQUARE)) {
        switch (index) {
            case 2: return "Drovo-HouseDoor.png";
            case 3: return "Zalka-Door.png";
            case 4: return "Boroya-Door.png";
            default: return nullptr;
        }
    }
    if (w.IsAt(PLACE_MANSION_ENTRANCE) || w.IsAt(PLACE_MANSION_WING)) return "Pausa-Door.png";
    return nullptr;
}

// Only appends, so the caller empties the picture list first. The index is used for doors alone;
// the other types choose by type, param or flag.
void LoadObjectPictures(StageObject& o, size_t index) {
    FrameList& p = o.pictures;
    static const char* const SWITCHES[] = {"Switch-Blue", "Switch-Red", "Switch-Green", "Switch-Purple"};
    // Guards the lookups in SWITCHES below. A switch whose param is outside 0 to 3 gets no
    // picture.
    const bool switchColour = o.param >= 0 && o.param <= 3;
    switch (o.type) {
        case OBJECT_EMPTY_BLOCK: AppendGraphic(p, "EmptyBlock.png"); break;
        case OBJECT_ITEM_BLOCK: AppendGraphic(p, "ItemBlock.png"); break;
        case OBJECT_HEAL_BLOCK: AppendGraphic(p, "HealBlock.png"); break;
        case OBJECT_SAVE_BLOCK: AppendNumbered(p, "SaveBlock%d.png", 1, 10); break;
        case OBJECT_LIFT:
            AppendGraphic(p, "MomoLift1.png");
            AppendGraphic(p, "MomoLift2.png");
            break;
        case OBJECT_SLEEVE_BAR: AppendGraphic(p, "Sode-Bar.png"); break;
        case OBJECT_BIG_BLOCK: AppendGraphic(p, "BigBlockN.png"); break;
        case OBJECT_PIPE: AppendGraphic(p, "Dokan.png"); break;
        case OBJECT_DOOR:
            if (const char* door = DoorPicture(index)) AppendGraphic(p, door);
            break;
        case OBJECT_SIGNBOARD: AppendGraphic(p, "Kanban.png"); break;
        case OBJECT_EXPLOSIVE_ROCK: AppendGraphic(p, "Bakuhatsu-iwa.png"); break;
        case OBJECT_BADGE_BLOCK: AppendGraphic(p, "BadgeBlock.png"); break;
        case OBJECT_LATTICE: AppendGraphic(p, "Lattice.png"); break;
        case OBJECT_PUSH_SWITCH:
            if (switchColour) AppendGraphic(p, std::string(SWITCHES[o.param]) + ".png");
            break;
        case OBJECT_PRESSED_SWITCH:
            if (switchColour) AppendGraphic(p, std::string(SWITCHES[o.param]) + "-Push.png");
            break;
        case OBJECT_BLACK_BOX: AppendGraphic(p, "BlackBox.png"); break;
        case OBJECT_SUPER_BLOCK:
            // Ten frames that swing back and forth.
            AppendNumbered(p, "SuperBlock%d.png", 1, 6);
            // Adds 5, 4, 3, 2 after 1 to 6. Leaving out 6 and 1 keeps either end from showing
            // twice in a row when the list repeats.
            for (int n = 5; n >= 2; --n) AppendGraphic(p, "SuperBlock" + std::to_string(n) + ".png");
            break;
        case OBJECT_USED_SUPER_BLOCK: AppendGraphic(p, "SuperBlockUsed.png"); break;
        case OBJECT_SUPER_BIG_BLOCK: AppendGraphic(p, "BigBlockS.png"); break;
        case OBJECT_ROTATING_PLATFORM: AppendGraphic(p, "Rotate.png"); break;
        case OBJECT_LEVER: AppendGraphic(p, "SwitchL-Blue.png"); break;
        // The flag is read at load time, so the list holds just the picture for the state the
        // chest is in now.
        case OBJECT_CHEST: AppendGraphic(p, ObjectFlag(o) ? "TBox-open.png" : "TBox.png"); break;
        case OBJECT_PAPER_OBSTACLE: AppendGraphic(p, "Object-Paper.png"); break;
        case OBJECT_WALL: AppendGraphic(p, "Object-Wall.png"); break;
        case OBJECT_COLOR_SWITCH: AppendGraphic(p, "Switch-Red.png"); break;
        case OBJECT_POUND_BLOCK: AppendGraphic(p, "Block.png"); break;
        case OBJECT_PUSH_BLOCK: AppendGraphic(p, "PushBlock.png"); break;
        case OBJECT_HIDDEN_ITEM_BLOCK: AppendGraphic(p, "ItemBlockHide.png"); break;
        case OBJECT_LONG_WALL: AppendGraphic(p, "Object-WallL.png"); break;
        case OBJECT_PAPER_BALL: AppendGraphic(p, ObjectFlag(o) ? "Kusudama2.png" : "Kusudama1.png"); break;
        case OBJECT_ULTRA_BIG_BLOCK: AppendGraphic(p, "BigBlockU.png"); break;
        case OBJECT_TIMER_SWITCH: AppendGraphic(p, "Timer-Green.png"); break;
        case OBJECT_NUMBER_PANEL: AppendGraphic(p, ObjectFlag(o) ? "Number-Red.png" : "Number-Green.png"); break;
        default: break;   // 6 and 31 have no picture
    }
}

void LoadLyingItemPicture(LyingItem& item) {
    switch (item.kind) {
        case 2: SetLyingBadgeIcon(item); break;
        // The id is appended without padding: id 7 gives "WS0007.png".
        case 3: item.picture = LoadGraphic("WS000" + std::to_string(item.id) + ".png"); break;
        case 4: item.picture = LoadGraphic("PeachCoin.png"); break;
        default: SetLyingItemIcon(item); break;
    }
}

// The mask's rocks and sleeve bars.  The rock pictures are loaded once per
// stage load and shared by every rock of that kind, and the sleeve bar's by
// every bar.
void PlaceMaskMarkers(const std::vector<MaskMarker>& markers) {
    GameWorld& w = gWorld;
    // -1 marks a picture not loaded yet, so a stage without a given kind of rock never loads its
    // file.
    int rocks[4] = {-1, -1, -1, -1};
    int sleeveBar = -1;
    // A reload of the graphics without a reload of the stage data (the
    // key-configuration page, story scenes) finds the mask's sleeve bars
    // already in the object list: they are not added twice.
    std::set<std::pair<int, int>> bars;
    // The key is the centre stored when the bar was made, which is the marker's own pixel, so the
    // same marker finds its bar again on a reload.
    for (const StageObject& o : w.stageObjects)
        if (o.type == OBJECT_SLEEVE_BAR) bars.insert({o.centreX, o.centreY});
    for (const MaskMarker& m : markers) {
        if (m.colour == MASK_SLEEVE_BAR) {
            // The insert fails when a bar already stands at this pixel, whether from an earlier
            // load or from this list.
            if (!bars.insert({m.x, m.y}).second) continue;
            if (sleeveBar < 0) sleeveBar = LoadGraphic("Sode-Bar.png");
            StageObject bar;
            bar.type = OBJECT_SLEEVE_BAR;
            bar.x = bar.centreX = m.x;
            bar.y = bar.centreY = m.y;
            // A marker at (200, 300) becomes a box over columns 182 to 217 and rows 282 to 317.
            // The marker's cell was left free by the scan and turns solid when the objects are
            // stamped.
            bar.halfWidth = bar.halfHeight = 18;
            // The loop that gives objects their pictures has already run, so a new bar has to
            // bring its own. On a later graphics reload that loop serves it like any other object.
            bar.pictures.push_back(sleeveBar);
            // Growing the list can move its elements, so no reference or pointer into stageObjects
            // may be held across this call.
            w.stageObjects.push_back(bar);
            continue;
        }
        // Relies on the four rock values being consecutive in MaskColour and on the list holding
        // only rocks and bars: MASK_ROCK3 gives 2, hence "Rock3.png".
        const int r = m.colour - MASK_ROCK1;
        if (rocks[r] < 0) rocks[r] = LoadGraphic("Rock" + std::to_string(r + 1) + ".png");
        gView.decor.push_back({m.x, m.y, rocks[r]});
    }
}

void ReleaseAndZero(int& handle) {
    ReleaseHandle(handle);
    handle = 0;
}

// Assigns only the layers this world has and releases nothing. The caller must have released and
// zeroed them first, or the previous stage's layers would stay in view and overwritten handles
// would be lost.
void LoadBackgrounds() {
    FieldView& v = gView;
    const GameWorld& w = gWorld;
    const int world = w.world, area = w.area;
    int& back = v.battleBackgrounds[BATTLE_BACKGROUND_BACK];
    bool sky = false;
    auto backAndFar = [&](const char* backFile, const std::string& farFile) {
        back = LoadGraphic(backFile);
        v.farBackground = LoadGraphic(farFile);
    };
    // Back01 holds the sky's own key colour where the sky is drawn behind it.
    auto skyBack = [&](const std::string& farFile) {
        // The key has to be in force while the picture loads and must be put back before the next
        // load, or later pictures would get the wrong transparent colour.
        SetColorKey(0, 91, 103);
        back = LoadGraphic("Back01.png");
        SetColorKey(KEY_R, KEY_G, KEY_B);
        v.farBackground = LoadGraphic(farFile);
        sky = true;
    };
    switch (world) {
        case WORLD_VILLAGE:
            if (area == AREA_DOJO) {
                backAndFar("Dojo-back.png", "Stage2-2B.png");
            } else {
                skyBack("Stage" + std::to_string(world) + "-" + std::to_string(area) + "B.png");
                if (area == AREA_VILLAGE_SQUARE && w.storyProgress >= STORY_OLMO_BEATEN)
                    v.foreground = LoadGraphic("Stage0-8F.png");
            }
            break;
        case WORLD_UNDER_VILLAGE: case WORLD_DUNGEON: backAndFar("Back02.png", "Stage1-1B.png"); break;
        case WORLD_FOREST:
            if (area >= AREA_FOREST_INSIDE) backAndFar("Back03.png", "Stage2-3B.png");
            else skyBack("Stage2-2B.png");
            break;
        case WORLD_BAMBOO:
            if (area >= AREA_MANSION_ENTRANCE) backAndFar("Back05.png", "Stage3-6B.png");
            else backAndFar("Back04.png", "Stage3-1B.png");
            break;
        case WORLD_UNDERGROUND:
            // The entrance area still lies under the open sky and takes the sky set; the areas
            // after it get the cave set, two of them with a water layer as well.
            if (area > AREA_UNDERGROUND_ENTRANCE) {
                backAndFar("Back06.png", "Stage4-2B.png");
                if (w.IsAt(PLACE_FIRST_FLOODED)) v.waterLayer = LoadGraphic("Stage4-5W.png");
                if (w.IsAt(PLACE_SECOND_FLOODED)) v.waterLayer = LoadGraphic("Stage4-9W.png");
            } else {
                skyBack("Stage0-3B.png");
            }
            break;
        case WORLD_FLOWER_FIELD:
            if (w.storyProgress >= STORY_VERSION_END) backAndFar("Back07-After.png", "Stage4B-After.png");
            else backAndFar("Back07.png", "Stage4B.png");
            break;
        case WORLD_UNFINISHED:
            if (area > AREA_UNFINISHED_ENTRANCE) backAndFar("Back08.png", "Stage6B.png");
            else backAndFar("Back01.png", "Stage0-3B.png");
            break;
        default: break;   // worlds 7 to 9 have no backgrounds
    }
    if (sky) {
        v.battleBackgrounds[BATTLE_BACKGROUND_SKY] = LoadGraphic("Back-sky.png");
        v.battleBackgrounds[BATTLE_BACKGROUND_CLOUD_1] = LoadGraphic("Cloud1.png");
        v.battleBackgrounds[BATTLE_BACKGROUND_CLOUD_2] = LoadGraphic("Cloud2.png");
    }
}

void LoadVillagerFrames() {
    FieldView& v = gView;
    const GameWorld& w = gWorld;
    // Drops the handles without releasing them; LoadStageGraphics has done that just before. In a
    // place with no villagers the list stays empty.
    v.npcFrames.clear();
    if (w.IsAt(PLACE_VILLAGE_SQUARE)) {
        FrameList oskie;
        for (int n : {1, 2, 3, 4, 3, 2}) AppendGraphic(oskie, "Oskie-Default" + std::to_string(n) + ".png");
        v.npcFrames.push_back(std::move(oskie));
    } else if (w.IsAt(PLACE_DOJO)) {
        FrameList fribb, kosti, nebbin;
        AppendGraphic(fribb, "Fribb1.png", 4);
        for (int n : {2, 3, 4, 3, 2}) AppendGraphic(fribb, "Fribb" + std::to_string(n) + ".png");
        AppendGraphic(kosti, "Kosti1.png", 5);
        for (int n : {2, 3, 4, 3, 2}) AppendGraphic(kosti, "Kosti" + std::to_string(n) + ".png");
        for (int n : {1, 2, 3, 2}) AppendGraphic(nebbin, "Nebbin" + std::to_string(n) + ".png");
        // The order matters to whoever indexes npcFrames: in the dojo 0 is fribb, 1 is kosti and 2
        // is nebbin.
        v.npcFrames.push_back(std::move(fribb));
        v.npcFrames.push_back(std::move(kosti));
        v.npcFrames.push_back(std::move(nebbin));
    } else if (w.IsAt(PLACE_DOCTORS_LAB)) {
        FrameList pausa;
        // Picture 1 ends the list twice and also begins it, so a repeating cycle rests on it for
        // three frames.
        for (int n : {1, 2, 3, 2, 1, 1}) AppendGraphic(pausa, "Pausa-Default" + std::to_string(n) + ".png");
        v.npcFrames.push_back(std::move(pausa));
    }
}

}  // namespace

void FieldView::LoadStageGraphics() {
    GameWorld& w = gWorld;
    SetColorKey(KEY_R, KEY_G, KEY_B);

    for (LyingItem& item : w.lyingItems) LoadLyingItemPicture(item);

    const std::string maskPath = StagePicturePath(w.world, w.area, "M");
    ReleasePixelImage(w.maskImage);
    w.maskImage = LoadPixelImage(maskPath.c_str());
    if (w.maskImage <= 0) MissingStageFile("mask", maskPath);

    const std::string picturePath = StagePicturePath(w.world, w.area, "");
    ReleaseHandle(stagePicture);
    stagePicture = LoadImageFile(picturePath.c_str());
    int width = 0, height = 0;
    if (stagePicture <= 0 || GetImageSize(stagePicture, &width, &height) != 0) MissingStageFile("picture", picturePath);
    // The picture, not the mask, sets the stage's size, and with it the size of the grid.
    w.stageWidth = width;
    w.stageHeight = height;
    // The grid owns its cells: whatever the caller freed or not, this
    // replaces the previous stage's grid with a free one of the new size.
    w.grid.Allocate(width, height);

    // Runs before the markers are placed, so it covers the objects of the stage data and any
    // sleeve bars left from an earlier load.
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        StageObject& o = w.stageObjects[i];
        o.pictures.clear();
        LoadObjectPictures(o, i);
    }

    // The storage's icons are loaded at every arrival in the square; the
    // last arrival's go first, or a long session gathers a set a visit.
    // After a bank load they are released already, and releasing one
    // again does nothing.
    if (w.IsAt(PLACE_VILLAGE_SQUARE))
        for (ItemRecord& item : gPlayerState.storage) {
            if (item.icon > 0) ReleaseHandle(item.icon);
            SetItemIcon(item);
        }

    // The rocks of the stage left behind go with it; after a bank load
    // their pictures are released already.
    std::vector<DecorItem> rocks;
    // Empties the view's decor before new rocks are added to it. Rocks of one kind share a handle,
    // so the same picture can come up several times in the release loop.
    rocks.swap(decor);
    for (const DecorItem& rock : rocks) ReleaseStagePicture(rock.picture);
    int maskWidth = 0, maskHeight = 0;
    const uint8_t* rgba = GetPixelImageData(w.maskImage, &maskWidth, &maskHeight);
    if (maskWidth != width || maskHeight != height)
        std::fprintf(stderr, "warning: the mask %s is %d x %d, the stage picture %d x %d; only their overlap is read\n",
                     maskPath.c_str(), maskWidth, maskHeight, width, height);
    std::vector<MaskMarker> markers;
    ScanMaskIntoGrid(rgba, maskWidth, maskHeight, w.grid, markers);
    PlaceMaskMarkers(markers);

    // Must follow both the scan, which would overwrite the boxes, and the markers, whose sleeve
    // bars need stamping too.
    for (const StageObject& o : w.stageObjects) StampObjectIntoGrid(o, w.grid);

    w.hazards.clear();
    // Parks the particles 100 pixels past the right and bottom edges, out of sight until they are
    // used: in a stage of 1600 x 960 they wait at (1700, 1060).
    for (DebrisParticle& p : w.sparkles) {
        p.x = w.stageWidth + 100;
        p.y = w.stageHeight + 100;
    }

    ReleaseAndZero(farBackground);
    for (int& layer : battleBackgrounds) ReleaseAndZero(layer);
    // Has to come before LoadVillagerFrames, which clears these lists and with them the only
    // handles held here.
    for (FrameList& list : npcFrames)
        for (int handle : list) ReleaseHandle(handle);
    // The village fog is the only foreground: a stage that does not load
    // it must not show the village's over its own.
    ReleaseAndZero(foreground);
    LoadBackgrounds();
    LoadVillagerFrames();

    hurtTimer = 0;
    hurtAmount = 0;
    ReleasePixelImage(w.maskImage);
    // The mask is needed only to fill the grid. With the handle at zero, the release at the start
    // of the next load is not given a stale one.
    w.maskImage = 0;
}
