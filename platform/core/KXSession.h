#pragma once

#include "platform/core/KXMessage.h"
#include "platform/core/KXMessageOrder.h"
#include "platform/core/ValueObject.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariant>

enum KXSessionType : unsigned {
    KXSessionChat = 0,
    KXSessionRoom = 1,
};

enum KXSessionState : unsigned {
    KXSessionIdle = 0,
    KXSessionPending = 1, // a room operation waits for the server's answer
};

// One conversation: a one-to-one chat, a room or a stream of notices.
//
// Message ownership: the session creates its message objects (copies that
// share the given message's parameters) and deletes them only in
// clearMessages(). Objects replaced by id, and those of a destroyed or
// re-copied session, stay alive, since copy-constructed sessions and the
// last-message pointer may still refer to them. A copy-constructed session
// refers to the same message objects as its source: only one of them may
// clear its messages.
//
// Sessions are made and copied on the IM thread too, where pixmaps are not
// safe: the picture is kept as an image and becomes a pixmap only in getPic(),
// which belongs to the GUI thread.
class KXSession : public ValueObject
{
public:
    KXSession();
    KXSession(const KXSession &other) = default;
    ~KXSession();

    // Replaces parameters, messages (as new objects), members, administrators,
    // duty map and picture with other's; clears the last message.
    void copy(const KXSession &other);
    // The same without messages (this session then holds none): for the room
    // operations, which need names and members only, and must not read the
    // message list of a context session that another thread may be growing.
    void copyWithoutMessages(const KXSession &other);
    void operator=(const KXSession &other);

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;

    const QList<QString> &members() const;
    const QList<QString> &admins() const;
    const QMap<QString, QVariant> &dutyMap() const;
    void setDutyMap(QMap<QString, QVariant> dutyMap);
    int self() const;
    void setSelf(int self);
    QPixmap getPic() const;
    void setPic(const QPixmap &pic);

    // Ignores empty ids, the placeholders "trv" and "trv@trv", and members.
    void addUser(QString id);
    void addAdmin(QString id); // addUser(), then the administrator list
    void removeUser(QString id);
    bool hasUser(QString id) const;
    void clearUsers();

    void addMessage(const KXMessage &message);
    void batchMessage(QMap<QString, KXMessage> messages);
    KXMessage *getMessage(const QString &id) const; // owned by the session
    QList<KXMessage *> getMsgList();
    // The messages by time, then creation time, the earliest first (see
    // KXMessageOrder); kept as messages are added rather than sorted per call.
    QList<KXMessage *> sortedMessages();
    // The first message in time order, that is the earliest; null when empty.
    KXMessage *getLatestMessage() const;
    void clearMessages();
    void setLastMessage(KXMessage *message); // message must not be null
    KXMessage *getLastMessage() const;

    void setInc(unsigned unread);
    unsigned getInc() const;
    void setType(KXSessionType type); // no effect: every session is a room
    KXSessionType getType() const;
    void setState(KXSessionState state);
    KXSessionState getState() const;
    void setOwner(const QString &owner);
    QString getOwner() const;
    void setLastTime(quint64 msecsSinceEpoch);
    quint64 getLastTime() const;
    void setLocalMsgLoad(bool loaded);
    bool isLocalMsgLoad() const;

private:
    void insertMessage(const KXMessage &message);

    QList<QString> m_members;
    QList<QString> m_admins;
    QMap<QString, QVariant> m_dutyMap;
    KXMessage *m_lastMessage = nullptr;
    QHash<QString, KXMessage *> m_messages;
    KXMessageOrder m_order; // of m_messages
    QImage m_pic;
    int m_self = 0;
};
