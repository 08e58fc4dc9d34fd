/*
 * Builds the canned JSON answers about companies for the demo JSON-API: employees, friend
 * companies, business groups, tags, friend requests, inquiries and phone numbers. routes() is
 * where it all comes together: it walks the demo tables, has a helper build each reply in full,
 * and lists it with its path and the request text that selects it. The helpers draw on
 * KXSandboxData, on tags() and unions() and on the small tables here, and keep no state between
 * calls. Dates are counted from the time passed to routes(), so the same time gives the same dates
 * again. Where a path has both kinds of route, those with a match text are added before the one
 * with an empty text.
 */
#include "sandbox/KXSandboxCompanies.h"

#include "sandbox/KXSandboxData.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

using Organ = KXSandboxData::Organ;
using Person = KXSandboxData::Person;
using Route = KXSandboxCompanies::Route;

// The user's company and the user. Both must agree with KXSandboxData::people().first(), because
// quoterReply() and inquiryOf() take that entry as the user while the other helpers compare with
// these constants.
constexpr int kOwnOrgan = 5120;
constexpr int kOwnUser = 10231;

// A business group's service line, as its detail and its pages give it.
QString unionPhone(int grpId)
{
    // The id is padded to four digits, so group 31 gets 0571-86660031. unionOf() and the phone
    // routes both call this, which keeps the number shown and the number dialled the same.
    return QStringLiteral("0571-8666%1").arg(grpId, 4, 10, QLatin1Char('0'));
}

// Wraps a result in the success reply that the helpers here share. A negative total, the default,
// leaves the "total" field out.
QByteArray envelope(const QJsonValue &result, int total = -1)
{
    QJsonObject reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                      {QStringLiteral("retMsg"), QStringLiteral("成功")},
                      {QStringLiteral("errMsg"), QString()},
                      {QStringLiteral("result"), result}};
    // Zero counts as a real total: an empty list passed with 0 still carries "total":0, as the
    // fallback for a tag's companies does.
    if (total >= 0)
        reply.insert(QStringLiteral("total"), total);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Looks a company up by id. An unknown id gives a default-constructed Organ instead of an error,
// so a wrong id in one of the tables here shows up as blank fields in a reply.
Organ organOf(int id)
{
    const QList<Organ> organs = KXSandboxData::organs();
    const auto found = std::find_if(organs.cbegin(), organs.cend(), [id](const Organ &organ) { return organ.id == id; });
    // Returned as a copy, since the list searched is local and ends with this call.
    return found == organs.cend() ? Organ() : *found;
}

// Keeps the order of people(). That order matters: organRecordOf() and unionMembersReply() name
// the first employee as the company's contact, and employeeOf() marks the first one listed as
// main.
QList<Person> employeesOf(int organId)
{
    QList<Person> result;
    for (const Person &person : KXSandboxData::people()) {
        if (person.organId == organId)
            result.append(person);
    }
    return result;
}

// The job title by user id; a person who is not in the table is given the general title 经理.
// Someone added to the demo data therefore needs an entry here only for a different title.
QString positionOf(const Person &person)
{
    static const QHash<int, QString> positions{
        {10231, QStringLiteral("总经理")},   {10232, QStringLiteral("采购主管")}, {10233, QStringLiteral("销售")},
        {20488, QStringLiteral("销售经理")}, {20490, QStringLiteral("仓库主管")}, {31877, QStringLiteral("采购经理")},
        {45210, QStringLiteral("销售经理")}, {3302, QStringLiteral("店长")}};
    return positions.value(person.userId, QStringLiteral("经理"));
}

QJsonObject employeeOf(const Person &person, int index)
{
    // The demo users with an XMPP account are the ones online.
    const bool online = person.buId == QLatin1String("u10231") || person.buId == QLatin1String("u20488");
    // The record id is the user id with the place in the list as its last digit: user 10231 at
    // place 0 gives 102310. This keeps ids distinct as long as a list has at most ten employees.
    return QJsonObject{{QStringLiteral("id"), person.userId * 10 + index},
                       {QStringLiteral("organId"), person.organId},
                       {QStringLiteral("userId"), person.userId},
                       {QStringLiteral("bindPhone"), person.phone},
                       {QStringLiteral("nickName"), person.nick},
                       {QStringLiteral("staffName"), person.staffName},
                       {QStringLiteral("position"), positionOf(person)},
                       {QStringLiteral("positionName"), positionOf(person)},
                       {QStringLiteral("isMain"), index == 0 ? 1 : 0},
                       {QStringLiteral("buId"), person.buId},
                       {QStringLiteral("jid"), person.buId},
                       {QStringLiteral("sdesc"), online ? QStringLiteral("在线") : QStringLiteral("离线")},
                       {QStringLiteral("isOnline"), online ? 1 : 0},
                       {QStringLiteral("workStatus"), online ? 1 : 0}};
}

// Lists a company's employees, leaving the user out on request. The index given to employeeOf() is
// the number of records already in the reply, so a skipped user leaves no gap and the first person
// listed is the one marked main.
QByteArray employeesReply(int organId, bool withoutTheUser)
{
    QJsonArray list;
    for (const Person &person : employeesOf(organId)) {
        if (!withoutTheUser || person.userId != kOwnUser)
            list.append(employeeOf(person, list.size()));
    }
    return envelope(QJsonObject{{QStringLiteral("employeeList"), list}});
}

// The friend companies of a contact group (every group when 0).
QByteArray friendOrgansReply(int groupId)
{
    QJsonArray organs;
    for (const Organ &organ : KXSandboxData::organs()) {
        // Group 0 marks a company that is not a friend, so it is dropped first, whatever was asked
        // for. After that a groupId of 0 lets every friend through, and a positive one only its
        // own group.
        if (organ.group == 0 || (groupId > 0 && organ.group != groupId))
            continue;
        organs.append(QJsonObject{{QStringLiteral("id"), organ.id},
                                  {QStringLiteral("organName"), organ.name},
                                  {QStringLiteral("organAbbr"), organ.abbreviation},
                                  {QStringLiteral("grpId"), organ.group},
                                  {QStringLiteral("grpName"), KXSandboxData::groupName(organ.group)},
                                  {QStringLiteral("grpAbbr"), KXSandboxData::groupName(organ.group)},
                                  {QStringLiteral("strictSelection"), 0}});
    }
    // The count goes out twice, inside the result and beside it in the envelope; both come from
    // the same array and cannot differ.
    return envelope(QJsonObject{{QStringLiteral("organs"), organs},
                                {QStringLiteral("total"), organs.size()},
                                {QStringLiteral("beginnum"), 0}},
                    organs.size());
}

// The group record shared by the group lists and the group detail, so both show the same data. Its
// times are in milliseconds, unlike those of friend requests and inquiries, which are in seconds.
// The code is the padded id, G0031 for group 31, and defendNum counts the owner too, because
// unions() lists the owner among the members.
QJsonObject unionOf(const KXSandboxCompanies::Union &alliance, const QDateTime &now)
{
    const Organ owner = organOf(alliance.owner);
    return QJsonObject{{QStringLiteral("id"), alliance.id},
                       {QStringLiteral("organId"), owner.id},
                       {QStringLiteral("organName"), owner.name},
                       {QStringLiteral("grpName"), alliance.name},
                       {QStringLiteral("grpAbbr"), alliance.abbreviation},
                       {QStringLiteral("grpCode"), QStringLiteral("G%1").arg(alliance.id, 4, 10, QLatin1Char('0'))},
                       {QStringLiteral("pinYin"), QString()},
                       {QStringLiteral("logo"), QStringLiteral("logo/union/%1_logo").arg(alliance.id)},
                       {QStringLiteral("telephone"), unionPhone(alliance.id)},
                       {QStringLiteral("introduction"), QStringLiteral("%1由%2发起，成员互通库存、联合采购。")
                                                                .arg(alliance.name, owner.abbreviation)},
                       {QStringLiteral("defendNum"), alliance.members.size()},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("status"), 1},
                       {QStringLiteral("isTest"), 0},
                       {QStringLiteral("resultType"), 1},
                       {QStringLiteral("applyType"), 1},
                       {QStringLiteral("createTime"), double(now.addDays(-200).toMSecsSinceEpoch())},
                       {QStringLiteral("updateTime"), double(now.addDays(-3).toMSecsSinceEpoch())}};
}

// The groups the user's company joined, or those it runs.
QByteArray unionsReply(bool run, const QDateTime &now)
{
    QJsonArray list;
    for (const KXSandboxCompanies::Union &alliance : KXSandboxCompanies::unions()) {
        // Keeps the groups whose ownership matches the question: with run true that is group 27,
        // which company 5120 owns, and with false groups 31 and 12. Membership itself is not
        // checked, so a group added to unions() without 5120 among its members would still be
        // listed as joined.
        if ((alliance.owner == kOwnOrgan) == run)
            list.append(unionOf(alliance, now));
    }
    return envelope(QJsonObject{{QStringLiteral("grpInfos"), list}});
}

QByteArray unionDetailReply(const KXSandboxCompanies::Union &alliance, const QDateTime &now)
{
    Person staff; // the service's staff member watches every group
    // There is no break, so the last person of company 1 is taken. Without such a person the
    // observer is built from a default-constructed Person.
    for (const Person &person : KXSandboxData::people()) {
        if (person.organId == 1)
            staff = person;
    }
    const QJsonObject observer{{QStringLiteral("userID"), staff.userId},
                               {QStringLiteral("userName"), staff.staffName},
                               {QStringLiteral("nickName"), staff.nick},
                               {QStringLiteral("buID"), staff.buId},
                               {QStringLiteral("jid"), staff.buId},
                               {QStringLiteral("workStatus"), 1}};
    const QJsonObject setting{{QStringLiteral("grpId"), alliance.id}, {QStringLiteral("joinAudit"), 1},
                              {QStringLiteral("goodsAudit"), 0},     {QStringLiteral("friends"), 1},
                              {QStringLiteral("agreement"), 0}};
    return envelope(QJsonObject{{QStringLiteral("grpInfo"), unionOf(alliance, now)},
                                {QStringLiteral("observers"), QJsonArray{observer}},
                                {QStringLiteral("grpSetting"), setting},
                                {QStringLiteral("showRec"), 0}});
}

// Lists a group's members in the order unions() gives them. A member's row id and joining date
// come from its place in that order: in group 31 the first row is 3100, dated 100 days back, the
// second 3101, dated 99 days back. Reordering the members therefore changes both.
QByteArray unionMembersReply(const KXSandboxCompanies::Union &alliance, const QDateTime &now)
{
    // The category is picked by company id modulo 5, so the table must keep five entries, or the
    // divisor must change with it. Company 6001 gives 1 and so 滤清器 with categoryId 101; company
    // 5120 gives 0 and so 刹车系统 with categoryId 100.
    static const char *const categories[]{"刹车系统", "滤清器", "轴承", "点火系统", "底盘件"};
    QJsonArray list;
    for (const int id : alliance.members) {
        const Organ organ = organOf(id);
        // May be empty, as not every company needs a person in the demo data; the contact name is
        // then an empty string, and first() is not called on an empty list.
        const QList<Person> staff = employeesOf(id);
        const QString category = QString::fromUtf8(categories[id % 5]);
        list.append(QJsonObject{
                {QStringLiteral("id"), alliance.id * 100 + list.size()},
                {QStringLiteral("grpId"), alliance.id},
                {QStringLiteral("organId"), id},
                {QStringLiteral("organName"), organ.name},
                {QStringLiteral("defendName"), staff.isEmpty() ? QString() : staff.first().staffName},
                {QStringLiteral("grpMemberCategorys"),
                 QJsonArray{QJsonObject{{QStringLiteral("categoryId"), 100 + id % 5},
                                        {QStringLiteral("categoryName"), category},
                                        {QStringLiteral("cName"), category},
                                        {QStringLiteral("pName"), QStringLiteral("汽车配件")}}}},
                {QStringLiteral("sale"), 1},
                {QStringLiteral("buy"), 1},
                {QStringLiteral("AStatus"), 1},
                {QStringLiteral("FStatus"), 1},
                {QStringLiteral("agreement"), 1},
                {QStringLiteral("createTime"), double(now.addDays(-100 + list.size()).toMSecsSinceEpoch())}});
    }
    return envelope(QJsonObject{{QStringLiteral("grpMembers"), list}}, list.size());
}

// One announcement of a business group. grpId must be the id of an entry in unions(), since
// routes() reaches the notices group by group and one with another id would get no route of its
// own.
struct Notice
{
    int id;
    int grpId;
    const char *title;
    const char *content;
    // Counted back from the time given to routes(), so the announcements keep their age however
    // late the demo is started. Dates written in the texts themselves do not move.
    int daysAgo;
};
// The newest announcement has to stay first: routes() takes entry 0 as the answer when a request
// names none. The texts are UTF-8 and are read with fromUtf8().
const Notice kUnionNotices[]{
    {301, 31, "年末盘点安排", "12 月 28 日至 31 日各成员盘点库存，期间群内调货顺延至 1 月 2 日发出。", 0},
    {302, 31, "春节物流停运通知", "1 月 20 日起物流陆续停运，急需的配件请在 1 月 15 日前下单。", 6},
    {303, 12, "商圈新成员", "欢迎杭州恒通汽配加入德利行商圈。", 20},
    {304, 27, "一月报价单已发布", "联盟成员一月统一报价已更新，请在报价单中查看。", 2},
};

// One record for both the list and the detail of an announcement. It is created, updated and begun
// at the same moment, daysAgo days back, but its end is 30 days after now, so even the 20-day-old
// notice is still running.
QJsonObject unionNoticeOf(const Notice &notice, const QDateTime &now)
{
    const double time = double(now.addDays(-notice.daysAgo).toMSecsSinceEpoch());
    return QJsonObject{{QStringLiteral("id"), notice.id},
                       {QStringLiteral("grpId"), notice.grpId},
                       {QStringLiteral("title"), QString::fromUtf8(notice.title)},
                       {QStringLiteral("content"), QString::fromUtf8(notice.content)},
                       {QStringLiteral("range"), 0},
                       {QStringLiteral("createTime"), time},
                       {QStringLiteral("updateTime"), time},
                       {QStringLiteral("beginTime"), time},
                       {QStringLiteral("endTime"), double(now.addDays(30).toMSecsSinceEpoch())},
                       {QStringLiteral("files"), QJsonArray()}};
}

// A tag as the lists of all tags carry it. The count is taken from the tag's company list, so it
// follows any change made in tags().
QJsonObject tagOf(const KXSandboxCompanies::Tag &tag)
{
    return QJsonObject{{QStringLiteral("id"), tag.id},
                       {QStringLiteral("organID"), kOwnOrgan},
                       {QStringLiteral("isDefault"), 0},
                       {QStringLiteral("labelName"), tag.name},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("count"), tag.organs.size()}};
}

QJsonArray allTags()
{
    QJsonArray list;
    for (const KXSandboxCompanies::Tag &tag : KXSandboxCompanies::tags())
        list.append(tagOf(tag));
    return list;
}

// Answers with two lists: every tag the user's company has, and those given to this one company. A
// company without tags, or the id 0 that routes() uses for its fallback, gets an empty second list
// while the first stays complete.
QByteArray tagsOfFriendReply(int organId)
{
    QJsonArray own;
    for (const KXSandboxCompanies::Tag &tag : KXSandboxCompanies::tags()) {
        // The id of a tag on a company is built from both ids, so tag 51 on company 7300 is 58300.
        // tagMembersReply() uses the same formula, and the two must change together for one
        // pairing to keep one id in both replies.
        if (tag.organs.contains(organId))
            own.append(QJsonObject{{QStringLiteral("id"), tag.id * 1000 + organId},
                                   {QStringLiteral("organID"), kOwnOrgan},
                                   {QStringLiteral("friendOrganID"), organId},
                                   {QStringLiteral("labelID"), tag.id},
                                   {QStringLiteral("labelName"), tag.name},
                                   {QStringLiteral("labelType"), QStringLiteral("1")}});
    }
    return envelope(QJsonObject{{QStringLiteral("organLabel"), allTags()}, {QStringLiteral("friendsLabel"), own}});
}

// The companies that carry one tag, with the same pairing ids as tagsOfFriendReply(). The company
// and tag ids are written as strings here, while that reply has them as numbers.
QByteArray tagMembersReply(const KXSandboxCompanies::Tag &tag)
{
    QJsonArray list;
    for (const int id : tag.organs) {
        const Organ organ = organOf(id);
        list.append(QJsonObject{{QStringLiteral("id"), tag.id * 1000 + id},
                                {QStringLiteral("organAbbr"), organ.abbreviation},
                                {QStringLiteral("organName"), organ.name},
                                {QStringLiteral("labelOrganID"), QString::number(id)},
                                {QStringLiteral("labelId"), QString::number(tag.id)},
                                {QStringLiteral("strictSelection"), 0}});
    }
    return envelope(QJsonObject{{QStringLiteral("list"), list}}, list.size());
}

// A company as the lists of whole company records carry it.
QJsonObject organRecordOf(const Organ &organ)
{
    // The first employee serves as the contact person, and a company with none gets an empty name.
    // The telephone uses the last four digits of the company id, 0571-88887300 for company 7300;
    // searchReply() builds it the same way, so a company shows one number in both places.
    const QList<Person> staff = employeesOf(organ.id);
    return QJsonObject{{QStringLiteral("id"), organ.id},
                       {QStringLiteral("organName"), organ.name},
                       {QStringLiteral("organAbbr"), organ.abbreviation},
                       {QStringLiteral("logoPath"), organ.logo},
                       {QStringLiteral("linkman"), staff.isEmpty() ? QString() : staff.first().staffName},
                       {QStringLiteral("telephone"), QStringLiteral("0571-8888%1").arg(organ.id % 10000, 4, 10,
                                                                                        QLatin1Char('0'))},
                       {QStringLiteral("business"), QStringLiteral("汽车配件批发、零售")},
                       {QStringLiteral("indName"), QStringLiteral("汽车配件")},
                       {QStringLiteral("organTypes"), QStringLiteral("汽配商")},
                       {QStringLiteral("isFriend"), organ.group != 0 ? 1 : 0},
                       {QStringLiteral("isCertified"), 2},
                       {QStringLiteral("status"), 1},
                       {QStringLiteral("mode"), 0},
                       {QStringLiteral("organPhotoList"), QJsonArray()},
                       {QStringLiteral("organCategoryList"), QJsonArray()},
                       {QStringLiteral("organVehicleList"), QJsonArray()}};
}

// Companies the user's company is not yet a friend of: what the add-friend
// search and the service's recommendations offer.
QList<Organ> strangers()
{
    QList<Organ> result;
    for (const Organ &organ : KXSandboxData::organs()) {
        // A company in no contact group is not a friend. The user's own company is ruled out by
        // id, so that it is never offered to itself.
        if (organ.group == 0 && organ.id != kOwnOrgan)
            result.append(organ);
    }
    return result;
}

// The result does not depend on what was searched for: each search gets all the strangers. The
// records are built separately from organRecordOf() because the search names its fields
// differently, such as organID and abbr.
QByteArray searchReply()
{
    QJsonArray list;
    for (const Organ &organ : strangers()) {
        list.append(QJsonObject{{QStringLiteral("organID"), organ.id},
                                {QStringLiteral("organName"), organ.name},
                                {QStringLiteral("abbr"), organ.abbreviation},
                                {QStringLiteral("logoPath"), organ.logo},
                                {QStringLiteral("phone"), QStringLiteral("0571-8888%1").arg(organ.id % 10000, 4, 10,
                                                                                             QLatin1Char('0'))},
                                {QStringLiteral("organTypes"), QStringLiteral("汽配商")},
                                {QStringLiteral("isCertified"), 2},
                                {QStringLiteral("status"), 1},
                                {QStringLiteral("statusName"), QStringLiteral("已认证")},
                                {QStringLiteral("strictSelection"), 0},
                                {QStringLiteral("mode"), 0},
                                {QStringLiteral("indId"), 1},
                                {QStringLiteral("indName"), QStringLiteral("汽车配件")}});
    }
    return envelope(QJsonObject{{QStringLiteral("list"), list}});
}

// Serves two questions with the same record shape: the friends a tag can be given to and the
// companies recommended to the user. The caller picks the companies; the total is their number.
QByteArray organRecordsReply(const QList<Organ> &organs)
{
    QJsonArray list;
    for (const Organ &organ : organs)
        list.append(organRecordOf(organ));
    return envelope(QJsonObject{{QStringLiteral("organs"), list}}, list.size());
}

QByteArray friendRequestsReply(const QDateTime &now)
{
    // The asking company is looked up by id, so its name and logo match its other records. If 4410
    // were removed from KXSandboxData::organs(), the request would still be sent, with the blank
    // fields of a default Organ.
    const Organ organ = organOf(4410);
    const QJsonObject request{{QStringLiteral("id"), 71},
                              {QStringLiteral("objectID"), organ.id},
                              {QStringLiteral("objectName"), organ.name},
                              {QStringLiteral("organAbbr"), organ.abbreviation},
                              {QStringLiteral("logoPath"), organ.logo},
                              {QStringLiteral("status"), 0},
                              // In seconds, as the record has it.
                              {QStringLiteral("createTime"), double(now.addSecs(-15 * 60).toSecsSinceEpoch())},
                              {QStringLiteral("mark"), QStringLiteral("我们是温州的车配商，想和贵公司长期合作。")},
                              {QStringLiteral("type"), QStringLiteral("1")},
                              {QStringLiteral("tradeRelation"), 1},
                              {QStringLiteral("organTypes"), QStringLiteral("汽配商")},
                              {QStringLiteral("isCertified"), 2},
                              {QStringLiteral("strictSelection"), 0},
                              {QStringLiteral("mode"), 0}};
    return envelope(QJsonObject{{QStringLiteral("friendApplys"), QJsonArray{request}}});
}

// The inquiries waiting in a one-to-one conversation: the other company
// asks, the user's company quotes.
struct Inquiry
{
    // The room id repeats the two companies and the two users: organ_0_6001_5120_20488_10231 has
    // asking company 6001, own company 5120, asker 20488 and user 10231. fromOrgan and fromUser
    // must agree with it. The room must also be among KXSandboxData::conversations(), since
    // routes() asks for inquiries only by those rooms.
    const char *room;
    // The last four characters must be digits and differ between inquiries, because inquiryOf()
    // makes the numeric id from them.
    const char *sn;
    int fromOrgan;
    int fromUser;
    const char *car;
    const char *parts;
    int amount;
    const char *state;
    const char *stateName;
    int hoursAgo;
};
const Inquiry kInquiries[]{
    {"organ_0_6001_5120_20488_10231", "INQ20261217001", 6001, 20488, "大众 朗逸 2019款 1.5L", "前刹车片", 2, "1",
     "待报价", 1},
    {"organ_0_7300_5120_31877_10231", "INQ20261216009", 7300, 31877, "丰田 卡罗拉 2018款 1.2T", "机油滤清器", 20, "1",
     "待报价", 20},
    {"organ_0_8120_5120_45210_10231", "INQ20261215004", 8120, 45210, "本田 思域 2017款 1.5T", "铱金火花塞", 8, "2",
     "已报价", 44},
};

// Joins a table row with the company and person records. The asking side fills the send fields;
// the user fills the receiving, current and quoting ones, so each inquiry is one the user has to
// deal with. An asker who is not in people() leaves a default-constructed Person in the send
// fields.
QJsonObject inquiryOf(const Inquiry &inquiry, const QDateTime &now)
{
    const Organ from = organOf(inquiry.fromOrgan);
    const Organ own = organOf(kOwnOrgan);
    Person asker;
    for (const Person &person : KXSandboxData::people()) {
        if (person.userId == inquiry.fromUser)
            asker = person;
    }
    // Relies on the user being the first entry of people(), and on that list not being empty.
    const Person me = KXSandboxData::people().first();
    // The inquiry records count in seconds.
    const double sent = double(now.addSecs(-3600 * inquiry.hoursAgo).toSecsSinceEpoch());
    // The texts of the table hold Chinese and go through fromUtf8(); the room, number and state
    // are plain ASCII, for which QLatin1String is enough.
    const QString car = QString::fromUtf8(inquiry.car);
    const QString parts = QString::fromUtf8(inquiry.parts);
    // The id is read from the end of the number: INQ20261217001 ends in 7001, which becomes the id
    // 7001. The theme takes the first two words of the car and adds the part, so 大众 朗逸 2019款 1.5L
    // with 前刹车片 reads 大众 朗逸 前刹车片.
    return QJsonObject{
            {QStringLiteral("id"), QByteArray(inquiry.sn).right(4).toInt()},
            {QStringLiteral("inqUniqSN"), QLatin1String(inquiry.sn)},
            {QStringLiteral("inqSN"), QLatin1String(inquiry.sn)},
            {QStringLiteral("inqType"), QStringLiteral("1")},
            {QStringLiteral("inqState"), QLatin1String(inquiry.state)},
            {QStringLiteral("inqStateName"), QString::fromUtf8(inquiry.stateName)},
            {QStringLiteral("theme"), car.section(QLatin1Char(' '), 0, 1) + QLatin1Char(' ') + parts},
            {QStringLiteral("carInfo"), car},
            {QStringLiteral("partsInfo"), QStringLiteral("%1 × %2").arg(parts).arg(inquiry.amount)},
            {QStringLiteral("partsAmt"), inquiry.amount},
            {QStringLiteral("inqCateAmt"), 1},
            {QStringLiteral("roomID"), QLatin1String(inquiry.room)},
            {QStringLiteral("sendOID"), from.id},
            {QStringLiteral("sendOrg"), from.name},
            {QStringLiteral("sendAbbr"), from.abbreviation},
            {QStringLiteral("sendUID"), asker.userId},
            {QStringLiteral("sendName"), asker.staffName},
            {QStringLiteral("sendBUID"), asker.buId},
            {QStringLiteral("sendBuid"), asker.buId},
            {QStringLiteral("recvOID"), own.id},
            {QStringLiteral("recvOrg"), own.name},
            {QStringLiteral("recvAbbr"), own.abbreviation},
            {QStringLiteral("recvUID"), me.userId},
            {QStringLiteral("recvName"), me.staffName},
            {QStringLiteral("recvBuid"), me.buId},
            {QStringLiteral("curUID"), me.userId},
            {QStringLiteral("curName"), me.staffName},
            {QStringLiteral("spOID"), own.id},
            {QStringLiteral("spOrg"), own.name},
            {QStringLiteral("spAbbr"), own.abbreviation},
            {QStringLiteral("spUID"), me.userId},
            {QStringLiteral("spName"), me.staffName},
            {QStringLiteral("spBuid"), me.buId},
            {QStringLiteral("recvTime"), sent},
            {QStringLiteral("hopeShipTime"), double(now.addDays(2).toSecsSinceEpoch())},
            {QStringLiteral("hopeTime"), double(now.addDays(1).toSecsSinceEpoch())},
            {QStringLiteral("isShow"), 1},
            {QStringLiteral("isDelete"), 0}};
}

// Picks the inquiries whose room is exactly the one given. A conversation without inquiries, or an
// empty room, gets a successful reply with an empty list.
QByteArray inquiriesReply(const QString &room, const QDateTime &now)
{
    QJsonArray list;
    for (const Inquiry &inquiry : kInquiries) {
        if (room == QLatin1String(inquiry.room))
            list.append(inquiryOf(inquiry, now));
    }
    return envelope(QJsonObject{{QStringLiteral("list"), list}});
}

// Names the user as the one who quotes, the same for each conversation. These values match the sp
// fields of inquiryOf(), since both start from people().first().
QByteArray quoterReply()
{
    const Person me = KXSandboxData::people().first();
    return envelope(QJsonObject{{QStringLiteral("spOID"), me.organId},
                                {QStringLiteral("spUID"), me.userId},
                                {QStringLiteral("spBUID"), me.buId},
                                {QStringLiteral("spAbbr"), me.organAbbr},
                                {QStringLiteral("spOrg"), me.organName},
                                {QStringLiteral("spName"), me.staffName}});
}

} // namespace

// The tags of the user's company with the ids of the companies that carry them; a company may
// stand under several. The ids must exist in KXSandboxData::organs(), which supplies the names
// shown.
QList<KXSandboxCompanies::Tag> KXSandboxCompanies::tags()
{
    return {{51, QStringLiteral("重点客户"), {7300, 7302}},
            {52, QStringLiteral("月结客户"), {7304, 7306, 7309}},
            {53, QStringLiteral("原厂件供应"), {6001, 7303}}};
}

// The business groups: id, name, short name, owner and members. Each member list includes both the
// owner and the user's company 5120; unionsReply() relies on the latter when it counts a group the
// user does not run as joined.
QList<KXSandboxCompanies::Union> KXSandboxCompanies::unions()
{
    return {{31, QStringLiteral("华东配件群"), QStringLiteral("华东配件"), 6001, {6001, 5120, 7301, 7303, 7305, 7314}},
            {12, QStringLiteral("德利行商圈"), QStringLiteral("德利行"), 8120, {8120, 5120, 7300, 7304}},
            {27, QStringLiteral("恒通配件联盟"), QStringLiteral("恒通联盟"), kOwnOrgan, {5120, 7300, 7302, 7309}}};
}

// Builds the replies once, at the call, so their dates stand still however long the service runs
// afterwards. Calling it again with another time moves them all together, while the ids and texts
// stay as they are.
QList<Route> KXSandboxCompanies::routes(const QDateTime &now)
{
    // Makes the match text for a numeric field, for example "grpId":31, with no blank after the
    // colon and no quotes around the number. Fields that carry their id as a string, as in the
    // phone routes below, cannot use it.
    const auto number = [](const char *key, int value) { return QStringLiteral("\"%1\":%2").arg(QLatin1String(key)).arg(value); };
    QList<Route> routes;
    // Each company's employees, and the user's colleagues (without the user).
    for (const Organ &organ : KXSandboxData::organs())
        routes.append({QStringLiteral("/trv2/sps005"), number("queryOrganId", organ.id), employeesReply(organ.id, false)});
    // A company id outside the demo data gets an empty employee list, in the same shape as a
    // filled one.
    routes.append({QStringLiteral("/trv2/sps005"), QString(), envelope(QJsonObject{{QStringLiteral("employeeList"),
                                                                                     QJsonArray()}})});
    // The colleagues reply is the employee list of the user's own company with the user left out,
    // so it needs no match text.
    routes.append({QStringLiteral("/trv2/sps001"), QString(), employeesReply(kOwnOrgan, true)});
    // The friend companies, of one contact group or all.
    for (const int group : KXSandboxData::contactGroupIds())
        routes.append({QStringLiteral("/trv2/sps002"), number("groupId", group), friendOrgansReply(group)});
    routes.append({QStringLiteral("/trv2/sps002"), QString(), friendOrgansReply(0)});

    // The business groups, their details, members and announcements.
    routes.append({QStringLiteral("/trv2/gis006"), QString(), unionsReply(false, now)});
    routes.append({QStringLiteral("/trv2/grpvs001"), QString(), unionsReply(true, now)});
    // The same joined groups as gis006 above, under a second path. Only grpvs001 lists the groups
    // the user's company runs.
    routes.append({QStringLiteral("/trv2/gis007"), QString(), unionsReply(false, now)});
    // One pass per group gives its detail, its members, its list of announcements and a route for
    // each announcement, all taken from the same entry and so in agreement.
    for (const Union &alliance : unions()) {
        routes.append({QStringLiteral("/trv2/gis001"), number("grpId", alliance.id), unionDetailReply(alliance, now)});
        routes.append({QStringLiteral("/trv2/gis013"), number("grpId", alliance.id), unionMembersReply(alliance, now)});
        QJsonArray notices;
        for (const Notice &notice : kUnionNotices) {
            if (notice.grpId != alliance.id)
                continue;
            notices.append(unionNoticeOf(notice, now));
            // The detail holds the same record as the list entry, built from the same notice and
            // time, so opening an announcement shows what the list showed. It is selected by the
            // announcement's own id, not by the group's.
            const QByteArray detail = envelope(QJsonObject{{QStringLiteral("grpAd"), unionNoticeOf(notice, now)},
                                                           {QStringLiteral("files"), QJsonArray()}});
            routes.append({QStringLiteral("/trv2/grpad307"), number("id", notice.id), detail});
        }
        // Added after the inner loop, when the list is complete. A group without announcements
        // still gets its route, with an empty list.
        routes.append({QStringLiteral("/trv2/grpad306"), number("grpId", alliance.id),
                       envelope(QJsonObject{{QStringLiteral("grpAdList"), notices}})});
    }
    routes.append({QStringLiteral("/trv2/grpad306"), QString(), envelope(QJsonObject{{QStringLiteral("grpAdList"),
                                                                                       QJsonArray()}})});
    // The newest announcement of the group, when a request names none.
    routes.append({QStringLiteral("/trv2/grpad307"), QString(),
                   envelope(QJsonObject{{QStringLiteral("grpAd"), unionNoticeOf(kUnionNotices[0], now)},
                                        {QStringLiteral("files"), QJsonArray()}})});

    // The tags: all of them, each one's companies, a friend's.
    routes.append({QStringLiteral("/trv2/lab014"), QString(), envelope(QJsonObject{{QStringLiteral("list"), allTags()}})});
    for (const Tag &tag : tags())
        routes.append({QStringLiteral("/trv2/lab015"), number("labelId", tag.id), tagMembersReply(tag)});
    // The explicit 0 puts a total into this reply as well, as the replies for known tags have one.
    routes.append({QStringLiteral("/trv2/lab015"), QString(), envelope(QJsonObject{{QStringLiteral("list"), QJsonArray()}}, 0)});
    for (const Organ &organ : KXSandboxData::organs())
        routes.append({QStringLiteral("/trv2/lab010"), number("frindOrganId", organ.id), tagsOfFriendReply(organ.id)});
    // No tag holds company 0, so this gives all the tags to choose from and none as already given.
    routes.append({QStringLiteral("/trv2/lab010"), QString(), tagsOfFriendReply(0)});
    // The friends a tag can be given to.
    QList<Organ> friends;
    // The opposite choice to strangers(): a company in some contact group is a friend. The two
    // lists never overlap, so a recommended company is not also offered for tagging.
    for (const Organ &organ : KXSandboxData::organs()) {
        if (organ.group != 0)
            friends.append(organ);
    }
    routes.append({QStringLiteral("/trv2/ogs012"), QString(), organRecordsReply(friends)});
    // A contact group's members by the other question for them; a group
    // not among the demo ones is empty.
    for (const int group : KXSandboxData::contactGroupIds())
        routes.append({QStringLiteral("/trv2/ogs007"), number("groupID", group), KXSandboxData::groupMembersReply(group)});
    // A shorter record than tagOf() gives, without the company count, for the labels field of the
    // empty group replies below.
    QJsonArray tagNames;
    for (const Tag &tag : tags())
        tagNames.append(QJsonObject{{QStringLiteral("id"), tag.id}, {QStringLiteral("labelName"), tag.name},
                                    {QStringLiteral("type"), 1}});
    // Shared by two paths. It has no companies and a total of 0 but still carries the tag names,
    // so the labels are there even when a group has no members.
    const QByteArray noMembers =
            envelope(QJsonObject{{QStringLiteral("organs"), QJsonArray()}, {QStringLiteral("labels"), tagNames}}, 0);
    routes.append({QStringLiteral("/trv2/ogs007"), QString(), noMembers});
    routes.append({QStringLiteral("/trv2/ogs009"), QString(), noMembers});

    // The add-friend page: the search, the service's recommendations and
    // the request waiting for an answer.
    routes.append({QStringLiteral("/trv2/ofm030"), QString(), searchReply()});
    // Recommends the same companies the search finds, as whole company records.
    routes.append({QStringLiteral("/trv2/ofm033"), QString(), organRecordsReply(strangers())});
    routes.append({QStringLiteral("/trv2/ofm005"), QString(), friendRequestsReply(now)});

    // The inquiries of each conversation, and who quotes in it.
    for (const KXSandboxData::Conversation &conversation : KXSandboxData::conversations())
        routes.append({QStringLiteral("/oc2/iqm001"), QStringLiteral("\"roomID\":\"%1").arg(conversation.room),
                       inquiriesReply(conversation.room, now)});
    // The empty room matches no inquiry, so other rooms get an empty list.
    routes.append({QStringLiteral("/oc2/iqm001"), QString(), inquiriesReply(QString(), now)});
    routes.append({QStringLiteral("/oc2/iqm012"), QString(), quoterReply()});

    // The phone the chat's call button dials (asked for by the person's
    // database id): each person's own number, and
    // the service line of each business group (the one its pages print).
    // The generic record would give every peer one and the same number.
    for (const KXSandboxData::Person &person : KXSandboxData::people())
        routes.append({QStringLiteral("/trv2/oum117"), QStringLiteral("\"uid\":\"%1\"").arg(person.userId),
                       envelope(QJsonObject{{QStringLiteral("telephone"), person.phone}})});
    // The group id is matched as a quoted string, "grpId":"31", unlike the numeric form used for
    // the group detail. The number comes from unionPhone(), as the one in the detail does.
    for (const Union &alliance : unions())
        routes.append({QStringLiteral("/trv2/oum117"), QStringLiteral("\"grpId\":\"%1\"").arg(alliance.id),
                       envelope(QJsonObject{{QStringLiteral("telephone"), unionPhone(alliance.id)}})});
    return routes;
}
