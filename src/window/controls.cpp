/*
 * Builds the main window's widgets and menus from the description tables. Each one is registered
 * under its name and array index, and the named fields and arrays of Controls are then filled from
 * those maps. Controls are built before menus. A row whose container or parent menu is not built
 * yet is skipped, so the tables must list parents before children. onChosen connects a handler to
 * an item so that only the handler sets its check mark.
 */
#include "window/controls.h"

#include <QActionGroup>
#include <QFrame>
#include <QGroupBox>
#include <algorithm>

namespace kelvane {
namespace {

// The size is passed explicitly because a string_view need not end in a null.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// Slot i gets the item registered as (name, i), or nullptr where the table has no such index, so
// sparse arrays such as bangzhu1 keep holes at the indices the table does not name.
template <std::size_t N>
void collect(std::array<QAction*, N>& items,
             const std::map<std::pair<std::string, int>, QAction*>& all, const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i) {
        auto it = all.find({name, static_cast<int>(i)});
        items[i] = it == all.end() ? nullptr : it->second;
    }
}

// This is the same lookup for widgets, cast to T with static_cast, which does no check. The
// table's kind for that name must therefore match the array's element type.
template <typename T, std::size_t N>
void collect(std::array<T*, N>& items, const std::map<std::pair<std::string, int>, QWidget*>& all,
             const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i) {
        auto it = all.find({name, static_cast<int>(i)});
        items[i] = it == all.end() ? nullptr : static_cast<T*>(it->second);
    }
}

} // namespace

Controls::Controls(QWidget* formWidget) : form(formWidget)
{
    buildControls();
    buildMenus();
}

void Controls::buildControls()
{
    for (const ControlDescription& row : mainWindowControls()) {
        // An empty container means the form. A named container resolves through container(), which
        // looks only at index -1, so a child can only go into a control that is not an array
        // element.
        QWidget* parent = row.container.empty() ? form : container(std::string(row.container));
        // If the container is not built yet, the row is dropped: the control is never created, and
        // its field or slot stays null.
        if (parent == nullptr) {
            continue;
        }
        QWidget* created = nullptr;
        switch (row.kind) {
        case ControlKind::Label:
            created = new Label(parent);
            break;
        case ControlKind::Frame:
            // A frame without a caption is drawn as a sunken box; a frame with a caption becomes a
            // group box that shows it.
            if (row.caption.empty()) {
                auto* frame = new QFrame(parent);
                frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
                created = frame;
            } else {
                auto* box = new QGroupBox(text(row.caption), parent);
                created = box;
            }
            break;
        case ControlKind::PictureBox: {
            auto* picture = new QFrame(parent);
            picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            picture->setLineWidth(2);
            created = picture;
            break;
        }
        case ControlKind::Shape:
            created = new Shape(parent);
            break;
        case ControlKind::Button:
            created = new ColorButton(parent);
            break;
        }
        const std::string name(row.name);
        // An array element is named like "Label2(14)" and a single control by its bare name;
        // vbName and vbIndex keep both parts as properties.
        created->setObjectName(
            row.index < 0
                ? QString::fromStdString(name)
                : QStringLiteral("%1(%2)").arg(QString::fromStdString(name)).arg(row.index));
        created->setProperty("vbName", QString::fromStdString(name));
        created->setProperty("vbIndex", row.index);
        // Tracking delivers move events without a held button, which the menu bar's hover needs.
        // NoFocus keeps keyboard focus off every control.
        created->setMouseTracking(true);
        created->setFocusPolicy(Qt::NoFocus);
        applyDescription(created, row);
        if (auto* label = dynamic_cast<Label*>(created)) {
            // Every caption whole in its box, whatever number it shows.
            label->keepCaptionWhole(label->text() + QStringLiteral("0123456789"));
        }
        // A repeated (name, index) in the table replaces the earlier map entry. The earlier widget
        // remains a child of its parent.
        m_widgets[{name, row.index}] = created;

        if (row.kind == ControlKind::PictureBox) {
            // A picture box's children are placed inside its border, so a
            // child at (0, 0) never covers the border.
            auto* client = new QWidget(created);
            // The client rectangle is read after applyDescription has sized the frame, so the
            // client fits the border as laid out here.
            client->setGeometry(static_cast<QFrame*>(created)->contentsRect());
            client->setPalette(created->palette());
            client->setAutoFillBackground(true);
            client->setObjectName(created->objectName() + QStringLiteral(".client"));
            client->setProperty("vbName", QString::fromStdString(name));
            client->setProperty("vbIndex", row.index);
            client->setMouseTracking(true);
            client->setFocusPolicy(Qt::NoFocus);
            // Clients are keyed by name alone, and container() finds them by that name.
            m_clients[name] = client;
        }
    }

    // The title is registered as element 0 of an array, so it is looked up with index 0, not -1.
    Label1 = static_cast<Label*>(widget("Label1", 0));
    collect(Label2, m_widgets, "Label2");
    collect(Label3, m_widgets, "Label3");
    Frame1 = widget("Frame1");
    Picture1 = widget("Picture1");
    Frame2 = widget("Frame2");
    Label7 = static_cast<Label*>(widget("Label7"));
    Label8 = static_cast<Label*>(widget("Label8"));
    xialuozifu = static_cast<Label*>(widget("xialuozifu"));
    zigen = static_cast<Label*>(widget("zigen"));
    bianma = static_cast<Label*>(widget("bianma"));
    shuoming = static_cast<Label*>(widget("shuoming"));
    collect(daojishi, m_widgets, "daojishi");
    collect(Lab_caidan, m_widgets, "Lab_caidan");
    Shape1 = static_cast<Shape*>(widget("Shape1"));
    collect(Command2, m_widgets, "Command2");
    collect(Command3, m_widgets, "Command3");

    // The hint line is two lines tall and wraps like any long caption.
    Label7->setWordWrap(true);
    shuoming->setWordWrap(true);
    shuoming->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The access key of a menu label is underlined rather than shown as "&".
    for (Label* label : Lab_caidan) {
        label->showAccessKey();
    }
}

void Controls::buildMenus()
{
    std::map<std::string, QActionGroup*> radioGroups;
    for (const MenuItemDescription& row : mainWindowMenus()) {
        const std::string name(row.name);
        // A row without a parent is a top-level menu. It is owned by the form and never added to a
        // menu bar.
        if (row.parent.empty()) {
            auto* menu = new QMenu(text(row.caption), form);
            menu->setObjectName(QString::fromStdString(name));
            m_menus[name] = menu;
            continue;
        }
        // The parent must already be a top-level menu or a submenu made from an earlier row;
        // otherwise the row is skipped.
        QMenu* parent = menu(std::string(row.parent));
        if (parent == nullptr) {
            continue;
        }
        // An item whose children follow becomes a submenu.
        const bool hasChildren =
            std::any_of(mainWindowMenus().begin(), mainWindowMenus().end(),
                        [&](const MenuItemDescription& other) { return other.parent == row.name; });
        QAction* action = nullptr;
        if (hasChildren) {
            QMenu* submenu = parent->addMenu(text(row.caption));
            submenu->setObjectName(QString::fromStdString(name));
            m_menus[name] = submenu;
            action = submenu->menuAction();
        } else if (row.caption == "-") {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(text(row.caption));
        }
        action->setObjectName(
            row.index < 0
                ? QString::fromStdString(name)
                : QStringLiteral("%1(%2)").arg(QString::fromStdString(name)).arg(row.index));
        action->setEnabled(row.enabled);
        m_actions[{name, row.index}] = action;
    }

    wenjian = menu("wenjian");
    xuanxiang = menu("xuanxiang");
    bangzhu = menu("bangzhu");
    qel_tuopan = menu("qel_tuopan");
    jijiankaishi = action("jijiankaishi");
    jijiantingzhi = action("jijiantingzhi");
    chengjijilu = action("chengjijilu");
    tuichu = action("tuichu");
    zhifa = action("zhifa");
    cuowushengyin = action("cuowushengyin");
    beijingyinyue = action("beijingyinyue");
    boruojian = action("boruojian");
    bianmatishi = action("bianmatishi");
    bofangwubi = action("bofangwubi");
    huifu = action("huifu");
    collect(fengge1, m_actions, "fengge1");
    collect(shengyin1, m_actions, "shengyin1");
    collect(jibie, m_actions, "jibie");
    collect(zongshu, m_actions, "zongshu");
    collect(banci1, m_actions, "banci1");
    collect(bangzhu1, m_actions, "bangzhu1");
    collect(qel_tuopan1, m_actions, "qel_tuopan1");

    // Check items, and the radio lists. The handlers keep each list at
    // exactly one tick (checkOnly); the group itself moves no tick, so a
    // choice the handler refuses (Cancel of the custom total) keeps the old.
    for (QAction* item :
         {zhifa, cuowushengyin, beijingyinyue, boruojian, bianmatishi, bangzhu1[kHelpNewsSwitch]}) {
        item->setCheckable(true);
    }
    // Null slots and separators are left out of the group and never made checkable.
    auto makeRadio = [this](auto& items) {
        auto* group = new QActionGroup(form);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        for (QAction* item : items) {
            if (item != nullptr && !item->isSeparator()) {
                item->setCheckable(true);
                group->addAction(item);
            }
        }
    };
    makeRadio(fengge1);
    makeRadio(shengyin1);
    makeRadio(jibie);
    makeRadio(zongshu);
    makeRadio(banci1);

    // Initial ticks come from the table. This runs last because setChecked has no effect on an
    // action that is not yet checkable.
    for (const MenuItemDescription& row : mainWindowMenus()) {
        if (row.checked) {
            action(std::string(row.name), row.index)->setChecked(true);
        }
    }
}

QWidget* Controls::widget(const std::string& name, int index) const
{
    auto it = m_widgets.find({name, index});
    return it == m_widgets.end() ? nullptr : it->second;
}

QWidget* Controls::container(const std::string& name) const
{
    auto it = m_clients.find(name);
    // A picture box's inner client is preferred, so children sit inside its border; otherwise the
    // control itself is returned.
    return it != m_clients.end() ? it->second : widget(name);
}

QAction* Controls::action(const std::string& name, int index) const
{
    auto it = m_actions.find({name, index});
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu* Controls::menu(const std::string& name) const
{
    auto it = m_menus.find(name);
    return it == m_menus.end() ? nullptr : it->second;
}

void Controls::onChosen(QAction* action, std::function<void()> handler)
{
    if (action == nullptr) {
        return;
    }
    // The form is the connection's context, so the slot goes away with the form. The handler is
    // moved into the lambda and kept for the life of the connection.
    QObject::connect(action, &QAction::triggered, form, [action, handler = std::move(handler)] {
        // Qt has already flipped a checkable item; give the
        // mark back so the handler alone decides it.
        if (action->isCheckable()) {
            action->setChecked(!action->isChecked());
        }
        // By this point the handler sees the mark as it was before the click, and it alone sets
        // the new state.
        handler();
    });
}

} // namespace kelvane
