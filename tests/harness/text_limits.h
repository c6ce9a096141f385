// How long a line of text may be to fit the window it is shown in, in
// Shift-JIS bytes (two to a full-width character), for the tests that
// check every line of a scene.
#pragma once

// A line of the speech bubble in the talk font: the bank measures a
// 27-character sample line and changes fonts when it is wider than 500 px,
// so 27 full-width characters are what a line is made to hold (the bubble
// hides its text from x 70 to 584).
constexpr int SPEECH_LINE_MAX_BYTES = 54;
