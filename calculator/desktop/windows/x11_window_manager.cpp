/*
 * Asks the X11 window manager to activate a window or keep it above others, by client messages
 * sent to the root window. Both requests do nothing on another platform or before the window has a
 * native handle. Nothing reports back whether the window manager complied.
 */
#include "windows/x11_window_manager.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace ostrel::desktop {
namespace {

// Marks the request as coming directly from the user, which window managers tend to honour more
// readily than an application's own.
constexpr std::uint32_t kSourceUserAction = 2;
constexpr std::uint32_t kStateAdd = 1;

xcb_connection_t* Connection() {
    // Null when Qt runs on another platform, such as Wayland.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
    // Waits for the server's answer, and creates the atom if it does not exist yet. The reply
    // belongs to the caller and must be freed; a failed request gives no reply and yields
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// A client message about the window, sent to the root window where the window manager listens.
void SendToWindowManager(xcb_connection_t* connection, const QWidget& window, xcb_atom_t type,
                         std::uint32_t first, std::uint32_t second, std::uint32_t fourth) {
    // Zeroed, so the data slots not set below are sent as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = type;
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    event.data.data32[3] = fourth;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Requests are buffered by xcb; without the flush the message could wait there.
    xcb_flush(connection);
}

}  // namespace

void RequestActivation(const QWidget& window) {
    xcb_connection_t* connection = Connection();
    // The handle is checked first because winId() would otherwise create a native window.
    if (connection == nullptr || window.windowHandle() == nullptr) {
        return;
    }
    // Source, then the time of the request: none, the user's action being the reason.
    SendToWindowManager(connection, window, Atom(connection, "_NET_ACTIVE_WINDOW"),
                        kSourceUserAction, XCB_CURRENT_TIME, 0);
}

void RequestKeepAbove(const QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || window.windowHandle() == nullptr) {
        return;
    }
    // Here the source goes in the fourth slot, after the action and the property, whereas the
    // activation message has it first.
    SendToWindowManager(connection, window, Atom(connection, "_NET_WM_STATE"), kStateAdd,
                        Atom(connection, "_NET_WM_STATE_ABOVE"), kSourceUserAction);
}

}  // namespace ostrel::desktop
