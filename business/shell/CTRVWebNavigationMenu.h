#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QButtonGroup;
class QVBoxLayout;

// One entry of the navigation menu.
struct NavigationMenuItem
{
    int id = 0;    // what sg_menuchange reports
    QString text;  // the label
    QString icon;  // path of the picture; may be empty
};

// A pop-up frame listing application entries in groups under the header
// "应用". The first item of a group is its header, which cannot be clicked;
// clicking an entry reports its id. Nothing in the client opens it yet.
//
// GUI thread.
class CTRVWebNavigationMenu : public QFrame
{
    Q_OBJECT
public:
    using Group = QList<NavigationMenuItem>;

    explicit CTRVWebNavigationMenu(QWidget *parent = nullptr);

    // Replaces every entry; the menu's height follows the groups.
    void setMenus(const QList<Group> &groups);

signals:
    void sg_menuchange(int id);

public slots:
    void on_menuchange(int id);

private:
    void initUi();
    int addMenuGroup(const Group &group); // the group's height

    QButtonGroup *m_buttonGroup = nullptr;
    QVBoxLayout *m_itemsLayout = nullptr;
};
