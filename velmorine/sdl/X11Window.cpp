#include "velmorine/sdl/X11Window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace velmorine {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

struct X11Handle {
    Display* display;
    Window window;
};

std::optional<X11Handle> HandleOf(SDL_Window* window) {
    if (window == nullptr) {
        return std::nullopt;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return X11Handle{info.info.x11.display, info.info.x11.window};
}

// The engine's own connections ask about windows that another program may
// close at any moment (a window manager's, a dialog's). Xlib answers an
// error about such a window by ending the program; on these connections it
// only means that the window is gone, and is noted. Errors of every other
// connection, SDL's among them, go on to the handler that was there before.
class OwnConnection;
std::mutex quietMutex;
std::vector<OwnConnection*> quietConnections;
XErrorHandler handlerBefore = nullptr;

// A connection of the engine's own to the display the window is on.
class OwnConnection {
  public:
    explicit OwnConnection(Display* of) : display_(XOpenDisplay(DisplayString(of))) {
        if (display_ == nullptr) {
            return;
        }
        const std::lock_guard lock(quietMutex);
        if (quietConnections.empty()) {
            handlerBefore = XSetErrorHandler(&OnError);
        }
        quietConnections.push_back(this);
    }
    ~OwnConnection() {
        if (display_ == nullptr) {
            return;
        }
        XSync(display_, False);
        {
            const std::lock_guard lock(quietMutex);
            std::erase(quietConnections, this);
            if (quietConnections.empty()) {
                XSetErrorHandler(handlerBefore);
                handlerBefore = nullptr;
            }
        }
        XCloseDisplay(display_);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    Display* get() const { return display_; }

    // Whether a request has failed since the last call.
    bool Failed() {
        XSync(display_, False);
        return failed_.exchange(false);
    }

  private:
    static int OnError(Display* display, XErrorEvent* error) {
        XErrorHandler before = nullptr;
        {
            const std::lock_guard lock(quietMutex);
            for (OwnConnection* connection : quietConnections) {
                if (connection->display_ == display) {
                    connection->failed_ = true;
                    return 0;
                }
            }
            before = handlerBefore;
        }
        return before != nullptr ? before(display, error) : 0;
    }

    Display* display_;
    std::atomic<bool> failed_{false};
};

Window RootOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return DefaultRootWindow(display);
    }
    return attributes.root;
}

// The items of a window property of 32-bit items of the given type, at most
// `most` of them; none when the property is missing or of another type.
std::vector<unsigned long> PropertyItems(Display* display, Window window, Atom property,
                                         Atom itemType, long most) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, most, False, itemType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && type == itemType && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* first = reinterpret_cast<unsigned long*>(data);
        items.assign(first, first + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

// The one window a window property names, or None.
Window WindowProperty(Display* display, Window window, Atom property) {
    const std::vector<unsigned long> items = PropertyItems(display, window, property, XA_WINDOW, 1);
    return items.size() == 1 ? Window(items.front()) : None;
}

bool AtomListed(Display* display, Window window, Atom property, Atom wanted) {
    const std::vector<unsigned long> atoms =
        PropertyItems(display, window, property, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// A window's place in its parent and its size, the border apart.
struct Geometry {
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
};

std::optional<Geometry> GeometryOf(Display* display, Window window) {
    Window root = None;
    Geometry geometry;
    unsigned depth = 0;
    if (XGetGeometry(display, window, &root, &geometry.x, &geometry.y, &geometry.width,
                     &geometry.height, &geometry.border, &depth) == 0) {
        return std::nullopt;
    }
    return geometry;
}

}  // namespace

std::optional<X11WindowSize> QueryX11WindowSize(SDL_Window* window) {
    const std::optional<X11Handle> handle = HandleOf(window);
    if (!handle) {
        return std::nullopt;
    }
    const std::optional<Geometry> geometry = GeometryOf(handle->display, handle->window);
    if (!geometry) {
        return std::nullopt;
    }
    return X11WindowSize{int(geometry->width), int(geometry->height)};
}

// A window manager that follows the desktop conventions names a window of
// its own on the root window, which names itself back, and lists what it
// supports there, fullscreen among it.
bool WindowManagerTakesFullscreen(SDL_Window* window) {
    const std::optional<X11Handle> handle = HandleOf(window);
    if (!handle) {
        return true;
    }
    const OwnConnection connection(handle->display);
    Display* display = connection.get();
    if (display == nullptr) {
        return true;
    }
    const Window root = RootOf(display, handle->window);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(display, root, check);
    if (manager == None || WindowProperty(display, manager, check) != manager) {
        return false;
    }
    return AtomListed(display, root, XInternAtom(display, "_NET_SUPPORTED", False),
                      XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

// Where no window manager runs, the watch takes its place for the time the
// box is open: the server hands it every request to map or reconfigure a
// window on the root, which it carries out as asked, but maps the box only
// once it stands on the game's window. (Moved after it is mapped, the box
// would leave its picture behind on the game's window, which does not
// redraw while the box is open.) Where a window manager runs, the server
// refuses to hand those requests over, and the manager places the box.
struct X11DialogPlacement::Watch {
    explicit Watch(Display* of) : connection(of) {}

    bool IsDialog(Window window) const {
        Window owner = None;
        return XGetTransientForHint(connection.get(), window, &owner) != 0 && owner == parent;
    }

    // Moves the dialog, not yet mapped, to stand across the game's window.
    void Place(Window dialog) const {
        Display* display = connection.get();
        Window unused = None;
        int parentX = 0;
        int parentY = 0;
        XWindowAttributes window{};
        XWindowAttributes screen{};
        const std::optional<Geometry> box = GeometryOf(display, dialog);
        if (!box || XGetWindowAttributes(display, parent, &window) == 0 ||
            XGetWindowAttributes(display, root, &screen) == 0 ||
            XTranslateCoordinates(display, parent, root, 0, 0, &parentX, &parentY, &unused) == 0) {
            return;
        }
        const int outerWidth = int(box->width + 2 * box->border);
        const int outerHeight = int(box->height + 2 * box->border);
        // A box larger than the window stays on the screen.
        const int wantedX = std::clamp(parentX + (window.width - outerWidth) / 2, 0,
                                       std::max(0, screen.width - outerWidth));
        const int wantedY = std::clamp(parentY + (window.height - outerHeight) / 3, 0,
                                       std::max(0, screen.height - outerHeight));
        if (wantedX != box->x || wantedY != box->y) {
            XMoveWindow(display, dialog, wantedX, wantedY);
        }
    }

    void Handle(const XEvent& event) const {
        Display* display = connection.get();
        switch (event.type) {
            case MapRequest:
                if (IsDialog(event.xmaprequest.window)) {
                    Place(event.xmaprequest.window);
                }
                XMapWindow(display, event.xmaprequest.window);
                break;
            case ConfigureRequest: {
                const XConfigureRequestEvent& request = event.xconfigurerequest;
                XWindowChanges changes{};
                changes.x = request.x;
                changes.y = request.y;
                changes.width = request.width;
                changes.height = request.height;
                changes.border_width = request.border_width;
                changes.sibling = request.above;
                changes.stack_mode = request.detail;
                XConfigureWindow(display, request.window, unsigned(request.value_mask), &changes);
                break;
            }
            case CirculateRequest:
                if (event.xcirculaterequest.place == PlaceOnTop) {
                    XRaiseWindow(display, event.xcirculaterequest.window);
                } else {
                    XLowerWindow(display, event.xcirculaterequest.window);
                }
                break;
            default:
                break;
        }
    }

    void HandlePending() const {
        Display* display = connection.get();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Handle(event);
        }
        XFlush(display);
    }

    void Run() const {
        while (!stop.load()) {
            HandlePending();
            SDL_Delay(5);
        }
        // Requests that came before the server stopped handing them over
        // are still carried out.
        XSelectInput(connection.get(), root, NoEventMask);
        XSync(connection.get(), False);
        HandlePending();
    }

    OwnConnection connection;
    Window parent = None;
    Window root = None;
    std::atomic<bool> stop{false};
    std::thread thread;
};

X11DialogPlacement::X11DialogPlacement(SDL_Window* parent) {
    const std::optional<X11Handle> handle = HandleOf(parent);
    if (!handle) {
        return;
    }
    auto watch = std::make_unique<Watch>(handle->display);
    Display* display = watch->connection.get();
    if (display == nullptr) {
        return;
    }
    watch->parent = handle->window;
    watch->root = RootOf(display, handle->window);
    XSelectInput(display, watch->root, SubstructureRedirectMask);
    if (watch->connection.Failed()) {
        return;  // a window manager runs
    }
    watch->thread = std::thread([w = watch.get()] { w->Run(); });
    watch_ = std::move(watch);
}

X11DialogPlacement::~X11DialogPlacement() {
    if (watch_) {
        watch_->stop = true;
        watch_->thread.join();
    }
}

#else  // SDL without X

std::optional<X11WindowSize> QueryX11WindowSize(SDL_Window*) {
    return std::nullopt;
}

bool WindowManagerTakesFullscreen(SDL_Window*) {
    return true;
}

struct X11DialogPlacement::Watch {};

X11DialogPlacement::X11DialogPlacement(SDL_Window*) {}

X11DialogPlacement::~X11DialogPlacement() = default;

#endif

}  // namespace velmorine
