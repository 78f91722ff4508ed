#pragma once
// Which installed face the system draws a character with, where it can tell.

#include <QString>
#include <functional>
#include <thread>

namespace kelvane {

// Loads the system's font configuration and caches on a thread of its own,
// so that it is done on a second core while the toolkit connects to the
// display, instead of at the first font the window needs; `then` runs on
// that thread after it. wait() (or the destructor) returns once both are
// done; the first fontconfig call on the window's thread must come after
// that.
class SystemFontsWarmUp {
public:
    explicit SystemFontsWarmUp(std::function<void()> then = {});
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

// Adds the faces of a font file to the system's font configuration for this
// program alone; the toolkit lists them with the installed faces when it
// first lists those. False where the file is not a font or there is no such
// configuration.
bool addSystemFontFile(const QString& path);

} // namespace kelvane
