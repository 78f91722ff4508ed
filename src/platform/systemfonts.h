#pragma once
// Which installed face the system draws a character with, where it can tell.

#include <QString>
#include <thread>

namespace kelvane {

// Loads the system's font configuration and caches on a thread of its own,
// so that it is done on a second core while the toolkit connects to the
// display, instead of at the first font the window needs. wait() (or the
// destructor) returns once it is loaded; the first fontconfig call on the
// window's thread must come after that.
class SystemFontsWarmUp {
public:
    SystemFontsWarmUp();
    ~SystemFontsWarmUp();
    SystemFontsWarmUp(const SystemFontsWarmUp&) = delete;
    SystemFontsWarmUp& operator=(const SystemFontsWarmUp&) = delete;
    void wait();

private:
    std::thread m_thread;
};

// The family of the face the system's font matching picks for `character`
// in `family` (fontconfig), or an empty string where that is unknown.
QString systemFaceFor(const QString& family, char32_t character);

} // namespace kelvane
