#pragma once

#include <QObject>

class CKXChatViewItem;

// Carries the clicks of transcript entries and links to the view.
class CKXChatViewNotify : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void notify(int id, CKXChatViewItem *item);
    void notify(const QString &link);

signals:
    void itemNotify(int id, CKXChatViewItem *item);
    void linkNotify(const QString &link);
};
