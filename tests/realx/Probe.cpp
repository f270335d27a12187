// realx-probe: waits, up to 10 s, until the session's window manager or tray host has taken
// its part of the X server on $DISPLAY, so that the tests start on a complete session.
//   realx-probe wait-wm      the root window names a window manager (_NET_SUPPORTING_WM_CHECK)
//   realx-probe wait-tray    the system tray selection of screen 0 has an owner
//   realx-probe window       shows a window that names its process (_NET_WM_PID), as a game's
//                            does, until it is ended
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

bool WindowManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool TrayRuns(Display* display) {
    return XGetSelectionOwner(display, XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False)) != 0;
}

// A window that names its process, until the process is ended.
int ShowWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 240,
                                              120, 0, 0, WhitePixel(display, 0));
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XStoreName(display, window, "realx-probe window");
    XMapWindow(display, window);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "window") == 0) {
        return ShowWindow();
    }
    if (argc != 2 ||
        (std::strcmp(argv[1], "wait-wm") != 0 && std::strcmp(argv[1], "wait-tray") != 0)) {
        std::fprintf(stderr, "usage: realx-probe wait-wm|wait-tray|window\n");
        return 2;
    }
    const bool tray = std::strcmp(argv[1], "wait-tray") == 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (Display* display = XOpenDisplay(nullptr)) {
            const bool ready = tray ? TrayRuns(display) : WindowManagerRuns(display);
            XCloseDisplay(display);
            if (ready) {
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "realx-probe: %s timed out\n", argv[1]);
    return 1;
}
