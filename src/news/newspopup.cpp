#include "news/newspopup.h"

#include "news/switchfile.h"
#include "platform/files.h"
#include "platform/qtservices.h"

#include <algorithm>

namespace kelvane {

NewsPopup::NewsPopup(Context context)
    : m_context(std::move(context)),
      m_timerTan(1000, true, m_context.liveTimers, [this] { Timer_tan_Timer(); })
{
}

NewsPopup::~NewsPopup()
{
    // The news window goes with the main window, without fading.
    delete m_tan.data();
    delete m_fading.data();
}

void NewsPopup::readSwitch()
{
    QAction* item = m_context.newsSwitch;
    const QString path = m_context.locations.readPath(QStringLiteral("v.sz"));
    if (!m_context.locations.userFolder.isEmpty()) { // where saves go
        removeLeftoverSaves(inFolder(m_context.locations.userFolder, QStringLiteral("v.sz")));
    }
    // A FIFO, folder or device named v.sz reads as no file.
    const std::optional<QByteArray> bytes = readRegularFile(path, kSwitchReadLimit);
    if (item == nullptr || !bytes) {
        return; // no file: the news window may pop up
    }
    std::size_t at = 0;
    const bool checked = readNewsSwitch([&bytes, &at](char* buffer, std::size_t capacity) {
        const std::size_t got = std::min(capacity, static_cast<std::size_t>(bytes->size()) - at);
        std::copy_n(bytes->constData() + at, got, buffer);
        at += got;
        return got;
    });
    if (checked) {
        item->setChecked(true);
    }
}

void NewsPopup::Timer_tan_Timer()
{
    const QAction* item = m_context.newsSwitch;
    if (item != nullptr && item->isChecked()) {
        return; // switched off: the count pauses
    }
    if (m_tan_yanchi == 0) {
        const int drawn = static_cast<int>(m_context.random.next() * 120 + 180);
        m_tan_yanchi = std::clamp(drawn, 180, 299);
    }
    if (!isOnline()) {
        return; // offline seconds do not count
    }
    ++m_tan_jishu;
    if (m_tan_jishu == m_tan_yanchi + 10) {
        load();
    } else if (m_tan_jishu == m_tan_yanchi + 12) {
        m_timerTan.setEnabled(false);
        if (isRunInProgress()) {
            m_waitingForRun = true; // shown when the run ends
        } else {
            showNews();
        }
    }
}

void NewsPopup::runMayHaveEnded()
{
    if (!m_waitingForRun || isRunInProgress()) {
        return;
    }
    m_waitingForRun = false;
    showNews();
}

bool NewsPopup::isRunInProgress() const
{
    return m_context.isRunInProgress && m_context.isRunInProgress();
}

bool NewsPopup::isOnline()
{
    // jianchalianwang: whatever goes wrong in the check counts as offline.
    try {
        return m_context.connectivity.isOnline();
    } catch (...) {
        return false;
    }
}

form_tan* NewsPopup::load()
{
    if (m_tan.isNull()) {
        m_tan = new form_tan(form_tan::Context{
            m_context.screen,
            m_context.random,
            m_context.shell,
            m_context.locations.dataFolder,
            m_context.liveTimers,
            [this](form_tan* window) { forget(window); },
        });
    }
    return m_tan.data();
}

void NewsPopup::showNews()
{
    if (form_tan* window = load()) {
        window->showNews();
    }
}

void NewsPopup::forget(form_tan* window)
{
    if (window != m_tan.data()) {
        return;
    }
    // Only one window fades at a time; an older one still fading goes now.
    if (m_fading != nullptr && m_fading.data() != window) {
        delete m_fading.data();
    }
    m_fading = m_tan;
    m_tan = nullptr;
}

} // namespace kelvane
