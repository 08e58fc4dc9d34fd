/*
 * Shows the user's account and company page and applies what it reports to the client's own data.
 * Account changes are written to the context's user object and to the own record in DataContext,
 * which have to stay in step; the organisation's name is copied from the context into that record.
 * Logout and, for a marked account, the finished load are passed to the shell as numbered UI
 * events. The organisation refresh answers later, through a callback that may outlive the page.
 */
#include "business/cef3/KXMineBrowser.h"

#include "business/api/records/UserInfo.h"
#include "business/cef3/KXPageAddress.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/conversation/IChatShell.h"
#include "business/hubs/EventUpdateUI.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXOssInterface.h"
#include "support/browser/KXScript.h"
#include "ui/CKXMessageBox.h"

#include <QPointer>

namespace {

constexpr unsigned kLogoutEvent = 1018;
constexpr unsigned kOpenMineMenuEvent = 1022;
constexpr int kNewAccountMarker = 2;

void postUIEvent(unsigned code, const QString &info = QString())
{
    KXEventMessage message;
    message.setInfoString(info);
    IChatShell::current()->notifyUIEvent(code, message);
}

} // namespace

KXMineBrowser::KXMineBrowser() : KXBrowserFrame(nullptr), m_context(contextService())
{
    loadUrl(pageAddress(), false);
}

QString KXMineBrowser::pageAddress()
{
    const QString prefix = KXPageAddress::localPrefix(QStringLiteral("mine.html"));
    // The route is added just when there is no local prefix; with one, the address is the base,
    // the prefix and the user query.
    const QString route = prefix.isEmpty() ? QStringLiteral("/mine/view/companymessage") : QString();
    return KXPageAddress::base() + prefix + route + KXPageAddress::userQuery();
}

void KXMineBrowser::reload()
{
    m_app.executeJavaScript(KXScript::call(QStringLiteral("window.jsBundle.reload"), {1}));
}

void KXMineBrowser::onJsMessage(const QString &type, const QVariantMap &params)
{
    // These names are compared with exact case, unlike the built-in commands of the base class:
    // "Logout" would be logged as unhandled.
    if (type == QLatin1String("updateUserInfo")) {
        updateUserInfo(params);
    } else if (type == QLatin1String("updateOrganInfo")) {
        updateOrganInfo();
    } else if (type == QLatin1String("logout")) {
        postUIEvent(kLogoutEvent, QStringLiteral("1"));
    } else if (type == QLatin1String("mineLoadingSuccess")) {
        if (DataContext::getNewAccount() == kNewAccountMarker)
            postUIEvent(kOpenMineMenuEvent);
    } else {
        logUnhandledCommand(type);
    }
}

void KXMineBrowser::updateUserInfo(const QVariantMap &params)
{
    // A working copy: changes to it reach DataContext when setMyself is called at the end. An
    // unknown user ends the update before either side is touched.
    UserInfo myself = DataContext::getMyself();
    KXUser *user = m_context ? m_context->GetUser(myself.buID) : nullptr;
    if (!user)
        return;
    const QString account = params.value(QStringLiteral("account")).toString();
    const QString nickName = params.value(QStringLiteral("nickName")).toString();
    const QString phone = params.value(QStringLiteral("phone")).toString();
    const bool avatar = params.value(QStringLiteral("avatar")).toBool();
    // An empty or missing field means unchanged, so {"nickName": "Ann"} alone leaves phone and
    // account as they are in both places.
    if (!phone.isEmpty()) {
        user->setPhone(phone);
        myself.bindPhone = phone;
        if (user == m_context->GetMySelf())
            KXOssInterface::GetInstance()->setOwnPhone(phone);
    }
    if (!nickName.isEmpty()) {
        user->setNick(nickName);
        myself.nickName = nickName;
    }
    if (!account.isEmpty()) {
        user->setUserName(account);
        myself.userName = account;
    }
    // The avatar parameter is a flag, not a picture. The store gives the local file name at once
    // while the download is still queued, so the event can go out before the picture has arrived.
    if (avatar && m_store.downloadAvatar) {
        const QString file = m_store.downloadAvatar(QString::number(user->getExtID()));
        user->setAvatar(file);
        postUIEvent(UIEventAvatarChanged, file);
    }
    // Stored before the update is posted, so that whoever reacts to it reads the new values.
    DataContext::setMyself(myself);
    EventUpdateUI::instance()->postUpdateUI(myself.buID);
}

void KXMineBrowser::updateOrganInfo()
{
    if (m_store.refreshOrgan) {
        // The user asked for it: the outcome is told either way, over this
        // page while it lives.
        m_store.refreshOrgan(DataContext::getMyself().organID,
                             [page = QPointer<KXMineBrowser>(this)](const WriteVerdict &verdict) {
                                 if (!verdict.isAgreed()) {
                                     WriteAnswer::tell(page, CReadFailedLine::failureText(QStringLiteral("企业信息"),
                                                                                          verdict));
                                     return;
                                 }
                                 if (!page)
                                     return;
                                 // The name is taken before the message box opens, so the record
                                 // is already current while the user reads it.
                                 page->takeOrganName();
                                 CKXMessageBox::information(page, QStringLiteral("提示"),
                                                            QStringLiteral("企业信息已刷新"), CKXMessageBox::Ok,
                                                            CKXMessageBox::NoButton, true);
                             });
    }
    // Runs without waiting for the refresh and takes the name the context holds now; a successful
    // refresh takes it once more. Without a store this is the whole update.
    takeOrganName();
}

void KXMineBrowser::takeOrganName()
{
    UserInfo myself = DataContext::getMyself();
    KXOrganize *organ = m_context ? m_context->GetOrg(QString::number(myself.organID)) : nullptr;
    // An organisation the context does not know leaves the record as it was, and an equal name
    // saves a needless write.
    if (organ && organ->getName() != myself.organName) {
        myself.organName = organ->getName();
        DataContext::setMyself(myself);
    }
}
