// The super block's rank-up, the parts of it a test looks at by itself:
// who may rank up, what the list announces, and the sparkle shower.  The
// block itself is UseSuperBlock (exploration/exploration.h).
#pragma once

#include <vector>

// The highest rank (ultra).
constexpr int TOP_PARTNER_RANK = 2;

// A partner at rank 0 may rank up; one at rank 1 only once the hammer is
// at its top level.  False for an index outside the party records.
bool CanRankUp(int partner);

// The bottom box of the rank-up list for a partner: what the skill does
// and the skill's name.
struct RankUpSkillNotice {
    const char* description;
    const char* skill;
};
// The skill a partner's next rank brings: rank 2's while the partner is not
// at rank 0 and the hammer is at its top level, else rank 1's.  nullptr
// for a partner outside the table or one already at the top rank.
const RankUpSkillNotice* SkillNoticeFor(int partner);
// Each partner's notices by the rank they come with (1 or 2); nullptr
// outside the table.
const RankUpSkillNotice* SkillNoticeAtRank(int partner, int rank);

// "ランク　ノーマル" and the rest by rank; "" outside 0..2.
const char* RankName(int rank);

// The shower over the partner who ranks up: SPARKLE_FRAMES frames; every
// SPARKLE_INTERVAL frames a new sparkle starts above the partner; each
// falls SPARKLE_FALL px a frame and is done (x = SPARKLE_DONE_X) once it is
// more than SPARKLE_STOP_BELOW px below the player's y.
constexpr int SPARKLE_FRAMES = 120;
constexpr int SPARKLE_INTERVAL = 8;
constexpr double SPARKLE_FALL = 3;
constexpr double SPARKLE_STOP_BELOW = 55;
constexpr double SPARKLE_DONE_X = -100;

// A sparkle's screen position; only sparkles with x > 0 are drawn.
struct RankUpSparkle {
    double x = 0, y = 0;
};

// One frame (counter 0 .. SPARKLE_FRAMES - 1) of the shower, before it is
// drawn: the new sparkle, if this frame starts one (its x drawn from the
// platform's generator), then every sparkle's fall.
void StepRankUpSparkles(std::vector<RankUpSparkle>& sparkles, int counter);
