/*
 * Carries out the actions of one chat page: inquiry, quote, complaint, organisation details, group
 * chat, member panel, renaming and ending a service. The page's session is known by id only;
 * methods that need it look it up and give up quietly when it is gone, and they look it up again
 * after a chooser has run. Server calls run as jobs on copied values, and their results come back
 * through callbacks. Business pages are opened by sending scripts to the chat shell as UI events,
 * while extra windows come from the hooks in SessionPageWindows, which may be unset.
 */
#include "business/chat/MsgChatActions.h"

#include "business/api/ApiService.h"
#include "business/api/records/GroupChat.h"
#include "business/api/records/InquiryInfoBody.h"
#include "business/cef3/JsOperations.h"
#include "business/chat/CChatViewBase.h"
#include "business/chat/ChatPageCalls.h"
#include "business/chat/ChatPageForm.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/chat/ComplainDlg.h"
#include "business/chat/MsgChatTitleBar.h"
#include "business/chat/SessionPageWindows.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"
#include "support/browser/KXScript.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/KXModalDialog.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace MsgChatActionsLocal {

// Empty when no own user is set, so callers can use the result without a null check.
QString ownId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

// The event lives on the stack and is gone once notifyUIEvent returns. The id and the info string
// are its whole content; a caller that has no use for one passes an empty string.
void postUIEvent(unsigned code, const QString &id, const QString &info)
{
    KXEventMessage event;
    event.setID(id);
    event.setInfoString(info);
    IChatShell::current()->notifyUIEvent(code, event);
}

} // namespace MsgChatActionsLocal

MsgChatActions::MsgChatActions(CChatViewBase *page, const ChatPageForm &form, QString sessionId,
                               MsgChatTitleBar *titleBar, ChatPageCalls *calls)
    : m_page(page)
    , m_form(form)
    , m_sessionId(std::move(sessionId))
    , m_titleBar(titleBar)
    , m_calls(calls)
{
    // The retry link repeats the same read that opening the panel starts. The form's
    // widgetChatRoom must exist by now, as it is dereferenced here.
    connect(m_form.widgetChatRoom->detailsFailedLine(), &CReadFailedLine::sgRetry, this,
            &MsgChatActions::readRoomDetails);
}

// The quote pop-up is created on first need, so the pointer may still be null here; deleting null
// does nothing.
MsgChatActions::~MsgChatActions()
{
    delete m_quoteWnd;
}

// Turns a tab code and its parameters into a script and sends it the same way as any other
// business script.
void MsgChatActions::openTab(const QString &code, const QVariantMap &params)
{
    postBusinessScript(makeOpenTabScript(code, params));
}

// The script travels in the event's info string; the id stays empty because OpenBusinessPage is
// not sent for a particular session here.
void MsgChatActions::postBusinessScript(const QString &script)
{
    MsgChatActionsLocal::postUIEvent(IChatShell::OpenBusinessPage, QString(), script);
}

// Opens the inquiry tab with the session's counterpart already filled in as receiver. Nothing is
// asked of the server or the user first, unlike quote().
void MsgChatActions::purchase()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    openTab(QStringLiteral("t_behalfinquiry"), {{QStringLiteral("roomId"), m_sessionId},
                                                {QStringLiteral("recvOID"), session->organId()},
                                                {QStringLiteral("recvOrg"), session->organShotName()},
                                                {QStringLiteral("recvUID"), session->userDBId()},
                                                {QStringLiteral("recvName"), session->nick()},
                                                {QStringLiteral("recvBuId"), session->buid()},
                                                {QStringLiteral("quoUnionID"), session->unionId()},
                                                {QStringLiteral("union"), session->unionName()}});
}

// First step of a quote: reads the room's inquiries of the last day, then showInquiries decides
// between the pop-up and a direct quote.
void MsgChatActions::quote()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    const QString roomId = m_sessionId;
    // toInt gives 0 for an empty or non-numeric union id.
    const int groupId = session->unionId().toInt();
    // Taken once, so both ends of the queried period come from the same moment: with now =
    // 1700000000 the period starts at 1699913600, which is 86400 seconds or 24 hours earlier.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Only the pop-up follows the answer: nothing to do once the page closed.
    // 报价 waits for the room's inquiries, and a read that fails is told over
    // the page: a quote without them would miss the inquiry it answers.
    ReadAnswer::toldOver(m_page, QStringLiteral("报价"))
            .holding(m_titleBar->button(MsgChatTitleBar::BtnQuote))
            .fetch(
                    [roomId, groupId, now] {
                        // The reply is shared because the job fills it and the callback reads it
                        // later, after the job's own scope has ended.
                        auto reply = std::make_shared<ApiResponse<InquiryInfoBody>>();
                        ApiService::instance()->getInqInfoFromRoomid(roomId, groupId, QStringLiteral("1"), 1,
                                                                     now - 86400, now, reply.get());
                        return reply;
                    },
                    [this](const std::shared_ptr<ApiResponse<InquiryInfoBody>> &reply) { showInquiries(*reply); });
}

// Second step of a quote. With no inquiry to choose from, it goes straight on to onQuote with an
// empty id; otherwise it shows the pop-up and the user's choice calls onQuote.
void MsgChatActions::showInquiries(const ApiResponse<InquiryInfoBody> &reply)
{
    if (reply.getBody().list.isEmpty()) {
        onQuote(QString());
        return;
    }
    const SessionPageWindows &windows = SessionPageWindows::current();
    // The window is made once and then reused; each later answer only moves and refills it.
    // Without a makeQuoteWindow hook there is no window and the method ends below.
    if (!m_quoteWnd && windows.makeQuoteWindow) {
        m_quoteWnd = windows.makeQuoteWindow(m_sessionId, m_page);
        if (m_quoteWnd) {
            m_quoteWnd->hide();
            // Connected by signature text, because the hook's window is not known here by its
            // concrete type. The compiler does not check these names: renaming sgSelInquiry or
            // onQuote, or changing their parameters, breaks the choice at run time only.
            connect(m_quoteWnd, SIGNAL(sgSelInquiry(QString)), this, SLOT(onQuote(QString)));
        }
    }
    QIconMenuButton *button = m_titleBar->button(MsgChatTitleBar::BtnQuote);
    if (!m_quoteWnd || !button)
        return;
    // Centres the window under the button with a gap of 7 pixels. For a button 40 wide and 30 high
    // at global (500, 100) the anchor is (520, 130), and a window 300 wide goes to (370, 137).
    const QPoint anchor = button->mapToGlobal(QPoint(button->width() / 2, button->height()));
    m_quoteWnd->move(anchor.x() - m_quoteWnd->width() / 2, anchor.y() + 7);
    if (windows.fillQuoteWindow)
        windows.fillQuoteWindow(m_quoteWnd, reply.getBody().list);
    m_quoteWnd->show();
}

// Last step of a quote, reached from the pop-up or directly from showInquiries. A given id opens
// that inquiry as a business page; an empty id opens the active-quote tab, for which the receiver
// must first be worked out from the kind of session.
void MsgChatActions::onQuote(const QString &inqId)
{
    if (m_quoteWnd)
        m_quoteWnd->hide();
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    const bool sales = session->isSalesSupport();
    if (!inqId.isEmpty()) {
        // The inner object nests in the outer one under "param". Flag types differ: isZIBUser is
        // the text "1" or "0", while salesSupport is a number.
        QJsonObject param{{QStringLiteral("inqUniqSN"), inqId},
                          {QStringLiteral("from"), QStringLiteral("chat")},
                          {QStringLiteral("isZIBUser"), DataContext::isZibUser() ? QStringLiteral("1") : QStringLiteral("0")},
                          {QStringLiteral("salesSupport"), sales ? 1 : 0}};
        if (sales) {
            param.insert(QStringLiteral("saleOID"), session->saleOID());
            param.insert(QStringLiteral("saleUID"), session->saleUID());
            param.insert(QStringLiteral("saleBuid"), session->saleBuid());
            param.insert(QStringLiteral("recvOID"), session->recvOID());
            param.insert(QStringLiteral("recvUID"), session->recvUID());
            param.insert(QStringLiteral("recvBuid"), session->recvBuid());
        }
        const QJsonObject outer{{QStringLiteral("type"), QStringLiteral("inq")},
                                {QStringLiteral("channel"), QStringLiteral("tev")},
                                {QStringLiteral("roomId"), m_sessionId},
                                {QStringLiteral("uniqSn"), inqId},
                                {QStringLiteral("param"), param}};
        const QString json = QString::fromUtf8(QJsonDocument(outer).toJson(QJsonDocument::Compact));
        // The compact JSON is passed as a single text argument of the script call, not as separate
        // parameters.
        postBusinessScript(KXScript::call(QStringLiteral("window.jsBundle.openBusiness"), {json}));
        return;
    }
    // These stay empty unless a branch below fills them, and the tab is opened even with empty
    // receiver fields.
    QString recvOID, recvOrg, recvUID, recvBuid, recvName, saleOID, saleUID, saleBuid;
    const SessionBusiType kind = session->busiType();
    const QString me = MsgChatActionsLocal::ownId();
    if (kind == SessionOrgan || kind == SessionUnion) {
        // When the own user is not an admin of the session, the receiver is looked for among its
        // admins; when the own user is one, the session's own counterpart fields name the
        // receiver.
        if (!session->admins().contains(me)) {
            // Made text once, since getOrgId is compared as text.
            const QString ownOrgan = QString::number(IChatShell::current()->myself().organId);
            for (const QString &admin : session->admins()) {
                KXUser *user = m_titleBar->knownUser(admin);
                // Skips admins the title bar does not know and those of the own organisation. The
                // loop does not stop at a hit, so the last match counts: with own organisation 12
                // and admins from 12, 30 and 31, the one from 31 becomes the receiver.
                if (!user || user->getOrgId() == ownOrgan)
                    continue;
                recvOID = user->getOrgId();
                recvOrg = user->getOrgsName();
                recvUID = QString::number(user->getExtID());
                recvBuid = admin;
                recvName = user->getNick();
            }
        } else {
            recvOID = session->organId();
            recvOrg = session->organShotName();
            recvUID = session->userDBId();
            recvBuid = session->buid();
            recvName = session->nick();
        }
        // In a sales-support session the session's own receiver ids replace the three found above,
        // and the sale ids are added.
        if (sales) {
            saleOID = session->saleOID();
            saleUID = session->saleUID();
            saleBuid = session->saleBuid();
            recvOID = session->recvOID();
            recvUID = session->recvUID();
            recvBuid = session->recvBuid();
        }
    } else if (kind == SessionRoom || kind == SessionGroupRoom) {
        const auto &choose = SessionPageWindows::current().chooseQuoteUser;
        // A room has several possible receivers, so the user picks one. No hook or a cancelled
        // choice both give an empty id and end the quote.
        const QString chosen = choose ? choose(m_sessionId, m_page) : QString();
        if (chosen.isEmpty())
            return;
        // The session may have gone while the user was choosing, so the pointer from before must
        // not be used again; the parameters below read from this one.
        session = ChatSession::getSession(m_sessionId);
        if (!session)
            return;
        if (KXUser *user = m_titleBar->knownUser(chosen)) {
            recvOID = user->getOrgId();
            recvOrg = user->getOrgsName();
            recvUID = QString::number(user->getExtID());
            recvBuid = user->getID();
            recvName = user->getNick();
        }
    }
    QVariantMap params{{QStringLiteral("roomId"), m_sessionId},  {QStringLiteral("recvOID"), recvOID},
                       {QStringLiteral("recvOrg"), recvOrg},     {QStringLiteral("recvUID"), recvUID},
                       {QStringLiteral("recvBuid"), recvBuid},   {QStringLiteral("recvName"), recvName},
                       {QStringLiteral("quoUnionID"), session->unionId()},
                       {QStringLiteral("union"), session->unionName()},
                       {QStringLiteral("salesSupport"), sales ? 1 : 0}};
    // The sale keys are present only for sales support; otherwise they are left out rather than
    // sent empty.
    if (sales) {
        params.insert(QStringLiteral("saleOID"), saleOID);
        params.insert(QStringLiteral("saleUID"), saleUID);
        params.insert(QStringLiteral("saleBuid"), saleBuid);
    }
    openTab(QStringLiteral("t_quotoactive"), params);
}

// Needs both the session and an own user, since the complaint names both sides: the union, the own
// organisation and the session's organisation, in that order.
void MsgChatActions::complain()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session || !contextService()->GetMySelf())
        return;
    KXModalDialog<ComplainDlg> dialog(new ComplainDlg(false, m_page));
    dialog->setComplaintTarget(session->unionId().toInt(), IChatShell::current()->myself().organId,
                               session->organId().toInt(), QString(), QString());
    dialog.exec();
}

void MsgChatActions::organDetail()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    const auto &details = SessionPageWindows::current().organDetails;
    if (!session || !details)
        return;
    // The hook gets the page it returned last time and its result is stored again, which lets it
    // reuse an open details page instead of adding another.
    m_detailsPage = details(m_detailsPage, m_page, session->organId().toInt());
}

// Starts a new themed room from this chat. The user picks people and a theme, a complete room
// object is built from the answers, and only then is the server asked to create it.
void MsgChatActions::groupChat()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    const auto &choose = SessionPageWindows::current().chooseGroupChatUsers;
    if (!session || !choose)
        return;
    KXUser *self = contextService()->GetMySelf();
    KXUser *peer = m_titleBar->knownUser(session->buid());
    // Proposes a theme from both sides, each as nick plus "-" and organisation when the user
    // belongs to an enterprise. Nicks A and B from X and Y give "A-X、B-Y"; an unknown peer leaves
    // just "A-X".
    QString title = self ? self->getNick() : QString();
    if (self && self->BelongingtoEnterprise())
        title += QLatin1Char('-') + self->getOrgsName();
    if (peer) {
        title += QStringLiteral("、") + peer->getNick();
        if (peer->BelongingtoEnterprise())
            title += QLatin1Char('-') + peer->getOrgsName();
    }
    QStringList userIds;
    QString entered;
    // A false result means the user gave up; otherwise userIds and entered hold the picked people
    // and the theme.
    if (!choose(m_page, session->members(), session->unionId().toInt(), title, userIds, entered))
        return;
    // Looked up anew because the session can disappear while the chooser is open.
    session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    // Everything the job needs is copied here, on the window thread: the job
    // never reads the session the window shows.
    auto room = std::make_shared<ChatSession>();
    const QString me = MsgChatActionsLocal::ownId();
    const QString unionId = session->unionId();
    room->setType(KXSessionRoom);
    room->setName(entered);
    room->setUnionId(unionId);
    room->setUnionName(session->unionName());
    room->setBuid(session->buid());
    // The own user is both owner and admin of the new room.
    room->setOwner(me);
    room->addAdmin(me);
    // The present members come along, followed by the people just picked.
    for (const QString &id : session->members() + userIds)
        room->addUser(id);
    // Own and peer avatars are joined by ";" into one text.
    QString avatar = self ? self->getAvatar() : QString();
    if (peer)
        avatar += QLatin1Char(';') + peer->getAvatar();
    room->setAvatar(avatar);
    room->setIsHistoryLoad(true);
    room->setDetailLoad(true);
    const QString domain = me + KXConfiger::instance()->getDomain();
    // The group-chat button stays off until the server answered. The room
    // joins the client's conversations once the server made it, whatever
    // became of the page; the page then shows it. A refusal or no answer is
    // told. A yes whose answer does not read made the room all the same: the
    // client holds everything of it but that answer, which nothing here reads.
    const auto opened = [room] { openChatSession(room.get(), true, false); };
    const auto shown = [room] { MsgChatActionsLocal::postUIEvent(IChatShell::ShowSession, room->getID(), QString()); };
    WriteAnswer(m_page)
            .named(m_page->subjectName())
            .holding(m_titleBar->button(MsgChatTitleBar::BtnGroupChat))
            .failureText(QStringLiteral("创建主题聊天失败"))
            .send(
                    [room, unionId, domain] {
                        const int group = unionId.toInt();
                        // A union number below 1, which includes an empty or non-numeric id, makes
                        // a plain room; otherwise it is a group room tied to that union.
                        room->setID(group < 1 ? buildSessionId(SessionRoom, QString())
                                              : buildSessionId(SessionGroupRoom, unionId));
                        ApiResponse<GroupChat> reply;
                        ApiService::instance()->createChatRoom(room->getID(), room->getName(), domain, domain, group,
                                                               &reply);
                        return WriteVerdict::of(reply);
                    },
                    opened, shown);
}

// Does nothing while the panel is visible, so repeated clicks do not start further reads. The
// panel is shown before reading, so that a failed read has a visible place for its message.
void MsgChatActions::chatMembers()
{
    QWidget *panel = m_form.widgetChatRoom;
    if (!ChatSession::getSession(m_sessionId) || panel->isVisible())
        return;
    panel->show();
    readRoomDetails();
}

// Runs when the panel opens and on each retry.
void MsgChatActions::readRoomDetails()
{
    const QString id = m_sessionId;
    ChatRoomWidget *panel = m_form.widgetChatRoom;
    // Handles both outcomes: a good read also takes down the failure line left by an earlier try.
    const auto told = [panel](const WriteVerdict &read) {
        if (read.isAgreed())
            panel->detailsFailedLine()->hide();
        else
            panel->detailsFailedLine()->showFailure(QStringLiteral("聊天成员"), read);
    };
    // The panel refreshes on the event, so the event goes out whatever
    // became of the page.
    loadSessionDetail(id, true,
                      LaterAnswer().answer<>(
                              [id] {
                                  // Looked up by id at answer time, since the session may be gone
                                  // by then.
                                  if (ChatSession *session = ChatSession::getSession(id))
                                      contextService()->OnUpdateSession(*session, KXSessionUpdate::MembersEvent);
                              },
                              [] {}),
                      LaterAnswer(panel).answer<WriteVerdict>([](const WriteVerdict &) {}, told));
}

// Asks for a new theme, starting from the one in the label, and renames in three stages: the
// server call, the client's session, then the page's label.
void MsgChatActions::editTitle()
{
    const auto &edit = SessionPageWindows::current().editChatTitle;
    if (!ChatSession::getSession(m_sessionId) || !edit)
        return;
    QString title;
    if (!edit(m_page, m_form.labelTitle->text(), title))
        return;
    // Checked again after the editor closed, so no rename is sent for a room that has meanwhile
    // left the client.
    if (!ChatSession::getSession(m_sessionId))
        return;
    const QString roomId = m_sessionId;
    // The room is renamed here once the server agreed; a refusal or no
    // answer keeps the old name and is told. A second rename asked meanwhile
    // follows this one.
    m_calls->write(
            WriteAnswer(m_page).named(m_page->subjectName()).failureText(QStringLiteral("修改聊天主题失败")),
            [roomId, title] {
                ApiResponse<void *> reply;
                ApiService::instance()->modifyChatRoomTitle(roomId, title, &reply);
                return WriteVerdict::of(reply);
            },
            [roomId, title] {
                ChatSession *session = ChatSession::getSession(roomId);
                if (!session)
                    return;
                // The stored session is not edited directly. The context gets a copy with the new
                // name, made without the messages because the Name update concerns only the title.
                ChatSession renamed;
                renamed.copyWithoutMessages(*session);
                renamed.setName(title);
                contextService()->OnUpdateSession(renamed, KXSessionUpdate::Name);
            },
            [this, title] { m_form.labelTitle->setText(title); });
}

// Ends a service chat; for other kinds of session the call has no effect.
void MsgChatActions::exitChat()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    // Kind and union number are copied here so that the job need not touch the session.
    const SessionBusiType kind = session->busiType();
    if (kind != SessionService && kind != SessionGroupService)
        return;
    const QString roomId = m_sessionId;
    const int group = session->unionId().toInt();
    // The room leaves the client once the server agreed, whether or not the
    // page is still open; a refusal or no answer keeps it and is told.
    m_calls->write(
            WriteAnswer(m_page).named(m_page->subjectName()).failureText(QStringLiteral("结束服务失败")),
            [kind, roomId, group] {
                ApiResponse<void *> reply;
                // Only the two service kinds get this far, so the else branch is the group
                // service, which also needs the union number.
                if (kind == SessionService)
                    ApiService::instance()->quitServiceChatRoom(roomId, &reply);
                else
                    ApiService::instance()->quitGroupServiceChatRoom(roomId, group, &reply);
                return WriteVerdict::of(reply);
            },
            [roomId] {
                // The room may already have been removed by other means; then there is nothing
                // left to delete.
                if (ChatSession *current = ChatSession::getSession(roomId))
                    contextService()->OnDeleteSession(current);
            },
            [] {});
}
