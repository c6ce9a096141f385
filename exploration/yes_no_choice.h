// The small yes/no window that the home's bed and the inn's bed ask with:
// a white box under the notice window, "はい" over "いいえ", and the cursor
// picture beside the chosen one.  Up or down toggles the choice with the
// cursor sound; A takes it.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/scene_pages.h"

enum class YesNo : uint8_t { YES, NO, CLOSED };

// The cursor picture both beds use (".\Graphic\icon.bmp" with the usual
// colour key); the caller releases it.
int LoadChoiceCursor();

// The choice window alone, with the cursor on `choice` (YES or NO).
void DrawYesNoChoice(YesNo choice, int cursorPicture);

// A notice page asking `question`, with the choice window over it, each
// frame drawn over `scene`.  The choice starts on yes.  `close` says whether
// taking the choice plays the confirm sound.  CLOSED when the window was
// closed.
YesNo AskYesNo(const PageLines& question, const std::function<void()>& scene, int cursorPicture,
               PageClose close);
