#pragma once

#include <QList>
#include <QWidget>

// A contacts page as the window sees it.
class StandInContactsPage : public QWidget
{
    Q_OBJECT
public:
    QList<bool> inits;
    QList<int> entries;
    int requestLists = 0;
public slots:
    void InitFriendsPage(bool showOffline) { inits << showOffline; }
    void OnItemClicked(int entry) { entries << entry; }
    void showFriendRequests() { ++requestLists; }
};
