#include "events/scene_toolkit.h"

#include "platform/platform.h"
#include "shell/frame_loop.h"

bool RunScreenFade(Fade fade, const std::function<void(int frame)>& scene, int coverBottom) {
    return RunTimedLoop(SCENE_FADE_FRAMES, [&](int k) {
        if (scene) scene(k);
        SetBlendMode(BLEND_ALPHA, FadeOpacity(fade, k));
        DrawRectShape(0, 0, SCREEN_WIDTH, coverBottom, MakeColor(0, 0, 0), 1);
        SetBlendMode(BLEND_OPAQUE, 255);
    });
}
