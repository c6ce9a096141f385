// Every fixed-name picture under Graphic/ except the stage layers (those
// are built from the stage descriptions, see stages.h).  A picture is one
// row: file name, size, how it is painted, its family colour and a short
// label, so a screenshot shows what is where.
#pragma once

#include "tools/assetgen/canvas.h"

#include <string>
#include <vector>

class Output;

enum class Look {
    Figure,      // a standing character: head, body, legs; `variant` moves the legs
    WideFigure,  // a character swinging a hammer (wider than tall)
    Lying,       // a character lying down
    Blob,        // an enemy body with eyes; `variant` squashes it a little
    BlobHurt,    // the same with crossed eyes
    BlobShoot,   // the same with an open mouth and a shot
    Bullet,      // a small glowing ball
    Block,       // a square block with a border
    Panel,       // a window: border in `colour`, interior in `fill`
    Icon,        // a round icon
    Card,        // an upright card
    Backdrop,    // an opaque full picture: bands and hills
    Strip,       // a keyed strip of clouds
    Balloon,     // a speech balloon with a mark
    Pipe,        // an upright pipe, opening at the top
    Lattice,     // bars
    Rotate,      // a plank on the diagonal rising to the right
    Wall,        // a tall slab
    Rock,        // a rounded rock
    Chunk,       // a debris piece
    Spirit,      // a hexagon filled by `variant` quarters (0..4)
    Explosion,   // a burst, growing with `variant`
    Transition,  // a frame with a peach-shaped opening (keyed)
    LightCircle, // black corners around a keyed disc
    Logo,        // the dropping title logo on the key
    PressStart,  // the press-start prompt: the words on a band
    CheckMark,   // a round mark with a tick
    CardGauge,   // a card's outline filled from the bottom by `variant` quarters
    Door,        // a door with a knob
    Sign,        // a signboard on a post
    Flame,       // a small flame
    // The peach puzzle's pieces, painted on the row's own key.
    KeyedRing,   // a square outline around a keyed middle
    FrameSheet,  // 24 x 24 frame tiles stacked from the top
    BurstSheet,  // 96 x 96 bursts, eight a row, growing frame by frame
    Flat,        // one flat colour
    PeachCoin,   // a coin with a peach on it, no lettering (it is mostly shown small)
    Keystone,    // a grey stone girt with a straw rope and paper streamers
    ShopWall,    // a room's wall with a framed, cross-paned window (keyed) in its upper part
};

struct PictureRow {
    std::string name;  // file name under Graphic/ (".png" or ".bmp")
    int width = 64, height = 64;
    Look look = Look::Icon;
    Rgb colour{200, 200, 200};
    std::string label;
    Rgb fill{255, 255, 255};  // Panel interior
    int variant = 0;
    Rgb key = kKeyColour;
    bool gameName = false;  // shows the game's name in the lettering instead of `label`
};

struct Lettering;
// The lettering the pictures that show the game's name paint it with; set
// once before painting starts (without it they show `label`).
void UseGameNameLettering(const Lettering* lettering);

// The whole list; names are unique.
std::vector<PictureRow> PictureRows();
Canvas PaintPicture(const PictureRow& row);
void WritePicture(Output& out, const PictureRow& row);

// The size of the player's standing picture, which the game uses as the
// player's collision box; the stage builder places things around it.  A
// quarter of the width either side of his centre is the box's half-width:
// 14 px, where the push-block grab reaches from and puts him, so standing
// against a block is within the grab's reach.  Half the height is 45 px:
// the way out of an upright pipe leaves his centre 146 px above the pipe's
// (whose solid top is 100 px up), so his feet must end no lower than 46 px
// under it or he stands inside the pipe's rim, pressed against its sides;
// the pipe entry wants them 41 to 59 px under it, and standing up from
// paper mode looks for an 89 px tall room.
inline constexpr int kPlayerWidth = 56;
inline constexpr int kPlayerHeight = 90;

// A card picture; the card row's gauge pictures share it.  The row's first
// slot stands at (20, 390) at full size, so it ends above the screen's foot;
// the card shop shows it at 0.4 in rows 24 px apart and the deck tab at 0.6
// on a grid 25 px by 45 px, so it fills a row and a grid cell without
// reaching into the next.
inline constexpr int kCardWidth = 40;
inline constexpr int kCardHeight = 60;
// The icons of the items a bag holds.
inline constexpr int kBagIconSize = 56;
