// The binding module: loads the engine library at run time, binds its entry
// points by name, and at the end terminates processes by executable name and
// releases the library. It is the only part of the game that deals with the
// library as a file and the only one that shows messages.
#pragma once

#include <cstdint>

using EngineProcedure = void (*)();

// An entry point that the game binds by name but never calls.
using UncalledEntryPoint = void (*)();

// One entry point per export name of the engine, each named exactly as its
// export. Empty until BindEngineEntryPoints fills it; a name the library does
// not export stays empty. The entries the game calls carry their exact C
// signatures; the others are bound by name only.
struct EngineEntryPoints {
    // The version entry point, looked up before anything else is bound.
    uint8_t (*DLL_ver)() = nullptr;
    void (*RegProcedure)(int32_t slot, EngineProcedure proc) = nullptr;
    void (*SetEngineInitParametrs)(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t p4,
                                   int32_t p5, int32_t p6, int32_t p7, int32_t p8) = nullptr;
    UncalledEntryPoint SetWindowPosition = nullptr;
    UncalledEntryPoint EnableStencilBuffer = nullptr;
    UncalledEntryPoint SetEngineInifileName = nullptr;
    void (*PleaseNoLogo)() = nullptr;
    UncalledEntryPoint SetGameProcessInterval = nullptr;
    UncalledEntryPoint SetCutingPlanes = nullptr;
    UncalledEntryPoint SetViewAngle = nullptr;
    UncalledEntryPoint SetZBufferDepth = nullptr;
    uint8_t (*StartEngine)() = nullptr;
    void (*QuitEngine)() = nullptr;
    UncalledEntryPoint StartEngine_DrawToPanel = nullptr;
    UncalledEntryPoint EngineProcessMessages = nullptr;
    UncalledEntryPoint EngineMainDraw = nullptr;
    UncalledEntryPoint UpdateRenderRect = nullptr;
    UncalledEntryPoint LoadPlugin = nullptr;
    UncalledEntryPoint IsPluginLoaded = nullptr;
    UncalledEntryPoint GetPluginHandle = nullptr;
    UncalledEntryPoint FreePlugin = nullptr;
    UncalledEntryPoint ReadValueFromIniFile = nullptr;
    UncalledEntryPoint WriteValueToIniFile = nullptr;
    UncalledEntryPoint AddToLogFile = nullptr;
    UncalledEntryPoint ApplicationName = nullptr;
    UncalledEntryPoint PrintScreen = nullptr;
    UncalledEntryPoint GetFPS = nullptr;
    UncalledEntryPoint GetScreenResX = nullptr;
    UncalledEntryPoint GetScreenResY = nullptr;
    UncalledEntryPoint AutoPause = nullptr;
    UncalledEntryPoint MaxMultiTexturingLayers = nullptr;
    UncalledEntryPoint IsTexCompressionSupported = nullptr;
    UncalledEntryPoint IsShadowMapsSupported = nullptr;
    UncalledEntryPoint IsDOT3Supported = nullptr;
    UncalledEntryPoint IsVShadersSupported = nullptr;
    UncalledEntryPoint IsPShadersSupported = nullptr;
    UncalledEntryPoint LoadTexture = nullptr;
    UncalledEntryPoint LoadTGATexture = nullptr;
    UncalledEntryPoint SetDefaultJPGTransparentColorTolerance = nullptr;
    UncalledEntryPoint LoadTextureFromPackage = nullptr;
    uint32_t (*LoadTextureFromFile)(const char* file, int32_t flags,
                                    int32_t transparentColour) = nullptr;
    UncalledEntryPoint FreeTexture = nullptr;
    UncalledEntryPoint DrawTextureToTexture = nullptr;
    UncalledEntryPoint DrawTextureToTextureTransparentColor = nullptr;
    UncalledEntryPoint TextureCompression = nullptr;
    UncalledEntryPoint TextureMipMapping = nullptr;
    UncalledEntryPoint TextureFiltering = nullptr;
    UncalledEntryPoint TextureParametrs = nullptr;
    UncalledEntryPoint GetTextureInfo = nullptr;
    uint32_t (*LoadFontFromFile)(const char* file) = nullptr;
    UncalledEntryPoint FreeFont = nullptr;
    UncalledEntryPoint ExtractFromPackage = nullptr;
    UncalledEntryPoint LoadFromPackage = nullptr;
    uint32_t (*AddTimer)(int32_t interval, EngineProcedure proc) = nullptr;
    void (*DisableTimer)(uint32_t timer) = nullptr;
    void (*EnableTimer)(uint32_t timer) = nullptr;
    void (*SetTimerInterval)(uint32_t timer, int32_t interval) = nullptr;
    UncalledEntryPoint CreateConsole = nullptr;
    UncalledEntryPoint RegisterCommandProcedure = nullptr;
    UncalledEntryPoint GetLastComParam = nullptr;
    UncalledEntryPoint RegisterCommandValue = nullptr;
    UncalledEntryPoint AddStringToConsole = nullptr;
    UncalledEntryPoint ClearConsole = nullptr;
    UncalledEntryPoint ProcessConsole = nullptr;
    UncalledEntryPoint DrawConsole = nullptr;
    void (*Begin2D)() = nullptr;
    void (*End2D)() = nullptr;
    UncalledEntryPoint PutPoint2D = nullptr;
    UncalledEntryPoint DrawLine2D = nullptr;
    UncalledEntryPoint DrawColorLine2D = nullptr;
    UncalledEntryPoint DrawRectangle2D = nullptr;
    UncalledEntryPoint DrawRectangle2D_Fill_VertexColor = nullptr;
    UncalledEntryPoint DrawCircle2D = nullptr;
    UncalledEntryPoint DrawCircle2D_Fill = nullptr;
    UncalledEntryPoint DrawEllipse2D = nullptr;
    UncalledEntryPoint DrawEllipse2D_Fill = nullptr;
    UncalledEntryPoint DrawCircleArc2D = nullptr;
    UncalledEntryPoint DrawPolygon2D = nullptr;
    UncalledEntryPoint DrawPolygon2D_VertexColor = nullptr;
    void (*DrawTexture2D_Simple)(uint32_t texture, int32_t x, int32_t y, int32_t width,
                                 int32_t height, int32_t p6, int32_t p7) = nullptr;
    UncalledEntryPoint DrawTexture2D_Split = nullptr;
    UncalledEntryPoint DrawTexture2D = nullptr;
    UncalledEntryPoint DrawTexture2D_VertexColor = nullptr;
    void (*DrawSprite2D_Simple)(uint32_t texture, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t framesAcross, int32_t framesDown,
                                int32_t frame, uint8_t mirror, int32_t p10) = nullptr;
    UncalledEntryPoint DrawSprite2D = nullptr;
    UncalledEntryPoint DrawSprite2D_VertexColor = nullptr;
    UncalledEntryPoint DrawSprite2D_Tile = nullptr;
    void (*DrawText2D)(uint32_t font, int32_t x, int32_t y, const char* text, uint32_t colour,
                       int32_t alpha, double scale) = nullptr;
    UncalledEntryPoint GetTextWidth = nullptr;
    UncalledEntryPoint GetTextHeight = nullptr;
    UncalledEntryPoint BeginObj3D = nullptr;
    UncalledEntryPoint EndObj3D = nullptr;
    UncalledEntryPoint SetCamera = nullptr;
    UncalledEntryPoint Position3D = nullptr;
    UncalledEntryPoint Scale3D = nullptr;
    UncalledEntryPoint RotateX = nullptr;
    UncalledEntryPoint RotateY = nullptr;
    UncalledEntryPoint RotateZ = nullptr;
    UncalledEntryPoint ResetMatrix = nullptr;
    UncalledEntryPoint AdductingMatrix3Dto2D = nullptr;
    UncalledEntryPoint ReturnStandartMatrix3D = nullptr;
    UncalledEntryPoint Position2D = nullptr;
    UncalledEntryPoint Color3D = nullptr;
    UncalledEntryPoint SetTexture = nullptr;
    UncalledEntryPoint ActivateMultitexturingLayer = nullptr;
    UncalledEntryPoint SetMultytexturingLayerOffset = nullptr;
    UncalledEntryPoint SetMultytexturingLayerTexCoordMulti = nullptr;
    UncalledEntryPoint DeactiveMultytexturing = nullptr;
    UncalledEntryPoint CreateTextureToRenderIn = nullptr;
    UncalledEntryPoint StartRenderToTexture = nullptr;
    UncalledEntryPoint EndRenderToTexture = nullptr;
    UncalledEntryPoint SetLight = nullptr;
    UncalledEntryPoint DeactiveLight = nullptr;
    UncalledEntryPoint CreateFont3D = nullptr;
    UncalledEntryPoint Write3D = nullptr;
    UncalledEntryPoint LoadModel = nullptr;
    UncalledEntryPoint FreeModel = nullptr;
    UncalledEntryPoint DrawModel = nullptr;
    UncalledEntryPoint ModelFramesCount = nullptr;
    UncalledEntryPoint ModelBoundingBox = nullptr;
    UncalledEntryPoint ModelTrianglesCount = nullptr;
    UncalledEntryPoint EnableSphereMapping = nullptr;
    UncalledEntryPoint DisableSphereMapping = nullptr;
    UncalledEntryPoint SetFog = nullptr;
    UncalledEntryPoint DeactiveFog = nullptr;
    UncalledEntryPoint DrawAxes = nullptr;
    UncalledEntryPoint Drawpoint = nullptr;
    UncalledEntryPoint DrawLine = nullptr;
    UncalledEntryPoint DrawPlane = nullptr;
    UncalledEntryPoint DrawPolygon3D = nullptr;
    UncalledEntryPoint DrawSprite = nullptr;
    UncalledEntryPoint DrawSprite_BillBoard = nullptr;
    UncalledEntryPoint DrawCube = nullptr;
    UncalledEntryPoint DrawSphere = nullptr;
    UncalledEntryPoint DrawCylinder = nullptr;
    UncalledEntryPoint DrawEllipse = nullptr;
    UncalledEntryPoint Get3DPos = nullptr;
    UncalledEntryPoint Get3DPosFree = nullptr;
    UncalledEntryPoint Get2DPos = nullptr;
    UncalledEntryPoint StartWriteToVideoMemory = nullptr;
    UncalledEntryPoint EndWriteToVideoMemory = nullptr;
    UncalledEntryPoint FreeFromVideoMemory = nullptr;
    UncalledEntryPoint DrawFromVM = nullptr;
    UncalledEntryPoint CreateAVITexture = nullptr;
    UncalledEntryPoint FreeAVITexture = nullptr;
    UncalledEntryPoint SetAviTexture = nullptr;
    UncalledEntryPoint ClearZBuffer = nullptr;
    UncalledEntryPoint ZBuffer = nullptr;
    UncalledEntryPoint RenderProjection = nullptr;
    UncalledEntryPoint SetupProjector = nullptr;
    UncalledEntryPoint DisableProjector = nullptr;
    UncalledEntryPoint EndDrawingProjectedScene = nullptr;
    UncalledEntryPoint RenderProjectedTexture = nullptr;
    UncalledEntryPoint PrepareSceneForProjecting = nullptr;
    UncalledEntryPoint SetShadowRenderAngle = nullptr;
    UncalledEntryPoint CreateShadowMap = nullptr;
    UncalledEntryPoint CastShadowMap = nullptr;
    UncalledEntryPoint CalculateFrustum = nullptr;
    UncalledEntryPoint IsPointInFrustum = nullptr;
    UncalledEntryPoint IsSphereInFrustum = nullptr;
    UncalledEntryPoint IsBoxInFrustum = nullptr;
    UncalledEntryPoint NET_Init = nullptr;
    UncalledEntryPoint NET_Free = nullptr;
    UncalledEntryPoint NET_Clear = nullptr;
    UncalledEntryPoint NET_ClearAPL = nullptr;
    UncalledEntryPoint NET_GetExternalIP = nullptr;
    UncalledEntryPoint NET_GetHost = nullptr;
    UncalledEntryPoint NET_GetLocalIP = nullptr;
    UncalledEntryPoint NET_HostToIP = nullptr;
    UncalledEntryPoint NET_InitSocket = nullptr;
    UncalledEntryPoint NET_Write = nullptr;
    UncalledEntryPoint NET_Send = nullptr;
    UncalledEntryPoint NET_Recv = nullptr;
    UncalledEntryPoint NET_Update = nullptr;
    void (*PlayMusic)(const char* file, int32_t loop) = nullptr;
    void (*StopMusic)() = nullptr;
    UncalledEntryPoint IsMusicPlaying = nullptr;
    uint8_t (*DirectSoundInit)() = nullptr;
    uint32_t (*LoadSample)(const char* file, int32_t p2, int32_t p3) = nullptr;
    UncalledEntryPoint FreeSample = nullptr;
    void (*PlaySample)(uint32_t sample) = nullptr;
    UncalledEntryPoint SetSampleVolume = nullptr;
    UncalledEntryPoint SetSample3DPosition = nullptr;
    UncalledEntryPoint GetSample3DPosition = nullptr;
    UncalledEntryPoint GetMouseButtonPressed = nullptr;
    uint8_t (*IsLeftMouseButtonPressed)() = nullptr;
    uint8_t (*IsRightMouseButtonPressed)() = nullptr;
    void (*GetMousePos)(int32_t* point) = nullptr;
    UncalledEntryPoint IsMouseMoveing = nullptr;
    UncalledEntryPoint MouseWheelDelta = nullptr;
    UncalledEntryPoint StartKeyboardTextInput = nullptr;
    UncalledEntryPoint EndKeyboardTextInput = nullptr;
    UncalledEntryPoint GetKeyboardText = nullptr;
    UncalledEntryPoint Input_JoyDown = nullptr;
    UncalledEntryPoint Input_JoyDirections = nullptr;
    uint8_t (*IsKeyPressed)(int32_t virtualKey) = nullptr;
    UncalledEntryPoint RenderTexture2D = nullptr;
    UncalledEntryPoint WriteTextureInfo = nullptr;
    UncalledEntryPoint CreateTexture = nullptr;
    UncalledEntryPoint _glTexCoord2f = nullptr;
};

// The engine's entry points, filled by name at start.
extern EngineEntryPoints EngineBinding;

// The module handle of the loaded library, null while none is loaded.
extern void* EngineLibrary;

// Loads the engine library of the given file name, checks its version entry
// point and binds every entry point. Shows one message and reports false on
// any failure; true means that every entry point the game calls is bound.
bool LoadEngineLibrary(const char* fileName);

// Looks every export name up in EngineLibrary and stores the result.
void BindEngineEntryPoints();

// Terminates every process whose executable file name matches (letter case
// of a to z aside). Reports the outcome of the last termination, false when
// nothing matched. Terminating the program's own process ends it there.
bool TerminateProcessesByName(const char* executableName);

// The matching rule of TerminateProcessesByName: the file-name part of the
// executable text (after its last backslash or colon), or else the whole
// text, equals the name. Only the ASCII letters a to z are compared without
// regard to case.
bool ExecutableTextMatches(const char* executableText, const char* name);

// The export names bound into EngineBinding, EngineEntryPointCount of them,
// in declaration order.
const char* const* EngineEntryPointNames();

// Terminates the processes of that executable name (when the name is not
// empty), then releases the engine library.
void FreeEngineLibrary(const char* executableName);

// How many entry points the game binds, and how many of them it calls (a
// library must export all of those to be accepted).
inline constexpr int EngineEntryPointCount = 199;
inline constexpr int CalledEntryPointCount = 25;
