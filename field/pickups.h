// Taking lying items on the field: the get-item window, the full-bag
// choice, healing items used on the field, and the badge query the battles
// use.
#pragma once

#include <cstdint>
#include <string>

// Takes the first lying item the player touches, if any: blocking while its
// windows show (get-item window, the discard menu when the bag is over
// full, a use effect, the power-up menu after a power peach); then takes
// the input back (TakeInputAfterScreen).
void CheckItemPickups();

// The get-item window for `name`; with more than ten items carried and
// suppressWarning clear, the full-bag warning below it.
void ShowItemGetBanner(const std::string& name, uint8_t suppressWarning);

// The window that tells the item was thrown away.
void ShowItemDiscarded(const std::string& name);

// The bag's icons and names, as the discard menu lists them.
void DrawBagList();

// Blocking, 50 frames: the player holds up the bag item at `bagIndex`.
void PlayItemUsePose(int bagIndex);

// Blocking, 70 frames each: HP (or spirit) rises by `amount`, capped at the
// maximum, and the amount floats up over the player.
void UseFieldHealItem(int16_t amount);
void UseFieldSpiritItem(int16_t amount);

// The 1-based position in PlayerState.badges of the first equipped badge
// with `badgeId`; 0 when none is equipped.
int FindEquippedBadge(uint8_t badgeId);
