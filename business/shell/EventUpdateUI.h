#pragma once

#include <QObject>
#include <QString>

// Process-wide relay: announces that the displayed data of a user (or
// another object shown by id) changed. GUI thread; made on first use,
// destroyed at exit.
class EventUpdateUI : public QObject
{
    Q_OBJECT
public:
    static EventUpdateUI *instance();
    static void postUpdateUI(const QString &id);

signals:
    void UpdateUI(QString ID);

private:
    EventUpdateUI() = default;
};
