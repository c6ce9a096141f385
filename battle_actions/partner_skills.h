// Partner skills the battle core calls into.
#pragma once

// Partner 3's phoenix feather revives the player once (gPhoenixArmed 1).
void RunPhoenixRevival();
