// The field's layer routines, the message windows and the camera step, not
// drawn yet: each does nothing, so that the screens that call them run.
#include "field/field_view.h"

// Calls return at once and change no state, and the parameters are unnamed because nothing reads
// them; the field frame's own steps between the layers, such as the doll's flight, run regardless.
void FieldView::DrawFieldBackground() {}
void FieldView::DrawStageObjects() {}
void FieldView::DrawDoorsAndPipes(uint8_t) {}
void FieldView::DrawNpcs() {}
void FieldView::DrawPartner(uint8_t, uint8_t, uint8_t, uint8_t, int, int16_t) {}
void FieldView::DrawPartnerPose(uint8_t, uint8_t, int) {}
void FieldView::DrawPlayer(uint8_t, uint8_t, uint8_t, int, int16_t) {}
// The second argument is the pose's frame: the pound passes 0 hovering, 1 falling and 2 landed,
// the hammer actionTimer / 6, so timer 13 gives 2.
void FieldView::DrawPlayerPose(int, int16_t, uint8_t) {}
void FieldView::DrawFieldEnemies() {}
void FieldView::DrawEffectParticles(uint8_t, uint8_t) {}
void FieldView::DrawCheckMark(int) {}
void FieldView::DrawPartnerScaled(double) {}
void FieldView::DrawObjectSquashed(int, int) {}
void FieldView::DrawPlayerSpin(double, double) {}
void FieldView::DrawPlayerFlip(double, double) {}
void FieldView::DrawWaterLayer() {}
void FieldView::DrawDarkness() {}
void FieldView::DrawVillageForeground() {}
void FieldView::DrawStageForeground() {}

void FieldView::DrawMessageBox(const std::string&, const std::string&, const std::string&, uint8_t,
                               uint8_t) {}
void FieldView::DrawSpeechBubble(const std::string&, const std::string&, const std::string&,
                                 uint8_t, int, int, uint8_t) {}
void FieldView::DrawBottomTextBox(const std::string&, const std::string&) {}
// SlideStatusBar clamps the offset to -80..0 first, and makes no call at -80 while the bar is
// hidden.
void FieldView::DrawFieldStatusBar(int) {}
void FieldView::DrawSparkles(uint8_t) {}
void FieldView::ShowLoadingScreen() {}
void FieldView::PlayBattleStartTransition(int8_t, uint8_t) {}

// PlaceCamera calls this outside houses, before the player's control step; cameraX and cameraY
// keep their values.
void FollowCamera() {}
