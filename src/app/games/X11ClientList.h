#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace kavix {

// The X11 window list: the root window's _NET_CLIENT_LIST, which an EWMH window manager keeps,
// watched for changes on the connection Qt already has. Each window that joins the list is
// reported with its _NET_WM_PID, and so is the window that takes the focus (the root window's
// _NET_ACTIVE_WINDOW; 0 when none or one without a process id has it).
class TX11ClientList : public QAbstractNativeEventFilter {
public:
    // Null when the application does not run on X11 or no window manager keeps the list.
    static std::unique_ptr<TX11ClientList> Attach();
    ~TX11ClientList() override;

    std::function<void(int pid)> onWindowOpened;
    std::function<void(int pid)> onFocusChanged;
    // Whether the window manager says which window has the focus.
    bool KnowsFocus() const { return activeWindowAtom != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    TX11ClientList(xcb_connection_t* connection, uint32_t root, uint32_t clientList, uint32_t wmPid,
                   uint32_t activeWindow);
    void UpdateFocus();
    bool ReadList(std::vector<uint32_t>& windows) const;
    void Update();
    int WindowPid(uint32_t window) const;

    xcb_connection_t* connection = nullptr;
    uint32_t root = 0;
    uint32_t clientListAtom = 0;
    uint32_t wmPidAtom = 0;
    uint32_t activeWindowAtom = 0;
    uint32_t focused = 0;          // the window last told as focused
    std::vector<uint32_t> clients; // ascending
};

} // namespace kavix
