/*
 * Watches the window manager's properties on the X11 root window and reports the process ids
 * behind new windows and focus changes. Attach checks that the list can be read, takes the windows
 * already open as known and installs the object as a native event filter. From then on property
 * events lead to Update or UpdateFocus, which read the property again and compare it with the
 * stored state before calling back. Each read waits for the server's reply.
 */
#include "app/games/X11ClientList.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <xcb/xcb.h>

namespace kavix {
namespace {

// The length is counted in 32-bit units, so this allows 262144 bytes, one unit a window.
constexpr uint32_t kMaxClients = 65536;

uint32_t InternAtom(xcb_connection_t* c, const char* name) {
    // The 1 asks for the atom only if it already exists, so a name no client has used gives
    // XCB_ATOM_NONE instead of a new atom. The reply is malloc'ed by xcb, hence std::free.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<uint32_t>(XCB_ATOM_NONE);
}

} // namespace

std::unique_ptr<TX11ClientList> TX11ClientList::Attach() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    xcb_connection_t* c = x11->connection();
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (screens.rem == 0) {
        return nullptr;
    }
    // Only the first screen's root window is watched.
    const uint32_t root = screens.data->root;
    const uint32_t clientList = InternAtom(c, "_NET_CLIENT_LIST");
    const uint32_t wmPid = InternAtom(c, "_NET_WM_PID");
    const uint32_t activeWindow = InternAtom(c, "_NET_ACTIVE_WINDOW");
    // A missing _NET_ACTIVE_WINDOW is accepted: new windows are still reported, and
    // nativeEventFilter then skips the focus.
    if (clientList == XCB_ATOM_NONE || wmPid == XCB_ATOM_NONE) {
        return nullptr; // no client has ever named them: no window manager keeps the list
    }
    std::unique_ptr<TX11ClientList> list(
        new TX11ClientList(c, root, clientList, wmPid, activeWindow));
    // Fills clients before any event is handled, so that windows open by now are not reported as
    // new. It also fails when the root window carries no such list.
    if (!list->ReadList(list->clients)) {
        return nullptr;
    }
    // Add the property changes to what this connection already hears from the root window.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr),
        &std::free);
    // Setting the mask replaces this connection's whole selection on the window. Without the bits
    // it already had, Qt would stop receiving the root events it asked for.
    const uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(list.get());
    return list;
}

TX11ClientList::TX11ClientList(xcb_connection_t* connection, uint32_t root, uint32_t clientList,
                               uint32_t wmPid, uint32_t activeWindow)
    : connection(connection), root(root), clientListAtom(clientList), wmPidAtom(wmPid),
      activeWindowAtom(activeWindow) {}

// The filter must be removed before the object goes, or Qt would call into freed memory. The
// application may already be gone, and then there is nothing to remove it from.
TX11ClientList::~TX11ClientList() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// Leaves windows untouched when it returns false. The result is sorted because the property has an
// order of its own and Update needs ascending lists.
bool TX11ClientList::ReadList(std::vector<uint32_t>& windows) const {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, clientListAtom, XCB_ATOM_WINDOW, 0, kMaxClients);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32) {
        return false;
    }
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    windows.assign(data, data + std::max(count, 0));
    std::sort(windows.begin(), windows.end());
    return true;
}

// Returns 0 when the window is gone, has no _NET_WM_PID or names an id out of range. The upper
// bound keeps the cast to int positive.
int TX11ClientList::WindowPid(uint32_t window) const {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, wmPidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return 0;
    }
    const uint32_t pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return pid > 0 && pid < 0x40000000u ? static_cast<int>(pid) : 0;
}

void TX11ClientList::Update() {
    std::vector<uint32_t> now;
    if (!ReadList(now)) {
        // The old list stays after a failed read; emptying it would make every window look new at
        // the next success.
        return;
    }
    std::vector<uint32_t> opened;
    std::set_difference(now.begin(), now.end(), clients.begin(), clients.end(),
                        std::back_inserter(opened));
    // Stored before the callbacks run. Closed windows drop out here, so an id used again later
    // counts as new: {5, 9} followed by {5, 7, 9} reports only 7.
    clients = std::move(now);
    for (const uint32_t window : opened) {
        const int pid = WindowPid(window);
        if (pid > 0 && onWindowOpened) {
            onWindowOpened(pid);
        }
    }
}

void TX11ClientList::UpdateFocus() {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, activeWindowAtom, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // 0 stands for no focused window, which is also the result when the property is missing or
    // cannot be read. It is reported as process 0.
    uint32_t window = 0;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
        xcb_get_property_value_length(reply.get()) >= 4) {
        window = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }
    // Windows are compared, not processes, so moving between two windows of one process calls back
    // again.
    if (window == focused) {
        return; // the property was set again to the same window
    }
    focused = window;
    if (onFocusChanged) {
        onFocusChanged(window != 0 ? WindowPid(window) : 0);
    }
}

bool TX11ClientList::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Other platform plugins pass other message types, which must not be cast to xcb events.
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == root && property->atom == clientListAtom) {
            Update();
        } else if (property->window == root && activeWindowAtom != XCB_ATOM_NONE &&
                   property->atom == activeWindowAtom) {
            UpdateFocus();
        }
    }
    return false; // Qt sees the event too
}

} // namespace kavix
