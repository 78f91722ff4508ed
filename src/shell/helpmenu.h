#pragma once
// The Help menu: feature description, home page, the news switch, the news
// window now, and the About box.

#include "news/newspopup.h"
#include "platform/locations.h"
#include "platform/services.h"
#include "window/controls.h"

namespace kelvane {

class HelpMenu {
public:
    struct Context {
        QWidget* form;       // the About box's owner
        QAction* newsSwitch; // bangzhu1(kHelpNewsSwitch)
        Shell& shell;
        Dialogs& dialogs;
        NewsPopup& news;
        Locations locations;
    };

    explicit HelpMenu(Context context);

    void bangzhu1_Click(int index); // a "help" item, kHelpFeatures .. kHelpAbout

    // The About box's text: lines ended by a carriage return.
    static QString aboutText();

private:
    void openFeatureDescription();
    void switchNews();
    void about();

    Context m_context;
};

} // namespace kelvane
