#pragma once
// The keys pressed on the keyboard while the text drill runs, whoever takes
// them: the input method takes most of them, and the toolkit hands the
// window no event for those.

#include <memory>

class QWidget;

namespace kelvane {

class KeyPresses {
public:
    virtual ~KeyPresses() = default;
    // Starts counting from nothing; false where key presses cannot be seen
    // (no X server, or one without raw key events), and nothing is counted.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The presses counted since the last call, none while another window
    // had the keyboard.
    virtual int take() = 0;
};

// The X Input extension's raw key presses, on the toolkit's own connection
// to the X server, counted while `window` is the active one. Nothing is
// asked of the server before start().
std::unique_ptr<KeyPresses> rawKeyPresses(const QWidget& window);

} // namespace kelvane
