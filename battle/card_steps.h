// The steps the cards with an action command and the spell cards share:
// the opening with its target choice, the spirit cost, the hand-over, the
// two ways a melee card reaches its target and the rebound off it, and a
// picture a scene loads for its own time.
#pragma once

#include <cstdint>

#include "battle/battle_types.h"

// A picture (or font) a card scene loads when it starts and releases on
// every way out.  A missing file holds -1, which draws nothing.
class ScenePicture {
public:
    ScenePicture() = default;
    // ".\Graphic\<fileName>" with the colour key as it stands.
    explicit ScenePicture(const char* fileName);
    ~ScenePicture();
    ScenePicture(const ScenePicture&) = delete;
    ScenePicture& operator=(const ScenePicture&) = delete;

    int handle() const { return handle_; }
    // The picture's size; 0 x 0 when it is missing.
    void Size(int& width, int& height) const;
    // Releases the picture now (the scene's own order of release).
    void Release();

private:
    int handle_ = 0;
};

// Whatever the effect's outcome, the card command reads these two.
constexpr int CARD_PLAYED = 0;
constexpr int CARD_BACKED_OUT = -1;

// The opening: the phase becomes ACTING and the target is chosen.  Returns
// the chosen slot, or NO_TARGET after a cancel, with the phase back at
// PLAYER and nothing else touched.
uint8_t OpenCardEffect(TargetType type, const char* prompt);

// Takes `cost` spirit, half a point less with the player's discount badge.
void PayCardSpirit(double cost);

// The turn passes on after the card, unless the card beat the last enemy
// (then the battle loop sees the victory).
void HandOverAfterCard();

// A collected damage value as DamageEnemy takes it: truncated, and held
// within 16 bits.
int16_t CardDamage(double value);

// How the player came to the target.
enum class Approach : uint8_t { Jumped, Walked };

// The player goes up to slot `t`: onto it with a jump when it is knocked
// down, otherwise walking from the left at the walking speed, whatever an
// earlier command left in PlayerState.vx.  The walk shows `prompt` when
// it is not null.
Approach ReachCardTarget(int t, const char* prompt);

// After the hits on a knocked-down `t` the player bounces back down to
// her home height; after the walk there is nothing to bounce off.  Either
// way the speed is turned round for the walk home.
void ReboundFromCardTarget(int t);
