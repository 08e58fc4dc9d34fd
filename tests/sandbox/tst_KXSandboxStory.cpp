/*
 * Checks one running sandbox from the client's side and holds its answers against each other.
 * Requests go through ApiService and stanzas through KXXmppPeer, and what comes back is compared
 * with the records of KXSandboxData or with texts of the demo story. The sandbox is started before
 * the first test and stopped after the last, so the tests between share its state, including rooms
 * made and logins done earlier. Their declared order matters at one point: the waiting notices are
 * counted before another test logs in to XMPP.
 */
#include "tests/sandbox/KXSandboxTestRig.h"

#include "business/api/ApiService.h"
#include "business/api/records/AnnouncementBody.h"
#include "business/api/records/BusiGroupMembersBody.h"
#include "business/api/records/BusinessGroupBody.h"
#include "business/api/records/BusinessGroupDetailBody.h"
#include "business/api/records/FriendRequestsBody.h"
#include "business/api/records/GrpAdBody.h"
#include "business/api/records/GrpAdDetail.h"
#include "business/api/records/InquiryInfoBody.h"
#include "business/api/records/LabelExtBody.h"
#include "business/api/records/LabelMemberBody.h"
#include "business/api/records/OrganInfoExtBody.h"
#include "business/api/records/OrganLabelExtBody.h"
#include "business/api/records/OrganListBody.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/api/records/SPInfo.h"
#include "business/api/records/SimpleOrganBody.h"
#include "business/api/records/ChatRoomDetail.h"
#include "business/api/records/GroupChat.h"
#include "business/api/records/CimOrganBody.h"
#include "business/api/records/GroupMemberBody.h"
#include "business/api/records/MsgRecordsBody.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/api/records/OrganGroupsBody.h"
#include "business/api/records/ServiceOrganInfo.h"
#include "business/api/records/ServiceRespBody.h"
#include "business/api/records/SessionUserInfo.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/services/BeiJingTime.h"
#include "sandbox/KXSandboxData.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QtTest>

// QtTest runs the slots in the order they are declared here, and calls a _data slot just before
// the test it feeds. A new test that changes the sandbox, such as one that makes a room or logs
// in, belongs after the ones that count on its first state.
class tst_KXSandboxStory : public QObject
{
    Q_OBJECT
private slots:
    // A failed check in here makes QtTest skip the tests, so they may take a started sandbox for
    // granted.
    void initTestCase();
    void cleanupTestCase();
    void historyDecodes_data();
    void historyDecodes();
    void conversationNames();
    void contactsPage();
    void contactProfiles();
    void serviceRoom();
    void companiesTellOneStory_data();
    void companiesTellOneStory();
    void companyContactIsTheConversationsPeer();
    // Has to stay ahead of demoUsersChatAndShareTheRoom and roomsKeepTheirMembers: both log the
    // first demo user in to XMPP, and the notices this one counts are those that wait for that
    // user's first login.
    void noticesWaitForTheFirstUser();
    void demoUsersChatAndShareTheRoom();
    void roomsKeepTheirMembers();
    void writesChinaTime_data();
    void writesChinaTime();

private:
    KXSandboxTestRig m_rig;
    // A short name for the rig's own sandbox, not a second one. Members are initialised in the
    // order they are declared, so m_rig has to stay above it for the reference to bind to an
    // object that exists.
    KXSandbox &m_sandbox = m_rig.sandbox;
};

void tst_KXSandboxStory::initTestCase()
{
    // The reason for a failed start is read through m_sandbox, which is the same object the rig
    // has just tried to start.
    QVERIFY2(m_rig.start(), qPrintable(m_sandbox.errorString()));
}

void tst_KXSandboxStory::cleanupTestCase()
{
    QVERIFY(m_rig.stop());
}

void tst_KXSandboxStory::historyDecodes_data()
{
    // The row carries the position in conversations() and not the conversation itself, as an int
    // needs no metatype of its own. The test calls conversations() again, so both calls must give
    // the same order.
    QTest::addColumn<int>("index");
    const QList<KXSandboxData::Conversation> conversations = KXSandboxData::conversations();
    for (int i = 0; i < conversations.size(); ++i)
        QTest::newRow(qPrintable(conversations.at(i).room)) << i;
}

void tst_KXSandboxStory::historyDecodes()
{
    QFETCH(int, index);
    const KXSandboxData::Conversation conversation = KXSandboxData::conversations().at(index);
    ApiResponse<MsgRecordsBody> reply;
    // The conversations hold the bare room name, and the address asked for is that name with
    // "@muc." and the domain behind it. The other room look-ups in these tests build it the same
    // way.
    ApiService::instance()->getChatRoomMessages(conversation.room + QStringLiteral("@muc.") + KXSandbox::domain(),
                                                QString(), 20, false, &reply);
    QVERIFY2(reply.isSuccess(), qPrintable(reply.getReturnMsg()));
    // One message would not show the order of the page; with two or more, the comparison after the
    // loop also proves that the page ends with the newest.
    QVERIFY(reply.getBody().msgList.size() >= 2);
    // Read the way the client reads a page of history.
    KXCodecImpl codec;
    // Overwritten by each record in turn, so it ends as the text of the last one. For a page of
    // three it holds the third text, and that has to be the line the conversation list shows.
    QString newest;
    for (const MsgRecord &record : reply.getBody().msgList) {
        // A new message for each record, so a field the codec does not find in this body cannot be
        // left over from the one before.
        ChatMessage message;
        codec.decode(&message, record.body);
        // The id stands for a decoded body here: if it is empty, the raw body is printed, which
        // shows what the codec was given.
        QVERIFY2(!message.getID().isEmpty(), qPrintable(record.body));
        QCOMPARE(message.getType(), 2u);
        QVERIFY(!message.getParam(QStringLiteral("text")).toString().isEmpty());
        QVERIFY(record.sengderJid.endsWith(QLatin1Char('@') + KXSandbox::domain()));
        newest = message.getParam(QStringLiteral("text")).toString();
    }
    QCOMPARE(newest, conversation.text);
}

void tst_KXSandboxStory::conversationNames()
{
    // Each room's details name that room; each person is answered as
    // themselves.
    for (const KXSandboxData::Conversation &conversation : KXSandboxData::conversations()) {
        // Declared inside the loop so that each room is judged by its own reply, with nothing left
        // from the previous one.
        ApiResponse<ChatRoomDetail> detail;
        ApiService::instance()->getChatRoomDetail(conversation.room + QStringLiteral("@muc.") + KXSandbox::domain(), 1,
                                                  &detail);
        QVERIFY2(detail.isSuccess(), qPrintable(detail.getReturnMsg()));
        QCOMPARE(detail.getBody().info.title, conversation.name);
        QVERIFY(detail.getBody().list.size() >= 2);
        // Each member with a phone: the client takes the own user's from
        // here, and an empty one would lose the user's file folder.
        for (const ChatMemberInfo &member : detail.getBody().list) {
            QVERIFY2(!member.bindPhone.isEmpty(), qPrintable(member.buId));
            // The own user's phone must be the very account name used to log in, while for the
            // other members it is enough that there is one.
            if (member.buId == KXSandbox::demoUsers().first().imUser)
                QCOMPARE(member.bindPhone, KXSandbox::demoUsers().first().account);
        }
    }
    for (const KXSandboxData::Person &person : KXSandboxData::people()) {
        // Each person is looked up twice, by number and by IM user, and the second answer must
        // lead back to the number of the first. A person whose two ids point to different records
        // would show under two names in the client.
        ApiResponse<SessionUserInfo> byId;
        ApiService::instance()->getUserInfo(person.userId, &byId);
        QVERIFY2(byId.isSuccess(), qPrintable(byId.getReturnMsg()));
        QCOMPARE(byId.getBody().nickName, person.nick);
        QCOMPARE(byId.getBody().organAbbr, person.organAbbr);
        ApiResponse<SessionUserInfo> byUser;
        ApiService::instance()->getUserInfo(person.buId, &byUser);
        QCOMPARE(byUser.getBody().userId, person.userId);
    }
    // The pinned company and the announcement above the list.
    ApiResponse<ServiceOrganInfo> pinned;
    ApiService::instance()->getStickOrgan(&pinned);
    QVERIFY2(pinned.isSuccess(), qPrintable(pinned.getReturnMsg()));
    // The pinned company is that of the second person in people(), so the order of that list is
    // part of what is tested: putting someone in front moves the expected company too.
    QCOMPARE(pinned.getBody().organ.organAbbr, KXSandboxData::people().at(1).organAbbr);
    QCOMPARE(pinned.getBody().user.buID, KXSandboxData::people().at(1).buId);
    ApiResponse<AnnouncementBody> announcements;
    ApiService::instance()->getAnnouncementList(&announcements);
    QVERIFY2(announcements.isSuccess(), qPrintable(announcements.getReturnMsg()));
    QCOMPARE(announcements.getBody().announcements.size(), 1);
    QVERIFY(!announcements.getBody().announcements.first().title.startsWith(QLatin1String("title-"))); // not the generic record
    // Read straight from the configuration file the sandbox names, in INI format on every
    // platform, and not through ApiService.
    QCOMPARE(QSettings(m_sandbox.configPath(), QSettings::IniFormat).value(QStringLiteral("AppTitle")).toString(),
             KXSandboxData::productName());
}

void tst_KXSandboxStory::contactsPage()
{
    ApiResponse<OrganGroupsBody> groups;
    ApiService::instance()->getDefaultOrganGroups(&groups);
    QVERIFY2(groups.isSuccess(), qPrintable(groups.getReturnMsg()));
    // Zero means no such group was found, which the check after the loop turns into a failure. A
    // group counts when its code is KH and it has offline companies; if several do, the last one
    // is used.
    int customers = 0;
    for (const OrganGroups &group : groups.getBody().organGroups) {
        QVERIFY(!group.groupName.isEmpty());
        if (group.groupCode == QLatin1String("KH") && group.offlineCount > 0)
            customers = group.id;
    }
    QVERIFY(groups.getBody().organGroups.size() >= 3);
    QVERIFY(customers > 0);

    // A full first page of members, and more than one page of each list.
    constexpr int pageSize = 10;
    ApiResponse<GroupMemberBody> members;
    ApiService::instance()->getDefaultGroupsMember(1, pageSize, customers, QString(), 0, 0, 0, {}, 1, 0, 0, &members);
    QVERIFY2(members.isSuccess(), qPrintable(members.getReturnMsg()));
    // Together with the next check this asks for at least eleven members: ten rows fill the page,
    // and the total has to be larger than ten. With exactly ten, the first check would pass and
    // the second fail.
    QCOMPARE(members.getBody().organs.size(), pageSize);
    QVERIFY(members.getRecordsCount() > pageSize);
    ApiResponse<CimOrganBody> offline;
    ApiService::instance()->getCimOrganList(1, pageSize, QString(), 0, customers, 0, 0, 0, &offline);
    QVERIFY2(offline.isSuccess(), qPrintable(offline.getReturnMsg()));
    QCOMPARE(offline.getBody().cims.size(), pageSize);
    QVERIFY(offline.getRecordsCount() > pageSize);

    // Each group's lists hold what its counts say, so the page's count
    // stays when the group is opened.
    for (const OrganGroups &group : groups.getBody().organGroups) {
        ApiResponse<GroupMemberBody> listed;
        ApiService::instance()->getDefaultGroupsMember(1, pageSize, group.id, QString(), 0, 0, 0, {}, 1, 0, 0, &listed);
        QVERIFY2(listed.isSuccess(), qPrintable(group.groupName));
        // The total is compared with the group's count and the rows with the smaller of that count
        // and the page size. A group of 3 has to give a total of 3 and 3 rows, one of 14 a total
        // of 14 and 10 rows, and an empty one nothing at all.
        QCOMPARE(listed.getRecordsCount(), group.memberCount);
        QCOMPARE(listed.getBody().organs.size(), qMin(pageSize, group.memberCount));
        ApiResponse<CimOrganBody> unlisted;
        ApiService::instance()->getCimOrganList(1, pageSize, QString(), 0, group.id, 0, 0, 0, &unlisted);
        QVERIFY2(unlisted.isSuccess(), qPrintable(group.groupName));
        QCOMPARE(unlisted.getRecordsCount(), group.offlineCount);
        QCOMPARE(unlisted.getBody().cims.size(), qMin(pageSize, group.offlineCount));
    }
}

void tst_KXSandboxStory::contactProfiles()
{
    // A company listed in a contact group is a friend on its page; one met
    // only in a conversation is not.
    ApiResponse<OrganGroupsBody> groups;
    ApiService::instance()->getDefaultOrganGroups(&groups);
    QVERIFY(groups.isSuccess());
    // Company ids gathered from the first ten members of each group; a set, as a company may be in
    // more than one. A friend listed further down would be missing here and be taken for a
    // stranger below, so the friends among organIds() need to be on a first page.
    QSet<int> listed;
    for (const OrganGroups &group : groups.getBody().organGroups) {
        ApiResponse<GroupMemberBody> members;
        ApiService::instance()->getDefaultGroupsMember(1, 10, group.id, QString(), 0, 0, 0, {}, 1, 0, 0, &members);
        for (const FriendInfo &member : members.getBody().organs)
            listed.insert(member.id);
    }
    QVERIFY(!listed.isEmpty());
    for (const int organ : KXSandboxData::organIds()) {
        ApiResponse<OrganFullInfoBody> profile;
        ApiService::instance()->getOrganFullInfo(organ, &profile);
        QVERIFY2(profile.isSuccess(), qPrintable(profile.getReturnMsg()));
        QCOMPARE(profile.getBody().organ.id, organ);
        QVERIFY(!profile.getBody().organ.organName.isEmpty());
        // Compares two truth values, so it fails both ways: for a listed company whose page denies
        // the friendship, and for an unlisted one whose page claims it.
        QCOMPARE(profile.getBody().isOrganFriends == 1, listed.contains(organ));
    }
}

namespace {

// The body of an operation's reply as a map; empty when it failed.
template<typename Body, typename Call>
QVariantMap bodyOf(Call call)
{
    // Body is named by the caller because it cannot be deduced from the lambda; the lambda takes
    // its reply as auto, so one helper serves each of the record types. The call has to fill the
    // response before it returns, since the result is read on the next line.
    ApiResponse<Body> response;
    call(ApiService::instance(), &response);
    return response.isSuccess() ? response.getBody().toMap() : QVariantMap();
}

} // namespace

void tst_KXSandboxStory::companiesTellOneStory_data()
{
    // What a window of the client asks, and a text of the demo story its
    // answer must hold.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");

    // The first text selects the branch in companiesTellOneStory and must match it letter for
    // letter; the second is looked for in the whole reply. A row whose operation has no branch
    // leaves the body empty and fails on the missing text.
    QTest::newRow("a company's employees")        << "employees" << "张涛";
    QTest::newRow("the user's colleagues")        << "colleagues" << "刘芳";
    QTest::newRow("the friend companies")         << "friend companies" << "宁波顺达";
    QTest::newRow("the business groups")          << "unions" << "华东配件群";
    QTest::newRow("the groups the user's company runs") << "run unions" << "恒通配件联盟";
    QTest::newRow("a business group's details")   << "union" << "华东配件群";
    QTest::newRow("a business group's members")   << "union members" << "杭州恒力轴承有限公司";
    QTest::newRow("a business group's notices")   << "union notices" << "年末盘点安排";
    QTest::newRow("one notice of a group")        << "union notice" << "春节物流停运通知";
    QTest::newRow("the tags")                     << "tags" << "重点客户";
    QTest::newRow("a tag's companies")            << "tag members" << "广州骏通";
    QTest::newRow("a friend's tags")              << "friend tags" << "重点客户";
    QTest::newRow("a contact group's tags")       << "group tags" << "月结客户";
    QTest::newRow("the add-friend search")        << "search" << "成都德利行汽配有限公司";
    QTest::newRow("the service's recommendations") << "recommended" << "温州瑞丰车配";
    QTest::newRow("a friend request")             << "requests" << "温州瑞丰车配";
    QTest::newRow("a conversation's inquiries")   << "inquiries" << "前刹车片";
    QTest::newRow("who quotes in a conversation") << "quoter" << "恒通汽配";
    // The chat's call button: the peer's own number, not one for everybody.
    QTest::newRow("a peer's phone")               << "peer phone" << "13957420488";
    // Asked by a different operation than the row above, though both answers are bare strings and
    // share one branch of the test.
    QTest::newRow("a business group's phone")     << "union phone" << "0571-86660012";
}

void tst_KXSandboxStory::companiesTellOneStory()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    using Api = ApiService;
    // Each branch reduces its reply to this map, whatever record type it came as, so the checks on
    // the text below are written once and hold for all rows.
    QVariantMap body;
    if (operation == QLatin1String("employees"))
        body = bodyOf<OrganMemberBody>([](Api *api, auto *r) { api->getOrganMember(6001, 1, 0, r); });
    else if (operation == QLatin1String("colleagues"))
        body = bodyOf<OrganMemberBody>([](Api *api, auto *r) { api->getColleagueList(QString(), r); });
    else if (operation == QLatin1String("friend companies"))
        body = bodyOf<SimpleOrganBody>([](Api *api, auto *r) { api->getFriendOrgan(0, QString(), 1, 20, r); });
    else if (operation == QLatin1String("unions"))
        body = bodyOf<BusinessGroupBody>([](Api *api, auto *r) { api->getBusinessGroupList(r); });
    else if (operation == QLatin1String("run unions"))
        body = bodyOf<BusinessGroupBody>([](Api *api, auto *r) { api->getManagerBusiGroupList(r); });
    else if (operation == QLatin1String("union"))
        body = bodyOf<BusinessGroupDetailBody>([](Api *api, auto *r) { api->getBusinessGroupDetail(31, 1, 1, 1, r); });
    else if (operation == QLatin1String("union members"))
        body = bodyOf<BusiGroupMembersBody>([](Api *api, auto *r) { api->getBusiGroupMembers(31, QString(), 0, r); });
    else if (operation == QLatin1String("union notices"))
        body = bodyOf<GrpAdBody>([](Api *api, auto *r) { api->getGrpAnnouncementList(31, r); });
    else if (operation == QLatin1String("union notice"))
        body = bodyOf<GrpAdDetail>([](Api *api, auto *r) { api->getGrpAnnouncementDetail(31, 302, r); });
    else if (operation == QLatin1String("tags"))
        body = bodyOf<LabelExtBody>([](Api *api, auto *r) { api->getAllLabelList(r); });
    else if (operation == QLatin1String("tag members"))
        body = bodyOf<LabelMemberBody>([](Api *api, auto *r) { api->getLabelMembers(51, 1, 20, r); });
    else if (operation == QLatin1String("friend tags"))
        body = bodyOf<OrganLabelExtBody>([](Api *api, auto *r) { api->getLabelList(7300, r); });
    else if (operation == QLatin1String("group tags"))
        body = bodyOf<GroupMemberBody>([](Api *api, auto *r) {
            // The tags are looked for in the member list of contact group 41, since they come with
            // the companies and not from an operation of their own.
            api->getDefaultGroupsMember(1, 10, 41, QString(), 0, 0, 0, {}, 1, 0, 0, r);
        });
    else if (operation == QLatin1String("search"))
        body = bodyOf<OrganListBody>([](Api *api, auto *r) { api->findOrgan(QStringLiteral("德利"), r); });
    else if (operation == QLatin1String("recommended"))
        body = bodyOf<OrganInfoExtBody>([](Api *api, auto *r) { api->getServiceOrgans(r); });
    else if (operation == QLatin1String("requests"))
        body = bodyOf<FriendRequestsBody>([](Api *api, auto *r) { api->getFriendRequests(r); });
    else if (operation == QLatin1String("inquiries"))
        body = bodyOf<InquiryInfoBody>([](Api *api, auto *r) {
            // Asks with the full room address, and gives the present moment as the last time, so
            // the inquiries of the story have to be dated no later than now to be found in it.
            api->getInqInfoFromRoomid(KXSandboxData::conversations().first().room + QStringLiteral("@muc.")
                                              + KXSandbox::domain(),
                                      0, QStringLiteral("1"), 1, 0, QDateTime::currentMSecsSinceEpoch(), r);
        });
    else if (operation == QLatin1String("peer phone") || operation == QLatin1String("union phone")) {
        // These two operations answer with a plain string, which has no toMap, so bodyOf cannot
        // take them. The number is put into the map under a key of its own and then goes through
        // the same checks as the records.
        ApiResponse<QString> phone;
        if (operation == QLatin1String("peer phone"))
            ApiService::instance()->getTradeUserPhone(QStringLiteral("20488"), &phone);
        else
            ApiService::instance()->getUnionServicePhone(QStringLiteral("12"), &phone);
        if (phone.isSuccess())
            body.insert(QStringLiteral("phone"), phone.getBody());
    } else if (operation == QLatin1String("quoter"))
        body = bodyOf<SPInfo>([](Api *api, auto *r) {
            // This operation is given the bare room name, without the "@muc." part that the
            // inquiries of the same conversation are asked with.
            api->getSPInfoFromRoomid(KXSandboxData::conversations().first().room, r);
        });

    // Compact output is needed further down: the pattern for user ids expects the digits directly
    // after the colon, and indented JSON puts a space there, so it would find no ids and check
    // nobody. Chinese text is written as it is and not escaped, which lets the expected words be
    // found.
    const QString text = QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
    QVERIFY2(text.contains(expected), qPrintable(text));
    // No generic record's placeholder ("nickName-3213") anywhere in it.
    const QRegularExpressionMatch placeholder =
            QRegularExpression(QStringLiteral("\"[A-Za-z]+-[0-9]+\"")).match(text);
    // The pattern takes a whole quoted value of letters, a dash and digits. A phone number with a
    // dash does not match, because it has digits where the letters should be.
    QVERIFY2(!placeholder.hasMatch(), qPrintable(placeholder.captured()));
    // Every person named is one the user look-up knows by the same name.
    const QRegularExpression userIds(QStringLiteral("\"(?:userId|userID|sendUID)\":([0-9]+)"));
    // Runs over every match in the reply, as one answer can name several people. Ids written as
    // JSON numbers match, quoted ones do not. Zero is passed over as no person, and a nickname
    // beginning with "nickName-" gives away a generic record, that is, someone the look-up does
    // not know.
    for (auto ids = userIds.globalMatch(text); ids.hasNext();) {
        const int id = ids.next().captured(1).toInt();
        if (id == 0)
            continue;
        ApiResponse<SessionUserInfo> user;
        ApiService::instance()->getUserInfo(id, &user);
        QVERIFY2(user.isSuccess() && !user.getBody().nickName.startsWith(QLatin1String("nickName-")),
                 qPrintable(QString::number(id)));
    }
}

// The chat icon on a company's page asks for the company's members (type 2)
// and opens the chat of the first with the logged-in user: for a company the
// user has a one-to-one conversation with, that is the person of that
// conversation, whom the user look-up by IM user names the same.
void tst_KXSandboxStory::companyContactIsTheConversationsPeer()
{
    // The user's side of the conversations' ids: the logged-in user.
    const KXSandbox::DemoUser demo = KXSandbox::demoUsers().first();
    // The own ids are taken from the login's answer and not written down here, so the room ids are
    // tested against what the client itself would learn.
    ApiResponse<LoginRespBody> login;
    ApiService::instance()->login(demo.account, demo.password, &login);
    QVERIFY2(login.isSuccess(), qPrintable(login.getReturnMsg()));
    const int ownUser = login.getBody().user.id;
    const int ownOrgan = login.getBody().organ.id;
    int checked = 0;
    for (const KXSandboxData::Conversation &conversation : KXSandboxData::conversations()) {
        const QStringList parts = conversation.room.split(QLatin1Char('_'));
        // Leaves out group rooms and any id of another shape. The count of six parts also guards
        // the fixed positions read below, up to index 5.
        if (!conversation.room.startsWith(QLatin1String("organ_0_")) || parts.size() != 6)
            continue;
        // The id holds the two companies and then their two users, in matching order. With own
        // company 5120, organ_0_7300_5120_31877_10231 has the own side second: the other company
        // is part 2 (7300), the peer part 4 (31877) and the own user part 5 (10231). With the own
        // side first, they are parts 3, 5 and 4.
        const bool ownFirst = parts.at(2).toInt() == ownOrgan;
        const int organ = parts.at(ownFirst ? 3 : 2).toInt();
        const int peer = parts.at(ownFirst ? 5 : 4).toInt();
        QCOMPARE(parts.at(ownFirst ? 4 : 5).toInt(), ownUser);
        ApiResponse<OrganMemberBody> members;
        ApiService::instance()->getOrganMember(organ, 2, 0, &members);
        // The list must be known to hold someone before first() is called on it, which an empty
        // list does not allow.
        QVERIFY2(members.isSuccess() && !members.getBody().employeeList.isEmpty(), qPrintable(conversation.room));
        const EmployeeExt first = members.getBody().employeeList.first();
        QCOMPARE(first.userId, peer);
        ApiResponse<SessionUserInfo> user;
        // Goes back from the member's IM user to a person, and number, nickname and company all
        // have to come out the same. The chat is opened with this id, so a difference would put
        // another person's name on it.
        ApiService::instance()->getUserInfo(first.buId, &user);
        QVERIFY2(user.isSuccess(), qPrintable(first.buId));
        QCOMPARE(user.getBody().userId, peer);
        QCOMPARE(user.getBody().nickName, first.nickName);
        QCOMPARE(user.getBody().organId, organ);
        ++checked;
    }
    // The loop skips whatever does not fit, so without this it would pass even if no conversation
    // fitted.
    QVERIFY(checked >= 3);
}

void tst_KXSandboxStory::serviceRoom()
{
    // The customer-service room in the form the client knows it by, with
    // the user and the staff as members and a history to show.
    ApiResponse<QString> room;
    ApiService::instance()->getServiceChatRoomId(&room);
    QVERIFY2(room.isSuccess(), qPrintable(room.getReturnMsg()));
    const QString id = room.getBody() + QStringLiteral("@muc.") + KXSandbox::domain();
    // The type is worked out from the id alone, so this fails if the room's name loses the form
    // the client recognises.
    QCOMPARE(ChatSession::busiTypeOf(id), SessionService);
    ApiResponse<ServiceRespBody> staff;
    ApiService::instance()->getServiceStaff(0, &staff);
    QVERIFY2(staff.isSuccess(), qPrintable(staff.getReturnMsg()));
    ApiResponse<ChatRoomDetail> detail;
    ApiService::instance()->getChatRoomDetail(id, 1, &detail);
    QVERIFY2(detail.isSuccess(), qPrintable(detail.getReturnMsg()));
    QStringList members;
    for (const ChatMemberInfo &member : detail.getBody().list)
        members << member.buId + QLatin1Char('@') + KXSandbox::domain();
    // Exactly two members, and the next two checks name both, so nobody else can be in the room.
    // The bare ids were given the domain above because the staff's address comes as a full one.
    QCOMPARE(members.size(), 2);
    QVERIFY(members.contains(KXSandbox::demoUsers().first().imUser + QLatin1Char('@') + KXSandbox::domain()));
    QVERIFY(members.contains(staff.getBody().userJId));
    ApiResponse<MsgRecordsBody> history;
    ApiService::instance()->getChatRoomMessages(id, QString(), 20, false, &history);
    QVERIFY2(history.isSuccess(), qPrintable(history.getReturnMsg()));
    QVERIFY(!history.getBody().msgList.isEmpty());
}

void tst_KXSandboxStory::noticesWaitForTheFirstUser()
{
    // Built anew for the present moment, for their kinds and their number. The sandbox published
    // its own set earlier, so the comparison below needs notices() to give the same number
    // whatever time it is passed.
    const QList<QByteArray> notices = KXSandboxData::notices(QDateTime::currentDateTime());
    QSet<int> kinds;
    for (const QByteArray &notice : notices)
        kinds.insert(QJsonDocument::fromJson(notice).object().value(QStringLiteral("noticeType")).toInt());
    // A set drops repeats: each of the five kinds has to occur at least once and no other may,
    // while several notices of one kind are fine.
    QCOMPARE(kinds, (QSet<int>{100, 200, 300, 500, 600}));

    // Published before anyone logged in, they arrive from the notice service
    // at the first login.
    const KXSandbox::DemoUser user = KXSandbox::demoUsers().first();
    KXXmppPeer client;
    QVERIFY(client.start(QStringLiteral("127.0.0.1"), m_sandbox.xmppPort(), KXSandbox::domain(), m_sandbox.caFile(),
                         user.imUser, user.imPassword));
    // Other stanzas reach the client at login too, so a notice is told by both its sender, the
    // pubsub host, and the kx:notice in its payload.
    const auto isNotice = [](const QJsonObject &s) {
        return s.value(QStringLiteral("from")).toString() == QStringLiteral("pubsub.") + KXSandbox::domain()
               && s.value(QStringLiteral("xml")).toString().contains(QLatin1String("kx:notice"));
    };
    QTRY_COMPARE_WITH_TIMEOUT(client.count(isNotice), notices.size(), 15000);
}

void tst_KXSandboxStory::demoUsersChatAndShareTheRoom()
{
    const QList<KXSandbox::DemoUser> users = KXSandbox::demoUsers();
    QVERIFY(users.size() >= 2);
    KXXmppPeer first;
    KXXmppPeer second;
    // Returns whether the login worked, so that each use can be checked where it stands and a
    // failure points to the right user.
    const auto start = [this](KXXmppPeer &peer, const KXSandbox::DemoUser &user) {
        return peer.start(QStringLiteral("127.0.0.1"), m_sandbox.xmppPort(), KXSandbox::domain(),
                          m_sandbox.caFile(), user.imUser, user.imPassword);
    };
    QVERIFY(start(first, users.at(0)));
    QVERIFY(start(second, users.at(1)));

    second.send(QStringLiteral("<message type='chat' to='%1@%2' id='hello'><body>你好</body></message>")
                    .arg(users.at(0).imUser, KXSandbox::domain()));
    // The message is recognised by the id it was sent with, as the first user receives other
    // stanzas as well. It has to come once, not twice.
    QTRY_VERIFY_WITH_TIMEOUT(first.count([](const QJsonObject &s) {
                                 return s.value(QStringLiteral("id")).toString() == QLatin1String("hello");
                             }) == 1,
                             15000);

    // The room outlived its maker's session and lets the first user in.
    const QString room = KXSandbox::roomId() + QStringLiteral("@muc.") + KXSandbox::domain();
    first.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                   .arg(room, users.at(0).imUser));
    // Presence in a room comes from the room's address followed by a slash and a nickname, hence
    // the comparison of the beginning only.
    const auto fromRoom = [&room](const QJsonObject &s) {
        return s.value(QStringLiteral("name")).toString() == QLatin1String("presence")
               && s.value(QStringLiteral("from")).toString().startsWith(room);
    };
    QTRY_VERIFY_WITH_TIMEOUT(first.count(fromRoom) > 0, 15000);
    // A refusal is presence from the room too, so the wait above would accept it. This one makes
    // sure that what came was not an error.
    QCOMPARE(first.count([&](const QJsonObject &s) {
                 return fromRoom(s) && s.value(QStringLiteral("type")).toString() == QLatin1String("error");
             }),
             0);
}

// A room the client makes is answered with its own name and members: the
// maker and whom the room service lets in, less whom the JSON-API was told
// to take out or who left.
void tst_KXSandboxStory::roomsKeepTheirMembers()
{
    const KXSandbox::DemoUser maker = KXSandbox::demoUsers().first();
    const QString muc = QStringLiteral("@muc.") + KXSandbox::domain();
    const QString room = QStringLiteral("tev_1_sandboxnew");
    const QString own = maker.imUser + QLatin1Char('@') + KXSandbox::domain();
    ApiResponse<GroupChat> made;
    // Takes the bare room name and the full address of the maker. The answer is expected with the
    // bare form of both, as the checks below show.
    ApiService::instance()->createChatRoom(room, QStringLiteral("轮毂询价"), own, own, 0, &made);
    QVERIFY(made.isSuccess());
    // The answer names the room made, as the client logs and keeps it.
    QCOMPARE(made.getBody().info.roomId, room);
    QCOMPARE(made.getBody().info.title, QStringLiteral("轮毂询价"));
    QCOMPARE(made.getBody().info.createBuId, maker.imUser);

    // The maker makes the room at the room service and lets two others in.
    KXXmppPeer peer;
    QVERIFY(peer.start(QStringLiteral("127.0.0.1"), m_sandbox.xmppPort(), KXSandbox::domain(), m_sandbox.caFile(),
                       maker.imUser, maker.imPassword));
    // Joining a room that does not exist creates it and makes the one who joins its owner. This
    // has to be sent before the member changes, which the room service takes from an owner and for
    // a room it has.
    peer.send(QStringLiteral("<presence to='%1/%2'><x xmlns='http://jabber.org/protocol/muc'/></presence>")
                  .arg(room + muc, maker.imUser));
    for (const QString &member : {QStringLiteral("u31877"), QStringLiteral("u45210")}) {
        // The member's name also serves as the id of the request, which keeps the two ids
        // different. All three values are filled in by one call of arg, so %3 can be used twice.
        peer.send(QStringLiteral("<iq type='set' id='%3' to='%1'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                                 "<item affiliation='member' jid='%3@%2'/></query></iq>")
                      .arg(room + muc, KXSandbox::domain(), member));
    }
    // Asks anew each time it is called, which is what lets it be polled. The answer becomes one
    // line, such as the title, a colon and "u10231(owner),u31877,u45210", so a wrong name, a
    // missing member and a lost owner mark all show in one comparison.
    const auto members = [&] {
        ApiResponse<ChatRoomDetail> detail;
        ApiService::instance()->getChatRoomDetail(room + muc, 1, &detail);
        QStringList ids;
        for (const ChatMemberInfo &member : detail.getBody().list)
            ids << member.buId + (member.isDomains != 0 ? QStringLiteral("(owner)") : QString());
        // The room service reports the members one by one, in no set order.
        ids.sort();
        return detail.getBody().info.title + QLatin1Char(':') + ids.join(QLatin1Char(','));
    };
    const QString title = QStringLiteral("轮毂询价:");
    // Polled because the members take a detour: the room service handles the two requests and then
    // reports them to the JSON-API. The removals further down go to the JSON-API itself and are
    // compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(members(), title + maker.imUser + QStringLiteral("(owner),u31877,u45210"), 15000);
    // Members as the user look-up knows them, with their names.
    ApiResponse<ChatRoomDetail> detail;
    // Asked by the bare name this time, where the polling used the full address; both have to find
    // the same room.
    ApiService::instance()->getChatRoomDetail(room, 1, &detail);
    const auto named = std::find_if(detail.getBody().list.cbegin(), detail.getBody().list.cend(),
                                    [](const ChatMemberInfo &member) { return member.buId == QLatin1String("u31877"); });
    // Without a match the iterator is at the end of the list and must not be read, so this comes
    // before the nickname.
    QVERIFY(named != detail.getBody().list.cend());
    QCOMPARE(named->nickName, QStringLiteral("陈刚"));
    QCOMPARE(detail.getBody().info.roomId, room);

    // The owner takes one out; the other leaves by himself.
    const QString at = QLatin1Char('@') + KXSandbox::domain();
    ApiResponse<void *> removed;
    // With 1 the first argument is the owner who acts and the list holds whom to take out. The
    // call further down passes 2 and an empty list, and there the first argument is the member who
    // leaves.
    ApiService::instance()->removeChatMember(own, room + muc, 1, {QStringLiteral("u31877") + at}, KXSandbox::domain(),
                                             &removed);
    QVERIFY(removed.isSuccess());
    QCOMPARE(members(), title + maker.imUser + QStringLiteral("(owner),u45210"));
    ApiResponse<void *> left;
    ApiService::instance()->removeChatMember(QStringLiteral("u45210") + at, room + muc, 2, {}, KXSandbox::domain(),
                                             &left);
    QVERIFY(left.isSuccess());
    QCOMPARE(members(), title + maker.imUser + QStringLiteral("(owner)"));
    // The demo room keeps its own details.
    ApiResponse<ChatRoomDetail> demo;
    // Guards against a mix-up between rooms: after all the changes above, the demo room must still
    // answer with a title of its own and not with the new room's.
    ApiService::instance()->getChatRoomDetail(KXSandbox::roomId() + muc, 1, &demo);
    QVERIFY(demo.isSuccess());
    QVERIFY(!demo.getBody().info.title.isEmpty());
    QVERIFY(demo.getBody().info.title != QLatin1String("轮毂询价"));
    peer.stop();
}

void tst_KXSandboxStory::writesChinaTime_data()
{
    QTest::addColumn<QDateTime>("now");
    // Needs the started sandbox, which is there because QtTest runs initTestCase before it asks
    // for any rows.
    QTest::newRow("this sandbox's start") << m_sandbox.storyStart();
    // The times are given in UTC and China is eight hours ahead, so this is 09:30 there. The next
    // row, 16:03 on the 16th, is 00:03 on the 17th in China but 11:03 on the 16th in New York, so
    // a date taken from the wrong zone shows.
    QTest::newRow("a China morning") << QDateTime(QDate(2026, 12, 17), QTime(1, 30), Qt::UTC);
    QTest::newRow("just after China's midnight, still yesterday elsewhere")
            << QDateTime(QDate(2026, 12, 16), QTime(16, 3), Qt::UTC);
    // New York's clocks jumped from 2:00 to 3:00 at 07:00 UTC that day, half an hour before this
    // moment, so local times within that hour do not exist there.
    QTest::newRow("the morning New York's clocks go forward") << QDateTime(QDate(2026, 3, 8), QTime(7, 30), Qt::UTC);
}

// The service writes its times without a zone, in China time: so does the
// sandbox, whatever the machine's zone (this test runs in New York's).
void tst_KXSandboxStory::writesChinaTime()
{
    QFETCH(QDateTime, now);
    QVERIFY(now.isValid());
    // Bounds the error from both sides. For the row at 16:03 UTC, a notice written in New York
    // time as 11:03 but read as China time would be 03:03 UTC, thirteen hours old and far over the
    // hour allowed at the end. The opposite mistake moves it into the future, which the check
    // inside the loop catches.
    QDateTime newest;
    for (const QByteArray &notice : KXSandboxData::notices(now)) {
        const QString text = QJsonDocument::fromJson(notice).object().value(QStringLiteral("createTime")).toString();
        const QDateTime time = BeiJingTime::fromServerTime(text);
        QVERIFY2(time.isValid(), qPrintable(text));
        QVERIFY2(time <= now, qPrintable(text));
        // Keeps the latest time seen, so the notices may come in any order; the first one is taken
        // because nothing valid is held yet.
        if (!newest.isValid() || time > newest)
            newest = time;
    }
    // The newest notice is minutes old: read in another zone it would be
    // hours off.
    QVERIFY2(newest.secsTo(now) < 3600, qPrintable(newest.toString(Qt::ISODate)));
}

// A GUI application, as kxsandbox runs, so the logos get their letters.
QTEST_MAIN(tst_KXSandboxStory)
#include "tst_KXSandboxStory.moc"
