#pragma once
// The news window: a small borderless window at the bottom-right corner of
// the work area, always on top, showing one of ten posters. It is revealed
// from its bottom edge upward and fades out when closed.

#include "platform/random.h"
#include "platform/services.h"
#include "platform/ticker.h"

#include <QLabel>
#include <QWidget>
#include <functional>

namespace kelvane {

// "pop-up form": the news window.
class form_tan : public QWidget {
public:
    struct Context {
        Screen& screen;
        Random& random;
        Shell& shell;
        // The program's data folder: the posters are its 图片/poster0.png to
        // poster9.png.
        QString dataFolder;
        bool liveTimers = true;
        // The window has begun to unload: it fades out and then deletes
        // itself, so nobody may show it again.
        std::function<void(form_tan*)> unloading;
    };

    static constexpr int kPosterCount = 10;

    // Loading runs Form_Load: position, first row of the reveal, poster. The
    // window is not shown yet.
    explicit form_tan(Context context);
    ~form_tan() override;

    // Shows the window without owner and brings it forward; a window already
    // shown keeps its reveal as it is.
    void showNews();

    void Timer1_Timer();
    void Label1_Click();
    void Picture1_Click();
    // Left button down on the title: the window follows the pointer.
    void Label2_MouseDown(int button, QPointF globalPos);
    // One step of the fade-out; the last one unloads the window.
    void fadeTick();

    Ticker& Timer1() { return m_timer1; }
    Ticker& fadeTimer() { return m_fadeTimer; }
    bool isUnloading() const { return m_unloading; }
    int posterIndex() const { return m_posterIndex; }

    QLabel* Picture2 = nullptr; // the skin, holding everything below
    QLabel* Label1 = nullptr;   // close hot spot
    QLabel* Label2 = nullptr;   // title and drag handle
    QLabel* Picture1 = nullptr; // the poster

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void buildControls();
    void applyRegion();
    // Starts xiaoshi(1) ("vanish"), the fade-out, once.
    void unload();

    Context m_context;
    // The visible rectangle ("region", quyu), in pixels of the window; the
    // corners may come in either order.
    int m_quyu_x1 = 0;
    int m_quyu_y1 = 0;
    int m_quyu_x2 = 0;
    int m_quyu_y2 = 0;
    int m_buchang = 100; // "step": of the reveal, pixels per tick
    int m_alpha = 255;
    int m_posterIndex = 0;
    bool m_unloading = false;
    QWidget* m_pressed = nullptr; // control under a left-button press
    bool m_dragging = false;
    QPointF m_dragOffset;
    Ticker m_timer1;
    Ticker m_fadeTimer;
};

} // namespace kelvane
