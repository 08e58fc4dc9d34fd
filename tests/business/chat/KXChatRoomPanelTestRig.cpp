/*
 * Builds the users, rooms and events that the room members panel is tested with, and turns the
 * panel's widgets into plain strings and pointers for comparison. The users are filed once in
 * setUp() and shared by the cases, while a room is made afresh by each makeRoom() call. A test
 * typically makes a room, shows a panel on it, posts an event and then reads the tree, the title
 * or the sent notices. The readers find widgets by object name or type, so they depend on how the
 * panel's form names its parts.
 */
#include "tests/business/chat/KXChatRoomPanelTestRig.h"

#include "business/chat/ChatRoomItemWidget.h"
#include "business/chat/ChatRoomOrganItemWidget.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/conversation/ChatSession.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"

#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

const QString KXChatRoomPanelTestRig::kRoom = QStringLiteral("tev_1_panel@muc.kx.test");

IContextService *KXChatRoomPanelTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

// The id doubles as the number passed to addUser(), so it should be numeric: toInt() turns other
// text into 0. An empty nick leaves the one addUser() gave.
void KXChatRoomPanelTestRig::fileUser(const QString &id, const QString &organId, const QString &organName, int strict,
              bool enterprise, const QString &nick)
{
    KXUser *user = KXChatTestRig::addUser(id, id.toInt(), organId);
    user->setOrgName(organName);
    user->setStrictSelect(strict);
    user->setBelongingtoEnterprise(enterprise);
    if (!nick.isEmpty())
        user->setNick(nick);
}

ChatSession *KXChatRoomPanelTestRig::makeRoom(const QString &id, const QStringList &members, const QStringList &admins)
{
    // A room of the same id from an earlier case goes first, so that the new one starts from the
    // members and admins given here. Pointers to the old room must be fetched again.
    if (KXSession *old = context()->GetSession(id))
        context()->OnDeleteSession(old);
    ChatSession room;
    room.setID(id);
    room.setType(KXSessionRoom);
    for (const QString &member : members)
        room.addUser(member);
    for (const QString &admin : admins)
        room.addAdmin(admin);
    context()->OnAddSession(room);
    // The room is looked up by id because the local one ends with this function.
    return ChatSession::getSession(id);
}

void KXChatRoomPanelTestRig::postEvent(uint type, const QString &id, const QString &info)
{
    KXEventMessage event;
    event.setID(id);
    event.setInfoString(info);
    EventMessageReceiver::instance()->notifyUIEvent(type, event);
}

// The rows' contents sit in item widgets in column 0, so the ids and headings are read from those
// and not from the tree items. A company "Alpha" with member 203 gives "Alpha:203", and a heading
// without children gives "Alpha:".
QStringList KXChatRoomPanelTestRig::treeOf(ChatRoomWidget &panel)
{
    auto *tree = panel.findChild<QTreeWidget *>(QStringLiteral("treeWidgetChatMemberList"));
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *organ = tree->topLevelItem(i);
        QStringList members;
        for (int j = 0; j < organ->childCount(); ++j)
            members << static_cast<ChatRoomItemWidget *>(tree->itemWidget(organ->child(j), 0))->memberId();
        rows << static_cast<ChatRoomOrganItemWidget *>(tree->itemWidget(organ, 0))->organName() + ':'
                    + members.join(',');
    }
    return rows;
}

// Searches the whole panel, not just the tree, and returns the first match, or null when the
// member has no row.
ChatRoomItemWidget *KXChatRoomPanelTestRig::rowOf(ChatRoomWidget &panel, const QString &memberId)
{
    const auto rows = panel.findChildren<ChatRoomItemWidget *>();
    for (ChatRoomItemWidget *row : rows) {
        if (row->memberId() == memberId)
            return row;
    }
    return nullptr;
}

QString KXChatRoomPanelTestRig::titleOf(ChatRoomWidget &panel)
{
    return panel.findChild<QLabel *>(QStringLiteral("labelTitle"))->text();
}

// Wraps whatever was sent, in sending order, without looking at its type. A test that sends other
// messages too has to tell them apart itself.
QList<NoticeMessage> KXChatRoomPanelTestRig::sentNotices(KXRecordingIm &im)
{
    QList<NoticeMessage> notices;
    for (const auto &sent : im.sent())
        notices << NoticeMessage(sent.second);
    return notices;
}

void KXChatRoomPanelTestRig::setUp()
{
    QVERIFY(m_rig.start(m_dir.path()));
    KXUser *self = context()->GetMySelf();
    self->setOrgName(QStringLiteral("东方汽配"));
    self->setBelongingtoEnterprise(true);
    fileUser(QStringLiteral("201"), QStringLiteral("7"), QStringLiteral("Beta配件"));
    // Has the user's own company name but does not belong to an enterprise, so a test can see
    // whether the name alone decides the grouping.
    fileUser(QStringLiteral("202"), QStringLiteral("12"), QStringLiteral("东方汽配"), 0, false);
    fileUser(QStringLiteral("203"), QStringLiteral("9"), QStringLiteral("Alpha"), 2, true, QStringLiteral("ZHANG"));
    fileUser(QStringLiteral("204"), QStringLiteral("0"), QString(), 0, false);
    // Organisation "0" with an empty name makes this the individual user.
    fileUser(QStringLiteral("206"), QStringLiteral("13"), QStringLiteral("Gamma"));
    // Shares the name Gamma with 206 under another organisation id, 8 against 13, which tells
    // grouping by id from grouping by name.
    fileUser(QStringLiteral("207"), QStringLiteral("8"), QStringLiteral("Gamma"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // Keeps the tests from sitting through the panel's wait for its own notice.
    ChatRoomWidget::setOwnNoticeWaitMs(0);
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
}

void KXChatRoomPanelTestRig::resetCase()
{
    // sentNotices() then reports the current case's messages and none from earlier ones.
    m_rig.im->clearSent();
    QVERIFY(m_fake.reset());
    // The server knows no user the tests do not file themselves.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("404"))));
}

void KXChatRoomPanelTestRig::finishCase()
{
    // Runs once after the last case, so the runtime goes while the rig and the fake still exist.
    m_runtime.reset();
}
