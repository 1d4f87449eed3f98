// Shows a known picture in a real window: a magenta field with a green
// square at its centre, for as many frames as VELMORINE_QUIT_AFTER_FRAMES
// says, and prints the mouse position each time it changes as
// "mouse <x>,<y>" on standard output, and what of the N key and the left and
// right buttons is held in each frame where any is, as "frame <n> held
// <names>". It ends when the process that started it ends or its X server
// goes away. Usage: velmorine_window_probe <Velmorine.dll> <work dir>
#include <cstdio>
#include <string>

#include "tests/velmorine/ProbeWatchdog.h"
#include "tests/velmorine/support/EngineLibrary.h"
#include "tests/velmorine/support/TestFiles.h"

namespace {

velmorine::test::EngineLibrary* engine = nullptr;
uint32_t picture = 0;
std::string dir;
int32_t lastMouse[2] = {-1, -1};
int frame = 0;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <Velmorine.dll> <work dir>\n", argv[0]);
        return 2;
    }
    velmorine::test::EndWithParentAndDisplay();
    dir = argv[2];
    velmorine::test::WriteFile(
        dir + "/probe.bmp", velmorine::test::MakeBmp({64, 48, 24, false, {}, [](int x, int y) {
                                                          const bool centre = x >= 28 && x < 36 &&
                                                                              y >= 20 && y < 28;
                                                          return centre ? 0x00FF00u : 0xFF00FFu;
                                                      }}));
    velmorine::test::EngineLibrary library(argv[1]);
    engine = &library;
    library.RegProcedure(ProcedureSlot::StartUp, [] {
        picture = engine->LoadTextureFromFile((dir + "/probe.bmp").c_str(), 0, -1);
    });
    library.RegProcedure(ProcedureSlot::Process, [] {
        int32_t mouse[2] = {0, 0};
        engine->GetMousePos(mouse);
        if (mouse[0] != lastMouse[0] || mouse[1] != lastMouse[1]) {
            std::printf("mouse %d,%d\n", mouse[0], mouse[1]);
            std::fflush(stdout);
            lastMouse[0] = mouse[0];
            lastMouse[1] = mouse[1];
        }
        ++frame;
        std::string held;
        held += engine->IsKeyPressed('N') ? " n" : "";
        held += engine->IsLeftMouseButtonPressed() ? " left" : "";
        held += engine->IsRightMouseButtonPressed() ? " right" : "";
        if (!held.empty()) {
            std::printf("frame %d held%s\n", frame, held.c_str());
            std::fflush(stdout);
        }
    });
    library.RegProcedure(ProcedureSlot::Draw,
                         [] { engine->DrawTexture2D_Simple(picture, 0, 0, 640, 480, 0, 0); });
    library.PleaseNoLogo();
    library.SetEngineInitParametrs(640, 480, 32, 0, 1, 0, 0, 1);
    return library.StartEngine() == 1 ? 0 : 1;
}
