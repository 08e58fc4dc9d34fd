/*
 * Drives the CFriendsImpl singleton through a platform that initTestCase sets up once, with memory
 * persistence and a local fake of the back end. Saved records are read back from the shared
 * context as companies, unions or users. Picture tests compare the local file name, the key, and
 * the task found in the object store's queue; download tests write a file, report it as finished
 * and watch signals and disk. Context and queue outlive each test, so the records carry ids that
 * differ from test to test.
 */
#include "business/people/CFriendsImpl.h"

#include "business/api/records/BusinessGroupInfo.h"
#include "business/api/records/EmployeeExt.h"
#include "business/api/records/FriendInfo.h"
#include "business/api/records/FriendRequest.h"
#include "business/api/records/OrganDetails.h"
#include "business/api/records/OrganEmployeeInfo.h"
#include "business/api/records/OrganFriendInfo.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/api/records/OrganInfo.h"
#include "business/api/records/SimpleOrgan.h"
#include "business/api/records/UserInfo.h"
#include "business/context/DataContext.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/services/KXBusiUtils.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUnion.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <functional>
#include <limits>

using Save = std::function<void()>;
// Makes the function type usable as a test data column. The macro has to stand at global scope, so
// it comes before the unnamed namespace.
Q_DECLARE_METATYPE(Save)

namespace {

// Doubles as the name of the logged-in user's folder: initTestCase gives this phone to the current
// user, and userFile builds the expected paths from it.
const QString kOwnPhone = QStringLiteral("13800000000");
constexpr int kOwnUserId = 7;
constexpr int kOwnOrganId = 900;

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

CFriendsImpl *store()
{
    return CFriendsImpl::instance();
}

// A file below the logged-in user's folder.
QString userFile(const QString &relative)
{
    return KXAppPaths::path(QStringLiteral("rec/files/%1/%2").arg(kOwnPhone, relative));
}

// Flattens the name and the whole "business" parameter group into one map. Since every stored
// parameter is taken over, a field too many fails the comparison just as a missing one does. A
// null object gives an empty map, which is how the rows that expect nothing stored are checked.
QVariantMap objectFields(const ValueObject *object)
{
    QVariantMap fields;
    if (!object)
        return fields;
    fields.insert(QStringLiteral("showname"), object->getName());
    const QHash<QString, QVariant> business = object->getExtendParams(QStringLiteral("business"));
    for (auto it = business.cbegin(); it != business.cend(); ++it)
        fields.insert(it.key(), it.value());
    return fields;
}

// Unlike objectFields, this lists a fixed set of keys for any user that exists, so the expected
// maps must name all of them, empty ones included.
QVariantMap userFields(const KXUser *user)
{
    if (!user)
        return QVariantMap();
    return {{QStringLiteral("showname"), user->getName()},   {QStringLiteral("nick"), user->getNick()},
            {QStringLiteral("phone"), user->getPhone()},     {QStringLiteral("isBoss"), user->getIsBoss()},
            {QStringLiteral("userId"), user->getExtID()},    {QStringLiteral("staffName"), user->getStaffName()},
            {QStringLiteral("presence"), user->getStatus()}, {QStringLiteral("status_describe"), user->getStatusSdec()},
            {QStringLiteral("org_id"), user->getOrgId()},    {QStringLiteral("org_name"), user->getOrgName()},
            {QStringLiteral("org_short_name"), user->getOrgsName()}, {QStringLiteral("avatar_local"), user->getAvatar()}};
}

// Extend-parameter values compare as text so that a stored int and an
// expected int written as text meet.
QVariantMap asText(const QVariantMap &map)
{
    // Numbers meet their text this way, 4 and "4" for instance, but a bool becomes "true" or
    // "false" and so does not equal 1 or 0.
    QVariantMap text;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        text.insert(it.key(), it.value().toString());
    return text;
}

// Gives an empty string when nothing is queued under the address, so a missing task shows as a
// failed path comparison and not as a crash.
QString queuedLocal(const QString &url)
{
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(url);
    return task ? task->fileInfo.m_localPath : QString();
}

// resultType and status differ on purpose of the comparison: the two business-group rows expect 3
// in one case and 5 in the other, which shows which field each save method reads.
BusinessGroupInfo group(int id)
{
    BusinessGroupInfo info;
    info.id = id;
    info.grpName = QStringLiteral("华东配件联盟");
    info.grpAbbr = QStringLiteral("华东");
    info.resultType = 3;
    info.status = 5;
    info.type = 1;
    info.organId = 61;
    info.grpCode = QStringLiteral("G61");
    info.logo = QStringLiteral("grp/61.png");
    return info;
}

} // namespace

class tst_CFriendsImpl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveRecords_data();
    void saveRecords();
    void richerSaveIsKept();
    void fullInformationQueuesCarLogos();
    void imageNames_data();
    void imageNames();
    void imageKeys_data();
    void imageKeys();
    void uploadKeysNeverRepeat();
    void carLogoOnDiskIsNotFetched();
    void replyLogosMeetTheFolder_data();
    void replyLogosMeetTheFolder();
    void longReplyQueuesEveryLogoInOrder();
    void operateLogo();
    void downloadEvents_data();
    void downloadEvents();
    void downloadEventsArriveFromTheObjectStore();
    void organInfoFromTheBackEnd_data();
    void organInfoFromTheBackEnd();
    void avatarLabelsPaintTheStoresLogos_data();
    void avatarLabelsPaintTheStoresLogos();

private:
    // The folder that receives the pictures exists until the test object is destroyed, so files
    // written by one test are still there for the next.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_CFriendsImpl::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    // The phone becomes part of every picture path, so it has to be set before a test asks the
    // store for a name.
    context()->GetMySelf()->setPhone(kOwnPhone);
    // The current user is known in two places: the platform context holds the login id, and
    // DataContext holds the numeric user and company ids.
    UserInfo me;
    me.id = kOwnUserId;
    me.organID = kOwnOrganId;
    me.buID = QStringLiteral("100");
    DataContext::setMyself(me);
    // The fake has to be running before its address is handed to the configuration in the next
    // step.
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
}

void tst_CFriendsImpl::saveRecords_data()
{
    // Each row carries its save call as a function object. The lambdas capture by value, because
    // the records are locals of this function and are gone when saveRecords runs the call.
    QTest::addColumn<Save>("save");
    QTest::addColumn<QString>("kind"); // organ, union or user
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariantMap>("expected"); // empty: nothing is stored

    // The %1 is left open and filled with the record's id in each row.
    const QString organLogo = userFile(QStringLiteral("avatar/avatar_organize_%1@100h_100w.png"));
    const QString unionLogo = userFile(QStringLiteral("avatar/avatar_union_%1@100h_100w.png"));
    // Users are stored under their buID, but the avatar file is named after the numeric user id:
    // user "u61" gets avatar_user_61.
    const QString userAvatar = userFile(QStringLiteral("avatar/avatar_user_%1@100h_100w.png"));

    FriendInfo company;
    company.id = 11;
    company.type = 4;
    company.name = QStringLiteral("宁波顺达汽车配件有限公司");
    company.organAbbr = QStringLiteral("顺达");
    company.py = QStringLiteral("NBSD");
    company.isShare = 1;
    company.shareOrganID = 12;
    company.shareOrganName = QStringLiteral("共享方");
    company.organTypes = QStringLiteral("1,2");
    company.strictSelection = 1;
    company.logoPath = QStringLiteral("logo/organ/11_logo");
    QTest::newRow("friend company") << Save([=] { store()->OnSaveFriends(QList<FriendInfo>{company}); })
            << "organ" << "11"
            << QVariantMap{{"showname", company.name}, {"organAbbreviation", "顺达"}, {"friendInitials", "NBSD"},
                           {"friendType", 4}, {"organizeShare", 1}, {"organShareID", 12}, {"organShareName", "共享方"},
                           {"organType", "1,2"}, {"organStrictSelection", 1}, {"organizeAvatar", organLogo.arg(11)}};

    // Type 3 turns a friend into a union, stored under its own id in a separate place from
    // companies and with unionAvatar in place of organizeAvatar.
    FriendInfo alliance;
    alliance.id = 21;
    alliance.type = 3;
    alliance.name = QStringLiteral("配件联盟");
    alliance.py = QStringLiteral("PJLM");
    alliance.isCertified = 1;
    alliance.logoPath = QStringLiteral("logo/union/21_logo");
    QTest::newRow("friend union") << Save([=] { store()->OnSaveFriends(QList<FriendInfo>{alliance}); })
            << "union" << "21"
            << QVariantMap{{"showname", alliance.name}, {"friendInitials", "PJLM"}, {"friendType", 3},
                           {"certifiedStatus", 1}, {"unionAvatar", unionLogo.arg(21)}};

    // Without a logo path the organizeAvatar key must be missing altogether; an empty value would
    // already fail, since the whole maps are compared. The row also shows that type 1, like type
    // 4, is stored as a company.
    FriendInfo noLogo = company;
    noLogo.id = 13;
    noLogo.type = 1;
    noLogo.logoPath.clear();
    QVariantMap noLogoFields{{"showname", company.name}, {"organAbbreviation", "顺达"}, {"friendInitials", "NBSD"},
                             {"friendType", 1}, {"organizeShare", 1}, {"organShareID", 12},
                             {"organShareName", "共享方"}, {"organType", "1,2"}, {"organStrictSelection", 1}};
    QTest::newRow("friend company without logo") << Save([=] { store()->OnSaveFriends(QList<FriendInfo>{noLogo}); })
            << "organ" << "13" << noLogoFields;

    // A type that is neither company nor union is dropped, even though the rest of the record is
    // complete.
    FriendInfo otherType = company;
    otherType.id = 14;
    otherType.type = 5;
    QTest::newRow("friend of another type") << Save([=] { store()->OnSaveFriends(QList<FriendInfo>{otherType}); })
            << "organ" << "14" << QVariantMap();

    // In a request the type is text, not a number: "1" is saved as a company, "2" as a union, and
    // other values such as "3" are dropped.
    FriendRequest request;
    request.objectID = 31;
    request.objectName = QStringLiteral("申请方");
    request.type = QStringLiteral("1");
    request.status = 2;
    // Zero is formatted as an ordinary time and not treated as a missing one.
    request.createTime = 0;
    request.logoPath = QStringLiteral("logo/organ/31_logo");
    const QString epoch = QStringLiteral("1970-01-01 08:00:00"); // China time
    QTest::newRow("request of a company") << Save([=] { store()->OnSaveFriends(QList<FriendRequest>{request}); })
            << "organ" << "31"
            << QVariantMap{{"showname", "申请方"}, {"friendApplyTime", epoch}, {"friendStatus", 2},
                           {"organizeAvatar", organLogo.arg(31)}};

    FriendRequest unionRequest = request;
    unionRequest.objectID = 32;
    unionRequest.type = QStringLiteral("2");
    // The time is in seconds since 1970: 1700000000 is 2023-11-14 22:13:20 in UTC, and eight hours
    // more give the morning of the 15th expected below.
    unionRequest.createTime = 1700000000;
    const QString applied = QStringLiteral("2023-11-15 06:13:20"); // 1700000000 in China time
    QTest::newRow("request of a union") << Save([=] { store()->OnSaveFriends(QList<FriendRequest>{unionRequest}); })
            << "union" << "32"
            << QVariantMap{{"showname", "申请方"}, {"friendApplyTime", applied}, {"friendStatus", 2},
                           {"unionAvatar", unionLogo.arg(32)}};

    FriendRequest oddRequest = request;
    oddRequest.objectID = 33;
    oddRequest.type = QStringLiteral("3");
    QTest::newRow("request of another type") << Save([=] { store()->OnSaveFriends(QList<FriendRequest>{oddRequest}); })
            << "organ" << "33" << QVariantMap();

    OrganFriendInfo found;
    found.organID = 41;
    found.organName = QStringLiteral("搜到的公司");
    found.status = 1;
    found.isCertified = 1;
    found.organTypes = QStringLiteral("3");
    found.phone = QStringLiteral("0574-1234");
    found.logoPath = QStringLiteral("https://img.example.com/41.png");
    QTest::newRow("search result") << Save([=] { store()->OnSaveFriends(QList<OrganFriendInfo>{found}); })
            << "organ" << "41"
            << QVariantMap{{"showname", "搜到的公司"}, {"friendStatus", 1}, {"isOrganFriend", 1},
                           {"organType", "3"}, {"organizeAvatar", organLogo.arg(41)}};

    // The same data saved singly keeps other fields than the list does: phone and certificate are
    // stored here, while the list stores friendStatus and isOrganFriend instead.
    OrganFriendInfo single = found;
    single.organID = 42;
    QTest::newRow("one search result") << Save([=] { store()->OnSaveOrganize(single); })
            << "organ" << "42"
            << QVariantMap{{"showname", "搜到的公司"}, {"organizePhone", "0574-1234"}, {"organType", "3"},
                           {"organCertificate", 1}, {"organizeAvatar", organLogo.arg(42)}};

    // No logo path is set, yet the expected map has a logo file. For contact-list companies the
    // name follows from the id, unlike the friend company without logo above.
    SimpleOrgan simple;
    simple.id = 51;
    simple.organName = QStringLiteral("通讯录公司");
    simple.organAbbr = QStringLiteral("通讯");
    QTest::newRow("contact-list company") << Save([=] { store()->OnSaveFriends(QList<SimpleOrgan>{simple}); })
            << "organ" << "51"
            << QVariantMap{{"showname", "通讯录公司"}, {"organAbbreviation", "通讯"},
                           {"organizeAvatar", organLogo.arg(51)}};

    // isMain 1 becomes isBoss, and workStatus 1 becomes the presence. Company id, name and short
    // name are not in the record; they come from the arguments of the call.
    OrganEmployeeInfo employee;
    employee.buID = QStringLiteral("u61");
    employee.userID = 61;
    employee.nickName = QStringLiteral("小王");
    employee.bindPhone = QStringLiteral("13900000061");
    employee.isMain = 1;
    employee.staffName = QStringLiteral("王强");
    employee.workStatus = 1;
    QTest::newRow("employee") << Save([=] {
        store()->OnSaveUser(QStringLiteral("60"), QStringLiteral("六十公司"), QStringLiteral("六十"),
                            QList<OrganEmployeeInfo>{employee});
    }) << "user" << "u61"
       << QVariantMap{{"showname", "小王"}, {"nick", "小王"}, {"phone", "13900000061"}, {"isBoss", true},
                      {"userId", 61}, {"staffName", "王强"}, {"presence", true}, {"status_describe", ""},
                      {"org_id", "60"}, {"org_name", "六十公司"}, {"org_short_name", "六十"},
                      {"avatar_local", userAvatar.arg(61)}};

    // isOnline is 1 while workStatus is 0, so an expected presence of true shows that isOnline
    // decides for this record type. The description comes from sdesc.
    EmployeeExt online;
    online.buId = QStringLiteral("u62");
    online.userId = 62;
    online.nickName = QStringLiteral("小张");
    online.bindPhone = QStringLiteral("13900000062");
    online.staffName = QStringLiteral("张伟");
    online.isOnline = 1;
    online.workStatus = 0;
    online.sdesc = QStringLiteral("忙碌");
    QTest::newRow("employee with online state") << Save([=] {
        store()->OnSaveUser(QStringLiteral("60"), QStringLiteral("六十公司"), QStringLiteral("六十"),
                            QList<EmployeeExt>{online});
    }) << "user" << "u62"
       << QVariantMap{{"showname", "小张"}, {"nick", "小张"}, {"phone", "13900000062"}, {"isBoss", false},
                      {"userId", 62}, {"staffName", "张伟"}, {"presence", true}, {"status_describe", "忙碌"},
                      {"org_id", "60"}, {"org_name", "六十公司"}, {"org_short_name", "六十"},
                      {"avatar_local", userAvatar.arg(62)}};

    UserInfo known;
    known.id = 71;
    known.buID = QStringLiteral("u71");
    known.nickName = QStringLiteral("老李");
    known.bindPhone = QStringLiteral("13900000071");
    known.staffName = QStringLiteral("李明");
    known.workStatus = 1;
    known.organID = 52;
    // A custom key changes where the avatar is fetched from, not its local name, which stays
    // avatar_user_71.
    known.avatar = QStringLiteral("logo/user/71_custom");
    SimpleOrgan employer;
    employer.id = 52;
    employer.organName = QStringLiteral("通讯录公司");
    employer.organAbbr = QStringLiteral("通讯");
    // The employer must be saved first: the user record holds just the company id 52, and its name
    // and abbreviation are looked up in the context when the user is saved.
    QTest::newRow("user of a known company") << Save([=] {
        store()->OnSaveFriends(QList<SimpleOrgan>{employer});
        store()->OnSaveUser(known);
    }) << "user" << "u71"
            << QVariantMap{{"showname", "老李"}, {"nick", "老李"}, {"phone", "13900000071"}, {"isBoss", false},
                           {"userId", 71}, {"staffName", "李明"}, {"presence", true}, {"status_describe", ""},
                           {"org_id", "52"}, {"org_name", "通讯录公司"}, {"org_short_name", "通讯"},
                           {"avatar_local", userAvatar.arg(71)}};

    // Company 5999 is not in the context, so the id is still stored while both company names stay
    // empty.
    UserInfo stranger = known;
    stranger.id = 72;
    stranger.buID = QStringLiteral("u72");
    stranger.organID = 5999;
    QTest::newRow("user of an unknown company") << Save([=] { store()->OnSaveUser(stranger); }) << "user" << "u72"
            << QVariantMap{{"showname", "老李"}, {"nick", "老李"}, {"phone", "13900000071"}, {"isBoss", false},
                           {"userId", 72}, {"staffName", "李明"}, {"presence", true}, {"status_describe", ""},
                           {"org_id", "5999"}, {"org_name", ""}, {"org_short_name", ""},
                           {"avatar_local", userAvatar.arg(72)}};

    OrganInfo record;
    record.id = 81;
    record.organName = QStringLiteral("记录公司");
    record.organAbbr = QStringLiteral("记录");
    record.telephone = QStringLiteral("0574-81");
    record.organTypes = QStringLiteral("2");
    record.isCertified = 1;
    QTest::newRow("company record without logo") << Save([=] { store()->OnSaveOrganize(record); }) << "organ" << "81"
            << QVariantMap{{"showname", "记录公司"}, {"organAbbreviation", "记录"}, {"organizePhone", "0574-81"},
                           {"organType", "2"}, {"organCertificate", 1}};

    // Wraps the plain company record from above and adds the friend mark. With a logo path set,
    // the logo name appears too.
    OrganFullInfoBody full;
    full.organ = record;
    full.organ.id = 82;
    full.organ.logoPath = QStringLiteral("logo/organ/82_logo");
    full.isOrganFriends = 1;
    QTest::newRow("full information") << Save([=] { store()->OnSaveOrganize(full); }) << "organ" << "82"
            << QVariantMap{{"showname", "记录公司"}, {"organAbbreviation", "记录"}, {"organizePhone", "0574-81"},
                           {"organType", "2"}, {"organCertificate", 1}, {"isOrganFriend", 1},
                           {"organizeAvatar", organLogo.arg(82)}};

    // The abbreviation is filled in but missing from the expected map: this save takes over the
    // name and nothing else.
    OrganDetails details;
    details.id = 83;
    details.name = QStringLiteral("明细公司");
    details.abbr = QStringLiteral("不读");
    QTest::newRow("id and name only") << Save([=] { store()->OnSaveOrganize(details); }) << "organ" << "83"
            << QVariantMap{{"showname", "明细公司"}};

    QTest::newRow("business group of the company") << Save([=] { store()->OnSaveBusinessGroups({group(91)}); })
            << "union" << "91"
            << QVariantMap{{"showname", "华东配件联盟"}, {"unionAbbreviation", "华东"}, {"unionAuditStatus", 3},
                           {"unionType", 1}, {"unionOrganID", 61}, {"unionCode", "G61"},
                           {"unionAvatar", unionLogo.arg(91)}};
    // This save stores the status, 5, where the one above stores the resultType, 3, and it leaves
    // out abbreviation and logo although the record has both.
    QTest::newRow("business group found") << Save([=] { store()->OnSaveBusinessGroup({group(92)}); })
            << "union" << "92"
            << QVariantMap{{"showname", "华东配件联盟"}, {"unionAuditStatus", 5}, {"unionType", 1},
                           {"unionOrganID", 61}, {"unionCode", "G61"}};
}

void tst_CFriendsImpl::saveRecords()
{
    QFETCH(Save, save);
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(QVariantMap, expected);

    // The save runs first and the record is then looked up by kind and id, so a record filed under
    // the wrong kind is reported as empty.
    save();
    QVariantMap stored;
    if (kind == QLatin1String("organ"))
        stored = objectFields(context()->GetOrg(id));
    else if (kind == QLatin1String("union"))
        stored = objectFields(context()->GetUnion(id));
    else
        stored = userFields(context()->GetUser(id));
    QCOMPARE(asText(stored), asText(expected));
}

// Two saves of one company merge: the later record, which has fewer fields, replaces the name but
// must not wipe the initials and the friend type that only the first one carried.
void tst_CFriendsImpl::richerSaveIsKept()
{
    FriendInfo rich;
    rich.id = 101;
    rich.type = 1;
    rich.name = QStringLiteral("老朋友");
    rich.py = QStringLiteral("LPY");
    store()->OnSaveFriends(QList<FriendInfo>{rich});
    SimpleOrgan poor;
    poor.id = 101;
    poor.organName = QStringLiteral("老朋友（新名）");
    store()->OnSaveFriends(QList<SimpleOrgan>{poor});

    KXOrganize *organ = context()->GetOrg(QStringLiteral("101"));
    QVERIFY(organ);
    QCOMPARE(organ->getName(), QStringLiteral("老朋友（新名）"));
    QCOMPARE(organ->getExtendParam(QStringLiteral("friendInitials"), QStringLiteral("business")).toString(),
             QStringLiteral("LPY"));
    QCOMPARE(organ->getExtendParam(QStringLiteral("friendType"), QStringLiteral("business")).toInt(), 1);
}

void tst_CFriendsImpl::fullInformationQueuesCarLogos()
{
    OrganFullInfoBody body;
    body.organ.id = 111;
    OrganVehicleInfo first;
    first.makeID = QStringLiteral("M301");
    OrganVehicleInfo second;
    second.makeID = QStringLiteral("M302");
    body.organ.organVehicleList = {first, second};
    store()->OnSaveOrganize(body);

    for (const QString &make : {QStringLiteral("M301"), QStringLiteral("M302")}) {
        QCOMPARE(queuedLocal(QStringLiteral("logo/carlogo/%1.png@30h_30w.png").arg(make)),
                 userFile(QStringLiteral("CarLogo/%1@30h_30w.png").arg(make)));
    }
    // The company has nothing but an id here, and it must be stored all the same.
    QVERIFY(context()->GetOrg(QStringLiteral("111")));
}

// Kinds 0, 1, 3 and 6 take their file name from the id and ask for a scaled picture through a size
// suffix. Kinds 2, 4 and 5 use the last part of the address as the file name and ask for the
// picture as it is.
void tst_CFriendsImpl::imageNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");   // below the user's folder
    QTest::addColumn<QString>("queued"); // the download's address; empty: none

    QTest::newRow("user avatar") << 0 << "201" << "" << "avatar/avatar_user_201@100h_100w.png"
                                 << "logo/user/201_logo@100h_100w.png";
    // The caller's key replaces the default one in the queue, while the local name still depends
    // on the id alone.
    QTest::newRow("user avatar, own key") << 0 << "202" << "logo/user/202_x"
                                          << "avatar/avatar_user_202@100h_100w.png" << "logo/user/202_x@100h_100w.png";
    QTest::newRow("company logo") << 1 << "203" << "" << "avatar/avatar_organize_203@100h_100w.png"
                                  << "logo/organ/203_logo@100h_100w.png";
    QTest::newRow("company logo by address")
            << 1 << "204" << "https://img.example.com/logo/204.png" << "avatar/avatar_organize_204@100h_100w.png"
            << "https://img.example.com/logo/204.png@100h_100w.png";
    // The scheme is rewritten in the queued address, so a lookup under the plain http address
    // would not find the task.
    QTest::newRow("plain http becomes https")
            << 1 << "205" << "http://img.example.com/logo/205.png" << "avatar/avatar_organize_205@100h_100w.png"
            << "https://img.example.com/logo/205.png@100h_100w.png";
    QTest::newRow("union logo") << 3 << "206" << "" << "avatar/avatar_union_206@100h_100w.png"
                                << "logo/union/206_logo@100h_100w.png";
    QTest::newRow("car logo") << 6 << "M207" << "" << "CarLogo/M207@30h_30w.png" << "logo/carlogo/M207.png@30h_30w.png";
    QTest::newRow("company picture") << 2 << "208" << "organ/208_1700000000.jpg" << "Organize/208_1700000000.jpg"
                                     << "organ/208_1700000000.jpg";
    // The query is dropped from the file name but stays in the address, which needs it for the
    // request.
    QTest::newRow("business picture, query cut")
            << 4 << "209" << "https://img.example.com/organ/209_1_2.png?x-oss=1" << "Bussiness/209_1_2.png"
            << "https://img.example.com/organ/209_1_2.png?x-oss=1";
    QTest::newRow("message picture") << 5 << "210" << "organ/210_1_2.gif" << "Message/210_1_2.gif"
                                     << "organ/210_1_2.gif";

    const auto hashed = [](const QString &text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
    };
    // Used as it is, this id would lead out of the avatar folder. Only the local name is hashed;
    // the queue key keeps the id unchanged.
    QTest::newRow("id that climbs") << 1 << "../../../x" << ""
                                    << QStringLiteral("avatar/avatar_organize_%1@100h_100w.png").arg(hashed("../../../x"))
                                    << "logo/organ/../../../x_logo@100h_100w.png";
    QTest::newRow("car make with a slash") << 6 << "a/b" << ""
                                           << QStringLiteral("CarLogo/%1@30h_30w.png").arg(hashed("a/b"))
                                           << "logo/carlogo/a/b.png@30h_30w.png";
    QTest::newRow("file name of dots") << 2 << "211" << "organ/.." << QStringLiteral("Organize/%1").arg(hashed(".."))
                                       << "organ/..";
    // The hash covers the whole file name with its ending, and the ending is then added again, so
    // the picture type can still be read from the name.
    QTest::newRow("file name with a space keeps its type")
            << 4 << "212" << "organ/shop front.png" << QStringLiteral("Bussiness/%1.png").arg(hashed("shop front.png"))
            << "organ/shop front.png";
    QTest::newRow("file name in Chinese") << 5 << "213" << "organ/门店.jpg"
                                          << QStringLiteral("Message/%1.jpg").arg(hashed("门店.jpg")) << "organ/门店.jpg";
    // A leading dot does not start a file type: the whole name is hashed and nothing is added
    // after it.
    QTest::newRow("hidden file name") << 2 << "214" << "organ/.profile"
                                      << QStringLiteral("Organize/%1").arg(hashed(".profile")) << "organ/.profile";
    // Kinds named after their address have no file name when the address is empty. What comes back
    // is the bare avatar folder, and nothing is queued; an unknown kind gives the same result.
    QTest::newRow("picture without address") << 2 << "215" << "" << "avatar/" << "";
    QTest::newRow("unknown kind") << 9 << "216" << "organ/216.png" << "avatar/" << "";
}

void tst_CFriendsImpl::imageNames()
{
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(QString, queued);

    const QString expected = userFile(name);
    QCOMPARE(store()->getImgName(TRV_IMGTYPE(kind), id, url), expected);
    // DownloadImage must return the very name that getImgName gives, because callers look for the
    // finished picture under either one.
    QCOMPARE(store()->DownloadImage(TRV_IMGTYPE(kind), id, url), expected);
    if (queued.isEmpty()) {
        // With no download expected there is no key to look up, so the address itself is tried, or
        // the id when the address is empty.
        QVERIFY(!KXOssInterface::GetInstance()->getTaskItem(url.isEmpty() ? id : url));
        return;
    }
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(queued);
    QVERIFY(task);
    QCOMPARE(task->fileInfo.m_localPath, expected);
    // With override set, a file that is already there is fetched again and does not block the
    // download.
    QVERIFY(task->fileInfo.m_override);
    QCOMPARE(task->prior, TaskPriorNormal);
    QCOMPARE(task->taskType, TaskDownload);
}

// Logos have one fixed key per id, so a new upload replaces the old picture. The other pictures
// get a number after the id, and kinds 4 and 5 four more digits after that.
void tst_CFriendsImpl::imageKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("user avatar") << 0 << "^logo/user/77_logo$";
    QTest::newRow("company logo") << 1 << "^logo/organ/77_logo$";
    QTest::newRow("company picture") << 2 << "^organ/77_\\d{10,}$";
    QTest::newRow("union logo") << 3 << "^logo/union/77_logo$";
    QTest::newRow("business picture") << 4 << "^organ/77_\\d{10,}_\\d{4}$";
    QTest::newRow("message picture") << 5 << "^organ/77_\\d{10,}_\\d{4}$";
    QTest::newRow("car logo") << 6 << "^logo/carlogo/77\\.png$";
    // The pattern matches nothing but an empty key, which is what an unknown kind must give.
    QTest::newRow("unknown kind") << 7 << "^$";
}

void tst_CFriendsImpl::imageKeys()
{
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    const QString key = store()->getImgUrl(TRV_IMGTYPE(kind), QStringLiteral("77"));
    QVERIFY2(QRegularExpression(pattern).match(key).hasMatch(), qPrintable(key));
}

void tst_CFriendsImpl::uploadKeysNeverRepeat()
{
    // Many uploads for one id within the same second each get a key of their own.
    QSet<QString> keys;
    for (int i = 0; i < 20; ++i) {
        keys.insert(store()->getImgUrl(TRV_IMG_ORGAN_PHOTO, QStringLiteral("5")));
        keys.insert(store()->getImgUrl(TRV_IMG_BUSINESS, QStringLiteral("5")));
        keys.insert(store()->getImgUrl(TRV_IMG_MESSAGE, QStringLiteral("5")));
    }
    // 20 rounds with three keys each make 60. The set drops duplicates, so a smaller size means
    // that a key was repeated, within one kind or between the three, which all start with
    // organ/5_.
    QCOMPARE(keys.size(), 60);
    // The result has exactly the length asked for, in digits, and a length of zero gives an empty
    // string.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$")).match(store()->getRandomString(6)).hasMatch());
    QCOMPARE(store()->getRandomString(0), QString());
    QCOMPARE(store()->getSericesName(3), QString());
}

// A car logo already on disk is not fetched again, unlike a company logo, which is queued even
// when an earlier download exists. The name is still returned, so the caller can show the file at
// once.
void tst_CFriendsImpl::carLogoOnDiskIsNotFetched()
{
    const QString name = store()->getImgName(TRV_IMG_CARLOGO, QStringLiteral("M400"), QString());
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    const QString key = store()->getImgUrl(TRV_IMG_CARLOGO, QStringLiteral("M400"));
    QCOMPARE(store()->DownloadImage(TRV_IMG_CARLOGO, QStringLiteral("M400"), key), name);
    // The queue key would be the picture key plus the size suffix, so that is the address to look
    // under.
    QVERIFY(!KXOssInterface::GetInstance()->getTaskItem(key + QStringLiteral("@30h_30w.png")));
}

void tst_CFriendsImpl::replyLogosMeetTheFolder_data()
{
    QTest::addColumn<QString>("present"); // what the logo's name already is in the folder
    QTest::addColumn<bool>("named");      // the contact keeps a logo file
    QTest::addColumn<bool>("queued");

    QTest::newRow("nothing") << "" << true << true;
    QTest::newRow("an earlier download") << "file" << true << true;
    // A folder with the logo's name keeps the contact's logo name but prevents the download.
    QTest::newRow("a folder") << "folder" << true << false;
    // A link that leads elsewhere costs the contact both: the logo name is empty and nothing is
    // queued.
    QTest::newRow("a link out of the folder") << "link" << false << false;
}

// A whole reply is saved at once; a name already in the folder is judged as
// it is for a single picture.
void tst_CFriendsImpl::replyLogosMeetTheFolder()
{
    QFETCH(QString, present);
    QFETCH(bool, named);
    QFETCH(bool, queued);

    // The counter lives on between data rows, so each row gets a new id, starting with 3001. A
    // contact or task left by an earlier row would otherwise answer the checks.
    static int nextId = 3000;
    const int id = ++nextId;
    const QString name = userFile(QStringLiteral("avatar/avatar_organize_%1@100h_100w.png").arg(id));
    // Declared at function level so that the link's target still exists when the contacts are
    // saved.
    QTemporaryDir outside;
    if (present == QLatin1String("file")) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("png");
    } else if (present == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(name));
    } else if (present == QLatin1String("link")) {
        QFile target(outside.filePath(QStringLiteral("logo.png")));
        // Opening for writing creates the file, so the link points to something real.
        QVERIFY(target.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(target.fileName(), name));
    }

    QList<SimpleOrgan> organs;
    for (int i = 0; i < 3; ++i) {
        SimpleOrgan organ;
        // The contact under test stands in the middle of the reply. For id 3001 the three ids are
        // 3101, 3001 and 3301, so the last one shows that the store carries on after a name it
        // refuses.
        organ.id = i == 1 ? id : id + 100 * (i + 1);
        organ.organName = QStringLiteral("配件商行%1").arg(organ.id);
        organs << organ;
    }
    store()->OnSaveFriends(organs);

    const QString avatar = context()->GetOrg(QString::number(id))
                                   ->getExtendParam(QStringLiteral("organizeAvatar"), QStringLiteral("business"))
                                   .toString();
    QCOMPARE(avatar, named ? name : QString());
    // The name for a single picture must agree with the one saved from the reply, including the
    // empty name for a link.
    QCOMPARE(store()->getImgName(TRV_IMG_ORGAN, QString::number(id), QString()), avatar);
    const QString key = QStringLiteral("logo/organ/%1_logo@100h_100w.png").arg(id);
    QCOMPARE(bool(KXOssInterface::GetInstance()->getTaskItem(key)), queued);
    // The reply's other contacts are named and queued either way.
    const QString neighbour = userFile(QStringLiteral("avatar/avatar_organize_%1@100h_100w.png").arg(id + 300));
    QCOMPARE(context()->GetOrg(QString::number(id + 300))
                     ->getExtendParam(QStringLiteral("organizeAvatar"), QStringLiteral("business"))
                     .toString(),
             neighbour);
    QVERIFY(KXOssInterface::GetInstance()->getTaskItem(
            QStringLiteral("logo/organ/%1_logo@100h_100w.png").arg(id + 300)));
}

// A reply longer than the store hands to the object store at a time: every
// contact is stored under QString::number's text of its id (the extremes
// too) and its logo queued once, in the reply's order.
void tst_CFriendsImpl::longReplyQueuesEveryLogoInOrder()
{
    QList<SimpleOrgan> organs;
    for (int i = 0; i < 700; ++i) {
        SimpleOrgan organ;
        // The first id is the smallest int, whose positive counterpart does not fit in an int, so
        // a conversion that simply negates the number would fail on it. The second is a small
        // negative id, and the rest run from 500002 to 500699.
        organ.id = i == 0 ? std::numeric_limits<int>::min() : i == 1 ? -42 : 500000 + i;
        organ.organName = QStringLiteral("配件商行%1").arg(i);
        organs << organ;
    }
    organs << organs.at(5); // a repeated contact is queued once
    store()->OnSaveFriends(organs);

    int previous = -1;
    for (int i = 0; i < 700; ++i) {
        const QString id = QString::number(organs.at(i).id);
        const KXOrganize *organ = context()->GetOrg(id);
        QVERIFY2(organ, qPrintable(id));
        const QString local = userFile(QStringLiteral("avatar/avatar_organize_%1@100h_100w.png").arg(id));
        QCOMPARE(organ->getExtendParam(QStringLiteral("organizeAvatar"), QStringLiteral("business")).toString(), local);
        const std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(
                QStringLiteral("logo/organ/%1_logo@100h_100w.png").arg(id));
        QVERIFY2(task, qPrintable(id));
        QCOMPARE(task->fileInfo.m_localPath, local);
        QVERIFY(task->fileInfo.m_override);
        // Task ids that rise by exactly one show both that the order of the reply is kept and that
        // nothing else was queued in between. The first task has no predecessor to compare with.
        QVERIFY(previous < 0 || task->taskId == previous + 1);
        previous = task->taskId;
    }
}

// The operate logo is shared by all users, so it lies directly in rec/files and not in the folder
// of the logged-in user.
void tst_CFriendsImpl::operateLogo()
{
    const QString local = store()->DownloadOperateLogo();
    QCOMPARE(local, KXAppPaths::path(QStringLiteral("rec/files/agentoperatelogo.png")));
    // The expected address is built from the configured base in the way the store does it, with
    // http turned into https.
    const QString url = KXOssInterface::GetInstance()->getBaseImgUrlHeader().replace(
                                QStringLiteral("http://"), QStringLiteral("https://"))
                        + QStringLiteral("/wek/banner/chat_guide_banner_pic.png");
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(url);
    QVERIFY(task);
    QCOMPARE(task->fileInfo.m_localPath, local);
    // No overwriting here, in contrast to the pictures queued through DownloadImage.
    QVERIFY(!task->fileInfo.m_override);

    QSignalSpy arrived(store(), &CFriendsImpl::sgOperateLogoDownloaded);
    QSignalSpy images(store(), &CFriendsImpl::sgImageDownloaded);
    KXFileInfo done;
    done.setFile(local);
    // The notice is delivered by a direct call, so the signal counts can be read at once. It must
    // raise the logo's own signal and not the general picture signal as well.
    store()->OnDownloadedImage(done, 200);
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(images.count(), 0);
}

void tst_CFriendsImpl::downloadEvents_data()
{
    QTest::addColumn<QString>("file");        // below the user's folder
    QTest::addColumn<int>("queueKind");       // the store queued it with this kind; -1: another window did
    QTest::addColumn<QString>("queueId");
    QTest::addColumn<QString>("queueUrl");
    QTest::addColumn<QByteArray>("content");  // written before the notice
    QTest::addColumn<uint>("ret");
    QTest::addColumn<int>("announced");       // the kind announced; -1: none
    QTest::addColumn<bool>("kept");

    const QByteArray png("png");
    const QString own = QStringLiteral("avatar/avatar_user_%1@100h_100w.png").arg(kOwnUserId);
    // A user avatar is announced when it belongs to the logged-in user, whose id is 7.
    QTest::newRow("own avatar") << own << 0 << QString::number(kOwnUserId) << "" << png << 200u << 0 << true;
    // 77 contains the digit 7, so a mere text search for the own id in the file name would
    // announce this one by mistake.
    QTest::newRow("avatar of a user whose id holds the own id")
            << "avatar/avatar_user_77@100h_100w.png" << 0 << "77" << "" << png << 200u << -1 << true;
    QTest::newRow("company logo") << "avatar/avatar_organize_7@100h_100w.png" << 1 << "7" << "" << png << 200u << -1
                                  << true;
    QTest::newRow("union logo") << "avatar/avatar_union_7@100h_100w.png" << 3 << "7" << "" << png << 200u << -1
                                << true;
    // Company pictures, business pictures and car logos are announced with their kind; company
    // logos, union logos and message pictures finish silently.
    QTest::newRow("company picture") << "Organize/7_1.png" << 2 << "7" << "organ/7_1.png" << png << 200u << 2
                                     << true;
    QTest::newRow("business picture") << "Bussiness/7_1_2.png" << 4 << "7" << "organ/7_1_2.png" << png << 200u << 4
                                      << true;
    QTest::newRow("message picture") << "Message/7_1_2.png" << 5 << "7" << "organ/7_1_2.png" << png << 200u << -1
                                     << true;
    QTest::newRow("car logo") << "CarLogo/M7@30h_30w.png" << 6 << "M7" << "" << png << 200u << 6 << true;
    // uint(-1), the largest unsigned value, stands for a failed download. The empty file it leaves
    // behind is deleted, so it cannot pass for a picture later.
    QTest::newRow("failed, empty file of the store")
            << "Organize/7_2.png" << 2 << "7" << "organ/7_2.png" << QByteArray() << uint(-1) << -1 << false;
    // After a failure a file with content stays, since it may be a good copy from an earlier
    // download.
    QTest::newRow("failed, full file of the store")
            << "Organize/7_3.png" << 2 << "7" << "organ/7_3.png" << png << uint(-1) << -1 << true;
    // A download reported as successful is announced even if the file is empty, and the empty file
    // is removed as well.
    QTest::newRow("done but empty") << "CarLogo/M8@30h_30w.png" << 6 << "M8" << "" << QByteArray() << 200u << 6
                                    << false;
    // The store did not queue this file, so it leaves it alone although it is empty and lies in
    // one of its own folders.
    QTest::newRow("failed, empty file of another window")
            << "Organize/7_4.png" << -1 << "" << "" << QByteArray() << uint(-1) << -1 << true;
    QTest::newRow("empty file outside the store's folders")
            << "files/report.xlsx" << -1 << "" << "" << QByteArray() << 200u << -1 << true;
    // Logos are recognised by their names in the store's own folder only.
    QTest::newRow("failed, empty logo of an earlier save")
            << "avatar/avatar_organize_9@100h_100w.png" << -1 << "" << "" << QByteArray() << uint(-1) << -1 << false;
    QTest::newRow("failed, empty file named like a logo elsewhere")
            << "files/avatar_organize_9@100h_100w.png" << -1 << "" << "" << QByteArray() << uint(-1) << -1 << true;
}

void tst_CFriendsImpl::downloadEvents()
{
    QFETCH(QString, file);
    QFETCH(int, queueKind);
    QFETCH(QString, queueId);
    QFETCH(QString, queueUrl);
    QFETCH(QByteArray, content);
    QFETCH(uint, ret);
    QFETCH(int, announced);
    QFETCH(bool, kept);

    const QString path = userFile(file);
    // Queueing first is what makes the file one of the store's own; rows with -1 skip it and so
    // play a download started elsewhere.
    if (queueKind >= 0)
        QCOMPARE(store()->DownloadImage(TRV_IMGTYPE(queueKind), queueId, queueUrl), path);
    // Rows that queue nothing may name a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(content);
    // The file must be closed before the notice, so that its content has reached the disk and its
    // size is the real one.
    written.close();

    QSignalSpy images(store(), &CFriendsImpl::sgImageDownloaded);
    KXFileInfo info;
    info.setFile(path);
    store()->OnDownloadedImage(info, ret);
    if (announced < 0) {
        QCOMPARE(images.count(), 0);
    } else {
        QCOMPARE(images.count(), 1);
        QCOMPARE(images.at(0).at(0).toInt(), announced);
        QCOMPARE(images.at(0).at(1).toString(), path);
    }
    // Checked after the signals, because a file can be announced and deleted in the same call, as
    // in the row that is done but empty.
    QCOMPARE(QFile::exists(path), kept);
}

// Takes the path that downloadEvents leaves out: here the store has to hear of the finished file
// from the object store, with no direct call of its handler.
void tst_CFriendsImpl::downloadEventsArriveFromTheObjectStore()
{
    const QString path = store()->DownloadImage(TRV_IMG_ORGAN_PHOTO, QStringLiteral("8"), QStringLiteral("organ/8_9.png"));
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(QStringLiteral("organ/8_9.png"));
    QVERIFY(task);
    QFile written(path);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write("png");
    written.close();
    // The test plays the part of the transfer: it writes the file and marks the task as done
    // before the event is sent.
    task->state = TaskItem::Done;

    QSignalSpy images(store(), &CFriendsImpl::sgImageDownloaded);
    KXOssInterface::GetInstance()->notifyEvent(task, RegisterDownloadFinished);
    // The notice may arrive through the event loop, so the check keeps processing events until the
    // signal comes or the time runs out.
    QTRY_COMPARE(images.count(), 1);
    QCOMPARE(images.at(0).at(0).toInt(), int(TRV_IMG_ORGAN_PHOTO));
}

void tst_CFriendsImpl::organInfoFromTheBackEnd_data()
{
    QTest::addColumn<int>("organId");
    QTest::addColumn<QString>("retCode");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("ownRecord");

    // A reply about the own company updates two places, the shared context and the company record
    // in DataContext; one about another company updates the context alone.
    QTest::newRow("own company") << kOwnOrganId << "200" << true << true;
    QTest::newRow("another company") << 501 << "200" << true << false;
    QTest::newRow("failed reply") << 502 << "500" << false << false;
}

void tst_CFriendsImpl::organInfoFromTheBackEnd()
{
    QFETCH(int, organId);
    QFETCH(QString, retCode);
    QFETCH(bool, saved);
    QFETCH(bool, ownRecord);

    const QString name = QStringLiteral("全称%1").arg(organId);
    const QJsonObject organ{{QStringLiteral("id"), organId}, {QStringLiteral("organName"), name},
                            {QStringLiteral("organAbbr"), QStringLiteral("简称")}};
    const QJsonObject body{{QStringLiteral("organ"), organ}, {QStringLiteral("isOrganFriends"), 1}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum202"), KXJsonApiFake::Json, KXApiTestTools::reply(retCode, body)));
    // An old name is put in place for each row, so the check at the end can tell an overwritten
    // record from an untouched one. Without it the row for the own company would leave its name to
    // the rows after it.
    OrganInfo before;
    before.id = kOwnOrganId;
    before.organName = QStringLiteral("旧名");
    DataContext::setMyOrganInfo(before);
    QVERIFY(m_fake.reset());

    store()->getOrganInfo(organId);
    // The call runs on the pool; once it has ended, its result waits as a
    // posted call for this thread.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/oum202"));
    // Exactly one request is expected in each row, so a reply with a failure code must not lead to
    // a second attempt.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value(QStringLiteral("queryOrganId")).toInt(), organId);
    KXOrganize *stored = context()->GetOrg(QString::number(organId));
    // After a failed reply the company must not appear in the context at all, not even as an empty
    // entry.
    QCOMPARE(stored != nullptr, saved);
    if (saved)
        QCOMPARE(stored->getName(), name);
    QCOMPARE(DataContext::getMyOrganInfo().organName, ownRecord ? name : QStringLiteral("旧名"));
}

void tst_CFriendsImpl::avatarLabelsPaintTheStoresLogos_data()
{
    QTest::addColumn<int>("avatarKind"); // 2 company, 3 union
    QTest::addColumn<int>("imageKind");
    QTest::newRow("company logo") << 2 << int(TRV_IMG_ORGAN);
    QTest::newRow("union logo") << 3 << int(TRV_IMG_UNION);
}

void tst_CFriendsImpl::avatarLabelsPaintTheStoresLogos()
{
    QFETCH(int, avatarKind);
    QFETCH(int, imageKind);

    const QString id = QStringLiteral("95%1").arg(avatarKind);
    QImage logo(100, 100, QImage::Format_RGB32);
    logo.fill(QColor(200, 30, 40));
    // The picture is saved under the name the store itself gives, so the label can find it only if
    // the resolver passes kind and id on correctly.
    QVERIFY(logo.save(store()->getImgName(TRV_IMGTYPE(imageKind), id, QString()), "PNG"));
    // As the client shell wires them at start-up.
    KXAvatar::setImageNameResolver([](int type, const QString &logoId) {
        return store()->getImgName(TRV_IMGTYPE(type), logoId, QString());
    });
    // The resolver is shared by all avatars. The guard removes it even when a failed check leaves
    // the function early.
    const auto restore = qScopeGuard([] { KXAvatar::setImageNameResolver(nullptr); });
    KXAvatar avatar(avatarKind, {id});
    avatar.setAvatarSize(40, 0);
    avatar.resize(40, 40);
    const QImage painted = avatar.grab().toImage();
    // The logo has one colour throughout, so scaling it from 100 to 40 pixels keeps that colour,
    // and the centre is clear of any rounding at the edges.
    QCOMPARE(painted.pixelColor(20, 20), QColor(200, 30, 40));
}

QTEST_MAIN(tst_CFriendsImpl)
#include "tst_CFriendsImpl.moc"
