#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Xlib's types, without its macros (None, Bool, KeyPress...) in every test.
struct _XDisplay;
using Display = _XDisplay;

namespace kavix::realx {

using namespace std::chrono_literals;

// Polls the condition every 20 ms until it holds or the bound has passed; true when it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = 10s);

// A top-level window as the user sees it: the client window (the one with the program's title,
// not the window manager's frame) and its place on the screen.
struct TXWindow {
    unsigned long id = 0;
    QString title;
    QRect rect;                    // in root coordinates
    int64_t pid = -1;              // _NET_WM_PID, -1 when the window has none
    bool overrideRedirect = false; // menus and balloon hints
};

// The test's connection to the X server: input through XTest, windows by title and size, and
// the pixels of a window.
class TXSession {
public:
    // The connection to the display named (":5"), or nothing when it cannot be opened or the
    // server lacks XTest.
    static std::optional<TXSession> Open(const QString& display);
    TXSession(TXSession&& other) noexcept;
    TXSession& operator=(TXSession&& other) noexcept;
    ~TXSession();

    Display* Handle() const { return display; }

    // Mapped top-level windows, bottom to top: clients the window manager manages, and the
    // override-redirect windows (menus, hints).
    std::vector<TXWindow> Windows() const;
    // The topmost mapped window whose title is `title` (and whose size is `size` when given)
    // of the process `pid` (any process when negative).
    std::optional<TXWindow> FindWindow(const QString& title, std::optional<QSize> size = {},
                                       int64_t pid = -1) const;
    std::optional<TXWindow> WaitForWindow(const QString& title, std::optional<QSize> size = {},
                                          int64_t pid = -1,
                                          std::chrono::milliseconds bound = 10s) const;
    // Every viewable window of the process, at any depth (a tray icon sits inside the tray).
    std::vector<TXWindow> WindowsOf(int64_t pid) const;
    // The window, read again (its place may have changed); nothing once it is unmapped.
    std::optional<TXWindow> Refresh(const TXWindow& window) const;
    // The window's class hint ("name", "class") and the program's desktop-file property.
    std::pair<QString, QString> ClassHint(const TXWindow& window) const;
    QString StringProperty(const TXWindow& window, const char* name) const;
    // The window with the input focus, 0 when none.
    unsigned long FocusWindow() const;

    // The pointer and buttons (1 left, 2 middle, 3 right). Every call is flushed to the server.
    void MoveTo(QPoint rootPosition);
    QPoint Pointer() const;
    void Press(int button);
    void Release(int button);
    // Moves there, then presses and releases.
    void Click(QPoint rootPosition, int button = 1);
    // Keys by X keysym (XK_a, XK_Return...); a held key auto-repeats as a real one does, since
    // the server repeats it.
    void KeyDown(unsigned long keysym);
    void KeyUp(unsigned long keysym);
    void Tap(unsigned long keysym);
    // Types plain ASCII letters (lower case), digits, spaces and the signs / . -
    void Type(const QString& text);

    // The window's pixels as they are drawn now (XGetImage of the window itself, so other
    // top-level windows do not cover it).
    QImage Grab(const TXWindow& window) const;

    // Waits until every request sent has reached the server.
    void Sync() const;

private:
    explicit TXSession(Display* display);
    Display* display = nullptr;
};

// A skin description's elements, read from the staged skin files as the program reads them:
// "ButtonN=NAME,x,y,w,h,...", the size of its Normal picture (the window's size), and the state
// pictures an element is drawn from.
class TSkinFile {
public:
    // The state pictures: at rest, under the pointer, pressed (and checked or selected).
    enum class TLook { Normal, Over, Down };

    // Nothing when the file or its picture cannot be read.
    static std::optional<TSkinFile> Load(const QString& path);
    std::optional<QRect> Element(const QString& name) const;
    QSize Size() const { return size; }
    // The element as the state picture shows it (before any caption is drawn over it); a null
    // image when the element or the picture is missing.
    QImage Look(const QString& element, TLook look) const;

private:
    QString path;
    QSize size;
    QString pictures[3]; // by TLook, the file names the description gives
    std::vector<std::pair<QString, QRect>> elements;
};

} // namespace kavix::realx
