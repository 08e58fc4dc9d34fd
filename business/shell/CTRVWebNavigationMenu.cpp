/*
 * Builds a frameless pop-up column of application entries and reports which one was clicked. The
 * constructor lays out the fixed chrome once through initUi(), leaving an empty item column;
 * setMenus() then clears and refills that column, with addMenuGroup() returning the pixels a group
 * takes so that the window can be sized to fit. Headers and entries share one button group, which
 * both carries the clicks to on_menuchange() and serves as the list of widgets to delete on the
 * next refill.
 */
#include "business/shell/CTRVWebNavigationMenu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTRVWebNavigationMenuWidth = 104;
constexpr int kHeaderHeight = 28;
constexpr int kEntryHeight = 32;
// The "应用" label (20), the top and bottom strips (10 each) and the item
// frame's bottom line (1).
constexpr int kChromeHeight = 41;

QFrame *navigationMenuMakeFrame(QWidget *parent, const QString &style)
{
    auto *frame = new QFrame(parent);
    frame->setStyleSheet(style);
    return frame;
}

} // namespace

CTRVWebNavigationMenu::CTRVWebNavigationMenu(QWidget *parent)
    : QFrame(parent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::Dialog)
{
    // Takes effect because the window is frameless; areas that no child frame paints then show
    // what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kTRVWebNavigationMenuWidth);
    initUi();
}

void CTRVWebNavigationMenu::initUi()
{
    // The group is exclusive by default, so checking one entry unchecks the previous one, although
    // the entries are check boxes. idClicked follows clicks, not setChecked().
    m_buttonGroup = new QButtonGroup(this);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this,
            &CTRVWebNavigationMenu::on_menuchange);

    auto *outerLayout = new QHBoxLayout(this);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    QFrame *outer = navigationMenuMakeFrame(this, QStringLiteral("QFrame{background:transparent;border:none;}"));
    outerLayout->addWidget(outer);

    auto *grid = new QGridLayout(outer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    QFrame *top = navigationMenuMakeFrame(outer, QStringLiteral("QFrame{background-image:url(:/Resources/mainmenu/top.png);}"));
    top->setFixedHeight(10);
    QFrame *body = navigationMenuMakeFrame(outer, QStringLiteral("QFrame{background:#e8e8e8;border:none;}"));
    QFrame *bottom = navigationMenuMakeFrame(outer, QStringLiteral("QFrame{background-image:url(:/Resources/mainmenu/bottom.png);}"));
    bottom->setFixedHeight(10);
    QFrame *right = navigationMenuMakeFrame(outer, QStringLiteral("QFrame{border-image:url(:/Resources/mainmenu/right.png);}"));
    right->setFixedWidth(10);
    grid->addWidget(top, 0, 0);
    grid->addWidget(body, 1, 0);
    grid->addWidget(bottom, 2, 0);
    // The right strip spans all three rows, which leaves the body 104 - 10 = 94 pixels of width.
    grid->addWidget(right, 0, 1, 3, 1);
    grid->setRowStretch(1, 1);

    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    auto *header = new QLabel(QStringLiteral("应用"), body);
    header->setObjectName(QStringLiteral("labelHeader"));
    header->setStyleSheet(QStringLiteral("QLabel{color:#ffffff;font:12px;background:#324057;border:none;}"));
    header->setAlignment(Qt::AlignCenter);
    header->setFixedHeight(20);
    bodyLayout->addWidget(header);
    QFrame *items = navigationMenuMakeFrame(body, QStringLiteral("QFrame{background:#e8e8e8;border:none;"
                                                   "border-bottom:1px solid #d3dce6;border-right:1px solid #d3dce6;}"));
    bodyLayout->addWidget(items);

    m_itemsLayout = new QVBoxLayout(items);
    m_itemsLayout->setContentsMargins(0, 0, 0, 0);
    m_itemsLayout->setSpacing(0);
}

void CTRVWebNavigationMenu::setMenus(const QList<Group> &groups)
{
    // buttons() returns a list of its own, so removing from the group while looping does not
    // disturb the iteration. Deleting a button also takes it out of m_itemsLayout.
    const auto old = m_buttonGroup->buttons();
    for (QAbstractButton *button : old) {
        m_buttonGroup->removeButton(button);
        delete button;
    }
    int height = 0;
    for (const Group &group : groups)
        height += addMenuGroup(group);
    setFixedWidth(kTRVWebNavigationMenuWidth);
    // A header with two entries gives 28 + 2 * 32 = 92, so the window becomes 133 high; with no
    // groups it is 41.
    setFixedHeight(height + kChromeHeight);
}

int CTRVWebNavigationMenu::addMenuGroup(const Group &group)
{
    // first() must not be called on an empty list, so an empty group leaves here and adds no
    // height.
    if (group.isEmpty())
        return 0;

    const NavigationMenuItem &first = group.first();
    // Made without a parent; m_itemsLayout->addWidget() below hands it to the item frame.
    auto *header = new QPushButton(first.text);
    header->setEnabled(false);
    header->setFixedHeight(kHeaderHeight);
    header->setStyleSheet(QStringLiteral("QPushButton{font:12px;color:#222222;background:transparent;border:none;"
                                         "border-top:1px solid #d3dce6;border-bottom:1px solid #d3dce6;}"));
    if (!first.icon.isEmpty()) {
        QIcon icon;
        // The header is disabled, so the picture is registered for the Disabled mode; given only a
        // normal one, Qt would draw a greyed version.
        icon.addPixmap(QPixmap(first.icon).scaled(12, 12), QIcon::Disabled, QIcon::Off);
        header->setIcon(icon);
    }
    // A disabled button sends no clicks; the header joins the group so that setMenus() finds and
    // deletes it.
    m_buttonGroup->addButton(header, first.id);
    m_itemsLayout->addWidget(header);
    int height = kHeaderHeight;

    for (int i = 1; i < group.size(); ++i) {
        const NavigationMenuItem &item = group.at(i);
        auto *entry = new QCheckBox(item.text);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFixedHeight(kEntryHeight);
        QString indicator = QStringLiteral("width:20px;height:20px;");
        // An icon of ":/a.png" appends border-image:url(:/a.png); which stretches the picture over
        // the 20 by 20 indicator.
        if (!item.icon.isEmpty())
            indicator += QStringLiteral("border-image:url(%1);").arg(item.icon);
        entry->setStyleSheet(QStringLiteral("QCheckBox{font:12px;color:#666666;background:#ffffff;padding:0px 4px;spacing:4px;}"
                                            "QCheckBox:hover,QCheckBox:checked:hover{background:#C7E4FA;}"
                                            "QCheckBox::indicator{%1}")
                                 .arg(indicator));
        m_buttonGroup->addButton(entry, item.id);
        m_itemsLayout->addWidget(entry);
        height += kEntryHeight;
    }
    return height;
}

void CTRVWebNavigationMenu::on_menuchange(int id)
{
    emit sg_menuchange(id);
}
