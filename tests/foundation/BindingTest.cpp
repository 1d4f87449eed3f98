// The engine binding, on Linux and on Windows, against the stand-in engine
// libraries: which names it binds, what LoadEngineLibrary shows and reports
// for each library, and how FreeEngineLibrary releases it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Velmorine_header.h"
#include "tests/foundation/TestSystem.h"

namespace {

// The export names as the engine's interface lists them.
const char* const InterfaceNames =
    "RegProcedure SetEngineInitParametrs SetWindowPosition EnableStencilBuffer "
    "SetEngineInifileName PleaseNoLogo SetGameProcessInterval SetCutingPlanes SetViewAngle "
    "SetZBufferDepth StartEngine QuitEngine StartEngine_DrawToPanel EngineProcessMessages "
    "EngineMainDraw UpdateRenderRect LoadPlugin IsPluginLoaded GetPluginHandle FreePlugin "
    "ReadValueFromIniFile WriteValueToIniFile AddToLogFile ApplicationName PrintScreen GetFPS "
    "GetScreenResX GetScreenResY AutoPause MaxMultiTexturingLayers IsTexCompressionSupported "
    "IsShadowMapsSupported IsDOT3Supported IsVShadersSupported IsPShadersSupported LoadTexture "
    "LoadTGATexture SetDefaultJPGTransparentColorTolerance LoadTextureFromPackage "
    "LoadTextureFromFile FreeTexture DrawTextureToTexture DrawTextureToTextureTransparentColor "
    "TextureCompression TextureMipMapping TextureFiltering TextureParametrs GetTextureInfo "
    "LoadFontFromFile FreeFont ExtractFromPackage LoadFromPackage AddTimer DisableTimer "
    "EnableTimer SetTimerInterval CreateConsole RegisterCommandProcedure GetLastComParam "
    "RegisterCommandValue AddStringToConsole ClearConsole ProcessConsole DrawConsole Begin2D End2D "
    "PutPoint2D DrawLine2D DrawColorLine2D DrawRectangle2D DrawRectangle2D_Fill_VertexColor "
    "DrawCircle2D DrawCircle2D_Fill DrawEllipse2D DrawEllipse2D_Fill DrawCircleArc2D DrawPolygon2D "
    "DrawPolygon2D_VertexColor DrawTexture2D_Simple DrawTexture2D_Split DrawTexture2D "
    "DrawTexture2D_VertexColor DrawSprite2D_Simple DrawSprite2D DrawSprite2D_VertexColor "
    "DrawSprite2D_Tile DrawText2D GetTextWidth GetTextHeight BeginObj3D EndObj3D SetCamera "
    "Position3D Scale3D RotateX RotateY RotateZ ResetMatrix AdductingMatrix3Dto2D "
    "ReturnStandartMatrix3D Position2D Color3D SetTexture ActivateMultitexturingLayer "
    "SetMultytexturingLayerOffset SetMultytexturingLayerTexCoordMulti DeactiveMultytexturing "
    "CreateTextureToRenderIn StartRenderToTexture EndRenderToTexture SetLight DeactiveLight "
    "CreateFont3D Write3D LoadModel FreeModel DrawModel ModelFramesCount ModelBoundingBox "
    "ModelTrianglesCount EnableSphereMapping DisableSphereMapping SetFog DeactiveFog DrawAxes "
    "Drawpoint DrawLine DrawPlane DrawPolygon3D DrawSprite DrawSprite_BillBoard DrawCube "
    "DrawSphere DrawCylinder DrawEllipse Get3DPos Get3DPosFree Get2DPos StartWriteToVideoMemory "
    "EndWriteToVideoMemory FreeFromVideoMemory DrawFromVM CreateAVITexture FreeAVITexture "
    "SetAviTexture ClearZBuffer ZBuffer RenderProjection SetupProjector DisableProjector "
    "EndDrawingProjectedScene RenderProjectedTexture PrepareSceneForProjecting "
    "SetShadowRenderAngle CreateShadowMap CastShadowMap CalculateFrustum IsPointInFrustum "
    "IsSphereInFrustum IsBoxInFrustum NET_Init NET_Free NET_Clear NET_ClearAPL NET_GetExternalIP "
    "NET_GetHost NET_GetLocalIP NET_HostToIP NET_InitSocket NET_Write NET_Send NET_Recv NET_Update "
    "PlayMusic StopMusic IsMusicPlaying DirectSoundInit LoadSample FreeSample PlaySample "
    "SetSampleVolume SetSample3DPosition GetSample3DPosition GetMouseButtonPressed "
    "IsLeftMouseButtonPressed IsRightMouseButtonPressed GetMousePos IsMouseMoveing MouseWheelDelta "
    "StartKeyboardTextInput EndKeyboardTextInput GetKeyboardText Input_JoyDown Input_JoyDirections "
    "IsKeyPressed RenderTexture2D WriteTextureInfo CreateTexture _glTexCoord2f";

// Splits on white space, and a run of blanks counts as one gap. The blank that ends each literal
// of InterfaceNames therefore matters: without it the last name of one literal and the first of
// the next would join into one word.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// The two lists are compared as ordered vectors, so a missing, extra, misspelt or swapped name
// fails, not just a wrong count. DLL_ver is not in the interface list;
// EachEntryIsTheExportOfItsOwnName checks it on its own.
TEST(Binding, BindsExactlyTheInterfaceNamesInTheirOrder) {
    std::vector<std::string> bound;
    for (int i = 0; i < EngineEntryPointCount; ++i) {
        bound.push_back(EngineEntryPointNames()[i]);
    }
    EXPECT_EQ(bound, Words(InterfaceNames));
}

// Every entry of EngineBinding with its export name; called entries marked.
struct BoundEntry {
    // Points at a string literal made from the entry's name by the macros in BoundEntries, so it
    // needs no owner.
    const char* name;
    bool called;
    // The function pointer as a plain address, for comparing; null while the entry is not bound.
    void* value;
};

// Copies what EngineBinding holds at the moment of the call, so a list taken before a load does
// not show the load's result; take a new one afterwards. The entries come from
// VELMORINE_ENTRY_POINTS itself, so one added there is tested here without a change to this
// function.
std::vector<BoundEntry> BoundEntries() {
    std::vector<BoundEntry> entries;
#define ENTRY_CALLED(result, name, parameters, arguments) \
    entries.push_back({#name, true, reinterpret_cast<void*>(EngineBinding.name)});
// The called flag comes only from which of the two macros the list uses for an entry. It decides
// which entries LibraryCases expects a library to be refused without.
#define ENTRY_UNCALLED(name) \
    entries.push_back({#name, false, reinterpret_cast<void*>(EngineBinding.name)});
    VELMORINE_ENTRY_POINTS(ENTRY_CALLED, ENTRY_UNCALLED)
#undef ENTRY_CALLED
#undef ENTRY_UNCALLED
    return entries;
}

int BoundCount() {
    int count = 0;
    for (const BoundEntry& e : BoundEntries()) {
        // The comparison adds 1 for a filled entry and 0 for a null one.
        count += e.value != nullptr;
    }
    return count;
}

// Must stay above Corrupted and NotLoadable: strings at namespace scope in one file are built in
// the order of their definitions, and those two are built from this one.
const std::string Caption = "Velmorine header: ";
const std::string Corrupted = Caption + "Corrupted Velmorine DLL!\n";
const std::string NotLoadable = Caption + "Couldn't load Velmorine DLL for unknown reason!\n";
std::string NotFound(const std::string& name) {
    return Caption + "Velmorine DLL (\"" + name + "\") not found!\n";
}

class BindingTest : public ::testing::Test {
  protected:
    // The binding and the handle are globals that outlive a test, so each test starts by emptying
    // them; otherwise entries filled by an earlier load would be counted again.
    void SetUp() override {
        EngineBinding = EngineEntryPoints{};
        EngineLibrary = nullptr;
    }
    // Runs before the member dir is destroyed, so a library loaded from that folder is released
    // while its file is still there. A test that has already released the library must set
    // EngineLibrary to null itself, or it would be released a second time here.
    void TearDown() override {
        if (EngineLibrary != nullptr) {
            ReleaseLibrary(EngineLibrary);
        }
        EngineLibrary = nullptr;
        EngineBinding = EngineEntryPoints{};
    }
    TempDir dir;
};

// What LoadEngineLibrary("Velmorine.dll") does with a given library file in
// the working directory.
struct LibraryCase {
    std::string library;  // a stand-in engine, "<dir>", "<text>", "<cut short>" or "<none>"
    std::string message;  // all of standard error
    bool loaded;          // the result
    // Not the same as loaded: a library refused as corrupted gives false but its handle stays in
    // EngineLibrary, so it still has to be released.
    bool stayLoaded;      // EngineLibrary keeps a handle
    int bound;            // how many of the 199 entries are filled
};

// Three outcomes are told apart. An accepted library fills its entries, and "called-only" shows
// that it may leave 174 of the 199 empty. A corrupted one keeps the handle but fills nothing. One
// that is not found or not loadable leaves neither handle nor entries.
std::vector<LibraryCase> LibraryCases() {
    std::vector<LibraryCase> cases = {
        {"complete", "", true, true, 199},
        {"called-only", "", true, true, 25},
        {"no-version", Corrupted, false, true, 0},
        {"version-zero", Corrupted, false, true, 0},
        {"<dir>", NotFound("Velmorine.dll"), false, false, 0},
        {"<none>", NotFound("Velmorine.dll"), false, false, 0},
        {"<text>", NotLoadable, false, false, 0},
        {"<cut short>", NotLoadable, false, false, 0},
    };
    for (const BoundEntry& e : BoundEntries()) {
        if (e.called) {
            cases.push_back({std::string("without-") + e.name, Corrupted, false, true, 0});
        }
    }
    return cases;
}

TEST_F(BindingTest, LoadsAcceptsOrRefusesEachLibrary) {
    for (const LibraryCase& c : LibraryCases()) {
        SCOPED_TRACE(c.library);
        // A folder for each case, so that no Velmorine.dll of an earlier case can be found by a
        // later one.
        TempDir here;
        if (c.library == "<dir>") {
            std::filesystem::create_directory(here / "Velmorine.dll");
        } else if (c.library == "<text>") {
            WriteFile(here / "Velmorine.dll", "not a library\n");
        } else if (c.library == "<cut short>") {
            CopyFile(StandInEngine("complete"), here / "Velmorine.dll");
            // The file is there but ends after 4096 bytes, so the expected message is the one for
            // a library that cannot be loaded, not the one for a missing file.
            std::filesystem::resize_file(here / "Velmorine.dll", 4096);
        } else if (c.library != "<none>") {
            CopyFile(StandInEngine(c.library), here / "Velmorine.dll");
        }
        {
            // inDir and errors live only in this block, so both are destroyed before the library
            // is released and before the folder is.
            WorkingDirectory inDir(here.path());
            StderrCapture errors;
            bool loaded = LoadEngineLibrary("Velmorine.dll");
            EXPECT_EQ(errors.Text(), c.message);
            EXPECT_EQ(loaded, c.loaded);
            EXPECT_EQ(EngineLibrary != nullptr, c.stayLoaded);
            EXPECT_EQ(BoundCount(), c.bound);
            // The count alone would also pass with the wrong 25 entries filled; this makes sure
            // that the called ones are among them.
            if (c.loaded) {
                for (const BoundEntry& e : BoundEntries()) {
                    if (e.called) {
                        EXPECT_NE(e.value, nullptr) << e.name;
                    }
                }
            }
        }
        // Released before the folder goes: Windows removes no loaded file.
        TearDown();
        // The framework runs SetUp once for the whole test, so the loop repeats it by hand.
        // Without it the 199 entries of "complete" would still be there when a refused library
        // expects 0.
        SetUp();
    }
}

TEST_F(BindingTest, EachEntryIsTheExportOfItsOwnName) {
    CopyFile(StandInEngine("complete"), dir / "engine" TEST_LIBRARY_SUFFIX);
    ASSERT_TRUE(LoadEngineLibrary((dir / "engine" TEST_LIBRARY_SUFFIX).c_str()));
    // A handle of the test's own for looking up exports. It is given back at the end of the test,
    // while TearDown releases the one in EngineLibrary.
    void* library = LoadedLibrary(dir / "engine" TEST_LIBRARY_SUFFIX);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(EngineBinding.DLL_ver), LibraryExport(library, "DLL_ver"));
    // Comparing addresses finds two entries bound to each other's export, which a count of filled
    // entries would miss.
    for (const BoundEntry& e : BoundEntries()) {
        EXPECT_EQ(e.value, LibraryExport(library, e.name)) << e.name;
    }
    // And calling an entry runs the function of that name.
    auto lastCall = static_cast<const char**>(LibraryExport(library, "TestEngineLastCall"));
    // Points at a variable inside the library, not at a fixed text, so reading *lastCall again
    // after each call gives the newest name without another lookup.
    ASSERT_NE(lastCall, nullptr);
    EngineBinding._glTexCoord2f();
    EXPECT_STREQ(*lastCall, "_glTexCoord2f");
    EngineBinding.SetWindowPosition();
    EXPECT_STREQ(*lastCall, "SetWindowPosition");
    ReleaseLibrary(library);
}

// The message must repeat the whole relative path, not just the file name. The capture spans both
// loads, so the comparison also shows that the successful one printed nothing.
TEST_F(BindingTest, NamesAreUsedAsPassed) {
    std::filesystem::create_directory(dir / "sub");
    CopyFile(StandInEngine("complete"), dir / "sub/Engine.dll");
    WorkingDirectory inDir(dir.path());
    StderrCapture errors;
    EXPECT_TRUE(LoadEngineLibrary("sub/Engine.dll"));
    EXPECT_FALSE(LoadEngineLibrary("elsewhere/Engine.dll"));
    EXPECT_EQ(errors.Text(), NotFound("elsewhere/Engine.dll"));
}

TEST_F(BindingTest, FreeingWithAnEmptyNameReleasesSilently) {
    CopyFile(StandInEngine("complete"), dir / "engine" TEST_LIBRARY_SUFFIX);
    ASSERT_TRUE(LoadEngineLibrary((dir / "engine" TEST_LIBRARY_SUFFIX).c_str()));
    // Makes sure the library is loaded first; otherwise finding it gone after the release would
    // prove nothing.
    ASSERT_TRUE(IsLoaded(dir / "engine" TEST_LIBRARY_SUFFIX));
    StderrCapture errors;
    FreeEngineLibrary("");
    EXPECT_EQ(errors.Text(), "");
    EXPECT_FALSE(IsLoaded(dir / "engine" TEST_LIBRARY_SUFFIX));
    // FreeEngineLibrary has already released the library, so TearDown must find no handle to
    // release again.
    EngineLibrary = nullptr;
}

TEST_F(BindingTest, FreeingWithANameNoProcessHasShowsItThenReleases) {
    CopyFile(StandInEngine("complete"), dir / "engine" TEST_LIBRARY_SUFFIX);
    ASSERT_TRUE(LoadEngineLibrary((dir / "engine" TEST_LIBRARY_SUFFIX).c_str()));
    // The test's own process id makes the name one that no running program is likely to have: id
    // 4321 gives "gallery-no-such-process-4321.exe".
    std::string name = "gallery-no-such-process-" + std::to_string(OwnProcessId()) + ".exe";
    StderrCapture errors;
    FreeEngineLibrary(name.c_str());
    EXPECT_EQ(errors.Text(), Caption + "Couldn't find process \"" + name + "\"!\n");
    // The unknown process is reported but does not stop the release.
    EXPECT_FALSE(IsLoaded(dir / "engine" TEST_LIBRARY_SUFFIX));
    EngineLibrary = nullptr;
}

// SetUp left EngineLibrary null, so there is nothing to release and the call has to take its
// failure path.
TEST_F(BindingTest, AFailedReleaseIsShownAndForgetsTheHandle) {
    StderrCapture errors;
    FreeEngineLibrary("");
    EXPECT_EQ(errors.Text(), Caption + "Couldn't free Velmorine DLL!\n");
    EXPECT_EQ(EngineLibrary, nullptr);
}

}  // namespace
