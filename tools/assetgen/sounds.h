// The music under BGM/ and the effects under SE/.
#pragma once

class Output;

int SoundCount();
bool SoundsAreDistinct();
void WriteSound(Output& out, int index);
