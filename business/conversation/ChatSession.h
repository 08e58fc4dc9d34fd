#pragma once

#include "platform/core/KXSession.h"

#include <QList>
#include <QString>

class ChatMessage;
class KXMessage;
class KXUser;

// The business kind of a conversation, read from the start of its id.
enum SessionBusiType {
    SessionPlain = 0,         // a room or chat the client does not classify
    SessionOrgan = 1,         // "organ_0_": one-to-one between two organisations
    SessionService = 2,       // "tev_0_": the service's customer-service room
    SessionRoom = 3,          // "tev_1_" / "tev_2_": a room outside any group
    SessionGroupRoom = 4,     // "tev_3_": a room of a business group
    SessionGroupService = 5,  // "tev_4_": customer-service room of a group
    SessionUnion = 6,         // "union_": one-to-one inside a business group
    SessionPush = 7,          // "pushSession_": a stream of push notices
};

// The client's view of a context session. It adds no data: every KXSession
// the context holds is used as a ChatSession. Parameters of the group
// "business" persist with the session; "temp_" ones live for this run only.
//
// Threads: a session of the context is owned by the window thread; other
// threads work on copies (see DESIGN.md, Threads).
class ChatSession : public KXSession
{
public:
    ChatSession(); // unionId "0", unionName "", isHidden false
    ChatSession(const ChatSession &other) = default; // shares parameters
    ChatSession &operator=(const ChatSession &other);

    const QString avatar() const;
    void setAvatar(const QString &value);
    const QString avatarUrl() const;
    void setAvatarUrl(const QString &value);
    const QString buid() const;
    void setBuid(const QString &value);
    unsigned int expireTime() const;
    void setExpireTime(unsigned int value);
    bool isClosedByUser() const;
    void setIsClosedByUser(bool value);
    bool isDescend() const;
    void setIsDescend(bool value);
    bool isHidden() const;
    void setIsHidden(bool value);
    bool isPmsoundMute() const;
    void setIsPmsoundMute(bool value);
    bool isReadOnly() const;
    void setIsReadOnly(bool value);
    const QString lastMsgDesc() const;
    void setLastMsgDesc(const QString &value);
    const QString nick() const;
    void setNick(const QString &value);
    const QString organId() const;
    void setOrganId(const QString &value);
    const QString organName() const;
    void setOrganName(const QString &value);
    const QString organShotName() const;
    void setOrganShotName(const QString &value);
    const QString quoUniqNo() const;
    void setQuoUniqNo(const QString &value);
    const QString reqUniqNo() const;
    void setReqUniqNo(const QString &value);
    int subType() const;
    void setSubType(int value);
    const QString unionId() const;
    void setUnionId(const QString &value);
    const QString unionName() const;
    void setUnionName(const QString &value);
    const QString userDBId() const;
    void setUserDBId(const QString &value);

    bool isDetailLoad() const;
    void setDetailLoad(bool value);
    bool isHistoryLoad() const;
    void setIsHistoryLoad(bool value);
    bool isSalesSupport() const;
    void setIsSalesSupport(bool value);
    const QString recvBuid() const;
    void setRecvBuid(const QString &value);
    const QString recvOID() const;
    void setRecvOID(const QString &value);
    const QString recvUID() const;
    void setRecvUID(const QString &value);
    const QString saleBuid() const;
    void setSaleBuid(const QString &value);
    const QString saleOID() const;
    void setSaleOID(const QString &value);
    const QString saleUID() const;
    void setSaleUID(const QString &value);

    SessionBusiType busiType() const;
    static SessionBusiType busiTypeOf(const QString &sessionId);

    // Copies a peer user's details (nothing for rooms or a null user).
    // Nothing is saved and no event is raised.
    void setExtendInfo(const KXUser *user, const QString &buid);
    // Copies the sender card of a message from the other party of a
    // one-to-one chat. The card is the sender's own claim: it only fills
    // display fields, while buid is the sender id the IM layer vouches for.
    void setExtendInfo(const KXMessage *message, bool notify);

    // A one-to-one chat whose peer the context lacks shows its name and asks
    // the server for the peer on the pool; the title is announced again
    // (event 19) once the peer is in. GUI thread only.
    const QString showTitle() const;

    ChatMessage *getMessage(const QString &messageId) const;
    QList<KXMessage *> getSortedMessages();

    static ChatSession *getSession(const QString &sessionId);
    static ChatMessage *getMessage(const QString &sessionId, const QString &messageId);
};

KXSession *findSession(const QString &sessionId);
// true when a comes before b in display order (time, then the notice's
// creation time).
bool compareMessages(KXMessage *a, KXMessage *b);
