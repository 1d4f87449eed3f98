// The engine's C entry points other than sound (audio/SoundExports.h), as
// the game binds them by name.
#pragma once

#include <cstdint>

#include "velmorine/Export.h"

VELMORINE_EXPORT uint8_t DLL_ver(void);
// The pointer is kept and called from inside the run, so the function must stay loaded until
// another replaces it or the engine is no longer run.
VELMORINE_EXPORT void RegProcedure(int32_t slot, void (*proc)(void));
VELMORINE_EXPORT void PleaseNoLogo(void);
VELMORINE_EXPORT void SetEngineInitParametrs(int32_t width, int32_t height, int32_t bitsPerPixel,
                                             int32_t p4, int32_t p5, int32_t p6, int32_t p7,
                                             int32_t p8);
// Gives 0 when no run started, because one was already under way or the backend did not open.
VELMORINE_EXPORT uint8_t StartEngine(void);
VELMORINE_EXPORT void QuitEngine(void);
// The handle does not tell whether the file loaded: a failed load gives one too, and the failure
// is reported on standard error.
VELMORINE_EXPORT uint32_t LoadTextureFromFile(const char* file, int32_t flags,
                                              int32_t transparentColour);
VELMORINE_EXPORT uint32_t LoadFontFromFile(const char* file);
// proc runs between the process and the draw procedure of a frame, so what it changes can show in
// that same frame.
VELMORINE_EXPORT uint32_t AddTimer(int32_t interval, void (*proc)(void));
VELMORINE_EXPORT void EnableTimer(uint32_t timer);
VELMORINE_EXPORT void DisableTimer(uint32_t timer);
VELMORINE_EXPORT void SetTimerInterval(uint32_t timer, int32_t interval);
VELMORINE_EXPORT void Begin2D(void);
VELMORINE_EXPORT void End2D(void);
VELMORINE_EXPORT void DrawTexture2D_Simple(uint32_t texture, int32_t x, int32_t y, int32_t width,
                                           int32_t height, int32_t p6, int32_t p7);
VELMORINE_EXPORT void DrawSprite2D_Simple(uint32_t texture, int32_t x, int32_t y, int32_t width,
                                          int32_t height, int32_t framesAcross, int32_t framesDown,
                                          int32_t frame, uint8_t mirror, int32_t p10);
VELMORINE_EXPORT void DrawText2D(uint32_t font, int32_t x, int32_t y, const char* text,
                                 uint32_t colour, int32_t alpha, double scale);
VELMORINE_EXPORT uint8_t IsKeyPressed(int32_t virtualKey);
VELMORINE_EXPORT uint8_t IsLeftMouseButtonPressed(void);
VELMORINE_EXPORT uint8_t IsRightMouseButtonPressed(void);
// point needs room for two values: x is written first, then y.
VELMORINE_EXPORT void GetMousePos(int32_t* point);
