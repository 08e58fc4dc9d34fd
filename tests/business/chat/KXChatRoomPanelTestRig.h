#pragma once

#include "business/conversation/NoticeMessage.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class ChatRoomItemWidget;
class ChatRoomWidget;
class ChatSession;
class IContextService;

// The room members panel's tests: the chat rig with users of several
// companies, the API fake and a recording browser runtime. A test class
// derives from it, after QObject, and calls setUp(), resetCase() and
// finishCase() from initTestCase(), init() and cleanupTestCase().
class KXChatRoomPanelTestRig
{
protected:
    static const QString kRoom;

    static IContextService *context();
    // A user of a company (strict selection 2 or not) or, with an empty
    // organisation name, an individual user.
    static void fileUser(const QString &id, const QString &organId, const QString &organName, int strict = 0,
                         bool enterprise = true, const QString &nick = QString());
    static ChatSession *makeRoom(const QString &id, const QStringList &members, const QStringList &admins);
    static void postEvent(uint type, const QString &id, const QString &info = QString());
    // "heading:member,member" per organisation row, in tree order.
    static QStringList treeOf(ChatRoomWidget &panel);
    static ChatRoomItemWidget *rowOf(ChatRoomWidget &panel, const QString &memberId);
    static QString titleOf(ChatRoomWidget &panel);
    static QList<NoticeMessage> sentNotices(KXRecordingIm &im);

    void setUp();
    void resetCase();
    void finishCase();

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
};
