/*
 * Builds the JSON replies, push notices and pictures that stand behind a chat client in demo mode,
 * from small constant tables of companies, contact groups, menu entries and notices. Accessors
 * such as people(), organs() and conversations() turn the tables into fresh lists, and the reply
 * methods look their records up there, so the replies draw on one set of ids. Apart from the
 * update reply, each reply method wraps its result in the status fields of replyOf(). Nothing
 * changes between calls: the tables are constant, and times are counted back or forward from the
 * moment the caller passes. Table order matters, because people() must start with the demo user
 * and pinnedOrganReply() takes the second person.
 */
#include "sandbox/KXSandboxData.h"

#include "business/services/BeiJingTime.h"
#include "sandbox/KXSandboxCompanies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// One button of the menu bar or of the shortcut menu. menuArray() turns it into JSON and
// pictures() draws its icon, so a new row gets both its entry and its picture.
struct MenuItem
{
    // Sent through QLatin1String, as are the links and the icon key, so these stay plain ASCII;
    // only the name is decoded as UTF-8.
    const char *code;
    const char *name;
    int mode;
    const char *pcLink;
    const char *toolsPcLink;
    // The object key sent as "pcIcon". For the menu bar it names the white form, and
    // normalIconKey() derives the key of the grey one from it.
    const char *icon;
    KXSandboxPictures::Glyph glyph;
};

// One push notice, kept in a form that notices() can date relative to the current time and number
// in order.
struct DemoNotice
{
    int noticeType;
    const char *busiType;
    const char *title;
    const char *content;
    // Parsed by notices() and sent as a nested object. Text that is not a valid JSON object would
    // silently become an empty one, so check the quoting when editing a row.
    const char *params; // a JSON object
    // The age at the moment notices() is called. It sets both the creation time and the place in
    // the sending order.
    int minutesAgo;
};

// Group 31 and organisation 7301 are among the demo replies.
const QList<DemoNotice> &demoNotices()
{
    // Rows may stand in any order, since notices() sorts a copy by age. The table is built on the
    // first call and shared after that.
    static const QList<DemoNotice> notices{
        {100, "INQ_S_001", "新询价单", "宁波顺达发来询价单：前刹车片 2 件", R"({"sn":"INQ20261217001","cateAmt":2})", 30},
        {100, "ORD_S_004", "订单已付款", "订单 ORD20261216008 买家已付款，请尽快发货", R"({"orderSn":"ORD20261216008"})", 1500},
        {200, "8002", "华东配件群", "华东配件群邀请贵公司加入", R"({"grpId":31,"inviteOrganId":7301,"inviteUserId":20488,"inviteEmpId":1})", 20},
        {200, "8006", "群公告", "华东配件群发布了新公告：年末盘点安排", R"({"grpId":31,"noticeId":301})", 10},
        {200, "8013", "群动态", "华东配件群本周新增 3 家会员", R"({"grpId":31})", 1600},
        {300, "4001", "好友申请", "温州瑞丰车配申请添加贵公司为好友", "{}", 15},
        {300, "9001", "企业认证", "宁波顺达已完成企业认证", R"({"organId":7301})", 1700},
        {500, "ORD_DAK_001", "收款通知", "您有一笔货款已到账", R"({"peername":"宁波顺达"})", 25},
        {600, "PRO_S_002", "销售单", "销售单 XS20261217003 已审核", R"({"proSaleID":88,"saleSN":"XS20261217003"})", 5},
    };
    return notices;
}

// One demo company. The row feeds the group pages, the company profile, the logos and the staff
// that people() derives, so a company added here appears in each of them.
struct DemoOrgan
{
    int id;
    const char *name;
    // Also the text drawn on the company's logo, see pictures().
    const char *abbreviation;
    const char *initials;
    const char *logo; // the logo path the replies name; empty: the company has none
    // A non-zero group also makes the company a friend in organProfileReply(). The value has to be
    // an id from kDemoGroups, or no listed group will show the company.
    int group;        // the contact group listing it on its first page; 0: none
};

// The contact groups of the demo user's company. Every member is listed
// except the customers', which run to more than one page.
struct DemoGroup
{
    int id;
    const char *name;
    const char *code;
    // The total reported to the client, not the number of rows in demoOrgans(). The customers
    // claim 23 while ten are listed; for the other two groups the numbers agree, and a row added
    // there must raise this count.
    int members;
    // The total of the customers who are not on the service, reported by offlineCustomersReply().
    // It also caps how many of that method's rows are sent.
    int offline;
};
// These ids tie the rows of demoOrgans() to those of kDemoGroups; using the constants in both
// keeps the two tables in step.
constexpr int kSuppliers = 41;
constexpr int kCustomers = 42;
constexpr int kPeers = 43;
// The order here is the order of contactGroupIds() and gives the "sort" numbers in
// contactGroupsReply(), from 1 up.
const DemoGroup kDemoGroups[]{
    {kSuppliers, "供应商", "GYS", 4, 0},
    {kCustomers, "客户", "KH", 23, 12},
    {kPeers, "同行", "TH", 3, 0},
};

// The own company first; the members of the contact groups' first pages,
// then the companies of the conversations.
const QList<DemoOrgan> &demoOrgans()
{
    // The order within a group is the order on its page. It also decides which surname people()
    // gives to each company's manager, so a row inserted in the middle renames the managers after
    // it.
    static const QList<DemoOrgan> organs{
        {5120, "杭州恒通汽配有限公司", "恒通汽配", "HTQP", "logo/5120.png", 0},
        {6001, "宁波顺达汽车配件有限公司", "宁波顺达", "NBSD", "logo/6001.png", kSuppliers},
        {7301, "杭州恒力轴承有限公司", "恒力轴承", "HLZC", "logo/7301.png", kSuppliers},
        {7303, "成都蓉发刹车片厂", "蓉发刹车", "RFSC", "logo/7303.png", kSuppliers},
        {7305, "温州瑞安滤清器有限公司", "瑞安滤清", "RALQ", "logo/7305.png", kSuppliers},
        {7300, "广州骏通汽配贸易有限公司", "广州骏通", "GZJT", "logo/7300.png", kCustomers},
        {7302, "武汉汽配城鑫源配件商行", "鑫源配件", "XYPJ", "logo/7302.png", kCustomers},
        {7304, "济南重卡配件中心", "济南重卡", "JNZK", "logo/7304.png", kCustomers},
        {7306, "长沙湘运汽车电器", "湘运电器", "XYDQ", "logo/7306.png", kCustomers},
        {7308, "沈阳北方车灯有限公司", "北方车灯", "BFCD", "logo/7308.png", kCustomers},
        {7309, "合肥安达汽修厂", "安达汽修", "ADQX", "logo/7309.png", kCustomers},
        {7310, "南昌赣江车配行", "赣江车配", "GJCP", "logo/7310.png", kCustomers},
        {7311, "福州闽运汽车服务中心", "闽运汽服", "MYQF", "logo/7311.png", kCustomers},
        {7312, "石家庄冀中汽配城", "冀中汽配", "JZQP", "logo/7312.png", kCustomers},
        {7313, "太原晋通修理厂", "晋通修理", "JTXL", "logo/7313.png", kCustomers},
        {7307, "郑州宏达橡胶制品", "宏达橡胶", "HDXJ", "logo/7307.png", kPeers},
        {7314, "苏州吴中汽配有限公司", "吴中汽配", "WZQP", "logo/7314.png", kPeers},
        // Without a logo: the client shows its default.
        {7315, "无锡锡山配件商行", "锡山配件", "XSPJ", "", kPeers},
        {8120, "成都德利行汽配有限公司", "成都德利行", "CDDLX", "logo/8120.png", 0},
        {4410, "温州瑞丰车配有限公司", "温州瑞丰车配", "WZRF", "logo/4410.png", 0},
    };
    return organs;
}

// The service's staff member who answers in the customer-service room.
constexpr int kStaffUserId = 1001;
// Marks the customer-service room. serviceConversation() builds the room id from it, and members()
// and historyReply() test for it. The group rooms begin with "tev_1_" or "tev_3_", so they do not
// match.
const QString kServicePrefix = QStringLiteral("tev_0_");

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown id.
// Callers must test it; they answer with a total of 0 or an empty name.
const DemoGroup *groupOf(int id)
{
    for (const DemoGroup &group : kDemoGroups) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

// The unions (business groups) the notices and rooms name.
struct DemoUnion
{
    int id;
    const char *name;
};
// Read by pictures() to draw a logo for each union under "logo/union/<id>_logo". A union that is
// to show a logo of its own needs a row here.
const DemoUnion kDemoUnions[]{{31, "华东配件群"}, {12, "德利行商圈"}, {27, "恒通配件联盟"}};

// Gives an id the same colour on each call, so a person or company keeps its colour under each
// picture key. Ids must not be negative, as the remainder is used directly as an index.
QColor colourOf(int id)
{
    static const QColor colours[]{QColor(0x20, 0xa0, 0xff), QColor(0x13, 0xce, 0x66), QColor(0xf7, 0xba, 0x2a),
                                  QColor(0xff, 0x49, 0x49), QColor(0x8e, 0x71, 0xc7), QColor(0x47, 0x56, 0x69)};
    // With six colours, user 10231 gives 10231 % 6 = 1, the green. Taking the size from the array
    // lets colours be added without touching this line, though that shifts the colours of existing
    // ids.
    return colours[id % int(sizeof(colours) / sizeof(colours[0]))];
}

// The sender's card of a message body.
QJsonObject cardOf(const KXSandboxData::Person &person)
{
    // The ids go out as strings here, unlike in the member records, where memberOf() replaces them
    // with numbers.
    return QJsonObject{{QStringLiteral("nick"), person.nick},
                       {QStringLiteral("userId"), QString::number(person.userId)},
                       {QStringLiteral("organName"), person.organName},
                       {QStringLiteral("organId"), QString::number(person.organId)},
                       {QStringLiteral("organAbbr"), person.organAbbr}};
}

// Finds a person by the "u..." id that conversations use for their sender. An unknown id yields a
// default-constructed Person rather than an error. Each call builds the whole people() list again,
// which is fine for a demo of this size.
KXSandboxData::Person personOf(const QString &buId)
{
    for (const KXSandboxData::Person &person : KXSandboxData::people()) {
        // Returns a copy, which is needed because the list being walked is a temporary that ends
        // with the loop.
        if (person.buId == buId)
            return person;
    }
    return KXSandboxData::Person();
}

// Codes that the client treats specially (the organisation-scope rule skips
// "5002") are avoided, so every item shows for the demo user.
const QList<MenuItem> &menuItems()
{
    using Glyph = KXSandboxPictures::Glyph;
    // Row order is the order in the reply, and menuArray() numbers the rows in it.
    static const QList<MenuItem> items{
        {"5001", "消息", 0, "mmMsg", "", "menu/message.png", Glyph::Message},
        {"5006", "通讯录", 0, "mmFriends", "", "menu/contacts.png", Glyph::Contacts},
        {"5007", "工具", 1, "tools", "t_tools_index", "menu/tools.png", Glyph::Tools},
        {"5008", "我的", 0, "mmMine", "", "menu/mine.png", Glyph::Mine},
        // Web keys: tabs of the tools window.
        {"5009", "订单", 1, "orders", "t_sales", "menu/orders.png", Glyph::Orders},
        {"5010", "收付款", 1, "payments", "dak_index", "menu/payments.png", Glyph::Payments},
    };
    return items;
}

// The message page's shortcut menu: four 65-pixel buttons fill its band.
// "1008" is the news button, which opens the client's own news page; the
// others open tabs of the tools window, 商城 by its tools link (mode 2).
const QList<MenuItem> &shortcutItems()
{
    using Glyph = KXSandboxPictures::Glyph;
    static const QList<MenuItem> items{
        {"1008", "资讯", 0, "news", "", "menu/shortcut/news.png", Glyph::News},
        {"1001", "询价", 0, "t_inquiry", "", "menu/shortcut/inquiry.png", Glyph::Inquiry},
        {"1002", "报价单", 0, "t_quotoactive", "", "menu/shortcut/quote.png", Glyph::Quote},
        {"1003", "商城", 2, "mall", "t_mall", "menu/shortcut/mall.png", Glyph::Mall},
    };
    return items;
}

// Numbers the entries upwards from firstId in table order. The two menus share one reply, so their
// ranges must not meet: menusReply() starts one at 11 and the other at 31.
QJsonArray menuArray(const QList<MenuItem> &items, int firstId)
{
    QJsonArray array;
    int id = firstId;
    for (const MenuItem &item : items) {
        // The id follows the position, so moving a row changes its id; "code" is what stays with
        // the entry.
        array.append(QJsonObject{{QStringLiteral("id"), id++},
                                 {QStringLiteral("code"), QLatin1String(item.code)},
                                 {QStringLiteral("name"), QString::fromUtf8(item.name)},
                                 {QStringLiteral("mode"), item.mode},
                                 {QStringLiteral("pcLink"), QLatin1String(item.pcLink)},
                                 {QStringLiteral("toolsPcLink"), QLatin1String(item.toolsPcLink)},
                                 {QStringLiteral("pcIcon"), QLatin1String(item.icon)},
                                 {QStringLiteral("type"), 1}});
    }
    return array;
}

// The object the client fetches for an icon's normal form: "_un" before the
// extension.
QString normalIconKey(const QString &key)
{
    // Splits at the last dot, so "menu/message.png" becomes "menu/message_un.png". The key must
    // have an extension, since without a dot there is no place to split.
    const int dot = key.lastIndexOf(QLatin1Char('.'));
    return key.left(dot) + QStringLiteral("_un") + key.mid(dot);
}

// The common frame of the replies: a success code, its messages and the result. The code is the
// string "200", not a number. It returns an object, so that withTotal() can add to it before it is
// written out.
QJsonObject replyOf(const QJsonValue &result)
{
    return QJsonObject{{QStringLiteral("retCode"), QStringLiteral("200")},
                       {QStringLiteral("retMsg"), QStringLiteral("成功")},
                       {QStringLiteral("errMsg"), QString()},
                       {QStringLiteral("result"), result}};
}

QByteArray envelope(const QJsonValue &result)
{
    return QJsonDocument(replyOf(result)).toJson(QJsonDocument::Compact);
}

// A page of a list: the reply with the number of records in all.
QByteArray withTotal(const QJsonValue &result, int total)
{
    QJsonObject reply = replyOf(result);
    // The total stands beside "result", not inside it. It may exceed the number of records sent,
    // which tells the client that there are further pages.
    reply.insert(QStringLiteral("total"), total);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

// Tells the client where to find the chat server and the object store. The caller passes the port
// and the store's address because they are known only at run time; the chat server is expected on
// this same machine.
QByteArray KXSandboxData::configReply(const QString &domain, quint16 xmppPort, const QString &objectStoreUrl)
{
    const QJsonObject im{{QStringLiteral("imDomain"), domain},
                         {QStringLiteral("imIp"), QStringLiteral("127.0.0.1")},
                         {QStringLiteral("imPcPort"), QString::number(xmppPort)},
                         {QStringLiteral("imMobilePort"), QString::number(xmppPort)},
                         {QStringLiteral("imWebPort"), QString()}};
    const QJsonObject oss{{QStringLiteral("endpoint"), objectStoreUrl},
                          {QStringLiteral("accessKeyId"), QLatin1String(kKeyId)},
                          {QStringLiteral("accessKeySecret"), QLatin1String(kKeySecret)},
                          {QStringLiteral("bucketName"), QLatin1String(kBucket)},
                          {QStringLiteral("imgServer"), objectStoreUrl.section(QStringLiteral("://"), 1)},
                          {QStringLiteral("suggestCacheTime"), 2592000000.0}};
    const QJsonObject result{{QStringLiteral("im"), im},
                             {QStringLiteral("oss"), oss},
                             {QStringLiteral("helpCenterUrl"), QString()},
                             {QStringLiteral("csTelephone"), QStringLiteral("400-800-1234")},
                             {QStringLiteral("csWorkTime"), QStringLiteral("周一至周六 9:00-18:00")}};
    return envelope(result);
}

QByteArray KXSandboxData::menusReply()
{
    // The menu bar gets the ids 11 to 16 and the shortcut menu 31 to 34.
    const QJsonObject result{{QStringLiteral("pcLeft"), menuArray(menuItems(), 11)},
                             {QStringLiteral("appBottom"), QJsonArray()},
                             {QStringLiteral("tops"), menuArray(shortcutItems(), 31)}};
    return envelope(result);
}

// Does not go through envelope(), because this reply has other field names and no "retCode".
QByteArray KXSandboxData::noUpdateReply()
{
    // The update service's own form: success ("c" 0) with an empty record.
    const QJsonObject reply{{QStringLiteral("c"), QStringLiteral("0")},
                            {QStringLiteral("m"), QString()},
                            {QStringLiteral("p"), QJsonObject()}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QByteArray KXSandboxData::pinnedOrganReply()
{
    // Takes the second person, the contact at 宁波顺达 (organisation 6001). Reordering the start of
    // people() would change the pinned company without any error.
    const Person person = people().at(1);
    const QJsonObject organ{{QStringLiteral("id"), person.organId},
                            {QStringLiteral("organName"), person.organName},
                            {QStringLiteral("organAbbr"), person.organAbbr},
                            {QStringLiteral("logoPath"), QStringLiteral("logo/%1.png").arg(person.organId)},
                            {QStringLiteral("isCertified"), 1}};
    const QJsonObject user{{QStringLiteral("id"), person.userId},
                           {QStringLiteral("buID"), person.buId},
                           {QStringLiteral("nickName"), person.nick},
                           {QStringLiteral("staffName"), person.staffName},
                           {QStringLiteral("organID"), person.organId},
                           {QStringLiteral("organName"), person.organName}};
    return envelope(QJsonObject{{QStringLiteral("organ"), organ}, {QStringLiteral("user"), user},
                                {QStringLiteral("role"), 1}});
}

// The period runs from one day before now to 14 days after it, so the announcement is in force
// whenever the demo is started.
QByteArray KXSandboxData::announcementsReply(const QDateTime &now)
{
    const QJsonObject announcement{{QStringLiteral("id"), 1},
                                   {QStringLiteral("title"), QStringLiteral("年末盘点期间发货安排")},
                                   {QStringLiteral("content"), QStringLiteral("12 月 28 日至 31 日盘点，期间订单顺延发货。")},
                                   {QStringLiteral("sort"), 1},
                                   {QStringLiteral("isEffective"), 1},
                                   {QStringLiteral("isDeleted"), 0},
                                   {QStringLiteral("startTime"), double(now.addDays(-1).toMSecsSinceEpoch())},
                                   {QStringLiteral("endTime"), double(now.addDays(14).toMSecsSinceEpoch())},
                                   {QStringLiteral("createTime"), double(now.addDays(-1).toMSecsSinceEpoch())}};
    return envelope(QJsonObject{{QStringLiteral("announcements"), QJsonArray{announcement}}});
}

QList<int> KXSandboxData::contactGroupIds()
{
    QList<int> ids;
    for (const DemoGroup &group : kDemoGroups)
        ids.append(group.id);
    return ids;
}

QByteArray KXSandboxData::contactGroupsReply()
{
    QJsonArray list;
    int sort = 0;
    // "sort" is raised before use, so the first group gets 1.
    for (const DemoGroup &group : kDemoGroups) {
        list.append(QJsonObject{{QStringLiteral("id"), group.id},
                                {QStringLiteral("organID"), 5120},
                                {QStringLiteral("groupName"), QString::fromUtf8(group.name)},
                                {QStringLiteral("groupCode"), QLatin1String(group.code)},
                                {QStringLiteral("memberCount"), group.members},
                                {QStringLiteral("offlineCount"), group.offline},
                                {QStringLiteral("collectCount"), 0},
                                {QStringLiteral("defaulted"), 1},
                                {QStringLiteral("sort"), ++sort}});
    }
    return envelope(QJsonObject{{QStringLiteral("organGroups"), list}});
}

// Lists the companies whose row names this group, together with the user's tags. An unknown group
// gives an empty list and a total of 0. The id 0 should not be passed: it would match the
// companies that belong to no group.
QByteArray KXSandboxData::groupMembersReply(int groupId)
{
    QJsonArray organs;
    for (const DemoOrgan &member : demoOrgans()) {
        if (member.group != groupId)
            continue;
        organs.append(QJsonObject{{QStringLiteral("id"), member.id},
                                  {QStringLiteral("name"), QString::fromUtf8(member.name)},
                                  {QStringLiteral("organAbbr"), QString::fromUtf8(member.abbreviation)},
                                  {QStringLiteral("py"), QLatin1String(member.initials)},
                                  {QStringLiteral("logoPath"), QLatin1String(member.logo)},
                                  {QStringLiteral("type"), 1},
                                  {QStringLiteral("isCertified"), 1}});
    }
    const DemoGroup *group = groupOf(groupId);
    QJsonArray labels;
    for (const KXSandboxCompanies::Tag &tag : KXSandboxCompanies::tags())
        labels.append(QJsonObject{{QStringLiteral("id"), tag.id}, {QStringLiteral("labelName"), tag.name},
                                  {QStringLiteral("type"), 1}});
    // The group's own count, not organs.size(): for the customers ten companies go out with a
    // total of 23.
    return withTotal(QJsonObject{{QStringLiteral("organs"), organs}, {QStringLiteral("labels"), labels}},
                     group ? group->members : 0);
}

// The customers of a group who are only kept as an address entry: company, contact and phone,
// without a user id. The rows are the same for each group; the group's offline count decides how
// many are used.
QByteArray KXSandboxData::offlineCustomersReply(int groupId)
{
    static const char *const customers[][3]{
        {"金华永康汽修厂", "周师傅", "13905790001"},   {"嘉兴平湖车辆维修中心", "沈经理", "13905730002"},
        {"湖州长兴汽车服务部", "钱老板", "13905720003"}, {"绍兴柯桥快修店", "孙师傅", "13905750004"},
        {"台州路桥汽配维修", "李经理", "13905760005"},   {"丽水莲都汽车修理厂", "吴师傅", "13905780006"},
        {"衢州柯城车行", "郑老板", "13905700007"},       {"舟山定海汽修", "王师傅", "13905800008"},
        {"义乌福田汽车美容", "冯经理", "13905790009"},   {"余姚阳明汽车维修", "陈师傅", "13905740010"},
    };
    const DemoGroup *group = groupOf(groupId);
    const int total = group ? group->offline : 0;
    QJsonArray cims;
    // Ids run from 9101 in row order, apart from the company ids in demoOrgans(), so the two kinds
    // of customer are not confused.
    int id = 9101;
    for (const auto &customer : customers) {
        // A group with an offline count of 0, such as the suppliers, stops here at once and gets
        // an empty list. The customers have a count of 12, so their ten rows all go out with a
        // total of 12.
        if (cims.size() >= total)
            break;
        cims.append(QJsonObject{{QStringLiteral("id"), id++},
                                {QStringLiteral("organName"), QString::fromUtf8(customer[0])},
                                {QStringLiteral("linkMan"), QString::fromUtf8(customer[1])},
                                {QStringLiteral("phone"), QLatin1String(customer[2])},
                                {QStringLiteral("groupId"), groupId}});
    }
    return withTotal(QJsonObject{{QStringLiteral("cims"), cims}}, total);
}

// Hands the private table out as the public Organ type, decoded to QString, so that other classes
// can build replies from the same companies.
QList<KXSandboxData::Organ> KXSandboxData::organs()
{
    QList<Organ> result;
    for (const DemoOrgan &organ : demoOrgans())
        result.append({organ.id, QString::fromUtf8(organ.name), QString::fromUtf8(organ.abbreviation),
                       QLatin1String(organ.logo), organ.group});
    return result;
}

QString KXSandboxData::groupName(int groupId)
{
    const DemoGroup *group = groupOf(groupId);
    return group ? QString::fromUtf8(group->name) : QString();
}

QList<int> KXSandboxData::organIds()
{
    QList<int> ids;
    for (const DemoOrgan &organ : demoOrgans())
        ids.append(organ.id);
    return ids;
}

// Builds the page of one company. An unknown id gives an empty byte array instead of a reply, so
// the caller has to check for that before sending it.
QByteArray KXSandboxData::organProfileReply(int organId)
{
    const auto found = std::find_if(demoOrgans().cbegin(), demoOrgans().cend(),
                                    [organId](const DemoOrgan &organ) { return organ.id == organId; });
    if (found == demoOrgans().cend())
        return QByteArray();
    const DemoOrgan &demo = *found;
    const QJsonObject organ{{QStringLiteral("id"), demo.id},
                            {QStringLiteral("organName"), QString::fromUtf8(demo.name)},
                            {QStringLiteral("organAbbr"), QString::fromUtf8(demo.abbreviation)},
                            {QStringLiteral("pinYin"), QLatin1String(demo.initials)},
                            {QStringLiteral("logoPath"), QLatin1String(demo.logo)},
                            {QStringLiteral("mode"), 0},
                            {QStringLiteral("isCertified"), 2},
                            {QStringLiteral("business"), QStringLiteral("汽车配件批发、零售")},
                            {QStringLiteral("mainCamp"), 1},
                            {QStringLiteral("linkman"), QStringLiteral("王经理")},
                            {QStringLiteral("telephone"), QStringLiteral("0571-8888%1").arg(demo.id % 10000, 4, 10,
                                                                                          QLatin1Char('0'))},
                            {QStringLiteral("organPhotoList"), QJsonArray()},
                            {QStringLiteral("organCategoryList"), QJsonArray()},
                            {QStringLiteral("organVehicleList"), QJsonArray()}};
    // Sent for a company outside the contact groups too, with "groupID" 0.
    const QJsonObject membership{{QStringLiteral("groupID"), demo.group},
                                 {QStringLiteral("organID"), 5120},
                                 {QStringLiteral("groupOrganID"), demo.id}};
    // The tags the user gave the company.
    QJsonArray tags;
    for (const KXSandboxCompanies::Tag &tag : KXSandboxCompanies::tags()) {
        if (tag.organs.contains(demo.id))
            tags.append(QJsonObject{{QStringLiteral("id"), tag.id * 1000 + demo.id},
                                    {QStringLiteral("organID"), 5120},
                                    {QStringLiteral("friendOrganID"), demo.id},
                                    {QStringLiteral("labelID"), tag.id},
                                    {QStringLiteral("labelName"), tag.name},
                                    {QStringLiteral("labelType"), QStringLiteral("1")}});
    }
    // A company in one of the user's contact groups is a friend: the page
    // offers to move or remove it, not to add it.
    return envelope(QJsonObject{{QStringLiteral("organ"), organ},
                                {QStringLiteral("ascore"), 5},
                                {QStringLiteral("isOrganFriends"), demo.group != 0 ? 1 : 0},
                                {QStringLiteral("friendsLabel"), tags},
                                {QStringLiteral("organGroupInfo"), membership}});
}

// Newest first, by the minutes in the fifth value. The sender must be the "u..." id of someone in
// people(), since personOf() looks the name and card up from it. The two user ids at the end of a
// one-to-one room id are what members() reads.
QList<KXSandboxData::Conversation> KXSandboxData::conversations()
{
    // One-to-one rooms: "organ_0_", the two organisation ids and the two
    // user database ids, each pair higher first. The first demo user is
    // user 10231 of organisation 5120.
    return {
        {QStringLiteral("organ_0_6001_5120_20488_10231"), QStringLiteral("宁波顺达"), QStringLiteral("u20488"),
         QStringLiteral("好的，明天上午发货"), 3, 2},
        {QStringLiteral("tev_1_17"), QStringLiteral("配件询价群"), QStringLiteral("u20488"),
         QStringLiteral("到货了吗？"), 12, 0},
        {QStringLiteral("organ_0_7300_5120_31877_10231"), QStringLiteral("广州骏通汽配"), QStringLiteral("u31877"),
         QStringLiteral("这个件号有原厂的吗？"), 26, 1},
        {QStringLiteral("tev_1_25"), QStringLiteral("华东区采购交流群"), QStringLiteral("u45210"),
         QStringLiteral("周五前汇总需求"), 48, 5},
        {QStringLiteral("organ_0_8120_5120_45210_10231"), QStringLiteral("成都德利行"), QStringLiteral("u10231"),
         QStringLiteral("报价单已发，请查收"), 125, 0},
        {QStringLiteral("tev_3_12_88"), QStringLiteral("德利行商圈 · 配件群"), QStringLiteral("u45210"),
         QStringLiteral("新到一批滤清器"), 300, 0},
        {QStringLiteral("organ_0_5120_4410_10231_3302"), QStringLiteral("温州瑞丰车配"), QStringLiteral("u3302"),
         QStringLiteral("谢谢老板"), 1500, 0},
    };
}

// Kept apart from conversations(), so code that walks that list, such as keptRoomsSeed(), does not
// meet the service room. The sender is the person with kStaffUserId, spelled out as text, so both
// must change together.
KXSandboxData::Conversation KXSandboxData::serviceConversation()
{
    return {kServicePrefix + QStringLiteral("cs5120"), QStringLiteral("客服"), QStringLiteral("u1001"),
            QStringLiteral("在订单详情里点“申请发票”即可，开好后会通知您。"), 4000, 0};
}

QByteArray KXSandboxData::serviceRoomReply()
{
    // Takes the id from serviceConversation(), so the room that the client opens is the one whose
    // members and history can be served.
    return envelope(QJsonObject{{QStringLiteral("roomId"), serviceConversation().room}});
}

QByteArray KXSandboxData::serviceStaffReply(const QString &domain)
{
    const Person staff = personOf(QStringLiteral("u1001"));
    return envelope(QJsonObject{{QStringLiteral("userId"), staff.userId},
                                {QStringLiteral("userJId"), staff.buId + QLatin1Char('@') + domain},
                                {QStringLiteral("prompt"), QString()}});
}

QString KXSandboxData::productName()
{
    return QStringLiteral("汽配通");
}

// Builds the people in three steps: those written out, extra staff at known companies, then a
// manager for each company still without anyone. The demo user must stay first, because
// historyReply() takes the first entry as the user, and the contact at the first supplier second.
QList<KXSandboxData::Person> KXSandboxData::people()
{
    QList<Person> list{
        {10231, QStringLiteral("u10231"), QStringLiteral("老王"), QStringLiteral("王建国"), 5120,
         QStringLiteral("杭州恒通汽配有限公司"), QStringLiteral("恒通汽配"), QStringLiteral("13800138000")},
        {20488, QStringLiteral("u20488"), QStringLiteral("小李"), QStringLiteral("李敏"), 6001,
         QStringLiteral("宁波顺达汽车配件有限公司"), QStringLiteral("宁波顺达"), QStringLiteral("13957420488")},
        {31877, QStringLiteral("u31877"), QStringLiteral("陈刚"), QStringLiteral("陈刚"), 7300,
         QStringLiteral("广州骏通汽配贸易有限公司"), QStringLiteral("广州骏通"), QStringLiteral("13922031877")},
        {45210, QStringLiteral("u45210"), QStringLiteral("赵磊"), QStringLiteral("赵磊"), 8120,
         QStringLiteral("成都德利行汽配有限公司"), QStringLiteral("成都德利行"), QStringLiteral("13908045210")},
        // Without a picture of his own: the client shows its default.
        {3302, QStringLiteral("u3302"), QStringLiteral("周强"), QStringLiteral("周强"), 4410,
         QStringLiteral("温州瑞丰车配有限公司"), QStringLiteral("温州瑞丰车配"), QStringLiteral("13957703302"), false},
        {kStaffUserId, QStringLiteral("u1001"), QStringLiteral("小美"), QStringLiteral("客服小美"), 1,
         QStringLiteral("汽配通服务中心"), QStringLiteral("汽配通"), QStringLiteral("4008001234")},
    };
    // The user's colleagues and a second employee of the first supplier.
    static const char *const more[][3]{{"10232", "刘芳", "5120"}, {"10233", "孙伟", "5120"}, {"20490", "张涛", "6001"}};
    // Company names are copied from demoOrgans() so they cannot differ from the table. An extra
    // person whose company is not in that table is left out without notice. The row "10232"
    // becomes user 10232 with the id "u10232" at company 5120.
    for (const auto &extra : more) {
        const int organId = QByteArray(extra[2]).toInt();
        for (const DemoOrgan &organ : demoOrgans()) {
            if (organ.id == organId)
                list.append({QByteArray(extra[0]).toInt(), QLatin1Char('u') + QLatin1String(extra[0]),
                             QString::fromUtf8(extra[1]), QString::fromUtf8(extra[1]), organId,
                             QString::fromUtf8(organ.name), QString::fromUtf8(organ.abbreviation),
                             QStringLiteral("1390000") + QLatin1String(extra[0]).right(4)});
        }
    }
    // A contact person at every other company: its manager.
    static const char *const surnames[]{"何", "吴", "郑", "冯", "蒋", "韩", "杨", "朱", "秦", "许", "吕", "施", "孔", "曹", "严", "华"};
    int next = 0;
    for (const DemoOrgan &organ : demoOrgans()) {
        // Looks at the list built so far, so this step must come after the other two; run earlier,
        // it would add a manager to companies that already have staff.
        const bool staffed = std::any_of(list.cbegin(), list.cend(),
                                         [&organ](const Person &person) { return person.organId == organ.id; });
        if (staffed)
            continue;
        // Company 7301 gets user 73011. Changing the formula, or adding companies, must not
        // produce an id that the written-out people already have.
        const int userId = organ.id * 10 + 1;
        // Surnames are dealt out in the order of the unstaffed companies, so the first of them,
        // 7301, gets 何经理. The remainder starts the names over if there are more companies than
        // surnames.
        const QString name = QString::fromUtf8(surnames[next++ % int(sizeof(surnames) / sizeof(surnames[0]))])
                             + QStringLiteral("经理");
        list.append({userId, QStringLiteral("u%1").arg(userId), name, name, organ.id, QString::fromUtf8(organ.name),
                     QString::fromUtf8(organ.abbreviation), QStringLiteral("1380571%1").arg(userId % 10000, 4, 10,
                                                                                            QLatin1Char('0'))});
    }
    return list;
}

// The record of one user alone. Its ids are numbers, as in memberOf(), and not strings as on the
// message cards.
QByteArray KXSandboxData::userReply(const Person &person)
{
    return envelope(QJsonObject{{QStringLiteral("userId"), person.userId},
                                {QStringLiteral("buId"), person.buId},
                                {QStringLiteral("organId"), person.organId},
                                {QStringLiteral("organName"), person.organName},
                                {QStringLiteral("organAbbr"), person.organAbbr},
                                {QStringLiteral("staffName"), person.staffName},
                                {QStringLiteral("nickName"), person.nick},
                                {QStringLiteral("isMain"), 1},
                                {QStringLiteral("mode"), 0}});
}

// Works out who is in a room from its id. A one-to-one room names its two users, the service room
// has the user and the staff member, and any other room gets two fixed people plus the sender of
// its newest message.
QList<int> KXSandboxData::members(const Conversation &conversation)
{
    // "organ_0_<organ>_<organ>_<user>_<user>"
    const QStringList parts = conversation.room.split(QLatin1Char('_'));
    // "organ_0_6001_5120_20488_10231" splits into six parts, with the users in parts 4 and 5. The
    // size test protects the two at() calls, which need those parts to exist.
    if (conversation.room.startsWith(QLatin1String("organ_0_")) && parts.size() == 6)
        return {parts.at(4).toInt(), parts.at(5).toInt()};
    if (conversation.room.startsWith(kServicePrefix))
        return {10231, kStaffUserId};
    QList<int> ids{10231, 20488};
    const int sender = personOf(conversation.sender).userId;
    // Keeps the sender from appearing twice: "tev_1_17" was last written to by 20488, who is
    // already listed, so it has two members, while "tev_1_25" gains 45210 as a third.
    if (sender > 0 && !ids.contains(sender))
        ids.append(sender);
    return ids;
}

// Starts from the message card and changes it into a member record. insert() replaces a value
// already there, which is how the string ids become numbers, and "nick" gives way to "nickName".
QJsonObject KXSandboxData::memberOf(const Person &person, bool pair)
{
    QJsonObject member = cardOf(person);
    member.remove(QStringLiteral("nick"));
    member.insert(QStringLiteral("buId"), person.buId);
    member.insert(QStringLiteral("userId"), person.userId);
    member.insert(QStringLiteral("organId"), person.organId);
    member.insert(QStringLiteral("staffName"), person.staffName);
    member.insert(QStringLiteral("nickName"), person.nick);
    // The client takes the own user's phone from here too, and keeps
    // the user's files in a folder named after it.
    member.insert(QStringLiteral("bindPhone"), person.phone);
    member.insert(QStringLiteral("isMain"), 1);
    member.insert(QStringLiteral("isDomains"), pair ? 1 : 0);
    return member;
}

// Gives the starting state of the group rooms, which can change later: each person's record once,
// and for each room its info, duties and members by id only.
QJsonObject KXSandboxData::keptRoomsSeed(const QString &domain)
{
    QJsonObject people;
    // The class name is needed here, because the local object "people" hides the method.
    for (const Person &person : KXSandboxData::people())
        people.insert(person.buId, memberOf(person, false));
    QJsonObject rooms;
    for (const Conversation &conversation : conversations()) {
        // Pair chats have their two members for good.
        if (conversation.room.startsWith(QLatin1String("organ_0_")))
            continue;
        // Reads back the reply that the client would get, so the seed and roomDetailReply() cannot
        // disagree about a room's info, members or duties.
        const QJsonObject result =
                QJsonDocument::fromJson(roomDetailReply(conversation, domain)).object().value(QStringLiteral("result")).toObject();
        QJsonArray members;
        // Only the "buId" is kept for a member; it is the key under which the full record stands
        // in "people".
        for (const QJsonValue &member : result.value(QStringLiteral("list")).toArray())
            members.append(member.toObject().value(QStringLiteral("buId")));
        rooms.insert(conversation.room, QJsonObject{{QStringLiteral("info"), result.value(QStringLiteral("info"))},
                                                    {QStringLiteral("members"), members},
                                                    {QStringLiteral("dutyMap"), result.value(QStringLiteral("dutyMap"))}});
    }
    return QJsonObject{{QStringLiteral("people"), people}, {QStringLiteral("rooms"), rooms}};
}

// Describes a room and its members. The members come in the order of people(), not in the order of
// the room id, so the demo user leads each list that includes him.
QByteArray KXSandboxData::roomDetailReply(const Conversation &conversation, const QString &domain)
{
    const bool pair = conversation.room.startsWith(QLatin1String("organ_0_"));
    QJsonArray list;
    QJsonObject duties;
    const QList<int> ids = members(conversation);
    for (const Person &person : people()) {
        if (!ids.contains(person.userId))
            continue;
        QJsonObject member = memberOf(person, pair);
        // Taken before the append, so the first member has index 0.
        member.insert(QStringLiteral("index"), list.size());
        list.append(member);
        // Duties follow the company alone: the user and his colleagues at 5120 are buyers,
        // everyone else is a seller. The map is keyed by "buId", like the people in
        // keptRoomsSeed().
        duties.insert(person.buId, person.organId == 5120 ? QStringLiteral("buyer") : QStringLiteral("seller"));
    }
    const QJsonObject info{{QStringLiteral("roomId"), conversation.room},
                           {QStringLiteral("title"), conversation.name},
                           {QStringLiteral("type"), pair ? 1 : 2},
                           {QStringLiteral("domains"), QStringLiteral("muc.") + domain},
                           {QStringLiteral("createBuId"), conversation.sender},
                           {QStringLiteral("isClose"), 0},
                           {QStringLiteral("grpId"), 0},
                           {QStringLiteral("grpAbbr"), QString()}};
    return envelope(QJsonObject{{QStringLiteral("info"), info},
                                {QStringLiteral("list"), list},
                                {QStringLiteral("dutyMap"), duties}});
}

// Makes up a short exchange of three lines, oldest first, ending with the conversation's newest
// message. The service room gets a wording of its own for the first two lines.
QByteArray KXSandboxData::historyReply(const Conversation &conversation, const QString &domain, const QDateTime &now)
{
    // Two earlier lines of the conversation, then its stored newest message.
    const Person me = people().first();
    Person other = personOf(conversation.sender);
    // When the user wrote the newest message, the sender cannot serve as the partner. In the room
    // with 成都德利行 the sender is u10231, so the loop picks 45210 from the room's members; otherwise
    // both earlier lines would come from the user.
    if (other.buId == me.buId) {
        for (const int id : members(conversation)) {
            if (id != me.userId)
                other = personOf(QStringLiteral("u%1").arg(id));
        }
    }
    const bool service = conversation.room.startsWith(kServicePrefix);
    const struct
    {
        Person from;
        QString text;
        int minutesBefore;
        // Built from the sender and the room, without the time, so the same line keeps its key
        // each time the history is asked for.
        QString key;
    } lines[]{
        {other, service ? QStringLiteral("您好，汽配通客服为您服务。") : QStringLiteral("您好，请问前刹车片有现货吗？"), 30,
         QStringLiteral("%1_hist1_%2").arg(other.buId, conversation.room)},
        {me, service ? QStringLiteral("请问订单的发票在哪里申请？") : QStringLiteral("有的，原厂和品牌件都有，稍后给您报价。"), 25,
         QStringLiteral("%1_hist2_%2").arg(me.buId, conversation.room)},
        {personOf(conversation.sender), conversation.text, 0,
         QStringLiteral("%1_demo_%2").arg(conversation.sender, conversation.room)},
    };
    QJsonArray list;
    const QDateTime newest = now.addSecs(-60 * conversation.minutesAgo);
    for (const auto &line : lines) {
        const QJsonObject body{{QStringLiteral("type"), QStringLiteral("text")},
                               {QStringLiteral("sendMsgKey"), line.key},
                               {QStringLiteral("content"), QJsonObject{{QStringLiteral("text"), line.text}}},
                               {QStringLiteral("user"), cardOf(line.from)}};
        const qint64 time = newest.addSecs(-60 * line.minutesBefore).toMSecsSinceEpoch();
        // "ts" and "timePeg" carry the same instant, once as text and once as a number. The body
        // is itself JSON written into a string, so a reader has to parse it a second time.
        list.append(QJsonObject{
            {QStringLiteral("ts"), QString::number(time)},
            {QStringLiteral("timePeg"), double(time)},
            {QStringLiteral("sengderJid"), line.from.buId + QLatin1Char('@') + domain},
            {QStringLiteral("senderName"), line.from.nick},
            {QStringLiteral("body"), QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))},
            {QStringLiteral("type"), QStringLiteral("chat")},
            {QStringLiteral("roommates"), QString()},
            {QStringLiteral("readmates"), QString()}});
    }
    return envelope(QJsonObject{{QStringLiteral("roomId"), conversation.room}, {QStringLiteral("msgList"), list}});
}

// Lists every picture the demo store is to hold, each with its key, colour, size and drawing. The
// keys must match the paths in the replies exactly, as nothing else links a reply to its picture.
QList<KXSandboxPictures::Picture> KXSandboxData::pictures()
{
    using Glyph = KXSandboxPictures::Glyph;
    // Drawn for the menu bar's dark ground: grey at rest, white when the
    // button is hovered or checked.
    constexpr int kIconSize = 30;
    const QColor rest(0xb0, 0xbc, 0xcc);
    QList<KXSandboxPictures::Picture> pictures;
    for (const MenuItem &item : menuItems()) {
        const QString key = QLatin1String(item.icon);
        // Two pictures for each menu item: the derived "_un" key in grey and the plain key in
        // white.
        pictures.append({normalIconKey(key), rest, kIconSize, item.glyph, QString()});
        pictures.append({key, Qt::white, kIconSize, item.glyph, QString()});
    }
    // The shortcut menu's: one form, in the blue of its captions on the
    // band's light ground.
    for (const MenuItem &item : shortcutItems())
        pictures.append({QLatin1String(item.icon), QColor(0x20, 0xa0, 0xff), kIconSize, item.glyph, QString()});
    // The logos under the keys the client asks for ("logo/user/<id>_logo"
    // and the like, scaled by the store, which hands the picture out as
    // stored), and under the logo paths that replies name.
    constexpr int kLogoSize = 100;
    for (const Person &person : people()) {
        // People without a picture get no entry at all, so a request for their key finds nothing
        // in this list.
        if (person.logo)
            pictures.append({QStringLiteral("logo/user/%1_logo").arg(person.userId), colourOf(person.userId), kLogoSize,
                             Glyph::Logo, person.staffName});
    }
    for (const DemoOrgan &organ : demoOrgans()) {
        // An empty path means that the company has no logo. Going on would also store a picture
        // under an empty key.
        if (!*organ.logo)
            continue;
        const QString initial = QString::fromUtf8(organ.abbreviation);
        pictures.append({QStringLiteral("logo/organ/%1_logo").arg(organ.id), colourOf(organ.id), kLogoSize,
                         Glyph::Logo, initial});
        // The same drawing under the path that the replies name. Both keys need it, in the same
        // colour and with the same text, so that a company looks alike wherever it is shown.
        pictures.append({QLatin1String(organ.logo), colourOf(organ.id), kLogoSize, Glyph::Logo, initial});
    }
    for (const DemoUnion &alliance : kDemoUnions)
        pictures.append({QStringLiteral("logo/union/%1_logo").arg(alliance.id), colourOf(alliance.id + 3), kLogoSize,
                         Glyph::Logo, QString::fromUtf8(alliance.name)});
    pictures.append({QStringLiteral("room/3.png"), QColor(0x58, 0xb7, 0xff), kIconSize, Glyph::Logo,
                     QStringLiteral("群")});
    return pictures;
}

// Gives each notice as a separate compact JSON text, dated back from now, in the order in which
// they are to be sent.
QList<QByteArray> KXSandboxData::notices(const QDateTime &now)
{
    // Oldest first, as the service would have sent them.
    QList<DemoNotice> ordered = demoNotices();
    // The larger age goes first, so the notice of 1700 minutes ago leads and the one of 5 minutes
    // ago ends the list. A stable sort keeps notices of equal age in table order, so their numbers
    // do not vary between runs.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DemoNotice &a, const DemoNotice &b) { return a.minutesAgo > b.minutesAgo; });
    QList<QByteArray> published;
    int number = 0;
    for (const DemoNotice &notice : ordered) {
        const QJsonObject map{
            {QStringLiteral("seq"), QStringLiteral("S-demo-%1").arg(++number)},
            {QStringLiteral("type"), 1},
            {QStringLiteral("noticeType"), notice.noticeType},
            {QStringLiteral("busiType"), QString::fromUtf8(notice.busiType)},
            {QStringLiteral("title"), QString::fromUtf8(notice.title)},
            {QStringLiteral("content"), QString::fromUtf8(notice.content)},
            {QStringLiteral("icon"), QStringLiteral("UNI_31")},
            {QStringLiteral("params"), QJsonDocument::fromJson(notice.params).object()},
            // A text without a zone, which the client reads as China time.
            {QStringLiteral("createTime"), BeiJingTime::fromInstant(now.addSecs(-60 * notice.minutesAgo))
                                                   .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
        };
        published.append(QJsonDocument(map).toJson(QJsonDocument::Compact));
    }
    return published;
}
