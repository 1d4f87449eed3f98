// The interface between the game and the engine library, written once.
// Both sides build against this list: the game's binding record and its
// list of names to bind, the engine's declarations of its exports, and the
// stand-in engines of the tests are all expanded from it, so a signature
// changed here and not in an engine's definition does not compile.
//
// Every entry is a C function exported by exactly its name, with the
// platform's default calling convention. Integers are 32-bit; one-byte
// results are Booleans (non-zero is true); handles are opaque uint32_t
// values; texts are zero-terminated 8-bit strings in code page 1251; colours
// are uint32_t in 0x00BBGGRR order. docs/engine-interface.md describes what
// each operation does.
#pragma once

#include <cstdint>

// A procedure handed to the engine: no arguments, no result.
using VelmorineProcedure = void (*)();

// The version entry point, looked up before any other: 1 or more.
#define VELMORINE_VERSION_ENTRY_POINT(VELMORINE_OPERATION) \
    VELMORINE_OPERATION(uint8_t, DLL_ver, (), ())

// Every other name the game binds, in the order it declares them (the order
// carries no meaning). VELMORINE_OPERATION(result, name, (parameters),
// (argument names)) is an operation the game calls; VELMORINE_NAME_ONLY(name)
// one it binds by name and never calls, which an engine need not export.
// A use defines both macros and expands
// VELMORINE_ENTRY_POINTS(VELMORINE_OPERATION, VELMORINE_NAME_ONLY).
// clang-format off
#define VELMORINE_ENTRY_POINTS(VELMORINE_OPERATION, VELMORINE_NAME_ONLY) \
    VELMORINE_OPERATION(void, RegProcedure, (int32_t slot, VelmorineProcedure proc), (slot, proc)) \
    VELMORINE_OPERATION(void, SetEngineInitParametrs, (int32_t width, int32_t height, int32_t bitsPerPixel, int32_t p4, int32_t p5, int32_t p6, int32_t p7, int32_t p8), (width, height, bitsPerPixel, p4, p5, p6, p7, p8)) \
    VELMORINE_NAME_ONLY(SetWindowPosition) \
    VELMORINE_NAME_ONLY(EnableStencilBuffer) \
    VELMORINE_NAME_ONLY(SetEngineInifileName) \
    VELMORINE_OPERATION(void, PleaseNoLogo, (), ()) \
    VELMORINE_NAME_ONLY(SetGameProcessInterval) \
    VELMORINE_NAME_ONLY(SetCutingPlanes) \
    VELMORINE_NAME_ONLY(SetViewAngle) \
    VELMORINE_NAME_ONLY(SetZBufferDepth) \
    VELMORINE_OPERATION(uint8_t, StartEngine, (), ()) \
    VELMORINE_OPERATION(void, QuitEngine, (), ()) \
    VELMORINE_NAME_ONLY(StartEngine_DrawToPanel) \
    VELMORINE_NAME_ONLY(EngineProcessMessages) \
    VELMORINE_NAME_ONLY(EngineMainDraw) \
    VELMORINE_NAME_ONLY(UpdateRenderRect) \
    VELMORINE_NAME_ONLY(LoadPlugin) \
    VELMORINE_NAME_ONLY(IsPluginLoaded) \
    VELMORINE_NAME_ONLY(GetPluginHandle) \
    VELMORINE_NAME_ONLY(FreePlugin) \
    VELMORINE_NAME_ONLY(ReadValueFromIniFile) \
    VELMORINE_NAME_ONLY(WriteValueToIniFile) \
    VELMORINE_NAME_ONLY(AddToLogFile) \
    VELMORINE_NAME_ONLY(ApplicationName) \
    VELMORINE_NAME_ONLY(PrintScreen) \
    VELMORINE_NAME_ONLY(GetFPS) \
    VELMORINE_NAME_ONLY(GetScreenResX) \
    VELMORINE_NAME_ONLY(GetScreenResY) \
    VELMORINE_NAME_ONLY(AutoPause) \
    VELMORINE_NAME_ONLY(MaxMultiTexturingLayers) \
    VELMORINE_NAME_ONLY(IsTexCompressionSupported) \
    VELMORINE_NAME_ONLY(IsShadowMapsSupported) \
    VELMORINE_NAME_ONLY(IsDOT3Supported) \
    VELMORINE_NAME_ONLY(IsVShadersSupported) \
    VELMORINE_NAME_ONLY(IsPShadersSupported) \
    VELMORINE_NAME_ONLY(LoadTexture) \
    VELMORINE_NAME_ONLY(LoadTGATexture) \
    VELMORINE_NAME_ONLY(SetDefaultJPGTransparentColorTolerance) \
    VELMORINE_NAME_ONLY(LoadTextureFromPackage) \
    VELMORINE_OPERATION(uint32_t, LoadTextureFromFile, (const char* file, int32_t flags, int32_t transparentColour), (file, flags, transparentColour)) \
    VELMORINE_NAME_ONLY(FreeTexture) \
    VELMORINE_NAME_ONLY(DrawTextureToTexture) \
    VELMORINE_NAME_ONLY(DrawTextureToTextureTransparentColor) \
    VELMORINE_NAME_ONLY(TextureCompression) \
    VELMORINE_NAME_ONLY(TextureMipMapping) \
    VELMORINE_NAME_ONLY(TextureFiltering) \
    VELMORINE_NAME_ONLY(TextureParametrs) \
    VELMORINE_NAME_ONLY(GetTextureInfo) \
    VELMORINE_OPERATION(uint32_t, LoadFontFromFile, (const char* file), (file)) \
    VELMORINE_NAME_ONLY(FreeFont) \
    VELMORINE_NAME_ONLY(ExtractFromPackage) \
    VELMORINE_NAME_ONLY(LoadFromPackage) \
    VELMORINE_OPERATION(uint32_t, AddTimer, (int32_t interval, VelmorineProcedure proc), (interval, proc)) \
    VELMORINE_OPERATION(void, DisableTimer, (uint32_t timer), (timer)) \
    VELMORINE_OPERATION(void, EnableTimer, (uint32_t timer), (timer)) \
    VELMORINE_OPERATION(void, SetTimerInterval, (uint32_t timer, int32_t interval), (timer, interval)) \
    VELMORINE_NAME_ONLY(CreateConsole) \
    VELMORINE_NAME_ONLY(RegisterCommandProcedure) \
    VELMORINE_NAME_ONLY(GetLastComParam) \
    VELMORINE_NAME_ONLY(RegisterCommandValue) \
    VELMORINE_NAME_ONLY(AddStringToConsole) \
    VELMORINE_NAME_ONLY(ClearConsole) \
    VELMORINE_NAME_ONLY(ProcessConsole) \
    VELMORINE_NAME_ONLY(DrawConsole) \
    VELMORINE_OPERATION(void, Begin2D, (), ()) \
    VELMORINE_OPERATION(void, End2D, (), ()) \
    VELMORINE_NAME_ONLY(PutPoint2D) \
    VELMORINE_NAME_ONLY(DrawLine2D) \
    VELMORINE_NAME_ONLY(DrawColorLine2D) \
    VELMORINE_NAME_ONLY(DrawRectangle2D) \
    VELMORINE_NAME_ONLY(DrawRectangle2D_Fill_VertexColor) \
    VELMORINE_NAME_ONLY(DrawCircle2D) \
    VELMORINE_NAME_ONLY(DrawCircle2D_Fill) \
    VELMORINE_NAME_ONLY(DrawEllipse2D) \
    VELMORINE_NAME_ONLY(DrawEllipse2D_Fill) \
    VELMORINE_NAME_ONLY(DrawCircleArc2D) \
    VELMORINE_NAME_ONLY(DrawPolygon2D) \
    VELMORINE_NAME_ONLY(DrawPolygon2D_VertexColor) \
    VELMORINE_OPERATION(void, DrawTexture2D_Simple, (uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t p6, int32_t p7), (texture, x, y, width, height, p6, p7)) \
    VELMORINE_NAME_ONLY(DrawTexture2D_Split) \
    VELMORINE_NAME_ONLY(DrawTexture2D) \
    VELMORINE_NAME_ONLY(DrawTexture2D_VertexColor) \
    VELMORINE_OPERATION(void, DrawSprite2D_Simple, (uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t framesAcross, int32_t framesDown, int32_t frame, uint8_t mirror, int32_t p10), (texture, x, y, width, height, framesAcross, framesDown, frame, mirror, p10)) \
    VELMORINE_NAME_ONLY(DrawSprite2D) \
    VELMORINE_NAME_ONLY(DrawSprite2D_VertexColor) \
    VELMORINE_NAME_ONLY(DrawSprite2D_Tile) \
    VELMORINE_OPERATION(void, DrawText2D, (uint32_t font, int32_t x, int32_t y, const char* text, uint32_t colour, int32_t alpha, double scale), (font, x, y, text, colour, alpha, scale)) \
    VELMORINE_NAME_ONLY(GetTextWidth) \
    VELMORINE_NAME_ONLY(GetTextHeight) \
    VELMORINE_NAME_ONLY(BeginObj3D) \
    VELMORINE_NAME_ONLY(EndObj3D) \
    VELMORINE_NAME_ONLY(SetCamera) \
    VELMORINE_NAME_ONLY(Position3D) \
    VELMORINE_NAME_ONLY(Scale3D) \
    VELMORINE_NAME_ONLY(RotateX) \
    VELMORINE_NAME_ONLY(RotateY) \
    VELMORINE_NAME_ONLY(RotateZ) \
    VELMORINE_NAME_ONLY(ResetMatrix) \
    VELMORINE_NAME_ONLY(AdductingMatrix3Dto2D) \
    VELMORINE_NAME_ONLY(ReturnStandartMatrix3D) \
    VELMORINE_NAME_ONLY(Position2D) \
    VELMORINE_NAME_ONLY(Color3D) \
    VELMORINE_NAME_ONLY(SetTexture) \
    VELMORINE_NAME_ONLY(ActivateMultitexturingLayer) \
    VELMORINE_NAME_ONLY(SetMultytexturingLayerOffset) \
    VELMORINE_NAME_ONLY(SetMultytexturingLayerTexCoordMulti) \
    VELMORINE_NAME_ONLY(DeactiveMultytexturing) \
    VELMORINE_NAME_ONLY(CreateTextureToRenderIn) \
    VELMORINE_NAME_ONLY(StartRenderToTexture) \
    VELMORINE_NAME_ONLY(EndRenderToTexture) \
    VELMORINE_NAME_ONLY(SetLight) \
    VELMORINE_NAME_ONLY(DeactiveLight) \
    VELMORINE_NAME_ONLY(CreateFont3D) \
    VELMORINE_NAME_ONLY(Write3D) \
    VELMORINE_NAME_ONLY(LoadModel) \
    VELMORINE_NAME_ONLY(FreeModel) \
    VELMORINE_NAME_ONLY(DrawModel) \
    VELMORINE_NAME_ONLY(ModelFramesCount) \
    VELMORINE_NAME_ONLY(ModelBoundingBox) \
    VELMORINE_NAME_ONLY(ModelTrianglesCount) \
    VELMORINE_NAME_ONLY(EnableSphereMapping) \
    VELMORINE_NAME_ONLY(DisableSphereMapping) \
    VELMORINE_NAME_ONLY(SetFog) \
    VELMORINE_NAME_ONLY(DeactiveFog) \
    VELMORINE_NAME_ONLY(DrawAxes) \
    VELMORINE_NAME_ONLY(Drawpoint) \
    VELMORINE_NAME_ONLY(DrawLine) \
    VELMORINE_NAME_ONLY(DrawPlane) \
    VELMORINE_NAME_ONLY(DrawPolygon3D) \
    VELMORINE_NAME_ONLY(DrawSprite) \
    VELMORINE_NAME_ONLY(DrawSprite_BillBoard) \
    VELMORINE_NAME_ONLY(DrawCube) \
    VELMORINE_NAME_ONLY(DrawSphere) \
    VELMORINE_NAME_ONLY(DrawCylinder) \
    VELMORINE_NAME_ONLY(DrawEllipse) \
    VELMORINE_NAME_ONLY(Get3DPos) \
    VELMORINE_NAME_ONLY(Get3DPosFree) \
    VELMORINE_NAME_ONLY(Get2DPos) \
    VELMORINE_NAME_ONLY(StartWriteToVideoMemory) \
    VELMORINE_NAME_ONLY(EndWriteToVideoMemory) \
    VELMORINE_NAME_ONLY(FreeFromVideoMemory) \
    VELMORINE_NAME_ONLY(DrawFromVM) \
    VELMORINE_NAME_ONLY(CreateAVITexture) \
    VELMORINE_NAME_ONLY(FreeAVITexture) \
    VELMORINE_NAME_ONLY(SetAviTexture) \
    VELMORINE_NAME_ONLY(ClearZBuffer) \
    VELMORINE_NAME_ONLY(ZBuffer) \
    VELMORINE_NAME_ONLY(RenderProjection) \
    VELMORINE_NAME_ONLY(SetupProjector) \
    VELMORINE_NAME_ONLY(DisableProjector) \
    VELMORINE_NAME_ONLY(EndDrawingProjectedScene) \
    VELMORINE_NAME_ONLY(RenderProjectedTexture) \
    VELMORINE_NAME_ONLY(PrepareSceneForProjecting) \
    VELMORINE_NAME_ONLY(SetShadowRenderAngle) \
    VELMORINE_NAME_ONLY(CreateShadowMap) \
    VELMORINE_NAME_ONLY(CastShadowMap) \
    VELMORINE_NAME_ONLY(CalculateFrustum) \
    VELMORINE_NAME_ONLY(IsPointInFrustum) \
    VELMORINE_NAME_ONLY(IsSphereInFrustum) \
    VELMORINE_NAME_ONLY(IsBoxInFrustum) \
    VELMORINE_NAME_ONLY(NET_Init) \
    VELMORINE_NAME_ONLY(NET_Free) \
    VELMORINE_NAME_ONLY(NET_Clear) \
    VELMORINE_NAME_ONLY(NET_ClearAPL) \
    VELMORINE_NAME_ONLY(NET_GetExternalIP) \
    VELMORINE_NAME_ONLY(NET_GetHost) \
    VELMORINE_NAME_ONLY(NET_GetLocalIP) \
    VELMORINE_NAME_ONLY(NET_HostToIP) \
    VELMORINE_NAME_ONLY(NET_InitSocket) \
    VELMORINE_NAME_ONLY(NET_Write) \
    VELMORINE_NAME_ONLY(NET_Send) \
    VELMORINE_NAME_ONLY(NET_Recv) \
    VELMORINE_NAME_ONLY(NET_Update) \
    VELMORINE_OPERATION(void, PlayMusic, (const char* file, int32_t loop), (file, loop)) \
    VELMORINE_OPERATION(void, StopMusic, (), ()) \
    VELMORINE_NAME_ONLY(IsMusicPlaying) \
    VELMORINE_OPERATION(uint8_t, DirectSoundInit, (), ()) \
    VELMORINE_OPERATION(uint32_t, LoadSample, (const char* file, int32_t p2, int32_t p3), (file, p2, p3)) \
    VELMORINE_NAME_ONLY(FreeSample) \
    VELMORINE_OPERATION(void, PlaySample, (uint32_t sample), (sample)) \
    VELMORINE_NAME_ONLY(SetSampleVolume) \
    VELMORINE_NAME_ONLY(SetSample3DPosition) \
    VELMORINE_NAME_ONLY(GetSample3DPosition) \
    VELMORINE_NAME_ONLY(GetMouseButtonPressed) \
    VELMORINE_OPERATION(uint8_t, IsLeftMouseButtonPressed, (), ()) \
    VELMORINE_OPERATION(uint8_t, IsRightMouseButtonPressed, (), ()) \
    VELMORINE_OPERATION(void, GetMousePos, (int32_t* point), (point)) \
    VELMORINE_NAME_ONLY(IsMouseMoveing) \
    VELMORINE_NAME_ONLY(MouseWheelDelta) \
    VELMORINE_NAME_ONLY(StartKeyboardTextInput) \
    VELMORINE_NAME_ONLY(EndKeyboardTextInput) \
    VELMORINE_NAME_ONLY(GetKeyboardText) \
    VELMORINE_NAME_ONLY(Input_JoyDown) \
    VELMORINE_NAME_ONLY(Input_JoyDirections) \
    VELMORINE_OPERATION(uint8_t, IsKeyPressed, (int32_t virtualKey), (virtualKey)) \
    VELMORINE_NAME_ONLY(RenderTexture2D) \
    VELMORINE_NAME_ONLY(WriteTextureInfo) \
    VELMORINE_NAME_ONLY(CreateTexture) \
    VELMORINE_NAME_ONLY(_glTexCoord2f)
// clang-format on

// The argument names of an entry after a first argument of one's own:
// `f(first VELMORINE_MORE_ARGUMENTS args)` is `f(first)` for `()` and
// `f(first, a, b)` for `(a, b)`.
#define VELMORINE_MORE_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

namespace velmorine_interface_counting {
#define VELMORINE_COUNT_OPERATION(result, name, parameters, arguments) +1
#define VELMORINE_COUNT_NAME(name) +1
#define VELMORINE_SKIP_NAME(name)
inline constexpr int kBoundNames =
    0 VELMORINE_ENTRY_POINTS(VELMORINE_COUNT_OPERATION, VELMORINE_COUNT_NAME);
inline constexpr int kOperations =
    0 VELMORINE_ENTRY_POINTS(VELMORINE_COUNT_OPERATION, VELMORINE_SKIP_NAME);
#undef VELMORINE_COUNT_OPERATION
#undef VELMORINE_COUNT_NAME
#undef VELMORINE_SKIP_NAME
}  // namespace velmorine_interface_counting

// How many names the game binds (besides DLL_ver), and how many of them are
// operations it calls (an engine must export all of those, and DLL_ver).
inline constexpr int VelmorineBoundNameCount = velmorine_interface_counting::kBoundNames;
inline constexpr int VelmorineOperationCount = velmorine_interface_counting::kOperations;
