#include "platform/keyboardfocus.h"
#include "platform/keypresses.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace kelvane {
namespace {

// The few calls of libxcb-xinput the count needs. The library is opened by
// the first text run, not at start: the toolkit carries its own copy of
// these requests and maps none.
struct XInputCalls {
    xcb_extension_t* id = nullptr;
    decltype(&xcb_input_xi_select_events_checked) selectEvents = nullptr;
    decltype(&xcb_input_xi_get_selected_events) selectedEvents = nullptr;
    decltype(&xcb_input_xi_get_selected_events_reply) selectedEventsReply = nullptr;
    decltype(&xcb_input_xi_get_selected_events_masks_iterator) masks = nullptr;
    decltype(&xcb_input_event_mask_next) nextMask = nullptr;
    decltype(&xcb_input_event_mask_mask) maskBits = nullptr;

    bool complete() const
    {
        return id != nullptr && selectEvents != nullptr && selectedEvents != nullptr &&
               selectedEventsReply != nullptr && masks != nullptr && nextMask != nullptr &&
               maskBits != nullptr;
    }
};

// Null when the library is missing or lacks a call; it stays loaded.
const XInputCalls* xinput()
{
    static const XInputCalls calls = [] {
        XInputCalls found;
        QLibrary library(QStringLiteral("xcb-xinput"), 0);
        if (!library.load()) {
            return found;
        }
        const auto resolve = [&library](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
        };
        resolve(found.id, "xcb_input_id");
        resolve(found.selectEvents, "xcb_input_xi_select_events_checked");
        resolve(found.selectedEvents, "xcb_input_xi_get_selected_events");
        resolve(found.selectedEventsReply, "xcb_input_xi_get_selected_events_reply");
        resolve(found.masks, "xcb_input_xi_get_selected_events_masks_iterator");
        resolve(found.nextMask, "xcb_input_event_mask_next");
        resolve(found.maskBits, "xcb_input_event_mask_mask");
        return found;
    }();
    return calls.complete() ? &calls : nullptr;
}

// Raw events go to the root window alone and, to a client that asked for
// version 2.1 or later (the toolkit asks for more), whatever grabs are
// active: an input method grabbing the keyboard hides none. They come
// through the toolkit's event queue; this filter counts the key presses and
// keeps them from the toolkit, which did not ask for them. The window's own
// focus events come through the same queue, in the server's order, and say
// which presses were the window's (KeyboardFocus).
class XInputKeyPresses final : public KeyPresses, public QAbstractNativeEventFilter {
public:
    explicit XInputKeyPresses(const QWidget& window) : m_window(&window) {}
    ~XInputKeyPresses() override { stop(); }

    bool start() override
    {
        stop();
        m_presses = 0;
        xcb_connection_t* connection = toolkitConnection();
        if (connection == nullptr) {
            return false;
        }
        const XInputCalls* calls = xinput();
        if (calls == nullptr) {
            return false;
        }
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, calls->id);
        const xcb_setup_t* setup = xcb_get_setup(connection);
        if (extension == nullptr || extension->present == 0 || setup == nullptr) {
            return false;
        }
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
        if (screens.rem == 0) {
            return false;
        }
        m_calls = calls;
        m_connection = connection;
        m_opcode = extension->major_opcode;
        m_root = screens.data->root;
        // Without a window manager's active window the focus follows the
        // pointer or whoever sets it, and which presses were the window's
        // cannot be told.
        if (m_window == nullptr || !hasActiveWindow()) {
            m_connection = nullptr;
            return false;
        }
        m_windowId = static_cast<xcb_window_t>(m_window->window()->winId());
        m_focus = KeyboardFocus(focusNow() == m_windowId);
        if (!select(true)) {
            m_connection = nullptr;
            return false;
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
        return true;
    }

    void stop() override
    {
        if (m_connection == nullptr) {
            return;
        }
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
        select(false);
        m_connection = nullptr;
    }

    int take() override
    {
        const int presses = m_presses;
        m_presses = 0;
        return presses;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_connection == nullptr || eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
            const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
            if (focus->event == m_windowId) {
                const auto detail = static_cast<FocusDetail>(focus->detail);
                const auto mode = static_cast<FocusMode>(focus->mode);
                if (type == XCB_FOCUS_IN) {
                    m_focus.focusIn(detail, mode);
                } else {
                    m_focus.focusOut(detail, mode);
                }
            }
            return false; // the toolkit's as well
        }
        if (type != XCB_GE_GENERIC) {
            return false;
        }
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
        if (generic->extension != m_opcode || generic->event_type != XCB_INPUT_RAW_KEY_PRESS) {
            return false;
        }
        const auto* raw = static_cast<const xcb_input_raw_key_press_event_t*>(message);
        // A key held down repeats: one press. Keys typed into another window
        // are not this drill's.
        const bool repeat = (raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0;
        if (!repeat && m_focus.isFocused()) {
            ++m_presses;
        }
        return !m_selectedBefore;
    }

private:
    static xcb_connection_t* toolkitConnection()
    {
        auto* x11 = qGuiApp == nullptr
                        ? nullptr
                        : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 == nullptr ? nullptr : x11->connection();
    }

    xcb_atom_t atom(const char* name) const
    {
        const auto cookie =
            xcb_intern_atom(m_connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const xcb_atom_t found = reply == nullptr ? XCB_ATOM_NONE : reply->atom;
        std::free(reply);
        return found;
    }

    // The 32-bit values of `property` on `window`, at most `most` of them.
    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                        std::uint32_t most) const
    {
        std::vector<std::uint32_t> values;
        if (property == XCB_ATOM_NONE) {
            return values;
        }
        const auto cookie = xcb_get_property(m_connection, 0, window, property, type, 0, most);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    // A window manager that keeps an active window: its check window names
    // itself, and it lists _NET_ACTIVE_WINDOW among what it supports.
    bool hasActiveWindow() const
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        const std::vector<std::uint32_t> wm = property(m_root, check, XCB_ATOM_WINDOW, 1);
        if (wm.empty() || property(wm[0], check, XCB_ATOM_WINDOW, 1) != wm) {
            return false;
        }
        const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
        const std::vector<std::uint32_t> supported =
            property(m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
        return active != XCB_ATOM_NONE &&
               std::find(supported.begin(), supported.end(), active) != supported.end();
    }

    // The window that has the keyboard's focus now. Focus events still in
    // the queue, sent before the answer, replay the changes up to it.
    xcb_window_t focusNow() const
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply == nullptr ? XCB_WINDOW_NONE : reply->focus;
        std::free(reply);
        return focus;
    }

    // The master keyboards' events chosen on the root window so far: the
    // first word of their mask (the raw events lie in it), kept as the
    // toolkit or anyone else on this connection left it.
    std::uint32_t selectedMasterEvents() const
    {
        const auto cookie = m_calls->selectedEvents(m_connection, m_root);
        xcb_generic_error_t* error = nullptr;
        xcb_input_xi_get_selected_events_reply_t* reply =
            m_calls->selectedEventsReply(m_connection, cookie, &error);
        std::free(error);
        std::uint32_t selected = 0;
        if (reply != nullptr) {
            for (auto masks = m_calls->masks(reply); masks.rem > 0; m_calls->nextMask(&masks)) {
                if (masks.data->deviceid == XCB_INPUT_DEVICE_ALL_MASTER &&
                    masks.data->mask_len > 0) {
                    selected = m_calls->maskBits(masks.data)[0];
                }
            }
        }
        std::free(reply);
        return selected;
    }

    // Raw events of the master keyboards, so that a press is counted once
    // and not again for the physical keyboard behind it.
    bool select(bool counting)
    {
        constexpr std::uint32_t kRawPress = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
        const std::uint32_t selected = selectedMasterEvents();
        if (counting) {
            m_selectedBefore = (selected & kRawPress) != 0;
        } else if (m_selectedBefore) {
            return true; // another part of the program counts on them
        }
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } events{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                 counting ? selected | kRawPress : selected & ~kRawPress};
        const xcb_void_cookie_t cookie =
            m_calls->selectEvents(m_connection, m_root, 1, &events.head);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        const bool selectedNow = error == nullptr;
        std::free(error);
        return selectedNow;
    }

    QPointer<const QWidget> m_window;
    const XInputCalls* m_calls = nullptr;
    xcb_connection_t* m_connection = nullptr;
    std::uint8_t m_opcode = 0;
    xcb_window_t m_root = 0;
    xcb_window_t m_windowId = 0; // the main window's, where the focus goes
    KeyboardFocus m_focus;
    int m_presses = 0;
    // The raw presses were chosen before counting began: they are left
    // chosen, and passed on to whoever chose them.
    bool m_selectedBefore = false;
};

} // namespace

std::unique_ptr<KeyPresses> rawKeyPresses(const QWidget& window)
{
    return std::make_unique<XInputKeyPresses>(window);
}

} // namespace kelvane
