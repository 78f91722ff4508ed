#include "platform/windowframe.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

namespace kelvane {
namespace {

using SteadyTime = std::chrono::steady_clock;

std::chrono::milliseconds since(SteadyTime::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyTime::now() - start);
}

// The 32-bit values of a property, or none when it is missing or the window
// is gone (the error comes back here, never to the toolkit's event queue).
std::vector<quint32> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type, quint32 count)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, count), &error);
    std::free(error);
    std::vector<quint32> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// A window manager that follows the desktop conventions names a window of
// its own on the root, which names itself back.
bool hasWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t check)
{
    const std::vector<quint32> named = cardinals(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (named.empty() || named[0] == XCB_WINDOW_NONE) {
        return false;
    }
    const std::vector<quint32> back = cardinals(connection, named[0], check, XCB_ATOM_WINDOW, 1);
    return !back.empty() && back[0] == named[0];
}

} // namespace

FrameQuery frameBeforeMapping(QWidget& window, std::chrono::milliseconds patience)
{
    FrameQuery query;
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return query; // not X11: nothing to ask, and no one to place the window by
    }
    const SteadyTime::time_point start = SteadyTime::now();
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId()); // made now, not mapped

    constexpr std::array<const char*, 4> kNames = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                                   "_NET_REQUEST_FRAME_EXTENTS",
                                                   "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(kNames[i])), kNames[i]);
    }
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, id);
    std::array<xcb_atom_t, kNames.size()> atoms{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, treeCookie, nullptr);
    const xcb_window_t root = tree != nullptr ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(tree);
    const auto [check, supported, request, extents] = atoms;
    if (root == XCB_WINDOW_NONE || check == XCB_ATOM_NONE || supported == XCB_ATOM_NONE ||
        request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) {
        return query;
    }
    if (!hasWindowManager(connection, root, check)) {
        query.answer = FrameAnswer::NoWindowManager;
        query.waited = since(start);
        return query;
    }
    const std::vector<quint32> features =
        cardinals(connection, root, supported, XCB_ATOM_ATOM, 4096);
    if (std::find(features.begin(), features.end(), request) == features.end()) {
        query.answer = FrameAnswer::NotSupported; // nothing to wait for
        query.waited = since(start);
        return query;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The toolkit's own thread reads the connection's events, so the answer
    // is looked for in the property itself; a window manager that follows
    // the conventions sets it within a millisecond or two.
    for (;;) {
        const std::vector<quint32> sides = cardinals(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        query.waited = since(start);
        if (sides.size() == 4) {
            query.answer = FrameAnswer::Answered;
            query.margins = QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                                     static_cast<int>(sides[1]), static_cast<int>(sides[3]));
            return query;
        }
        if (query.waited >= patience) {
            query.answer = FrameAnswer::NoAnswer;
            return query;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace kelvane
