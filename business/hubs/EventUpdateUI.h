#pragma once

#include <QObject>
#include <QString>

// Tells every widget that shows a user that the user's profile changed, so
// that the page editing the own profile need not know those widgets.
//
// Listeners connect UpdateUI to a slot of their own with an automatic
// connection and compare the id with the user they show. They never
// disconnect by hand: Qt drops the connection when the listener is destroyed,
// so a post never reaches a widget that is gone.
class EventUpdateUI : public QObject
{
    Q_OBJECT
public:
    ~EventUpdateUI() override;

    // The one instance of the process, made on the first call (from any
    // thread) and deleted at exit.
    static EventUpdateUI *instance();
    static EventUpdateUI *createInstance();

    // Emits UpdateUI(id) on the calling thread: listeners on the same thread
    // have run, in connection order, when this returns.
    void postUpdateUI(const QString &id);

signals:
    // The business user id of the user whose profile changed.
    void UpdateUI(QString ID);

protected:
    EventUpdateUI();
};
