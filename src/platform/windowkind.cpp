/*
 * Rewrites the X properties of a top-level window that is not yet shown, so that a window manager
 * following the desktop conventions treats it as an ordinary window kept off task bars and pagers.
 * All five atom names are interned in one batch: every request is sent before any reply is
 * awaited. The window type is then replaced with the normal type alone, and the two skip states
 * are merged into the states already set. Outside X11, on a visible window, or when any atom fails
 * to intern, nothing is written.
 */
#include "platform/windowkind.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace kelvane {

void describeAsOrdinaryWindow(QWidget& window)
{
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // This comes before the visibility check, so the widget turns native even when the function
    // then writes nothing.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (window.isVisible()) {
        return; // a mapped window's state belongs to the window manager
    }

    constexpr std::array<const char*, 5> kNames = {
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(kNames[i])), kNames[i]);
    }
    std::array<xcb_atom_t, kNames.size()> atoms{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    // A single missing atom stops the whole call, so the window is never left with only some of
    // its properties described.
    if (std::find(atoms.begin(), atoms.end(), xcb_atom_t{XCB_ATOM_NONE}) != atoms.end()) {
        return;
    }
    const auto [type, normal, state, skipTaskbar, skipPager] = atoms;

    // The type replaces the toolkit's list; the states join whatever is
    // already asked for (the toolkit adds its own as it maps the window).
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &normal);
    std::vector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    // A missing property, or one that is not a 32-bit ATOM list, counts as no states yet.
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    // Each skip state is appended only when it is absent, so repeated calls never duplicate it.
    for (const xcb_atom_t wanted : {skipTaskbar, skipPager}) {
        if (std::find(states.begin(), states.end(), wanted) == states.end()) {
            states.push_back(wanted);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<quint32>(states.size()), states.data());
    xcb_flush(connection);
}

} // namespace kelvane
