// The stage descriptions.  Each line is one stage; its commands, separated
// by ';', are (x and y in stage pixels, y downwards; "X@F" places a thing
// on the surface F instead of the ground under X):
//   floor X0 X1 TOP         ground solid from TOP to the stage bottom over [X0, X1)
//   stairs X0 X1 FROM TO    ground stepping from FROM to TO (steps of at most 60 px)
//   ledge X0 X1 TOP         a floating platform 16 px thick
//   pipe X [PARAM [TARGET]] a pipe (0 opens up, 1 hangs from above, 2/3 sideways);
//                           TARGET is the same-area pipe index + 1, 0 for the warp table
//   save|empty|heal|super|big|bigS|bigU|pound X   a block struck from below, or a breakable
//   item X ID | badge X ID | hidden X ID          blocks holding a bag item, badge or key item
//   sign X | door X                               a signboard, a door
//   lift X Y VX VY DX DY                          a lift shuttling on a line
//   obj TYPE X Y [PARAM]                           any stage object, centred at (X, Y); a block
//                                                 holding something (1, 12, 28) takes an item flag,
//                                                 anything else flag 0 unless "#N" names one
//   solid X0 X1 Y0 Y1                              rock over [X0, X1) x [Y0, Y1): a pillar, a pocket
//   foe KIND X [K0,K1,K2,K3]                       a field enemy and its battle party
//   lying KIND ID X                                an item lying on the stage
//   bar X Y | rock N X | norocks                   mask markers; no automatic rocks
// A trailing "#N" on a block or item fixes its flag index instead of the next free one.
// The cards 15 to 21 lie in side rooms, the iron wall three times as its
// effect takes three copies and the shop never sells it; the others the
// shop sells again once one is owned.  Their flags are fixed from 180 on,
// so that laying them moved no other item's flag and a save's taken flags
// stay with their items.
//
// The gimmicks address stage objects by their place in the list, so those
// come first in their stage's line, in index order, and anything that can
// leave the list (a burnable obstacle, a breakable block) comes after them.
//
// The heights follow the stage exits: an edge entered at y E has its floor at
// E + 48 (3 px under the player's feet, which he drops onto), edges joined
// with "y kept" share their floor, and
// edges with camera conditions put the floor where the condition holds.
#include "tools/assetgen/stages.h"

namespace {

const std::vector<StageText> kStages = {
    // World 0: home, the road, the cave, the village and the dojo.
    // The home is one screen wide: the way back from the road brings the
    // party in at its right edge with the camera at 0, so the view must show
    // the whole room.  The new game drops the player at x 200, clear of the
    // save block.
    {0, 0, 640, 480, "floor 0 640 351; door 420; save 90; lying 4 0 300; lying 0 1 530"},
    // The first road ends in a save block, the last one before the next
    // area's shooter: the one in the home stands behind where a new game goes on.
    {0, 1, 1920, 480,
     "floor 0 600 263; stairs 600 1100 263 344; floor 1100 1920 344; item 300 1; empty 350; foe 0 900; "
     "foe 0 1500 0,0,-1,-1; lying 3 1 1700; lying 4 0 1250; save 1780"},
    {0, 2, 1920, 480,
     "floor 0 600 418; stairs 600 900 418 340; floor 900 1200 340; stairs 1200 1500 340 414; "
     "floor 1500 1920 414; item 1000 2; badge 1060 1; foe 1 700; foe 0 1650 0,1,-1,-1; lying 0 1 1800"},
    {0, 3, 1920, 720,
     "floor 0 300 570; stairs 300 1600 570 120; floor 1600 1920 120; save 150; item 450 1; foe 1 900; "
     "foe 3 1350 3,-1,-1,-1; bar 500 250; lying 3 2 1800"},
    {0, 4, 1920, 600,
     "floor 0 500 513; stairs 500 800 513 420; floor 800 1100 420; stairs 1100 1400 420 518; "
     "floor 1400 1920 518; heal 300; item 950 4; foe 0 600; foe 2 1250 2,0,-1,-1; foe 0 1700 0,0,0,-1; "
     "lying 4 0 1800"},
    {0, 5, 2240, 600,
     "floor 0 1300 505; floor 1300 2240 463; item 300 1; empty 400; item 500 2; save 900; badge 1100 4; "
     "pipe 1450; foe 3 700; foe 0 1800 0,2,-1,-1; foe 1 2000"},
    {0, 6, 1280, 480,
     "floor 0 1280 400; pipe 200; item 640 5; badge 1150 2; lift 400 300 2 0 160 0; big 950; "
     "foe 2 500; foe 0 780 0,0,-1,-1; bar 700 150; lying 1 5 1200"},
    {0, 7, 1600, 960, "floor 0 1600 822; pipe 1450; save 600; item 1000 1; lying 3 3 300"},
    // The square's houses show the square's stage under their rooms, the
    // camera fixed on each (inn 160, shop 1010, hut 1772, 640 wide), with the
    // player walking 14 px inside the view: the square's own things stand
    // where no room sees or reaches them.  The pipe from the cave's end, to
    // whose camera at 0 the party comes out, is on the first screen left of
    // the inn's room; the save block and the peach coin in the gaps between rooms.
    {0, 8, 2560, 480, "norocks; floor 0 2560 421; pipe 100; save 900; lying 4 0 1710"},
    {0, 9, 960, 480, "norocks; floor 0 960 420; pipe 120; save 800"},

    // World 1: under the village.
    {1, 1, 1920, 800,
     "floor 0 500 400; stairs 500 1500 400 721; floor 1500 1920 721; save 350; pipe 200; empty 1700; "
     "foe 0 900; foe 5 1300 5,0,-1,-1"},
    {1, 2, 1280, 480, "floor 0 1280 401; pipe 1000; item 400 1; empty 460; foe 0 700; lying 3 4 150"},
    {1, 3, 1600, 480, "floor 0 1600 401; pipe 250; pipe 800; pipe 1350; save 525; foe 26 1075"},
    {1, 4, 1280, 480,
     "floor 0 1280 401; pipe 200; item 600 5; badge 800 9; pound 1000; foe 39 900; lying 1 5 1150"},
    {1, 5, 1600, 480,
     "floor 0 800 401; floor 800 1600 460; pipe 300; item 600 1; empty 660; foe 5 1000; foe 0 1300 0,5,-1,-1"},
    {1, 6, 1600, 480,
     "floor 0 600 401; stairs 600 1100 401 281; floor 1100 1600 281; save 300; item 900 2; obj 13 520 341 0 #61; "
     "empty 1300; solid 500 540 0 281; foe 27 800; foe 0 650"},
    {1, 7, 1280, 480, "floor 0 1280 401; save 200; badge 400 12; item 600 3; foe 26 700; lying 2 33 1100; lying 3 15 850 #180"},
    {1, 8, 1920, 640,
     "floor 0 700 460; stairs 700 1300 460 564; floor 1300 1920 564; item 400 1; save 900; empty 1500; "
     "foe 5 1000; foe 39 1600"},
    {1, 9, 1280, 480,
     "floor 0 400 266; stairs 400 800 266 401; floor 800 1280 401; pipe 1100; item 300 1; save 600; foe 0 900"},
    {1, 10, 1920, 480,
     "floor 0 1920 401; pipe 200; pipe 600; pipe 1200; pipe 1700; save 900; foe 27 1450; lying 3 5 1000"},
    {1, 11, 960, 480, "norocks; floor 0 960 400; pipe 150; pipe 800; sign 470; save 320; lying 3 18 650 #185"},
    {1, 12, 1600, 480, "floor 0 1600 401; pipe 200; item 700 2; empty 760; foe 5 1000; foe 26 1300 26,5,-1,-1"},
    {1, 13, 1280, 480, "floor 0 1280 401; save 200; item 400 5; badge 600 13; foe 39 900; lying 4 0 1100"},

    // World 2: the forest.
    {2, 1, 1920, 480,
     "floor 0 800 367; stairs 800 1200 367 286; floor 1200 1920 286; save 400; item 1500 1; foe 0 600; "
     "foe 2 1400; lying 3 6 1800"},
    {2, 2, 1920, 760,
     "floor 0 900 687; stairs 900 1300 687 553; floor 1300 1920 553; item 500 2; empty 560; badge 1600 5; "
     "foe 6 800; foe 8 1500 8,0,-1,-1"},
    {2, 3, 1920, 640,
     "floor 0 1000 505; floor 1000 1920 560; save 400; item 1300 1; hidden 1600 2 #34; super 700; foe 7 700; "
     "foe 9 1500 9,3,-1,-1"},
    {2, 4, 3300, 3000,
     "floor 0 300 2882; stairs 300 3000 2882 402; floor 3000 3300 402; save 200; item 1500 2; heal 2400; "
     "save 3150; foe 0 900; foe 8 2000; foe 10 2700"},
    {2, 5, 2400, 3000,
     "floor 0 2400 2881; ledge 0 1000 402; ledge 1130 1270 402; ledge 1400 2400 402; ledge 1200 2400 1585; "
     "save 500@402; item 1800@402 5; badge 1600@1585 6; foe 9 1700@402; foe 0 1800@1585; foe 8 2000 8,8,-1,-1"},
    {2, 6, 2400, 3000,
     "floor 0 500 2881; stairs 500 2100 1648 2881; floor 2100 2400 2881; ledge 0 500 402; ledge 0 500 1585; "
     "ledge 450 750 1222; save 1300; item 2250 1; empty 1600; empty 1750; heal 2000; lying 0 3 250; foe 0 1500; "
     "foe 7 1900 7,6,-1,-1"},
    {2, 7, 1920, 480,
     "floor 0 1920 384; save 450; item 1000 2; heal 1700; obj 24 300 54 0; obj 24 1300 149 1; obj 25 600 359; "
     "ledge 760 900 269; lying 3 7 1800; lying 3 8 1250@134; foe 0 700; foe 9 1400"},
    {2, 8, 1600, 480, "floor 0 1600 384; save 300; badge 800 7; foe 8 1000; lying 3 16 500 #181"},

    // World 3: the bamboo forest (areas 1 to 5) and the mansion (6 to 15).
    {3, 1, 2400, 720,
     "floor 0 600 197; floor 600 2400 600; ledge 600 1400 287; ledge 1600 2400 287; save 1800; "
     "item 1000@287 1; foe 0 900@287; foe 17 1200; foe 8 2000 8,17,-1,-1"},
    {3, 2, 2400, 1100,
     "floor 0 2400 963; ledge 0 1100 287; ledge 1400 2400 287; ledge 1000 1300 625; ledge 1500 2400 625; "
     "save 300; item 700@287 2; badge 2000@625 8; foe 18 600; foe 19 1800; foe 3 900@287"},
    {3, 3, 1280, 480, "floor 0 1280 433; save 200; item 400 3; badge 600 10; bigS 1000; foe 20 800; lying 3 17 1150 #184"},
    {3, 4, 1920, 2040,
     "floor 0 1920 1941; ledge 600 780 1820; ledge 800 1200 1700; ledge 1200 1300 1600; ledge 1300 1600 1500; "
     "ledge 1000 1250 1370; ledge 1300 1550 1240; ledge 1000 1250 1110; ledge 700 950 980; ledge 400 650 850; "
     "ledge 100 350 720; ledge 380 700 586; ledge 400 520 340; lying 0 2 450@340 #22; save 300; "
     "item 1400 5; obj 14 650 561 1 #11; foe 17 800; foe 9 1300"},
    // Pilka's clearing, one view and a quarter wide: the view slides to its
    // right end as she leaps in.  The super hammer's chest is its second
    // object.
    {3, 5, 800, 480,
     "floor 0 420 433; stairs 420 560 433 346; floor 560 800 346; save 200; obj 22 700 296 #110; "
     "item 500 1; foe 0 620; foe 3 740; lying 1 1 320 #25"},
    {3, 6, 1600, 480,
     "floor 0 800 350; floor 800 1600 399; ledge 600 800 167; ledge 420 540 236; save 300; item 450 2; door 1100; "
     "obj 23 700 108 0 #22; foe 18 700"},
    {3, 7, 1600, 480,
     "floor 0 1600 400; obj 14 800 375 0 #13; obj 14 1000 375 2 #14; pipe 500; foe 0 900; foe 18 1450"},
    {3, 8, 1280, 480, "floor 0 1280 400; pipe 200; badge 700 11; item 900 3; hidden 1100 3 #35; foe 19 1000; lying 3 16 500 #182"},
    {3, 9, 1600, 480,
     "floor 0 1600 403; save 300; item 700 1; obj 24 1000 203 0; obj 14 850 378 1 #18; super 1300; foe 17 800; "
     "foe 20 1400"},
    {3, 10, 1600, 480,
     "floor 0 900 403; stairs 900 1200 403 343; floor 1200 1600 343; save 300; obj 24 800 203 0; item 1400 2; "
     "obj 14 650 378 3 #20; empty 1000; foe 18 500"},
    // The lever room: the five levers by the floor turn pairs of the six
    // platforms hung above it; with all six rising they make one stair from
    // the step to the ledge at the far end.
    {3, 11, 2560, 480,
     "floor 0 2560 400; ledge 780 860 320; ledge 2375 2500 45; save 200; badge 290 14; obj 21 380 220 #0; "
     "obj 21 460 220 #1; obj 21 540 220 #2; obj 21 620 220 #3; obj 21 700 220 #4; obj 20 1000 170 1; "
     "obj 20 1250 170 1; obj 20 1500 170 0; obj 20 1750 170 1; obj 20 2000 170 0; obj 20 2250 170 1; "
     "lying 2 39 2440@45"},
    {3, 12, 1600, 480, "floor 0 1600 400; save 1200; door 300; sign 500; item 900 1; foe 19 800; foe 8 1350"},
    {3, 13, 1600, 480, "floor 0 1600 400; save 300; sign 600; item 1000 5; foe 20 900"},
    {3, 14, 1600, 480, "floor 0 1600 400; save 300; sign 700; badge 1000 15; foe 3 1200"},
    {3, 15, 1280, 480, "norocks; floor 0 1280 400; save 300; item 900 2"},

    // World 4: underground, with dark rooms and water.
    // The way down: Dakka's block (object 1) waits at the pipe's height,
    // off the pipe; her scene sets it at x 800, onto the pipe's top.  A step
    // at that height before the pipe is where she takes hold of it to push
    // it off the far side; the item block stands clear of its fall.  The
    // save block stands left of the view her scene slides to (from x 300),
    // so no speech tail of the scene points at it.
    {4, 1, 1920, 480,
     "floor 0 680 402; floor 680 750 302; floor 750 1920 402; pipe 800; obj 27 1100 252; save 200; item 1050 1; "
     "foe 0 1300; foe 25 1500"},
    {4, 2, 2240, 480,
     "floor 0 2240 402; pipe 200; save 500; item 700 2; empty 760; pipe 1000; badge 1300 16; pipe 1700; "
     "foe 26 1150; foe 28 1500 28,29,-1,-1"},
    {4, 3, 1920, 480, "floor 0 1920 402; pipe 200; pipe 800; pipe 1400; save 500; foe 29 1100; obj 23 1700 352 0 #105"},
    // Gates a push switch raises stand under rock, so only the switch opens
    // the pocket behind them (4-4, 4-11, 4-13, 5-5, 5-8; 5-10's by 5-11's switch).
    {4, 4, 1280, 480,
     "floor 0 1280 402; pipe 200; obj 13 840 342 0 #100; item 600 5; obj 14 720 377 0 #8; badge 1000 17; "
     "solid 820 860 0 282; foe 30 450; lying 3 16 300 #183"},
    {4, 5, 1920, 640,
     "floor 0 420 402; stairs 420 520 402 600; floor 520 708 600; stairs 708 808 600 402; floor 808 1920 402; "
     "pipe 200; pipe 1700; lift 614 580 0 0 0 0; save 1100; obj 21 1300 222; foe 31 1500"},
    {4, 6, 1600, 800,
     "floor 0 1600 730; pipe 350; pipe 1400; empty 700; obj 14 950 705 0 #24; obj 14 1050 705 1 #24; "
     "obj 14 1150 705 2 #24; obj 14 1250 705 3 #24; obj 30 800 360; obj 12 800 30 3; sign 550; save 200; "
     "ledge 60 230 150; lying 2 44 143@150 #48; solid 1420 1600 0 40; solid 1420 1440 40 216; "
     "ledge 1440 1600 200; foe 28 1520@200; foe 32 1100"},
    {4, 7, 2560, 480,
     "floor 0 2560 402; save 200; pipe 400; item 600 1; empty 660; badge 800 18; pipe 1100; pipe 1600; "
     "item 1850 2; pipe 2200; foe 32 1350; foe 27 1950; obj 23 2450 352 0 #106"},
    // The sluice room: the walls hang above the gallery, so a slide opens or
    // bars the gallery while the floor below stays open; one lever on the
    // floor (object 9, which keeps the way) and one on the gallery.
    {4, 8, 1280, 480,
     "floor 0 1280 402; ledge 490 545 326; ledge 560 1280 250; pipe 200; save 370; item 620@250 3; "
     "obj 24 820 50 0; hidden 440 4 #40; obj 24 860 50 0; empty 760@250; obj 21 690 70; heal 910@250; "
     "obj 21 300 222; empty 980@250; obj 24 1030 50 0; obj 24 1270 50 0; obj 24 1140 50 0; foe 29 900"},
    {4, 9, 1920, 640,
     "floor 0 700 402; stairs 700 800 402 600; floor 800 865 600; stairs 865 965 600 402; floor 965 1732 402; "
     "stairs 1732 1832 402 600; floor 1832 1920 600; pipe 200; pipe 600; pipe 1400; lift 832 580 0 0 0 0; "
     "save 1100; foe 30 1200"},
    // The super boots' chest is the seventh object, after the six pipes.
    {4, 10, 1920, 480,
     "floor 0 1920 402; pipe 150; pipe 450; pipe 750; pipe 1050; pipe 1350; pipe 1650; obj 22 1200 352 #111; "
     "save 1820; foe 31 900"},
    {4, 11, 1280, 480,
     "floor 0 1280 402; pipe 200; obj 13 1040 342 0 #101; badge 700 19; obj 14 850 377 2 #77; item 1150 5; "
     "solid 1020 1060 0 282; foe 28 500; lying 1 1 400 #51"},
    // One screen wide, as the home: the way back from area 13 brings the
    // party in at its right edge with the camera at 0.  The pipe from area 10
    // comes out at object 2.
    {4, 12, 640, 480, "floor 0 640 399; save 470; item 110 1; pipe 330; foe 29 200"},
    {4, 13, 1280, 480,
     "floor 0 1280 399; save 300; obj 14 600 374 3 #4; obj 13 900 339 0 #102; badge 1050 20; solid 880 920 0 279"},

    // World 5: the fields.  The first area reaches past where the figure of
    // the arrival walks by; in the second, the pipe on to area 4 stands on a
    // rise at the far end, its mouth just under where Sorrel stands on it.
    {5, 1, 2880, 480,
     "floor 0 1000 402; floor 1000 2880 415; save 400; item 900 1; foe 40 700; foe 43 1400 43,40,-1,-1"},
    {5, 2, 3840, 480,
     "floor 0 600 308; stairs 600 1000 308 402; floor 1000 3400 402; stairs 3400 3460 402 350; "
     "floor 3460 3840 350; save 300; item 800 2; empty 860; badge 1100 21; pipe 1400; pipe 3553; pipe 2300; "
     "foe 41 1200; foe 43 2000"},
    {5, 3, 1280, 480, "floor 0 1280 402; pipe 200; item 700 5; badge 900 22; foe 42 1000; lying 3 19 400 #186"},
    {5, 4, 1920, 480,
     "floor 0 900 402; stairs 900 1600 402 124; floor 1600 1920 124; pipe 200; pipe 600; save 400; "
     "foe 44 1200; foe 43 750"},
    {5, 5, 1280, 480,
     "floor 0 1280 349; save 300; item 800 2; obj 14 560 324 1 #5; obj 13 1100 289 0 #103; heal 1200; "
     "solid 1080 1120 0 229"},
    {5, 6, 1600, 480, "floor 0 1600 400; save 300; item 600 1; pipe 900; foe 40 1200"},
    // The party comes back from the sisters' area walking in at the bottom
    // of this one's right edge; the shelf above it takes the way in from
    // the sisters' area's left edge, which keeps the height.
    {5, 7, 2400, 1160,
     "floor 0 300 1068; stairs 300 1100 1068 349; floor 1100 1300 349; stairs 1300 2000 349 1068; "
     "floor 2000 2400 1068; ledge 2100 2400 349; save 200; item 1200 3; save 2200; foe 41 800; foe 43 1500"},
    // The ultra hammer's chest is the sisters' area's first object; the
    // save block that stood first goes last, so the others keep their places.
    {5, 8, 1280, 480,
     "floor 0 1280 349; obj 22 600 299 #115; badge 280 23; obj 14 420 324 0 #37; empty 520; heal 580; "
     "empty 640; empty 760; heal 820; empty 880; obj 13 1100 289 0 #104; heal 1200; solid 1080 1120 0 229; "
     "save 200"},
    {5, 9, 1920, 960,
     "floor 0 1920 700; pipe 300; pipe 700; save 500; item 900 1; empty 960; pipe 1300; foe 42 1100; "
     "foe 44 1600"},
    {5, 10, 1280, 480,
     "floor 0 1280 402; pipe 200; item 700 5; obj 13 1040 342 0 #59; badge 1150 24; solid 1020 1060 0 282; "
     "foe 40 500"},
    {5, 11, 1280, 480, "floor 0 1280 402; pipe 200; item 600 2; badge 900 25; obj 14 1100 377 3 #58; lying 3 21 400 #188"},
    {5, 12, 2400, 800,
     "floor 0 300 689; stairs 300 1700 689 137; floor 1700 2400 137; pipe 200; pipe 1900; save 1000; "
     "foe 41 800; foe 44 1500"},
    {5, 13, 1280, 480, "floor 0 1280 402; pipe 200; badge 800 26; item 1000 3; lying 3 20 500 #187"},
    {5, 14, 1920, 480,
     "floor 0 500 137; stairs 500 1400 137 438; floor 1400 1920 438; save 1600; item 1750 1; foe 42 900; "
     "foe 43 1700"},
    {5, 15, 1280, 480, "floor 0 1280 348; save 300; badge 800 27"},

    // World 6: reached only through pipes.
    {6, 1, 1600, 480, "floor 0 1600 402; pipe 1450; save 400; item 800 1; foe 49 700; foe 50 1100"},
    {6, 2, 2560, 480,
     "floor 0 2560 402; pipe 200; pipe 600; save 800; item 1000 2; empty 1060; pipe 1500; pipe 2000; "
     "foe 51 1300; foe 59 1800"},
    {6, 3, 1280, 480, "floor 0 1280 402; pipe 200; badge 700 28; item 900 5"},
    {6, 4, 1600, 480, "floor 0 1600 402; pipe 200; pipe 1300; save 700; foe 52 1000"},
    {6, 6, 1280, 480, "floor 0 1280 402; pipe 200; item 700 1; save 400"},
    {6, 9, 1920, 480,
     "floor 0 1920 402; pipe 200; pipe 600; save 900; item 1100 2; empty 1160; pipe 1500; foe 60 1300; "
     "foe 61 800"},
    {6, 10, 1280, 480, "floor 0 1280 402; pipe 200; badge 700 29; item 900 3"},
    {6, 11, 1280, 480, "floor 0 1280 402; pipe 200; badge 700 30; save 400"},
    {6, 12, 1600, 480, "floor 0 1600 402; pipe 200; pipe 1300; save 700; foe 62 1000"},
    {6, 13, 1280, 480, "floor 0 1280 402; pipe 200; badge 700 31; item 900 5"},

    // The dungeon's floors: one pipe down to the next floor, on the floor of
    // world 1 area 11's picture.
    {10, 1, 960, 480, "norocks; floor 0 960 400; pipe 800"},
};

}  // namespace

const std::vector<StageText>& StageTexts() { return kStages; }
