// The game's window on an X display without a window manager (run under
// Xvfb, see CMakeLists.txt): what the engine asks the X server and does
// where SDL's account falls short. The test plays the other programs of
// the display through a connection of its own: a window manager's
// announcement on the root window, a window manager itself, a dialog box
// for the game's window, a stranger's window.
// GoogleTest before Xlib, whose macros (None among them) it would not survive.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

#include "velmorine/sdl/WindowFullscreen.h"
#include "velmorine/sdl/X11Window.h"

namespace velmorine {
namespace {

constexpr int kScreenWidth = 1280;  // the Xvfb screen of CMakeLists.txt
constexpr int kScreenHeight = 720;
constexpr int kWindowX = (kScreenWidth - 640) / 2;
constexpr int kWindowY = (kScreenHeight - 480) / 2;

int xErrors = 0;
int CountXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

struct Place {
    int x, y, width, height;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << p.width << "x" << p.height << "+" << p.x << "+" << p.y;
}

class X11WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        XSetErrorHandler(&CountXError);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    void SetUp() override {
        if (!videoStarted) {
            GTEST_SKIP() << "no X display: " << SDL_GetError();
        }
        x_ = XOpenDisplay(nullptr);
        ASSERT_NE(x_, nullptr);
        other_ = XOpenDisplay(nullptr);
        ASSERT_NE(other_, nullptr);
        root_ = DefaultRootWindow(x_);
        window_ = SDL_CreateWindow("game", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_NO_FATAL_FAILURE(FindGameWindow());
        ASSERT_EQ(Real(game_), (Place{kWindowX, kWindowY, 640, 480}));
        xErrors = 0;
    }

    // The X window of the game's: SDL makes it anew when a renderer needs
    // another kind of window.
    void FindGameWindow() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        game_ = info.info.x11.window;
    }

    void TearDown() override {
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        if (x_ != nullptr) {
            XDeleteProperty(x_, root_, Intern("_NET_SUPPORTING_WM_CHECK"));
            XDeleteProperty(x_, root_, Intern("_NET_SUPPORTED"));
            XCloseDisplay(x_);
        }
        if (other_ != nullptr) {
            XCloseDisplay(other_);
        }
    }

    Atom Intern(const char* name) { return XInternAtom(x_, name, False); }

    // Where the X server has a window, on the screen.
    Place Real(Window window) {
        XSync(x_, False);
        XWindowAttributes a{};
        XGetWindowAttributes(x_, window, &a);
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(x_, window, root_, 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }

    Place Sdl() {
        Place p{};
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        SDL_GetWindowSize(window_, &p.width, &p.height);
        return p;
    }

    void SetWindowProperty(Window on, const char* name, Window value) {
        unsigned long item = value;
        XChangeProperty(x_, on, Intern(name), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&item), 1);
    }

    // What a window manager following the desktop conventions puts on the
    // root window: its own window, which names itself back, and the list
    // of what it supports.
    Window Announce(bool fullscreen, bool namesItselfBack = true) {
        const Window manager = XCreateSimpleWindow(x_, root_, -10, -10, 1, 1, 0, 0, 0);
        SetWindowProperty(root_, "_NET_SUPPORTING_WM_CHECK", manager);
        SetWindowProperty(manager, "_NET_SUPPORTING_WM_CHECK", namesItselfBack ? manager : root_);
        unsigned long supported[2] = {Intern("_NET_WM_STATE"),
                                      Intern("_NET_WM_STATE_MAXIMIZED_VERT")};
        if (fullscreen) {
            supported[1] = Intern("_NET_WM_STATE_FULLSCREEN");
        }
        XChangeProperty(x_, root_, Intern("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(supported), 2);
        XSync(x_, False);
        return manager;
    }

    // A window of another program, mapped; with `owner` a dialog box for it.
    Window MapWindow(Place at, Window owner = None) {
        const Window w = XCreateSimpleWindow(other_, root_, at.x, at.y, unsigned(at.width),
                                             unsigned(at.height), 0, 0, 0xFFFFFF);
        if (owner != None) {
            XSetTransientForHint(other_, w, owner);
        }
        XMapWindow(other_, w);
        XSync(other_, False);
        return w;
    }

    bool Viewable(Window w) {
        XSync(x_, False);
        XWindowAttributes a{};
        return XGetWindowAttributes(x_, w, &a) != 0 && a.map_state == IsViewable;
    }

    // True as soon as the window is mapped, false after two seconds.
    bool WaitViewable(Window w) {
        for (int i = 0; i < 200; ++i) {
            if (Viewable(w)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static inline bool videoStarted = false;
    Display* x_ = nullptr;      // the test's: an observer, or a window manager
    Display* other_ = nullptr;  // another program's
    Window root_ = None;
    SDL_Window* window_ = nullptr;
    Window game_ = None;
};

TEST_F(X11WindowTest, AWindowManagerTakesFullscreenOnlyWhenItSaysSoOnTheRootWindow) {
    EXPECT_FALSE(WindowManagerTakesFullscreen(window_)) << "no window manager";
    Announce(true);
    EXPECT_TRUE(WindowManagerTakesFullscreen(window_)) << "one that lists fullscreen";
    Announce(false);
    EXPECT_FALSE(WindowManagerTakesFullscreen(window_)) << "one that does not list it";
    Announce(true, /*namesItselfBack=*/false);
    EXPECT_FALSE(WindowManagerTakesFullscreen(window_)) << "a window that does not name itself";
    // A window manager that has ended and left its announcement behind: the
    // window it names is gone, which the engine survives.
    XDestroyWindow(x_, Announce(true));
    XSync(x_, False);
    EXPECT_FALSE(WindowManagerTakesFullscreen(window_)) << "a window manager that has gone";
    EXPECT_EQ(QueryX11WindowSize(window_), (X11WindowSize{640, 480}));
}

// The toggle leaves fullscreen to a window manager that says it does it;
// without one it covers the display with the window itself, and puts the
// window back where it was.
TEST_F(X11WindowTest, FullscreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
    WindowFullscreenState state;
    ToggleWindowFullscreen(window_, state);
    EXPECT_TRUE(state.covering);
    EXPECT_EQ(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(Real(game_), (Place{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(Sdl(), Real(game_));
    ToggleWindowFullscreen(window_, state);
    EXPECT_FALSE(state.covering);
    EXPECT_EQ(Real(game_), (Place{kWindowX, kWindowY, 640, 480}));
    EXPECT_EQ(Sdl(), Real(game_));

    Announce(true);
    ToggleWindowFullscreen(window_, state);
    EXPECT_FALSE(state.covering);
    EXPECT_NE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN, 0u)
        << "with a window manager that says it takes windows to fullscreen, SDL asks it";
}

// The size SDL draws at (on X every renderer of SDL's takes it from the
// window's size in SDL's account) follows the window's real size when no
// event says so: here SDL reads no events at all.
TEST_F(X11WindowTest, TheDrawnSizeFollowsTheRealSizeWithoutEvents) {
    WindowFullscreenState state;
    // Another program resizes the window.
    XResizeWindow(other_, game_, 800, 600);
    XSync(other_, False);
    for (int frame = 0; frame < 2; ++frame) {
        FollowWindowSize(window_, state);
    }
    EXPECT_EQ(Sdl(), (Place{kWindowX, kWindowY, 800, 600}));

    // SDL asked for fullscreen, which no window manager carries out: SDL
    // counts the window at the display's size, the window stays at
    // 800x600, until the engine covers the display itself.
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    ASSERT_EQ(Real(game_).width, 800);
    int frames = 0;
    for (; frames < 100 && !state.covering; ++frames) {
        FollowWindowSize(window_, state);
    }
    EXPECT_TRUE(state.covering) << "after " << frames << " frames";
    EXPECT_EQ(Real(game_), (Place{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(Sdl(), Real(game_));
}

// Without a window manager the box is mapped centred across the game's
// window, a third of the way down, wherever its program put it; another
// program's window, mapped meanwhile, is mapped where it asks to be.
TEST_F(X11WindowTest, WithoutAWindowManagerTheDialogIsMappedOnTheGamesWindow) {
    Window dialog = None;
    Window stranger = None;
    {
        const X11DialogPlacement placement(window_);
        stranger = MapWindow({7, 9, 50, 40});
        dialog = MapWindow({900, 650, 300, 100}, game_);
        ASSERT_TRUE(WaitViewable(dialog));
        ASSERT_TRUE(WaitViewable(stranger));
        XMoveResizeWindow(other_, stranger, 11, 13, 60, 30);
        XSync(other_, False);
        for (int i = 0; i < 200 && Real(stranger) != Place{11, 13, 60, 30}; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(Real(dialog),
              (Place{kWindowX + (640 - 300) / 2, kWindowY + (480 - 100) / 3, 300, 100}));
    EXPECT_EQ(Real(stranger), (Place{11, 13, 60, 30}));
    // Once the box is closed, the engine no longer stands in for a window
    // manager: one may start.
    XSelectInput(x_, root_, SubstructureRedirectMask);
    XSync(x_, False);
    EXPECT_EQ(xErrors, 0);
}

// With a window manager the engine leaves the box to it.
TEST_F(X11WindowTest, WithAWindowManagerTheDialogIsLeftToIt) {
    XSelectInput(x_, root_, SubstructureRedirectMask);
    XSync(x_, False);
    ASSERT_EQ(xErrors, 0);
    const X11DialogPlacement placement(window_);
    const Window dialog = MapWindow({900, 650, 300, 100}, game_);
    XEvent event{};
    bool requested = false;
    for (int i = 0; i < 200 && !requested; ++i) {
        requested = XCheckTypedEvent(x_, MapRequest, &event) && event.xmaprequest.window == dialog;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(requested) << "the window manager is asked to map the box";
    EXPECT_FALSE(Viewable(dialog));
    EXPECT_EQ(Real(dialog), (Place{900, 650, 300, 100}));
    XSelectInput(x_, root_, NoEventMask);
}

}  // namespace
}  // namespace velmorine
