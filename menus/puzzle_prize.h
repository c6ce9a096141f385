// The shop keeper's puzzle game: free to play, and a score high enough in
// any mode earns a badge, once.
#pragma once

constexpr int PUZZLE_PRIZE_SCORE = 300000;
constexpr int PUZZLE_PRIZE_BADGE = 24;

// What follows the puzzle for the score it returned: for a score of at
// least PUZZLE_PRIZE_SCORE, while the player owns no such badge, the badge
// (not equipped), the keeper's congratulations and the get window.  True
// when the badge was given; false, silently, otherwise.
bool AwardPuzzlePrize(int score);
