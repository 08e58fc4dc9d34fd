#pragma once

#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "ui/CKXListItem.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ChatSession;
class CMsgChatList;
class IContextService;

Q_DECLARE_METATYPE(CKXListItem *)

// The conversation list's tests: the chat rig and the API fake serving the
// operations. Before each case the stick organisation, service room, room
// detail and user requests fail, no single group is set and no stick
// organisation is known; after it the pool's tasks finish and every session
// goes. A test class derives from it, after QObject, and calls setUp(),
// resetCase() and finishCase() from initTestCase(), init() and cleanup().
class KXChatListTestRig
{
protected:
    static const QString kDomain;
    static const QString kStickOrganPath;
    static const QString kServiceRoomPath;
    static const QString kRoomDetailPath;

    static IContextService *context();
    static ChatSession *addSession(const QString &id, quint64 lastTime, bool hidden = false, int subType = 0,
                                   unsigned unread = 0);
    // An organisation chat's session id, another for each n.
    static QString organId(int n);
    // Session ids of the visible rows in row order; the fixed rows as "#4", "#5".
    static QStringList visibleRows(CMsgChatList &list);

    void setUp();
    void resetCase();
    void finishCase();

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};
