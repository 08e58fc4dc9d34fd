#pragma once

#include <QString>
#include <QVariantMap>

struct PushMessage;
class BusiGroupMsgItemWidget;
class QUrl;

// What the notice cards of the message centre offer, decided and carried out
// in one place: whether a card shows its detail button (and, for trade
// reminders, its buyer, seller, room and complaint buttons), and what opening
// the detail does. Pages of the business web window are opened by posting UI
// event 1006 with a script built from JSON literals, so no parameter of a
// notice can change what the script does. Other windows open through
// INoticeWindows.
//
// Threads: GUI thread. Nothing here changes stored data, except what the
// business-group actions record on their notice.

// Notice types: the message-centre view each kind of notice goes to.
enum NoticeType : int {
    NoticeTrade = 100,
    NoticeBusiGroup = 200,
    NoticeSystem = 300,
    NoticePayment = 500,
    NoticeZib = 600,
};

bool hasNoticeDetail(const PushMessage &notice);
bool hasNoticeBuyer(const PushMessage &notice);
bool hasNoticeSeller(const PushMessage &notice);
bool hasNoticeRoom(const PushMessage &notice);
bool hasNoticeComplaint(const PushMessage &notice);

// card: the business-group card that asks, or null.
void openNoticeDetail(const PushMessage &notice, BusiGroupMsgItemWidget *card);
void openTradeDocument(const PushMessage &notice);
void openPaymentPage(const PushMessage &notice);
void openZibPage(const PushMessage &notice);
void openSystemNotice(const PushMessage &notice);

// Posts the script that opens the tab of menu with param in the business web
// window.
void openNoticePage(const QString &menu, const QVariantMap &param);
// window.jsBundle.openBusiness with request as its one JSON text argument.
QString noticeBusinessScript(const QVariantMap &request);

// The address a system notice carries as Base64 of UTF-8 text; invalid when
// the text does not decode to an absolute address.
QUrl noticeAddress(const QString &base64);
