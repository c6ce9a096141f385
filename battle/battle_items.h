// Items used in battle, and the recoveries the end of turn, victory and
// boss battles share.
#pragma once

#include <cstdint>

// 70-frame displays with their effect, capped at the maxima.
void HealPlayer(int16_t amount);
// `flag` changes nothing.
void RestoreSpirit(int16_t amount, uint8_t flag);
