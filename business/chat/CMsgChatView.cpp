/*
 * Runs the view of one conversation on top of CChatViewBase: it loads details and history, prompts
 * the user to join a room that does not take them, and sends messages, calling in service staff
 * where the user is alone in a service room. The view keeps the session's id, not a pointer, and
 * looks the session up whenever it acts, because the session can vanish while an answer is under
 * way. Work that must outlive the view captures ids and messages by value; work on widgets runs
 * only while the view exists. Title buttons are passed on to m_actions and m_transfer.
 */
#include "business/chat/CMsgChatView.h"

#include "business/api/records/SensitiveWord.h"
#include "business/chat/ChatPageCalls.h"
#include "business/chat/ChatRoomWidget.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/MsgChatActions.h"
#include "business/chat/MsgChatTitleBar.h"
#include "business/chat/MsgChatTransfer.h"
#include "business/chat/SessionPageWindows.h"
#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionHistory.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/SessionTexts.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "support/kx_base/LaterAnswer.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

namespace CMsgChatViewLocal {

constexpr int kJoinPromptLookBack = 10;

// One set of waits shared by all views and created on first use. A new value counts from the next
// read; timers already running keep theirs.
MsgChatViewWaits &configuredWaits()
{
    static MsgChatViewWaits waits;
    return waits;
}

// Empty while there is no own user, so callers may compare or stamp with an empty id.
QString ownId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

// Only sends: storing the message is up to the caller. Without an IM service the message is not
// sent and the caller is not told.
void sendToIm(const QString &sessionId, const KXMessage &message)
{
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(sessionId, message);
}

// The join prompt, unless one of the last messages is the same prompt.
void addJoinPrompt(const QString &sessionId, bool direct)
{
    const QString business = direct ? QStringLiteral("muc_directJoin") : QStringLiteral("muc_applyjoin");
    const QString prompt = direct ? QStringLiteral("您当前未参与该会话，是否立即加入？")
                                  : QStringLiteral("您当前未参与该会话，是否申请加入？");
    const QString link = direct ? QStringLiteral("立即加入") : QStringLiteral("申请加入");

    // The call follows a server answer, so the session may be gone by now; then there is nothing
    // to prompt in.
    ChatSession *current = ChatSession::getSession(sessionId);
    if (!current)
        return;
    const QList<KXMessage *> messages = current->getSortedMessages();
    // Walks back from the newest message. With 25 messages it looks at indexes 24 down to 15; the
    // same prompt further back does not count, and a new one is added. The prompts for joining
    // directly and for applying differ, so one does not suppress the other.
    for (int i = messages.size() - 1, seen = 0; i >= 0 && seen < kJoinPromptLookBack; --i, ++seen) {
        const ChatMessage shown(*messages.at(i));
        if (shown.getType() == KXMessageType::Notice && shown.businessType() == business
            && shown.getParam(QStringLiteral("text")).toString() == prompt && shown.linkText() == link)
            return;
    }
    NoticeMessage notice;
    const QString me = ownId();
    // The own user is the sender. onMessageEvent relies on this to tell the prompt from another
    // user's application, which carries the same link text.
    notice.setID(sessionId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(me);
    notice.setSessionId(sessionId);
    notice.setTime(KXUtils::getCurrentTimestamp());
    notice.setSubtype(NoticeMessage::All);
    notice.setText(prompt);
    notice.setLinkText(link);
    notice.setBusinessType(business);
    contextService()->OnAddMessage(notice, true);
}

} // namespace CMsgChatViewLocal

void CMsgChatView::setWaits(const MsgChatViewWaits &waits)
{
    CMsgChatViewLocal::configuredWaits() = waits;
}

MsgChatViewWaits CMsgChatView::waits()
{
    return CMsgChatViewLocal::configuredWaits();
}

// Inside the initialisers the bare name sessionId is the parameter, already moved from, so the id
// is read through this->sessionId(). m_actions and m_transfer receive the raw pointer of m_calls,
// which therefore has to be declared ahead of both in the class.
CMsgChatView::CMsgChatView(QWidget *parent, QString sessionId)
    : CChatViewBase(parent, std::move(sessionId))
    , m_titleBar(new MsgChatTitleBar(this, form().groupBoxTitleMenu, this->sessionId()))
    , m_calls(std::make_unique<ChatPageCalls>(this))
    , m_actions(std::make_unique<MsgChatActions>(this, form(), this->sessionId(), m_titleBar, m_calls.get()))
    , m_transfer(std::make_unique<MsgChatTransfer>(this, this->sessionId(), m_calls.get()))
{
    connect(m_titleBar, &MsgChatTitleBar::sgClicked, this, &CMsgChatView::onTitleButton);
    connect(m_titleBar, &MsgChatTitleBar::sgStickToggled, this, &CMsgChatView::on_pushButtonChatStick_clicked);
    connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, this,
            &CMsgChatView::onPushMessage);
    initSession();
}

CMsgChatView::~CMsgChatView() = default;

// Goes straight to QWidget, past any resize handling in CChatViewBase.
void CMsgChatView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

// Showing the view gives a room whose history is still not marked as loaded another try, for
// instance after the request made in initSession failed.
void CMsgChatView::showEvent(QShowEvent *event)
{
    CChatViewBase::showEvent(event);
    ChatSession *session = ChatSession::getSession(sessionId());
    if (session && session->getType() == KXSessionRoom && !session->isHistoryLoad())
        loadHistory();
}

void CMsgChatView::initSession()
{
    // Without a session nothing is loaded, but the connections below are still made.
    if (ChatSession *session = ChatSession::getSession(sessionId())) {
        // The session may be gone when the details arrive: the slot looks it
        // up again rather than taking a pointer across.
        loadSessionDetail(sessionId(), false, LaterAnswer(this).answer<>([] {}, [this] { onInitCompleted(nullptr); }));
        // The stored lines show at once; the server's come in when its
        // answer does, whatever became of it.
        loadMessages();
        if (session->getType() == KXSessionRoom && !session->isHistoryLoad())
            loadHistory();
    }
    connect(form().historyReadFailed, &CReadFailedLine::sgRetry, this, &CMsgChatView::loadHistory);
    connect(chatView(), SIGNAL(sgChatStick(bool)), this, SLOT(onChatStick(bool)));
}

// Also runs when the user presses retry on the failure line. An agreed answer hides that line, so
// a retry that works clears the earlier failure; any other verdict is shown there.
void CMsgChatView::loadHistory()
{
    const auto told = [this](const WriteVerdict &answer) {
        if (answer.isAgreed())
            form().historyReadFailed->hide();
        else
            form().historyReadFailed->showFailure(QStringLiteral("历史消息"), answer);
    };
    // The first function is empty because nothing needs doing once the view is gone; the second
    // touches widgets and belongs to the living view.
    loadServerHistoryAsync(ChatSession::getSession(sessionId()), 30,
                           LaterAnswer(this).answer<WriteVerdict>([](const WriteVerdict &) {}, told));
}

// The argument is ignored and the session looked up again by id; the base class gets null if it no
// longer exists.
void CMsgChatView::onInitCompleted(ChatSession *)
{
    CChatViewBase::onInitCompleted(ChatSession::getSession(sessionId()));
}

// Room errors end here and do not reach the base class, even those of another room. All other
// events are passed on, an added message after the title has been rebuilt where needed.
void CMsgChatView::onMessageEvent(uint type, KXEventMessage msg)
{
    if (type == KXPlatformEvent::RoomError) {
        ChatSession *session = ChatSession::getSession(sessionId());
        // Only a room that does not take the user asks to join; a refused
        // change of the room leaves the user in it.
        if (msg.getID() != sessionId() || !session || msg.getOptionEnum() == KXPlatformEvent::RoomRefusedChange)
            return;
        showJoinPrompt(session);
        return;
    }
    if (type == KXPlatformEvent::MessageAdded && msg.getID() == sessionId()) {
        ChatMessage *message = ChatSession::getMessage(sessionId(), msg.getInfoString());
        // Another user's application to join rebuilds the title. The own prompt has the same link
        // text and is excluded by its sender.
        if (message && message->getType() == KXMessageType::Notice
            && message->linkText() == QStringLiteral("申请加入")
            && message->getSenderId() != CMsgChatViewLocal::ownId())
            initSessionTitle();
    }
    CChatViewBase::onMessageEvent(type, msg);
}

void CMsgChatView::showJoinPrompt(ChatSession *session)
{
    // The member change is made on a copy and handed to the context as an update of members, so
    // the live session is not edited here.
    ChatSession changed;
    changed.copyWithoutMessages(*session);
    changed.removeUser(IChatShell::current()->myself().buId);
    contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);

    // Whether joining needs an application may need the server: the prompt
    // follows once that is known.
    const auto addPrompt = [id = sessionId()](bool direct) { CMsgChatViewLocal::addJoinPrompt(id, direct); };
    hasAdminInMyOrgan(sessionId(), LaterAnswer(this).answer<bool>(addPrompt, [](bool) {}));
}

void CMsgChatView::onPushMessage(PushMessage push)
{
    // The type arrives as text; one that is not a number converts to 0 and is ignored like other
    // types. The push must also name the organisation of this session.
    if (push.busiType.toInt() != 4003 && push.busiType.toInt() != 4004)
        return;
    if (!push.params.contains(QStringLiteral("organId")))
        return;
    ChatSession *session = ChatSession::getSession(sessionId());
    if (!session || push.params.value(QStringLiteral("organId")).toString() != session->organId())
        return;
    // Shown only: the transcript takes the message, nothing stores or sends it.
    auto notice = std::make_shared<NoticeMessage>();
    // The transcript is handed a bare pointer, so this list has to keep the notice alive after the
    // method returns.
    m_pushNotices.append(notice);
    notice->setID(sessionId() + QLatin1Char('_') + KXUtils::createObjGuid());
    notice->setSessionId(sessionId());
    notice->setTime(KXUtils::getCurrentTimestamp());
    notice->setText(push.content);
    chatView()->addMessageItem(notice.get(), 0);
}

void CMsgChatView::sendSensitiveNotices(const KXMessage &message)
{
    const QString text = ChatMessage(message).getParam(QStringLiteral("text")).toString();
    for (const SensitiveWord &word : DataContext::getSensitiveWords()) {
        // An empty word would match every text, so it is skipped. Each listed word found gives one
        // notice, however often it occurs: a text with two of the words gives two notices. The
        // message itself is not changed or held back.
        if (word.sensitiveWord.isEmpty() || !text.contains(word.sensitiveWord))
            continue;
        NoticeMessage::DisplayType own = NoticeMessage::Own;
        SessionTexts::sendNormalNotice(word.prompt, own, sessionId());
    }
}

void CMsgChatView::requestStaff(ChatSession *session, std::function<void(const QString &notice)> then)
{
    // While this is set, sendMessage starts no second request and sends further messages directly.
    m_bRequestingStaff = true;
    // then runs once: with the job's notice text, or with none when the wait
    // ends first. The wait outlasts the request's own deadline (every attempt
    // of the API call, then the room's answer), so the request's verdict is
    // the one the user reads: its notice, or the room's refusal, told by the
    // job. The wait is only the backstop of a request that never ends: it
    // says that there was no answer, once, and drops what comes later.
    // What follows (the message and the notice sent) is the client's data and
    // goes whatever became of the page; the page only forgets the request.
    auto finished = std::make_shared<bool>(false);
    const LaterAnswer later(this);
    // Both the job and the timer hold a copy of this function and share the one flag: whichever
    // calls first runs then, and the other returns at once. An empty notice still lets the waiting
    // message go; it only means that no staff notice follows.
    auto finish = [later, page = QPointer<CMsgChatView>(this), finished, then](const QString &notice, bool answered) {
        if (*finished)
            return;
        *finished = true;
        later.apply([&] { then(notice); }, [page] { page->m_bRequestingStaff = false; });
        if (!answered)
            WriteAnswer::tell(page, WriteVerdict::noAnswerText());
    };
    requestServiceStaff(session->getID(), session->unionId(), CMsgChatViewLocal::ownId(),
                        [finish](const NoticeMessage &notice) { finish(notice.text(), true); });
    // The wait is added on top of the longest API post. If that took 40 seconds and
    // staffRequestSecs were 20, the backstop would fire after 60.
    const int waitSecs = ApiServiceBase::longestPostSecs() + CMsgChatView::waits().staffRequestSecs;
    // The application is the context, not the view: the timer must still fire after the view has
    // closed, or a waiting message might never leave.
    QTimer::singleShot(std::chrono::seconds(waitSecs), QCoreApplication::instance(),
                       [finish] { finish(QString(), false); });
}

void CMsgChatView::sendMessage(KXMessage message)
{
    ChatSession *session = ChatSession::getSession(sessionId());
    const SessionBusiType kind = session ? session->busiType() : SessionPlain;
    // True only for a user who is alone in a service room and is not staff. With one member a
    // request starts; once somebody has joined there are two, and messages go out directly.
    const bool needStaff = session && !IChatShell::current()->isServiceStaff() && session->members().size() == 1
                           && (kind == SessionService || kind == SessionGroupService) && !m_bRequestingStaff;
    // Stamping comes first, because the sender id read next is also used for the staff notice.
    sender().stamp(message);
    const QString me = message.getSenderId();
    IContextService *context = contextService();
    const QString id = sessionId();
    // The staff notice, when there is one, goes after the message; a text
    // message leaves once a staff member has joined the room (or the wait
    // ended). Nothing after the request touches the page, which may close
    // meanwhile.
    const auto sendStaffNotice = [id, me](const QString &text) {
        if (text.isEmpty())
            return;
        NoticeMessage notice;
        notice.setID(id + QLatin1Char('_') + KXUtils::createObjGuid());
        notice.setSenderId(me);
        notice.setSessionId(id);
        notice.setSubtype(NoticeMessage::Own);
        notice.setText(text);
        CMsgChatViewLocal::sendToIm(id, notice);
    };
    // A file is stored and sent at once, without waiting for staff and without the check for
    // sensitive words; the request only follows it.
    if (isFileMessage(&message)) {
        sender().storeAndSend(message);
        if (needStaff)
            requestStaff(session, sendStaffNotice);
        return;
    }
    sendSensitiveNotices(message);
    // The text is added to the conversation right away, even if sending it has to wait for staff,
    // so the user sees it meanwhile.
    context->OnAddMessage(message, true);
    if (!needStaff) {
        CMsgChatViewLocal::sendToIm(id, message);
        return;
    }
    // Message and id are copied into the function, as it may run long after this call and without
    // the view. The message leaves first, then the notice.
    requestStaff(session, [id, message, sendStaffNotice](const QString &text) {
        CMsgChatViewLocal::sendToIm(id, message);
        sendStaffNotice(text);
    });
}

void CMsgChatView::onCloseSession(const QString &id)
{
    emit closeSession(id);
}

void CMsgChatView::on_pushButtonChatStick_clicked(bool b)
{
    emit sgChatStick(b);
    updateStickState(b);
}

// Handles the toggle inside the chat view just as the title bar's button is handled: the signal
// lets the conversation list stick the row, and the title bar then shows the new state.
void CMsgChatView::onChatStick(bool b)
{
    emit sgChatStick(b);
    updateStickState(b);
}

// Adds the member to the session first and asks the server afterwards. If the change is refused,
// the addition is taken back, so the session does not keep a member the server did not accept.
void CMsgChatView::onAddIndoorStaff()
{
    ChatSession *session = ChatSession::getSession(sessionId());
    if (!session)
        return;
    // The duty map is keyed by organisation id as text: organisation 12 is looked up as "12".
    // Without an entry nobody is added.
    const QString key = QString::number(IChatShell::current()->myself().organId);
    const QString duty = session->dutyMap().value(key).toString();
    if (duty.isEmpty())
        return;
    ChatSession changed;
    changed.copyWithoutMessages(*session);
    changed.addUser(duty);
    contextService()->OnUpdateSession(changed, KXSessionUpdate::Members);
    const QString id = sessionId();
    // The member list is redrawn once the server answered; the window goes on
    // meanwhile. A refused change takes the member out of the session again
    // and is told.
    const auto refresh = [this, id] {
        if (const auto &refreshMembers = SessionPageWindows::current().refreshMembers)
            refreshMembers(form().widgetChatRoom, id);
    };
    // The IM service answers with a bool, which the callback turns into a verdict: true redraws
    // the members, false runs the revert and reports the failure. The revert first checks that the
    // session still exists and still has the member.
    const auto done = WriteAnswer(this)
                              .named(subjectName())
                              .failureText(QStringLiteral("添加聊天成员失败"))
                              .revert([id, duty] {
                                  ChatSession *current = ChatSession::getSession(id);
                                  if (current && current->hasUser(duty))
                                      storeWithoutMembers(id, {duty});
                              })
                              .failed([refresh](const WriteVerdict &) { refresh(); })
                              .callback<bool>(
                                      [](bool agreed) { return agreed ? WriteVerdict::agreed() : WriteVerdict::refused(); },
                                      [](bool) {}, [refresh](bool) { refresh(); });
    // Without an IM service the refusal is given at once, so the member added above is removed
    // along the same path.
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->ModifyMembers(id, done);
    else
        done(false);
}

// Rebuilding the title bar also returns what the title labels show, so buttons and labels change
// together. If the session is gone, the old title stays.
void CMsgChatView::initSessionTitle()
{
    if (ChatSession *session = ChatSession::getSession(sessionId()))
        setTitleLabels(m_titleBar->rebuild(session), session->unionName());
}

void CMsgChatView::updateStickState(bool stuck)
{
    m_titleBar->setStuck(stuck);
}

QStringList CMsgChatView::titleMenuNames() const
{
    return m_titleBar->names();
}

// A new title bar button needs a case here; an id without one does nothing. The false passed on
// has no meaning, since the handlers ignore their argument.
void CMsgChatView::onTitleButton(int button)
{
    switch (button) {
    case MsgChatTitleBar::BtnEditTitle:
        on_pushButtonEditTitle_clicked(false);
        break;
    case MsgChatTitleBar::BtnPurchase:
        on_pushButtonPurchase_clicked(false);
        break;
    case MsgChatTitleBar::BtnQuote:
        on_pushButtonQuote_clicked(false);
        break;
    case MsgChatTitleBar::BtnTransferOrder:
        on_pushButtonTransferOrder_clicked(false);
        break;
    case MsgChatTitleBar::BtnGroupChat:
        on_pushButtonGroupChat_clicked(false);
        break;
    case MsgChatTitleBar::BtnOrganDetail:
        on_pushButtonOrganDetail_clicked(false);
        break;
    case MsgChatTitleBar::BtnChatMember:
        on_pushButtonChatMember_clicked(false);
        break;
    case MsgChatTitleBar::BtnComplain:
        on_pushButtonComplain_clicked(false);
        break;
    case MsgChatTitleBar::BtnExitChat:
        on_pushButtonExitChat_clicked(false);
        break;
    default:
        break;
    }
}

void CMsgChatView::on_pushButtonPurchase_clicked(bool)
{
    m_actions->purchase();
}

void CMsgChatView::on_pushButtonQuote_clicked(bool)
{
    m_actions->quote();
}

void CMsgChatView::on_pushButtonTransferOrder_clicked(bool)
{
    // The pause is read at the click, so a changed setting applies from the next transfer.
    m_transfer->start(waits().transferPauseMs);
}

void CMsgChatView::on_pushButtonComplain_clicked(bool)
{
    m_actions->complain();
}

void CMsgChatView::on_pushButtonOrganDetail_clicked(bool)
{
    m_actions->organDetail();
}

void CMsgChatView::on_pushButtonGroupChat_clicked(bool)
{
    m_actions->groupChat();
}

void CMsgChatView::on_pushButtonChatMember_clicked(bool)
{
    m_actions->chatMembers();
}

void CMsgChatView::on_pushButtonEditTitle_clicked(bool)
{
    m_actions->editTitle();
}

void CMsgChatView::on_pushButtonExitChat_clicked(bool)
{
    m_actions->exitChat();
}
