/*
 * Drives an X server with pointer and key events sent through XTest, and reads windows, properties
 * and pixels back for tests to compare. A TXSession owns one connection; its lookups walk the
 * window tree anew and return TXWindow snapshots, which go stale as windows move or close, so
 * callers look again with Refresh or poll with WaitUntil. Input calls end in Sync: the server has
 * then handled the event, but the program receiving it may not have reacted yet. TSkinFile needs
 * no display: Load parses a skin description once, and Look cuts elements out of its pictures in
 * the pixel format Grab returns.
 */
#include "realx/XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <thread>

namespace kavix::realx {
namespace {

// Windows go away while the tree is walked: their errors are expected, not fatal.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. The failed call still tells its caller through its own result,
    // which is why the calls below are checked one by one.
    return 0;
}

QString ReadUtf8Property(Display* display, Window window, const char* name) {
    const Atom atom = XInternAtom(display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString text;
    // The length counts 32-bit units, so at most 4096 bytes are read and a longer text is cut
    // there. A missing property also counts as Success, with format 0, and leaves the text empty.
    if (XGetWindowProperty(display, window, atom, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 8) {
            text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        }
        XFree(data);
    }
    return text;
}

// Gives -1 unless the property is exactly one 32-bit CARDINAL, so a window without a process id
// matches no real one.
int64_t ReadPid(Display* display, Window window) {
    const Atom atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int64_t pid = -1;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) {
            // Xlib hands out format 32 items as C longs, 8 bytes each on 64-bit Linux, whatever
            // the format's name suggests. Reading through unsigned long fits both sizes.
            pid = static_cast<int64_t>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return pid;
}

bool HasProperty(Display* display, Window window, const char* name) {
    // With True the atom is looked up but not created: 0 means that no client has used the name
    // yet, so no window can have the property.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0) {
        return false;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A length of 0 asks for no data, only for the type, which stays 0 when the window lacks the
    // property. An empty property thus still counts as present.
    const bool found = XGetWindowProperty(display, window, atom, 0, 0, False, AnyPropertyType,
                                          &type, &format, &count, &after, &data) == Success &&
                       type != 0;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

// Clients sit inside the window manager's frames: the first mapped descendant with WM_STATE.
void CollectClients(Display* display, Window window, int depth, std::vector<TXWindow>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        const Window child = children[i];
        XWindowAttributes attributes{};
        // The children of an unmapped window cannot be viewable either, so its whole subtree is
        // skipped.
        if (XGetWindowAttributes(display, child, &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        const bool client = HasProperty(display, child, "WM_STATE");
        // Window managers leave override-redirect windows unframed, directly under the root, so
        // these count at depth 0 only. Deeper ones are inner parts of some other window.
        if (client || (depth == 0 && attributes.override_redirect)) {
            TXWindow w;
            w.id = child;
            w.title = ReadUtf8Property(display, child, "_NET_WM_NAME");
            if (w.title.isEmpty()) {
                w.title = ReadUtf8Property(display, child, "WM_NAME");
            }
            int x = 0, y = 0;
            Window ignored = 0;
            // The attributes give a position relative to the parent, which may be a frame.
            // Translating the window's own origin gives the place on the screen: a client at (4,
            // 24) in a borderless frame at (100, 50) is at (104, 74).
            XTranslateCoordinates(display, child, root, 0, 0, &x, &y, &ignored);
            w.rect = QRect(x, y, attributes.width, attributes.height);
            w.pid = ReadPid(display, child);
            w.overrideRedirect = attributes.override_redirect;
            out.push_back(w);
        } else if (depth < 3) {
            // The root's children have depth 0, so the search ends four levels below the root. A
            // client found is not searched further, which keeps its inner windows out of the list.
            CollectClients(display, child, depth + 1, out);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
}

// Unlike CollectClients, this has no depth limit and goes on below a match, so a window comes
// before its own descendants and both can be listed. The title is left empty.
void CollectOfPid(Display* display, Window window, int64_t pid, std::vector<TXWindow>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        if (ReadPid(display, children[i]) == pid) {
            TXWindow w;
            w.id = children[i];
            int x = 0, y = 0;
            Window ignored = 0;
            XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &ignored);
            w.rect = QRect(x, y, attributes.width, attributes.height);
            w.pid = pid;
            w.overrideRedirect = attributes.override_redirect;
            out.push_back(w);
        }
        CollectOfPid(display, children[i], pid, out);
    }
    if (children != nullptr) {
        XFree(children);
    }
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // The condition is tested before the clock, so it runs at least once even with a bound of
        // zero, and once more after the last sleep. A slow condition can overrun the bound, since
        // it is not interrupted.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
}

std::optional<TXSession> TXSession::Open(const QString& name) {
    Display* display = XOpenDisplay(name.toLocal8Bit().constData());
    if (display == nullptr) {
        return std::nullopt;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // All input goes through XTest, so a server without it is refused here, and the connection is
    // closed because no TXSession owns it yet.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return std::nullopt;
    }
    // The handler belongs to the process, not to this connection. Xlib's default one would end the
    // test program at the first request for a window that has just gone.
    XSetErrorHandler(IgnoreErrors);
    return TXSession(display);
}

TXSession::TXSession(Display* d) : display(d) {}

TXSession::TXSession(TXSession&& other) noexcept : display(other.display) {
    // The destructor skips a null display, so the connection is closed once, by its new owner.
    other.display = nullptr;
}

TXSession& TXSession::operator=(TXSession&& other) noexcept {
    // The connection held before goes to the other object, whose destructor closes it.
    std::swap(display, other.display);
    return *this;
}

TXSession::~TXSession() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

std::vector<TXWindow> TXSession::Windows() const {
    std::vector<TXWindow> windows;
    // The grab keeps other clients from changing the tree between listing the children and reading
    // each of them.
    XGrabServer(display);
    CollectClients(display, DefaultRootWindow(display), 0, windows);
    XUngrabServer(display);
    // The ungrab may still sit in Xlib's output buffer. Without the flush the other clients, the
    // tested program among them, would stay blocked until the next request went out.
    XFlush(display);
    return windows;
}

std::optional<TXWindow> TXSession::FindWindow(const QString& title, std::optional<QSize> size,
                                              int64_t pid) const {
    const std::vector<TXWindow> windows = Windows();
    // Windows lists bottom to top, so going backwards meets the topmost match first, for instance
    // the newer of two dialogs with the same title when it lies above.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->title == title && (!size || it->rect.size() == *size) &&
            (pid < 0 || it->pid == pid)) {
            return *it;
        }
    }
    return std::nullopt;
}

std::optional<TXWindow> TXSession::WaitForWindow(const QString& title, std::optional<QSize> size,
                                                 int64_t pid,
                                                 std::chrono::milliseconds bound) const {
    std::optional<TXWindow> found;
    // Each try overwrites the result, so after a timeout it holds the last, empty answer.
    WaitUntil([&] { return (found = FindWindow(title, size, pid)).has_value(); }, bound);
    return found;
}

std::vector<TXWindow> TXSession::WindowsOf(int64_t pid) const {
    std::vector<TXWindow> windows;
    XGrabServer(display);
    CollectOfPid(display, DefaultRootWindow(display), pid, windows);
    XUngrabServer(display);
    XFlush(display);
    return windows;
}

std::optional<TXWindow> TXSession::Refresh(const TXWindow& window) const {
    for (const TXWindow& w : Windows()) {
        // Only windows that Windows lists can be found again. An inner window from WindowsOf, such
        // as a docked icon, gives nothing here unless it is also a client.
        if (w.id == window.id) {
            return w;
        }
    }
    return std::nullopt;
}

std::pair<QString, QString> TXSession::ClassHint(const TXWindow& window) const {
    XClassHint hint{};
    std::pair<QString, QString> result;
    // On failure both strings stay empty. On success Xlib has allocated them, and they are freed
    // after the copies are made.
    if (XGetClassHint(display, window.id, &hint) != 0) {
        result = {QString::fromLocal8Bit(hint.res_name), QString::fromLocal8Bit(hint.res_class)};
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return result;
}

QString TXSession::StringProperty(const TXWindow& window, const char* name) const {
    return ReadUtf8Property(display, window.id, name);
}

unsigned long TXSession::FocusWindow() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

void TXSession::MoveTo(QPoint p) {
    // Screen -1 means the one the pointer is on already.
    XTestFakeMotionEvent(display, -1, p.x(), p.y(), CurrentTime);
    Sync();
}

QPoint TXSession::Pointer() const {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

// The button stays down until Release, so Press, MoveTo and Release in turn make a drag.
void TXSession::Press(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    Sync();
}

void TXSession::Release(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    Sync();
}

void TXSession::Click(QPoint p, int button) {
    MoveTo(p);
    Press(button);
    Release(button);
}

void TXSession::KeyDown(unsigned long keysym) {
    // A keysym is turned into a physical key without its Shift state, so XK_A presses the same key
    // as XK_a.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), True, CurrentTime);
    Sync();
}

void TXSession::KeyUp(unsigned long keysym) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), False, CurrentTime);
    Sync();
}

void TXSession::Tap(unsigned long keysym) {
    KeyDown(keysym);
    KeyUp(keysym);
}

void TXSession::Type(const QString& text) {
    for (const QChar c : text) {
        const char name[2] = {c.toLatin1(), 0};
        // XStringToKeysym takes names, not characters. Letters and digits are their own names, but
        // a slash is called "slash", so the space and the signs are mapped by hand. Other signs
        // give NoSymbol and are left out.
        const KeySym keysym = c == u' '   ? XK_space
                              : c == u'/' ? XK_slash
                              : c == u'.' ? XK_period
                              : c == u'-' ? XK_minus
                                          : XStringToKeysym(name);
        if (keysym != NoSymbol) {
            Tap(keysym);
        }
    }
}

QImage TXSession::Grab(const TXWindow& window) const {
    // The server refuses the request when the window is unmapped, reaches off the screen, or has
    // become smaller than the snapshot's rect. The caller then gets a null image.
    XImage* image = XGetImage(display, window.id, 0, 0, static_cast<unsigned>(window.rect.width()),
                              static_cast<unsigned>(window.rect.height()), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    QImage out(image->width, image->height, QImage::Format_RGB32);
    for (int y = 0; y < image->height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts fit masks of 0xff0000, 0xff00 and 0xff: a pixel of 0x336699 becomes red
            // 51, green 102, blue 153.
            line[x] = qRgb(int((pixel & image->red_mask) >> 16),
                           int((pixel & image->green_mask) >> 8), int(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return out;
}

void TXSession::Sync() const {
    // False keeps events already received in the queue instead of dropping them.
    XSync(display, False);
}

std::optional<TSkinFile> TSkinFile::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    TSkinFile skin;
    skin.path = path;
    // The name and four numbers after the equals sign are captured and the rest of the line is
    // ignored: "Button1=Apply,10,20,80,24,0" gives Apply at (10, 20), 80 wide and 24 high.
    // Excluding ; and # before the equals sign drops lines commented out with them.
    static const QRegularExpression elementLine(
        QStringLiteral("^[^=;#]*=([^,]+),(-?\\d+),(-?\\d+),(\\d+),(\\d+)"));
    // The order must match TLook, whose values index the pictures.
    static const char* const kStates[] = {"Normal=", "Over=", "Down="};
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        bool state = false;
        for (int i = 0; i < 3 && !state; ++i) {
            const QString key = QString::fromLatin1(kStates[i]);
            if (line.startsWith(key, Qt::CaseInsensitive)) {
                state = true;
                // The first non-empty name for a state wins; later lines for it are still
                // consumed, so they are not tried as elements.
                if (skin.pictures[i].isEmpty()) {
                    skin.pictures[i] = line.mid(key.size());
                }
            }
        }
        if (state) {
            continue;
        }
        if (const auto m = elementLine.match(line); m.hasMatch()) {
            skin.elements.emplace_back(m.captured(1),
                                       QRect(m.captured(2).toInt(), m.captured(3).toInt(),
                                             m.captured(4).toInt(), m.captured(5).toInt()));
        }
    }
    // The window is its Normal picture's size: a BMP's width and height at offset 18.
    const QString& normal = skin.pictures[0];
    QFile picture(QFileInfo(path).dir().filePath(normal));
    if (normal.isEmpty() || !picture.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray head = picture.read(26);
    // The 26 bytes reach just to the end of the height field at offset 22, so this check also
    // keeps le32 within the data.
    if (head.size() < 26 || !head.startsWith("BM")) {
        return std::nullopt;
    }
    // Each byte goes through uint8_t first, since a plain char of 0x80 or more could be negative
    // and spoil the higher bits. The bytes 20 03 00 00 give 0x320, or 800.
    const auto le32 = [&](int at) {
        return int32_t(uint32_t(uint8_t(head[at])) | uint32_t(uint8_t(head[at + 1])) << 8 |
                       uint32_t(uint8_t(head[at + 2])) << 16 |
                       uint32_t(uint8_t(head[at + 3])) << 24);
    };
    // A BMP stored top row first has a negative height, so -600 means 600 rows.
    skin.size = QSize(le32(18), std::abs(le32(22)));
    return skin;
}

std::optional<QRect> TSkinFile::Element(const QString& name) const {
    // Names must match exactly, including case, and the first of any duplicates is returned.
    for (const auto& [n, rect] : elements) {
        if (n == name) {
            return rect;
        }
    }
    return std::nullopt;
}

QImage TSkinFile::Look(const QString& element, TLook look) const {
    const std::optional<QRect> rect = Element(element);
    const QString& name = pictures[static_cast<int>(look)];
    if (!rect || name.isEmpty()) {
        return {};
    }
    // Qt reads BMP itself; the copy is in the format a grab of the window has.
    const QImage picture(QFileInfo(path).dir().filePath(name), "BMP");
    // Grab returns RGB32 too, so the two images can be compared directly. Where the element
    // reaches beyond the picture, copy fills in zero pixels.
    return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32).copy(*rect);
}

} // namespace kavix::realx
