/*
 * Carries a login from the back-end request to a filled data context, then filters and files the
 * sessions and messages that follow. AppLogin passes the account through LoginGuard, stores the
 * reply in DataContext and the own user, and has LoadConfigData set up the IM server and object
 * storage. The later hooks build on that state: message handling compares senders with the own
 * user, and the organisation request uses the organisation ID that login stored. Back-end calls
 * are used as blocking ones, with the reply object read as soon as the call returns.
 */
#include "business/shell/BusinessImpl.h"

#include "business/api/ApiService.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/context/UIEventType.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXSessionListManager.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionTexts.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXBusiUtils.h"
#include "business/shell/LoginGuard.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcShell, "kx.business.shell")
Q_LOGGING_CATEGORY(lcTrv, "trv")

const QString kBusiness = QStringLiteral("business");

// These numbers are compared with KXLoginInfo::getLoginModel(), so they have to stay in step with
// what it returns. PasswordLogin has no case of its own in AppLogin: the default branch handles it
// together with any unlisted value.
enum LoginModel : unsigned { PasswordLogin = 0, CodeLogin = 1, TokenLogin = 2 };

// Copies the login reply into the platform's user object. Values without a setter of their own go
// in as extended parameters under the "business" group, and readers must pass the same key and
// group to find them. The user name is the account given at login, not a field of the reply.
void fillOwnUser(KXUser &self, const LoginRespBody &body, const QString &account)
{
    const UserInfo &user = body.user;
    const OrganInfo &organ = body.organ;
    self.setExtendParam(QStringLiteral("ZIBMenuStyle"), body.zibRoot, kBusiness);
    self.setExtendParam(QStringLiteral("accessToken"), body.accessToken, kBusiness);
    self.setExtendParam(QStringLiteral("imToken"), body.imToken, kBusiness);
    self.setStatus(true);
    self.setAvatarUrl(user.avatar);
    // The message hooks compare a message's sender ID with the own user's getID(), so buID belongs
    // here, while the record's own id goes to setExtID below.
    self.setID(user.buID);
    self.setPhone(user.bindPhone);
    self.setEmail(user.email);
    self.setExtendParam(QStringLiteral("staffName"), user.staffName, kBusiness);
    // The geo field carries the gender number as text.
    self.setGeo(QString::number(user.gender));
    self.setIsBoss(user.isMain != 0);
    self.setName(user.nickName);
    self.setNick(user.nickName);
    self.setStaffName(user.staffName);
    self.setUserName(account);
    self.setExtID(user.id);
    self.setExtendParam(QStringLiteral("userWorkStatus"), user.workStatus, kBusiness);
    self.setExtendParam(QStringLiteral("userOfficePhone"), user.telephone, kBusiness);
    self.setExtendParam(QStringLiteral("userRemark"), user.remarks, kBusiness);
    self.setExtendParam(QStringLiteral("userShowUpay"), body.organEmployee.isUpay, kBusiness);
    // The organisation ID in the user record wins when it is positive; otherwise the organisation
    // record supplies it. With organID 0 and organ.id 42 the result is "42".
    self.setOrgId(QString::number(user.organID > 0 ? user.organID : organ.id));
    self.setOrgName(organ.organName);
    self.setOrgsName(organ.organAbbr);
    self.setExtendParam(QStringLiteral("organizeAvatar"), organ.logoPath, kBusiness);
    // The same value is also stored above as "userShowUpay"; a change to one key has to be made to
    // the other to keep them equal.
    self.setExtendParam(QStringLiteral("isUpay"), body.organEmployee.isUpay, kBusiness);
    self.setExtendParam(QStringLiteral("organPerfect"), organ.isPerfect, kBusiness);
    self.setExtendParam(QStringLiteral("organType"), organ.organTypes, kBusiness);
    self.setExtendParam(QStringLiteral("organCertificate"), organ.isCertified, kBusiness);
    // The value under this key is moduleVisible as the server sent it, and "isIndustryManager"
    // below likewise holds indId itself, so readers have to interpret the raw values.
    self.setExtendParam(QStringLiteral("friendLimit"), body.moduleVisible, kBusiness);
    self.setExtendParam(QStringLiteral("isIndustryManager"), organ.indId, kBusiness);
}

} // namespace

BusinessImpl::BusinessImpl(IContextService *context)
    : m_context(context)
{
}

// Runs the whole login and returns false with error filled when the guard, the server or the
// configuration step refuses. Quick replies and menus come last and are optional: when their
// requests fail, the login still succeeds without them.
bool BusinessImpl::AppLogin(const KXLoginInfo &info, KXUser &self, QString &error)
{
    const QString account = info.getID();
    // The user the context named when this login began: nobody at a fresh
    // start, whose pictures of the last run therefore stay (see below).
    const QString knownPhone = self.getPhone();
    // Checked before the server login too: that login would end the session of
    // the client already logged in with the account.
    if (LoginGuard::isTypedAccountTaken(KXConfiger::instance()->getAppKey(), account)) {
        error = ALREADY_LOGGED_IN_TEXT;
        return false;
    }
    ApiResponse<LoginRespBody> reply;
    // A token login passes neither account nor password from info. A code login sends the password
    // field together with the "VID" parameter.
    switch (info.getLoginModel()) {
    case CodeLogin:
        ApiService::instance()->login(account, info.getExtendParam(QStringLiteral("VID"), kBusiness).toString(),
                                      info.getPassword(), &reply);
        break;
    case TokenLogin:
        ApiService::instance()->login(&reply);
        break;
    default:
        ApiService::instance()->login(account, info.getPassword(), &reply);
        break;
    }
    if (!reply.isSuccess()) {
        error = reply.getReturnMsg();
        return false;
    }
    const LoginRespBody body = reply.getBody();

    // The account as the server names it, before anything of this login is
    // kept: a second client of the same account must not take over the
    // context, the IM connection or the stored state.
    if (!LoginGuard::take(KXConfiger::instance()->getAppKey(), body.user, account)) {
        // The server has accepted the login by now, but nothing of its reply has been stored, so
        // DataContext and self are still as they were. There is no release() here because take()
        // did not succeed.
        error = ALREADY_LOGGED_IN_TEXT;
        return false;
    }

    DataContext::setLoginResp(body);
    DataContext::setMyself(body.user);
    DataContext::setAccessToken(body.accessToken);
    DataContext::setIsPap(body.organ.isPap != 0);
    // With a positive grpId the service phone and hours come from the login reply. When
    // LoadConfigData below loads the configuration, it replaces them with the common ones unless
    // RunConfig reports a single group.
    if (body.grpMember.grpId > 0) {
        DataContext::setServicePhone(body.csTelephone);
        DataContext::setServiceWorkTime(body.csWorkTime);
        KXConfiger::instance()->setSingleGroup(QString::number(body.grpMember.grpId));
    }
    // The own phone is handed to the object store before the configuration
    // step starts its workers, which name their folders by it.
    fillOwnUser(self, body, account);
    KXOssInterface::GetInstance()->setOwnPhone(self.getPhone());
    // The guard is already held at this point, so a failure has to give it back; otherwise the
    // account would stay taken although this login did not complete.
    if (!LoadConfigData(error)) {
        LoginGuard::release();
        return false;
    }

    // The avatar folder emptied is that of the user the context named before
    // this login, not the one just logged in: the avatars downloaded in an
    // earlier run show at once at the next start, and every download of this
    // run replaces its file as the users are filed. Emptied only once the
    // account is ours, so a refused second client leaves the first one's
    // pictures alone.
    const QString avatarFolder = KXBusiUtils::userPathOf(knownPhone, QStringLiteral("avatar"));
    // An empty path is skipped, so ClearDir is not called without a folder.
    if (!avatarFolder.isEmpty())
        KXBusiUtils::ClearDir(avatarFolder);
    KXOrganize organ;
    organ.setID(QString::number(body.organ.id));
    organ.setName(body.organ.organName);
    organ.addUser(body.user.buID);
    if (m_context)
        m_context->OnAddOrg(organ);

    if (body.zibRoot == QLatin1String("O"))
        DataContext::setZibUser(true);
    const QStringList kinds = body.organ.organTypes.split(QLatin1Char(','));
    // The first entry of the comma-separated list decides the type: "3,5" gives 3. Splitting an
    // empty string still yields one empty entry, so first() is valid and toInt() gives 0.
    DataContext::setOrganType(static_cast<TRV_ORGANIZE_SCOPE>(kinds.first().toInt()));
    if (body.isCs != 0) {
        DataContext::setServiceStaff(true);
        ApiResponse<QuickReplyBody> replies;
        // Only customer-service accounts load quick replies, and a failed request leaves the
        // stored list alone.
        ApiService::instance()->getQuickReplyList(QString(), &replies);
        if (replies.isSuccess())
            DataContext::setQuickReplyList(replies.getBody().list);
    }
    GetMenus();
    return true;
}

// Does its work once per object: after a success, later calls return true at once without a
// request. The flag has no lock and relies on the callers running one after the other. On failure
// error holds the server's message or the storage error.
bool BusinessImpl::LoadConfigData(QString &error)
{
    if (m_configLoaded)
        return true;
    ApiResponse<ConfigBody> reply;
    ApiService::instance()->getCommonCofigInfo(&reply);
    if (!reply.isSuccess()) {
        error = reply.getReturnMsg();
        qCInfo(lcShell).noquote() << QStringLiteral("获取应用配置失败！,错误信息：%1").arg(error);
        return false;
    }
    const ConfigBody config = reply.getBody();
    // In a single-group run the phone and hours already in DataContext stay, so those taken from
    // the login reply are not overwritten by the common ones.
    if (!TRV::RunConfig::instance()->isSingleGroup()) {
        DataContext::setServicePhone(config.csTelephone);
        DataContext::setServiceWorkTime(config.csWorkTime);
    }
    DataContext::setServiceHelpCenterUrl(config.helpCenterUrl);
    // The port arrives as text; text that is not a number becomes 0.
    KXConfiger::instance()->setImServer(config.im.imDomain, config.im.imIp, config.im.imPcPort.toUInt());
    qCInfo(lcShell).noquote()
        << QStringLiteral("初始化IM服务，IM_IP:%1，IM_PORT:%2").arg(config.im.imIp, config.im.imPcPort);
    const OssInfo &oss = config.oss;
    if (!KXOssInterface::GetInstance()->InitOss(oss.endpoint, oss.accessKeyId, oss.accessKeySecret,
                                                oss.bucketName, oss.imgServer)) {
        error = QStringLiteral("初始化阿里云失败！");
        qCCritical(lcShell).noquote() << error;
        return false;
    }
    // Set only after both the request and the storage setup succeeded, so a failure at either step
    // makes the next call start over with a fresh request.
    m_configLoaded = true;
    return true;
}

// Has nothing to load: it reports success and leaves error untouched.
bool BusinessImpl::LoadBusiData(QString &error)
{
    Q_UNUSED(error)
    return true;
}

// The list manager is created only when there is a context to hand it to, and it is registered
// under the name "Session".
void BusinessImpl::OnLogin()
{
    if (m_context)
        m_context->DefineList(QStringLiteral("Session"), new KXSessionListManager);
}

void BusinessImpl::OnAddSession(KXSession *session)
{
    if (!session)
        return;
    // A nameless session of type 0 is only logged; its detail is loaded below like that of any
    // other session.
    if (session->getType() == 0 && session->getName().isEmpty())
        qCInfo(lcTrv).noquote() << "session no name: " + session->getID();
    loadSessionDetail(session->getID(), false);
}

void BusinessImpl::OnBatchSession(QMap<QString, KXSession> sessions)
{
    Q_UNUSED(sessions)
}

// Decides whether a message goes on: false drops it, as it does for a null message, for one in a
// plain session and for read receipts. Notices that go on also get their visibility set here.
bool BusinessImpl::PreProcessMessage(KXMessage *message)
{
    if (!message || ChatSession::busiTypeOf(message->getSessionId()) == SessionPlain)
        return false;
    // The cast is unchecked, so it relies on messages of non-plain sessions being ChatMessage
    // objects.
    auto *chat = static_cast<ChatMessage *>(message);
    KXUser *self = m_context ? m_context->GetMySelf() : nullptr;
    const QString senderUser = message->getExtendParam(QStringLiteral("userId"), kBusiness).toString();
    if (message->getType() == KXMessageType::Notice
        && message->getSessionId().contains(QLatin1String("zibprojectroom_"))
        && self && senderUser == self->getExtendParam(QStringLiteral("userId"), kBusiness).toString())
        return false;

    if (message->getType() == KXMessageType::ReadReceipt) {
        ChatSession *session = ChatSession::getSession(message->getSessionId());
        ChatMessage *read = session ? session->getMessage(chat->msgKey()) : nullptr;
        const QString reader = message->getSenderId();
        // A reader counts only if listed among the message's roommates and not yet among its
        // readmates. A repeated receipt therefore neither adds the reader twice nor raises a
        // second event.
        if (read && containsRoommate(read, reader) && !containsReadmate(read, reader)) {
            // The list is comma-separated text: "a,b" with reader "c" becomes "a,b,c", and an
            // empty list becomes ",c".
            read->setReadmates(read->readmates() + QLatin1Char(',') + reader);
            KXEventMessage event;
            event.setID(message->getSessionId());
            event.setInfoString(read->getID());
            EventMessageReceiver::instance()->notifyUIEvent(UIEventMessageRead, event);
        }
        return false; // receipts are never stored
    }

    if (message->getType() == KXMessageType::Notice) {
        const bool mine = self && self->getID() == message->getSenderId();
        // Subtype 0 is shown to everybody, 1 only to the sender, 2 to everybody but the sender,
        // and other values to nobody. Without an own user, mine is false, so subtype 1 is hidden
        // and 2 shown. A hidden notice still returns true below.
        switch (chat->subtype()) {
        case 0:
            message->setIsShow(true);
            break;
        case 1:
            message->setIsShow(mine);
            break;
        case 2:
            message->setIsShow(!mine);
            break;
        default:
            message->setIsShow(false);
            break;
        }
    }
    return true;
}

void BusinessImpl::OnAddMessage(KXMessage *message)
{
    if (!message)
        return;
    ChatSession *session = ChatSession::getSession(message->getSessionId());
    if (!session)
        return;
    session->setExtendInfo(message, true);
    const auto *chat = static_cast<const ChatMessage *>(message);
    // An ID that is not a number converts to 0, which the check below treats as having no user to
    // look up.
    const int userId = chat->userId().toInt();
    KXUser *self = m_context ? m_context->GetMySelf() : nullptr;
    if (userId > 0 && (!self || message->getSenderId() != self->getID()) && chat->userId() != session->userDBId())
        RosterProvider::instance()->getUserAsync(userId, QString(), false);
    // The description is built from the session ID and not from the message in hand, and it is
    // refreshed for own messages too.
    session->setLastMsgDesc(SessionTexts::getLastMessageDesc(session->getID()));
}

bool BusinessImpl::PreProcessNotifyMessage(KXMessage *message)
{
    Q_UNUSED(message)
    return true;
}

// Needs a completed login, because the organisation ID comes from the user that AppLogin stored in
// DataContext.
void BusinessImpl::OnGetOrganize()
{
    ApiResponse<OrganFullInfoBody> reply;
    ApiService::instance()->getOrganFullInfo(DataContext::getMyself().organID, &reply);
    if (!reply.isSuccess())
        return;
    const OrganInfo organ = reply.getBody().organ;
    KXOrganize organisation;
    organisation.setName(organ.organName);
    organisation.setID(QString::number(organ.id));
    organisation.setExtendParam(QStringLiteral("organAbbreviation"), organ.organAbbr, kBusiness);
    organisation.setExtendParam(QStringLiteral("organizePhone"), organ.telephone, kBusiness);
    m_context->OnAddOrg(organisation);
    DataContext::setMyOrganInfo(organ);
}

// A failed request keeps the menus already stored. AppLogin calls this as its last step and gets
// no result back.
void BusinessImpl::GetMenus()
{
    ApiResponse<AppMenuRoot> reply;
    ApiService::instance()->getAppMenus(&reply);
    if (reply.isSuccess())
        DataContext::setAppMenus(reply.getBody());
}
