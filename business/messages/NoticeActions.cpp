/*
 * Decides which buttons a notice card offers and carries out its detail action. The hasNotice
 * functions read the notice's type, business code and parameters, plus one setting for the
 * single-group case. openNoticeDetail picks the route by type, and the more specific open
 * functions build a parameter map and hand it to openNoticePage or noticeBusinessScript. Both ways
 * end in postScript, which sends the script as a UI event, so the web window is not called
 * directly from here. Friend notices post an event without a script, while web addresses and
 * organisation details go through INoticeWindows.
 */
#include "business/messages/NoticeActions.h"

#include "business/cef3/JsOperations.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/messages/BusiGroupNoticeActions.h"
#include "business/messages/INoticeWindows.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/PushMessage.h"
#include "platform/core/KXEventMessage.h"
#include "platform/services/KXConfiger.h"
#include "support/browser/KXScript.h"

#include <QHash>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPair>
#include <QUrl>

#include <initializer_list>

namespace NoticeActionsLocal {

Q_LOGGING_CATEGORY(lcNoticeActions, "kx.business.messages")

QString param(const PushMessage &notice, const char *key)
{
    // A missing key gives an empty string and a number comes back as its digits, so callers test
    // isEmpty() rather than the key's presence.
    return notice.params.value(QLatin1String(key)).toString();
}

int intParam(const PushMessage &notice, const char *key)
{
    // A missing or non-numeric value becomes 0, which is why ids are tested with >= 1.
    return notice.params.value(QLatin1String(key)).toInt();
}

bool singleGroup()
{
    return !KXConfiger::instance()->getSingleGroup().isEmpty();
}

QString zibFlag()
{
    return DataContext::isZibUser() ? QStringLiteral("1") : QStringLiteral("0");
}

// Document kinds by the first part of a trade code.
QString documentKind(const QString &prefix)
{
    static const QHash<QString, QString> kinds{{QStringLiteral("INQ"), QStringLiteral("inq")},
                                               {QStringLiteral("QUO"), QStringLiteral("quo")},
                                               {QStringLiteral("ORD"), QStringLiteral("order")}};
    // An unlisted prefix gives an empty kind, not order; openTradeDocument then adds no document
    // number to its request.
    return kinds.value(prefix);
}

void postScript(const QString &script)
{
    // openNoticePage, openTradeDocument and the order branch of openSystemNotice all come through
    // here, so the event code and the field that carries the script are set in one place.
    KXEventMessage event;
    event.setInfoString(script);
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, event);
}

void postEmpty(UIEventType code)
{
    EventMessageReceiver::instance()->notifyUIEvent(code, KXEventMessage());
}

// The first non-empty of the number and the fall-back parameters.
QString firstOf(const PushMessage &notice, QString number, std::initializer_list<const char *> fallbacks)
{
    // Stops at the first value found. With sn and inqSn empty and inqUniqSN "A7", the result is
    // "A7" and id is not read; when all are empty, so is the result.
    for (const char *key : fallbacks) {
        if (!number.isEmpty())
            break;
        number = param(notice, key);
    }
    return number;
}

void openPaymentAccount(const PushMessage &notice)
{
    QString orderSn = param(notice, "orderSn");
    // Keeps what stands before the first underscore: "SN100_2" becomes "SN100", and a number
    // without one stays whole.
    const int cut = orderSn.indexOf(QLatin1Char('_'));
    if (cut >= 0)
        orderSn = orderSn.left(cut);
    const QString menu = notice.busiType == QLatin1String("ORD_DAK_002") ? QStringLiteral("purchase")
                                                                         : QStringLiteral("sales");
    openNoticePage(QStringLiteral("t_account"),
                   {{QStringLiteral("menu"), menu}, {QStringLiteral("orderSN"), orderSn}});
}

int paymentPage(const QString &code)
{
    static const QHash<QString, int> pages{
            {QStringLiteral("ORD_DAK_001"), 1}, {QStringLiteral("ORD_DAK_002"), 2}, {QStringLiteral("ORD_DAK_009"), 2},
            {QStringLiteral("ORD_DAK_010"), 2}, {QStringLiteral("ORD_DAK_012"), 2}, {QStringLiteral("ORD_DAK_013"), 2},
            {QStringLiteral("ORD_DAK_015"), 2}, {QStringLiteral("ORD_DAK_003"), 3}, {QStringLiteral("ORD_DAK_005"), 5},
            {QStringLiteral("ORD_DAK_011"), 5}, {QStringLiteral("ORD_DAK_014"), 5}, {QStringLiteral("ORD_DAK_016"), 5},
            {QStringLiteral("ORD_DAK_006"), 6}, {QStringLiteral("ORD_DAK_007"), 6}, {QStringLiteral("ORD_DAK_008"), 6}};
    // 0 means the code has no page of its own; openPaymentPage then leaves the key out instead of
    // sending 0.
    return pages.value(code, 0);
}

// One row of the fifth-family routes: the codes, the menu, fixed values and
// the copied parameters (page key, notice parameter).
struct ZibRoute
{
    QStringList codes;
    const char *menu;
    QVariantMap fixed;
    QList<QPair<const char *, const char *>> copied;
};

// Built once, on first use. openZibPage takes the first row that lists the code; no code stands in
// two rows, so the row order doesn't matter while that holds. In a copied pair the first name is
// the page's key and the second the notice's: PRO_P_003 opens zib_quotedetail with tabTitle read
// from saleSN and tabKey from inqInSN. The sale rows share one target and differ in showType
// alone.
const QList<ZibRoute> &zibRoutes()
{
    static const QList<QPair<const char *, const char *>> sale{{"proSaleID", "proSaleID"}, {"proSaleSN", "saleSN"}};
    static const QList<ZibRoute> routes{
            {{QStringLiteral("EXC_S_001"), QStringLiteral("EXC_S_002")},
             "zib_saledetail", {{QStringLiteral("showType"), QStringLiteral("4")}}, sale},
            {{QStringLiteral("PRO_P_001"), QStringLiteral("PRO_P_004"), QStringLiteral("PRO_P_013"),
              QStringLiteral("PRO_P_014"), QStringLiteral("PRO_P_015")},
             "zib_loadingpage", {}, {{"proPurID", "proPurID"}, {"proPurSN", "purSN"}}},
            {{QStringLiteral("PRO_S_002")}, "zib_saledetail", {{QStringLiteral("showType"), QStringLiteral("0")}}, sale},
            {{QStringLiteral("PRO_T_005"), QStringLiteral("PRO_T_009"), QStringLiteral("PRO_T_010"),
              QStringLiteral("PRO_T_012")},
             "zib_taskdetails", {}, {{"proTallyID", "proTallyID"}}},
            {{QStringLiteral("PRO_P_003"), QStringLiteral("PRO_P_006")},
             "zib_quotedetail", {}, {{"inqInID", "inqInID"}, {"tabTitle", "saleSN"}, {"tabKey", "inqInSN"}}},
            {{QStringLiteral("PRO_S_007")}, "zib_saledetail", {{QStringLiteral("showType"), QStringLiteral("1")}}, sale},
            {{QStringLiteral("PRO_S_008"), QStringLiteral("PRO_S_009"), QStringLiteral("PRO_S_010"),
              QStringLiteral("PRO_S_011"), QStringLiteral("PRO_S_014"), QStringLiteral("PRO_S_015")},
             "zib_saledetail", {{QStringLiteral("showType"), QStringLiteral("3")}}, sale},
    };
    return routes;
}

// A web page named by a notice opens in the client, with the page bridge,
// only when it is one of the service's own https pages; any other web
// address goes to the desktop's browser, and anything else is refused.
void openNoticeAddress(const QString &base64)
{
    // An address that fails to decode comes back as an empty QUrl, whose empty scheme matches
    // neither branch and ends in the refusal. QUrl gives the scheme in lower case, so a plain
    // comparison is enough.
    const QUrl url = noticeAddress(base64);
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https") && KXBusiUtils::isServiceAddress(url))
        INoticeWindows::current()->showServicePage(url);
    else if ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty())
        INoticeWindows::current()->openInDesktopBrowser(url);
    else
        qCWarning(lcNoticeActions) << "notice address refused";
}

} // namespace NoticeActionsLocal

bool hasNoticeDetail(const PushMessage &notice)
{
    static const QStringList alwaysCodes{QStringLiteral("YXS_004"),   QStringLiteral("YXS_005"),
                                         QStringLiteral("YXS_006"),   QStringLiteral("JDS_R_001"),
                                         QStringLiteral("JSB_LW_001"), QStringLiteral("JSB_LW_002")};
    // A code such as ORD_S_004 is not a number and converts to 0, which matches none of the
    // numeric tests. The tests by code come before the type switch, so they decide for a notice of
    // any type.
    const int code = notice.busiType.toInt();
    if (code == 4001 || code == 4002)
        return true;
    // Without a url a 1203 notice goes on to the type switch, where a system notice gets no
    // button.
    if (code == 1203 && !NoticeActionsLocal::param(notice, "url").isEmpty())
        return true;
    if (alwaysCodes.contains(notice.busiType))
        return true;
    if (code == 8013)
        return !NoticeActionsLocal::singleGroup();
    if (code == 8001 || code == 8002 || code == 8006 || code == 8007 || code == 8015)
        return true;
    switch (notice.noticeType) {
    case NoticeTrade:
        return !notice.busiType.startsWith(QLatin1String("REP"));
    case NoticeZib:
        return true;
    default:
        return false;
    }
}

bool hasNoticeBuyer(const PushMessage &notice)
{
    if (notice.noticeType != NoticeTrade)
        return false;
    // The code is read as three parts split at underscores. ORD_S_004 gives ORD, S and 004, which
    // offers the buyer here but not the seller below, since hasNoticeSeller turns away every ORD
    // code. A code without three parts offers both, but only when it is 1020.
    const QStringList parts = notice.busiType.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return notice.busiType == QLatin1String("1020");
    return parts.at(0) != QLatin1String("REP") && parts.at(1) != QLatin1String("D") && parts.at(1) != QLatin1String("P");
}

bool hasNoticeSeller(const PushMessage &notice)
{
    if (notice.noticeType != NoticeTrade)
        return false;
    const QStringList parts = notice.busiType.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return notice.busiType == QLatin1String("1020");
    // REP codes get neither button. In the middle part D and P rule out the buyer, W and S the
    // seller.
    return parts.at(0) != QLatin1String("ORD") && parts.at(0) != QLatin1String("REP")
           && parts.at(1) != QLatin1String("W") && parts.at(1) != QLatin1String("S");
}

bool hasNoticeRoom(const PushMessage &notice)
{
    static const QStringList noRoom{QStringLiteral("1019"), QStringLiteral("1020"), QStringLiteral("ORD_S_004")};
    if (notice.noticeType != NoticeTrade)
        return false;
    return !notice.busiType.startsWith(QLatin1String("REP")) && !noRoom.contains(notice.busiType)
           && !NoticeActionsLocal::param(notice, "roomId").isEmpty();
}

bool hasNoticeComplaint(const PushMessage &notice)
{
    return notice.noticeType == NoticeTrade && notice.busiType == QLatin1String("1019")
           && NoticeActionsLocal::intParam(notice, "grpId") >= 1;
}

void openNoticeDetail(const PushMessage &notice, BusiGroupMsgItemWidget *card)
{
    // The card matters only to the business-group route. A type without a case here does nothing.
    switch (notice.noticeType) {
    case NoticeTrade:
        if (notice.busiType == QLatin1String("ORD_S_004"))
            openNoticePage(QStringLiteral("t_sales"),
                           {{QStringLiteral("menu"), QStringLiteral("sales")},
                            {QStringLiteral("orderSN"), NoticeActionsLocal::param(notice, "orderSn")}});
        else
            openTradeDocument(notice);
        break;
    case NoticeBusiGroup:
        openBusinessGroupNotice(notice, card);
        break;
    case NoticeSystem:
        openSystemNotice(notice);
        break;
    case NoticePayment:
        // A payment notice has three ways to go: any appChan but HUX opens the payment page, HUX
        // with payType 1 the account page, and the rest reach openTradeDocument, which treats them
        // as orders because their type isn't trade.
        if (NoticeActionsLocal::param(notice, "appChan") != QLatin1String("HUX"))
            openPaymentPage(notice);
        else if (NoticeActionsLocal::intParam(notice, "payType") == 1)
            NoticeActionsLocal::openPaymentAccount(notice);
        else
            openTradeDocument(notice);
        break;
    case NoticeZib:
        openZibPage(notice);
        break;
    default:
        break;
    }
}

void openTradeDocument(const PushMessage &notice)
{
    // The default stands for notices of other types and for trade codes without three parts, such
    // as 1019. A payment notice with ORD_DAK_002 is therefore not split, though its code has three
    // parts.
    QString kind = QStringLiteral("order");
    if (notice.noticeType == NoticeTrade) {
        const QStringList parts = notice.busiType.split(QLatin1Char('_'));
        if (parts.size() == 3)
            kind = NoticeActionsLocal::documentKind(parts.at(0));
    }
    const QString number = NoticeActionsLocal::param(notice, "sn");
    QVariantMap param;
    if (kind == QLatin1String("inq"))
        param.insert(QStringLiteral("inqUniqSN"),
                     NoticeActionsLocal::firstOf(notice, number, {"inqSn", "inqUniqSN", "id"}));
    else if (kind == QLatin1String("quo"))
        param.insert(QStringLiteral("quoUniqSN"),
                     NoticeActionsLocal::firstOf(notice, number, {"quoteSn", "quoUniqSN", "id"}));
    else if (kind == QLatin1String("order"))
        param.insert(QStringLiteral("orderuniqsn"), NoticeActionsLocal::firstOf(notice, number, {"orderSn", "id"}));
    param.insert(QStringLiteral("isZIBUser"), NoticeActionsLocal::zibFlag());
    param.insert(QStringLiteral("from"),
                 notice.noticeType == NoticeTrade ? QStringLiteral("tradeAlert") : QStringLiteral("system"));
    param.insert(QStringLiteral("cateAmt"), NoticeActionsLocal::intParam(notice, "cateAmt"));
    const QVariantMap request{{QStringLiteral("type"), kind},
                              {QStringLiteral("channel"), QStringLiteral("tev")},
                              {QStringLiteral("param"), param}};
    NoticeActionsLocal::postScript(noticeBusinessScript(request));
}

void openPaymentPage(const PushMessage &notice)
{
    // The empty QString default keeps a missing name as an empty string, where value() alone would
    // give an invalid variant.
    QVariantMap param{{QStringLiteral("name"), notice.params.value(QStringLiteral("peername"), QString())},
                      {QStringLiteral("appcode"), QStringLiteral("KXP")}};
    if (const int page = NoticeActionsLocal::paymentPage(notice.busiType))
        param.insert(QStringLiteral("page"), page);
    openNoticePage(QStringLiteral("dak_index"), param);
}

void openZibPage(const PushMessage &notice)
{
    for (const NoticeActionsLocal::ZibRoute &route : NoticeActionsLocal::zibRoutes()) {
        if (!route.codes.contains(notice.busiType))
            continue;
        QVariantMap param = route.fixed;
        // Copied as a variant, so a numeric id stays a number, unlike param(), which turns it into
        // text.
        for (const auto &copy : route.copied)
            param.insert(QLatin1String(copy.first), notice.params.value(QLatin1String(copy.second), QString()));
        openNoticePage(QLatin1String(route.menu), param);
        return;
    }
    // The page is asked for even without a route: it shows its own start.
    openNoticePage(QString(), QVariantMap());
}

void openSystemNotice(const PushMessage &notice)
{
    static const QStringList logistics{QStringLiteral("JDS_R_001"), QStringLiteral("JSB_LW_001"),
                                       QStringLiteral("JSB_LW_002")};
    static const QStringList orders{QStringLiteral("YXS_004"), QStringLiteral("YXS_005"), QStringLiteral("YXS_006")};
    const QString &code = notice.busiType;
    if (code == QLatin1String("1203")) {
        NoticeActionsLocal::openNoticeAddress(NoticeActionsLocal::param(notice, "url"));
    } else if (code == QLatin1String("4001")) {
        NoticeActionsLocal::postEmpty(UIEventFriendRequests);
    } else if (code == QLatin1String("4002")) {
        NoticeActionsLocal::postEmpty(UIEventNewFriends);
    } else if (code == QLatin1String("9001")) {
        const int organId = NoticeActionsLocal::intParam(notice, "organId");
        if (organId >= 1)
            INoticeWindows::current()->showOrganDetails(organId, getMainWindow());
    } else if (logistics.contains(code)) {
        openNoticePage(QStringLiteral("logistics_details"),
                       {{QStringLiteral("billSN"), notice.params.value(QStringLiteral("tydSn"), QString())},
                        {QStringLiteral("type"), QStringLiteral("2")}});
    } else if (orders.contains(code)) {
        // Unlike openTradeDocument, this reads orderSn alone, with no fall-back keys, and sends no
        // cateAmt.
        const QVariantMap param{{QStringLiteral("orderuniqsn"), notice.params.value(QStringLiteral("orderSn"), QString())},
                                {QStringLiteral("isZIBUser"), NoticeActionsLocal::zibFlag()},
                                {QStringLiteral("from"), QStringLiteral("system")}};
        NoticeActionsLocal::postScript(noticeBusinessScript({{QStringLiteral("type"), QStringLiteral("order")},
                                                             {QStringLiteral("channel"), QStringLiteral("tev")},
                                                             {QStringLiteral("param"), param}}));
    }
}

void openNoticePage(const QString &menu, const QVariantMap &param)
{
    NoticeActionsLocal::postScript(makeOpenTabScript(menu, param));
}

QString noticeBusinessScript(const QVariantMap &request)
{
    // The request becomes one compact JSON text, and the call gets that text as a single string,
    // not as an object. Keys come out in QVariantMap order: channel, param, type.
    const QByteArray json = QJsonDocument::fromVariant(request).toJson(QJsonDocument::Compact);
    return KXScript::call(QStringLiteral("window.jsBundle.openBusiness"), {QString::fromUtf8(json)});
}

QUrl noticeAddress(const QString &base64)
{
    // The abort option makes a stray character end the decoding; by default it would be skipped
    // and a different address could come out. trimmed() runs first so that surrounding white space
    // doesn't count as such an error.
    const QByteArray decoded = QByteArray::fromBase64(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QUrl url(QString::fromUtf8(decoded).trimmed(), QUrl::StrictMode);
    // A relative address has no scheme for openNoticeAddress to judge by, so it becomes an empty
    // QUrl, as an invalid one does.
    return url.isValid() && !url.isRelative() ? url : QUrl();
}
