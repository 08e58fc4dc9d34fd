/*
 * Shows the members of a chat room grouped by organisation, and lets the user search, add and
 * remove members or leave. setSessionId chooses the room; refreshMembers has missing users
 * fetched, and showMembers then rebuilds the whole tree from the session. Changes go to the server
 * through asynchronous answers, whose room effects work on a copied session id and whose panel
 * effects are tied to the panel still showing that room. Platform events for the room lead back to
 * the same refresh. A process-wide list of business group organisations feeds the complaint
 * buttons of the headings.
 */
#include "business/chat/ChatRoomWidget.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiResponses.h"
#include "business/api/ApiService.h"
#include "business/chat/ChatRoomItemWidget.h"
#include "business/chat/ChatRoomOrganItemWidget.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionDetail.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/WriteAnswer.h"
#include "support/kx_base/LaterAnswer.h"
#include "business/context/ContextService.h"
#include "business/conversation/RosterProvider.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>

namespace ChatRoomWidgetLocal {

// Delay before details are read again after one's own notice; reloadDetails loads it each time, so
// a new value applies from the next reload.
std::atomic<int> g_ownNoticeWaitMs{1000};
// Only appended to, on the GUI thread.
QList<int> g_busiGroupOrgans;

// Empty without an own user, in which case showMembers normally finds no match among the members
// and hides the add and leave buttons.
QString ownId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

// Session kinds in which the panel does not offer to add members.
bool isPairKind(SessionBusiType kind)
{
    return kind == SessionOrgan || kind == SessionUnion;
}

// The members of one organisation heading, in the order they were found.
struct OrganGroup
{
    // Set together with the name when the first member is filed, so a group in the map always has
    // at least one member.
    QString organId;
    QString organName;
    QStringList memberIds;
};

} // namespace ChatRoomWidgetLocal

// Signals are connected after setupUi because it creates their senders. The message receiver is
// shared by the process, so onUpdateMember has to filter by session.
ChatRoomWidget::ChatRoomWidget(QWidget *parent) : QWidget(parent)
{
    setupUi();
    pushButtonAdd->SetIcon(QStringLiteral(":/Resources/friendpage/operator/add1.png"),
                           QStringLiteral(":/Resources/friendpage/operator/add2.png"),
                           QStringLiteral(":/Resources/friendpage/operator/add2.png"), 18);
    const QString hover = QStringLiteral("QLabel{font:14px;color:#6cc0ff;border:0px;background-color:transparent;}");
    pushButtonAdd->SetText(QStringLiteral("添加"),
                           QStringLiteral("QLabel{font:14px;color:#20a0ff;border:0px;background-color:transparent;}"),
                           hover, hover);
    pushButtonAdd->setTipInfo(1, QStringLiteral("添加聊天成员"), 300);
    pushButtonAdd->setCursor(Qt::PointingHandCursor);

    connect(pushButtonClose, &QPushButton::clicked, this, &ChatRoomWidget::onButtonCloseClicked);
    connect(pushButtonAdd, &QPushButton::clicked, this, &ChatRoomWidget::onButtonAddClicked);
    connect(pushButtonDelAndExit, &QPushButton::clicked, this, &ChatRoomWidget::onButtonExitClicked);
    connect(lineEditSearch, &QLineEdit::textChanged, this, &ChatRoomWidget::onSearchItem);
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this,
            &ChatRoomWidget::onUpdateMember);
}

ChatRoomWidget::~ChatRoomWidget() = default;

// Lays out five rows: title with buttons, search field, failure line, member tree and leave
// button.
void ChatRoomWidget::setupUi()
{
    setObjectName(QStringLiteral("ChatRoomWidget"));
    resize(200, 600);
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setStyleSheet(
        QStringLiteral("QFrame#frame{background-color:#f9fafc;border:0px;border-left:1px solid #d3dce6;}"));
    outer->addWidget(m_frame);

    auto *grid = new QGridLayout(m_frame);
    labelTitle = new QLabel(QStringLiteral("聊天成员"), m_frame);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setStyleSheet(QStringLiteral("font:bold 14px;color:#454545;"));
    labelTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pushButtonClose = new QPushButton(m_frame);
    pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    pushButtonClose->setFixedSize(14, 14);
    pushButtonClose->setToolTip(QStringLiteral("关闭聊天成员列表"));
    pushButtonClose->setStyleSheet(QStringLiteral(
        "QPushButton{border:0px;border-image:url(:/Resources/sysbtn1.png);}"
        "QPushButton:hover{border-image:url(:/Resources/sysbtn2.png);}"
        "QPushButton:pressed{border-image:url(:/Resources/sysbtn3.png);}"));
    pushButtonAdd = new QIconPushButton(m_frame);
    pushButtonAdd->setObjectName(QStringLiteral("pushButtonAdd"));
    pushButtonAdd->setMinimumSize(50, 20);
    pushButtonAdd->setStyleSheet(QStringLiteral("background-color:transparent;border:0px;"));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(labelTitle);
    titleRow->addWidget(pushButtonClose);
    titleRow->addStretch();
    titleRow->addWidget(pushButtonAdd);
    grid->addLayout(titleRow, 0, 0);

    lineEditSearch = new CLineEditSearch(m_frame);
    lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    lineEditSearch->setFixedHeight(30);
    lineEditSearch->setPlaceholderText(QStringLiteral("搜索"));
    grid->addWidget(lineEditSearch, 1, 0);

    treeWidgetChatMemberList = new QTreeWidget(m_frame);
    treeWidgetChatMemberList->setObjectName(QStringLiteral("treeWidgetChatMemberList"));
    treeWidgetChatMemberList->setHeaderHidden(true);
    // With no indentation, no decoration and no expanding by the user, the two-level tree looks
    // like a flat list. Headings stay open because showMembers expands them itself.
    treeWidgetChatMemberList->setIndentation(0);
    treeWidgetChatMemberList->setRootIsDecorated(false);
    treeWidgetChatMemberList->setItemsExpandable(false);
    treeWidgetChatMemberList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeWidgetChatMemberList->setDropIndicatorShown(false);
    treeWidgetChatMemberList->setStyleSheet(QStringLiteral(
        "QTreeWidget{border:0px;background:transparent;}"
        "QTreeWidget::item:hover{background-color:#E1EDF7;}"
        "QTreeWidget::item:selected{background-color:#C6E3F8;}"));
    // Sits between the search field and the tree, so a failed read is reported while the members
    // already listed stay visible.
    m_detailsFailed = new CReadFailedLine(m_frame);
    grid->addWidget(m_detailsFailed, 2, 0);
    grid->addWidget(treeWidgetChatMemberList, 3, 0);

    pushButtonDelAndExit = new QPushButton(QStringLiteral("删除并退出"), m_frame);
    pushButtonDelAndExit->setObjectName(QStringLiteral("pushButtonDelAndExit"));
    pushButtonDelAndExit->setFixedSize(176, 30);
    pushButtonDelAndExit->setFont(QFont(QStringLiteral("微软雅黑"), 12));
    pushButtonDelAndExit->setCursor(Qt::PointingHandCursor);
    grid->addWidget(pushButtonDelAndExit, 4, 0, Qt::AlignHCenter);
}

// Nick "A" in organisation "B" gives "A-B" for an enterprise user; any other user is just "A".
QString ChatRoomWidget::displayName(const KXUser &user)
{
    return user.BelongingtoEnterprise() ? user.getNick() + QLatin1Char('-') + user.getOrgsName() : user.getNick();
}

// Members may remove themselves, and administrators may remove anyone. Empty ids are refused
// first, as two empty strings would otherwise compare equal and count as someone leaving.
bool ChatRoomWidget::mayRemove(const KXSession &session, const QString &sender, const QString &removed)
{
    if (sender.isEmpty() || removed.isEmpty())
        return false;
    return sender == removed || session.admins().contains(sender);
}

// The list does not record which group an id came from, so this is true for an organisation of any
// group loaded so far.
bool ChatRoomWidget::isBusiGroupMember(int organId)
{
    return ChatRoomWidgetLocal::g_busiGroupOrgans.contains(organId);
}

void ChatRoomWidget::setOwnNoticeWaitMs(int ms)
{
    ChatRoomWidgetLocal::g_ownNoticeWaitMs = ms;
}

// Stores the id first, because the rows and the checks in later answers read m_sessionId. If the
// session is unknown, only the id is kept and the buttons are left as they are.
void ChatRoomWidget::setSessionId(const QString &sessionId)
{
    m_sessionId = sessionId;
    refreshMembers(sessionId);
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    const SessionBusiType kind = session->busiType();
    // This hides the button without waiting for the members. showMembers later sets its visibility
    // by the same rule.
    if (ChatRoomWidgetLocal::isPairKind(kind))
        pushButtonAdd->hide();
    if (!mayLeaveRoom(*session))
        pushButtonDelAndExit->hide();
    if (kind == SessionRoom || kind == SessionGroupRoom)
        pushButtonDelAndExit->setText(QStringLiteral("退出主题群"));
    // A union id that is missing or not a number converts to 0, and no group is loaded.
    const int unionId = session->unionId().toInt();
    if (unionId > 0)
        loadBusiGroupMembers(unionId);
}

// Starting point for each rebuild of the list. The callback carries the requested session id, and
// showMembers looks the session up again because it may have gone while users were being fetched.
void ChatRoomWidget::refreshMembers(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    // Members the context lacks are fetched without waiting; the panel is
    // shown again once they are in.
    RosterProvider::instance()->showWithUsers(session->admins() + session->members(), this,
                                              [this, sessionId] { showMembers(sessionId); });
}

// Rebuilds the list from nothing, using the session, the users in the context and the search text.
// Calling it again is harmless: clear() removes the earlier rows and their widgets first.
void ChatRoomWidget::showMembers(const QString &sessionId)
{
    using ChatRoomWidgetLocal::OrganGroup;
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    const QStringList members = session->members();
    const QStringList admins = session->admins();
    // Counts all members of the session, including those filtered out by the search or unknown to
    // the context, so it can exceed the number of rows.
    labelTitle->setText(QStringLiteral("聊天成员(%1)").arg(members.size()));
    treeWidgetChatMemberList->clear();

    IContextService *context = contextService();
    // Collected before the members are sorted, since one administrator moves all colleagues with
    // the same organisation id into the first group.
    QSet<QString> ownerOrgans;
    for (const QString &id : admins) {
        if (KXUser *user = context->GetUser(id))
            ownerOrgans.insert(user->getOrgId());
    }

    // Owners' organisations, strict-selection companies, other companies;
    // each ordered by its key (initials, "_", organisation id).
    QMap<QString, OrganGroup> groups[3];
    QStringList individuals;
    // Read from the field at each rebuild, so a refresh caused by an event keeps the current
    // filter.
    const QString search = lineEditSearch->text();
    for (const QString &id : members) {
        KXUser *user = context->GetUser(id);
        if (!user)
            continue;
        const QString organName = user->getOrgName();
        // A match in either the nick or the organisation name is enough, so typing an
        // organisation's name keeps all its known members.
        if (!search.isEmpty() && !user->getNick().contains(search, Qt::CaseInsensitive)
            && !organName.contains(search, Qt::CaseInsensitive))
            continue;
        const QString organId = user->getOrgId();
        // Stays -1 for users who share no administrator's organisation and belong to no
        // enterprise; they are listed as individuals. The administrator test comes first and so
        // wins over the strict-selection value.
        int group = -1;
        if (ownerOrgans.contains(organId))
            group = 0;
        else if (user->BelongingtoEnterprise())
            group = user->getStrictSelect() == 2 ? 1 : 2;
        if (group < 0) {
            individuals.append(id);
            continue;
        }
        // The id keeps organisations with equal initials apart: "ab_12" and "ab_15" are two
        // groups. Keys sort as text, so "ab_100" comes before "ab_12".
        const QString key = KXBusiUtils::GetFirstLetters(organName) + QLatin1Char('_') + organId;
        // operator[] creates an empty entry for a new key, which the next test recognises by its
        // empty member list.
        OrganGroup &entry = groups[group][key];
        if (entry.memberIds.isEmpty()) {
            entry.organId = organId;
            entry.organName = organName;
        }
        entry.memberIds.append(id);
    }
    // Array order gives the sections and QMap order the headings within each. Members keep the
    // session's order.
    for (const QMap<QString, OrganGroup> &group : groups) {
        for (const OrganGroup &organ : group)
            addOrganRows(organ.organId, organ.organName, organ.memberIds, admins);
    }
    // Individuals come last. Their empty organisation id also keeps the complaint button off their
    // heading.
    if (!individuals.isEmpty())
        addOrganRows(QString(), QStringLiteral("个人用户"), individuals, admins);
    treeWidgetChatMemberList->expandAll();

    const QString own = ChatRoomWidgetLocal::ownId();
    // Someone who is no longer in the room can neither add members nor leave, whatever the session
    // kind.
    if (!members.contains(own)) {
        pushButtonAdd->hide();
        pushButtonDelAndExit->hide();
        return;
    }
    pushButtonAdd->setVisible(!ChatRoomWidgetLocal::isPairKind(session->busiType()));
    // The owner need not be among the administrators: the same rule as when
    // the room was set, or the owner is offered the leave after every refresh.
    pushButtonDelAndExit->setVisible(mayLeaveRoom(*session));
}

// Adds a heading and its members below it. Each item is in the tree before it gets its widget,
// because setItemWidget places the widget in the view and the tree then owns it.
void ChatRoomWidget::addOrganRows(const QString &organId, const QString &organName, const QStringList &memberIds,
                                  const QStringList &admins)
{
    auto *organItem = new QTreeWidgetItem(treeWidgetChatMemberList);
    treeWidgetChatMemberList->setItemWidget(
        organItem, 0, new ChatRoomOrganItemWidget(m_sessionId, organId, organName, treeWidgetChatMemberList));
    for (const QString &id : memberIds) {
        auto *memberItem = new QTreeWidgetItem(organItem);
        // The administrator flag is fixed here for the life of the row; a change shows once the
        // tree is rebuilt.
        auto *row = new ChatRoomItemWidget(m_sessionId, id, admins.contains(id), treeWidgetChatMemberList);
        // onDelMember uses sender() to find the row, so the row's own signal has to be connected
        // directly.
        connect(row, &ChatRoomItemWidget::sgDelete, this, &ChatRoomWidget::onDelMember);
        treeWidgetChatMemberList->setItemWidget(memberItem, 0, row);
    }
}

void ChatRoomWidget::onButtonCloseClicked()
{
    // Only hides the panel; it keeps its session and still reacts to events.
    hide();
}

void ChatRoomWidget::onButtonAddClicked()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    KXModalDialog<SelectUsersDlg> dialog(new SelectUsersDlg(this));
    dialog->setFixedHeight(500);
    dialog->loadPage(11, session->unionId().toInt(), QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Taken from the dialog after it was accepted, while the dialog object still exists.
    const QStringList chosen = dialog->selectedUserIds();
    // The dialog ran its own event loop: the session may be gone.
    if (chosen.isEmpty() || !ChatSession::getSession(m_sessionId))
        return;
    // A copy, because the panel may show another room by the time the answer arrives. Work on the
    // room uses this id, and the check below compares it with the current one.
    const QString sessionId = m_sessionId;
    // The add button stays off until the room answered the change.
    WriteAnswer answer(this);
    answer.about([this, sessionId] { return m_sessionId == sessionId; })
            .named(roomSubject(sessionId))
            .holding(pushButtonAdd)
            .failureText(QStringLiteral("添加聊天成员失败"));
    // Chosen users the context lacks are fetched first, without waiting.
    // The panel is used by view effects only, which run while it lives.
    RosterProvider::instance()->resolveUsers(chosen, {}, [answer, panel = this, sessionId, chosen] {
        addChosenMembers(answer, panel, sessionId, chosen);
    });
}

// Adds the members to the session, asks the server, then keeps or undoes each one by the answer.
// It works without a this pointer: the panel is passed in and touched only in the view callbacks.
void ChatRoomWidget::addChosenMembers(WriteAnswer answer, ChatRoomWidget *panel, const QString &sessionId,
                                      const QStringList &chosen)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session) {
        // The room went meanwhile: nothing was asked, so nothing is told.
        answer.settle(WriteVerdict::agreed(), [] {}, [] {});
        return;
    }
    // The room on the server is brought up to the session's members, so the
    // new ones go into the session first; a refusal takes them out again,
    // stored and told to every view of the room.
    QStringList added;
    // Runs parallel to added: the same index means the same user, which the answer handler relies
    // on.
    QStringList newNames;
    for (const QString &id : chosen) {
        KXUser *user = contextService()->GetUser(id);
        // Unknown users and existing members are skipped. This also drops a user chosen twice,
        // since the first pass has already put the id into the session.
        if (!user || session->hasUser(user->getID()))
            continue;
        session->addUser(user->getID());
        added.append(user->getID());
        newNames.append(displayName(*user));
    }
    KXUser *own = contextService()->GetMySelf();
    const QString inviter = own ? displayName(*own) : QString();
    // Undoes exactly the ids added here, so members who were in the room before are not touched.
    answer.revert([sessionId, added] { storeWithoutMembers(sessionId, added); })
            .failed([panel, sessionId](const WriteVerdict &) { panel->refreshMembers(sessionId); });
    // The room names each member on its own: those it took are stored and
    // announced, one it refused is taken out again and told by name. No
    // answer at all is a refusal of them all.
    const auto done = answer.callback<bool, QStringList>(
            [](bool answered, const QStringList &) { return answered ? WriteVerdict::agreed() : WriteVerdict::refused(); },
            [answer, sessionId, added, inviter, newNames](bool, const QStringList &refused) {
                // Example: A, B and C were added and B is refused. Then out holds B, takenNames
                // holds A and C, the notice announces A and C, and the failure text names B.
                QStringList out;
                QStringList outNames;
                QStringList takenNames;
                for (int i = 0; i < added.size(); ++i) {
                    const bool refusedOne = refused.contains(added.at(i));
                    if (refusedOne)
                        out << added.at(i);
                    (refusedOne ? outNames : takenNames) << newNames.at(i);
                }
                // Every view of the room (its title, a panel opened again)
                // hears of the members it holds now.
                ChatSession *current = ChatSession::getSession(sessionId);
                // Taking members out already stores the session and tells the views, so the update
                // event is sent only when nobody was refused.
                if (!out.isEmpty())
                    storeWithoutMembers(sessionId, out);
                else if (current && !added.isEmpty())
                    contextService()->OnUpdateSession(*current, KXSessionUpdate::MembersEvent);
                // Sent after the session is stored, and only if someone was taken. The link number
                // stays empty, as the text alone names the new members.
                if (!takenNames.isEmpty())
                    sendNotice(sessionId, QStringLiteral("muc_addmember"),
                               inviter + QStringLiteral(" 邀请 ") + takenNames.join(QStringLiteral("、"))
                                   + QStringLiteral(" 加入群聊"),
                               QString());
                // Covers a partly refused change, where the overall verdict is agreement and the
                // general failure path does not run.
                if (!outNames.isEmpty())
                    answer.tellFailure(QStringLiteral("添加聊天成员失败：") + outNames.join(QStringLiteral("、")));
            },
            [panel, sessionId](bool, const QStringList &) { panel->refreshMembers(sessionId); });
    // Without the account service the callback is run at once with false, so the added members are
    // taken out as after a refusal.
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->ModifyMembers(sessionId, done);
    else
        done(false, {});
}

// Asks for confirmation and then has the server remove the member. The session is left alone until
// the reply, unlike adding, where it is changed first.
void ChatRoomWidget::onDelMember(const QString &buId)
{
    if (CKXMessageBox::question(this, QStringLiteral("移出聊天成员"), QStringLiteral("确认移出该聊天成员？"),
                                CKXMessageBox::Yes | CKXMessageBox::Cancel, CKXMessageBox::NoButton, true)
        != CKXMessageBox::Yes)
        return;
    KXConfiger *config = KXConfiger::instance();
    // Ids are sent with the domain attached directly; both the acting user and the removed member
    // need it.
    const QString domain = config->getDomain();
    const QString jid = IChatShell::current()->myself().buId + domain;
    const QString sessionId = m_sessionId;
    const QString baseDomain = config->getBaseDomain();
    // The member leaves the session, the panel and the room once the server
    // agreed; the window does not wait for it, and may close meanwhile. The
    // row's remove button stays off while the request is out.
    WriteAnswer answer(this);
    answer.about([this, sessionId] { return m_sessionId == sessionId; })
            .named(roomSubject(sessionId))
            .failureText(QStringLiteral("移出聊天成员失败"));
    // sender() is the row only when its signal led here; called any other way, the method holds no
    // button.
    if (auto *row = qobject_cast<ChatRoomItemWidget *>(sender()))
        answer.holding(row->removeButton());
    // The first function sends the request, the second changes the room after success and uses
    // only copied values, and the third redraws the panel.
    answer.post<void *>(
            [jid, sessionId, buId, domain, baseDomain](ApiResponse<void *> *reply) {
                ApiService::instance()->removeChatMember(jid, sessionId, 1, {buId + domain}, baseDomain, reply);
            },
            [sessionId, buId](void *const &) { memberRemoved(sessionId, buId); },
            [this, sessionId](void *const &) { refreshMembers(sessionId); });
}

// Applies a removal the server has agreed to: session first, then storage and views, then the
// notice to the room. If the session has gone, no notice is sent either.
void ChatRoomWidget::memberRemoved(const QString &sessionId, const QString &buId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    // Has to come before OnUpdateSession, which is given the session to store.
    session->removeUser(buId);
    // Stored without the member, and told to every view of the room.
    contextService()->OnUpdateSession(*session, KXSessionUpdate::MembersEvent);
    KXUser *removed = contextService()->GetUser(buId);
    KXUser *self = contextService()->GetMySelf();
    // A member the context does not know is named by its id.
    const QString removedName = removed ? displayName(*removed) : buId;
    // The removed id travels as the link number. onRoomNotice reads it at the receiving side,
    // since the text holds only display names.
    sendNotice(sessionId, QStringLiteral("muc_removemember"),
               removedName + QStringLiteral(" 被群主 ") + (self ? displayName(*self) : QString())
                   + QStringLiteral(" 移出群聊"),
               buId);
}

// Builds a notice from the current user and sends it into the room. The kind is what receivers act
// on; the text is for people to read.
void ChatRoomWidget::sendNotice(const QString &sessionId, const QString &kind, const QString &text,
                                const QString &linkNo)
{
    NoticeMessage notice;
    // The generated id after the session id keeps notices of the same room distinct.
    notice.setID(sessionId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ChatRoomWidgetLocal::ownId());
    notice.setSessionId(sessionId);
    notice.setSubtype(NoticeMessage::All);
    notice.setBusinessType(kind);
    notice.setText(text);
    if (!linkNo.isEmpty())
        notice.setLinkNo(linkNo);
    // Without the account service the notice is dropped, and the caller is not told.
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService())
        im->SendIMMessage(sessionId, notice);
}

void ChatRoomWidget::onButtonExitClicked()
{
    if (CKXMessageBox::question(this, QStringLiteral("退出聊天室"),
                                QStringLiteral("退出后将不会再接收此群聊消息，确认退出该聊天室？"),
                                CKXMessageBox::Yes | CKXMessageBox::Cancel, CKXMessageBox::NoButton, true)
        != CKXMessageBox::Yes)
        return;
    // Copied so that the check passed to quitChatRoom can tell whether the panel has moved on to
    // another room.
    const QString sessionId = m_sessionId;
    quitChatRoom(sessionId, true, this, [this, sessionId] { return m_sessionId == sessionId; });
    // Looked up again, since leaving may already have removed the session.
    if (ChatSession *session = ChatSession::getSession(m_sessionId))
        contextService()->OnUpdateSession(*session, KXSessionUpdate::NameEvent);
}

void ChatRoomWidget::onSearchItem(const QString &key)
{
    // The text is not needed here, as showMembers reads the search field itself.
    Q_UNUSED(key)
    refreshMembers(m_sessionId);
}

void ChatRoomWidget::onUpdateMember(uint type, KXEventMessage msg)
{
    // The receiver reports events of all sessions. A panel without a room is also ruled out here,
    // so an event with an empty id cannot match it.
    if (m_sessionId.isEmpty() || msg.getID() != m_sessionId)
        return;
    // A change of members needs only a redraw, while a new message is examined further, since it
    // may be a notice about members. Other event types are ignored.
    if (type == KXPlatformEvent::SessionMembersChanged)
        refreshMembers(msg.getID());
    else if (type == KXPlatformEvent::MessageAdded)
        onRoomNotice(msg.getInfoString());
}

// Handles add and remove notices and ignores other messages. The message is looked up in the
// session, so one that is not stored there has no effect.
void ChatRoomWidget::onRoomNotice(const QString &messageId)
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    ChatMessage *message = session ? session->getMessage(messageId) : nullptr;
    if (!message || message->getType() != KXMessageType::Notice)
        return;
    const QString kind = message->businessType();
    if (kind == QLatin1String("muc_addmember")) {
        // The notice does not list the new members' ids, so the room's details are read again.
        // One's own notice adds the waiting time.
        reloadDetails(message->getSenderId() == ChatRoomWidgetLocal::ownId());
    } else if (kind == QLatin1String("muc_removemember")) {
        const QString removed = message->linkNo();
        // Without an id there is nobody to take out, so the list is only drawn again from the
        // session.
        if (removed.isEmpty()) {
            refreshMembers(m_sessionId);
        } else if (mayRemove(*session, message->getSenderId(), removed)) {
            // The sender is entitled to this removal, so the session is changed directly and no
            // request is needed.
            session->removeUser(removed);
            refreshMembers(m_sessionId);
        } else {
            // Any member can send a notice: the server's list decides.
            reloadDetails(false);
        }
    }
}

// Reads the room's details again and reports the outcome on the failure line. The session id is
// copied, so the load stays with this room even if the panel switches.
void ChatRoomWidget::reloadDetails(bool afterOwnNotice)
{
    const QString sessionId = m_sessionId;
    // With the default setting this is 1000 ms after one's own notice and 0 after someone else's;
    // 0 still runs from the event loop, not inside this call.
    const int waitMs = afterOwnNotice ? ChatRoomWidgetLocal::g_ownNoticeWaitMs.load() : 0;
    // The load returns at once and applies the details on this thread; the
    // details and the event that tells of them follow whatever became of
    // the panel, which shows them while it still shows the room.
    // A read that fails says so on the panel's failure line, as the first
    // read of the details does; one that works takes the line away.
    const LaterAnswer later =
            LaterAnswer(this).about([this, sessionId] { return m_sessionId == sessionId; });
    // The application object is the timer's context, so the load runs even if the panel is
    // destroyed during the wait. With the panel as context it would be cancelled.
    QTimer::singleShot(waitMs, QCoreApplication::instance(), [later, panel = this, sessionId] {
        const auto told = [panel](const WriteVerdict &read) {
            if (read.isAgreed())
                panel->detailsFailedLine()->hide();
            else
                panel->detailsFailedLine()->showFailure(QStringLiteral("聊天成员"), read);
        };
        loadSessionDetail(sessionId, true,
                          later.answer<>(
                                  [sessionId] {
                                      if (ChatSession *session = ChatSession::getSession(sessionId))
                                          contextService()->OnUpdateSession(*session, KXSessionUpdate::NameEvent);
                                  },
                                  [panel, sessionId] { panel->refreshMembers(sessionId); }),
                          later.answer<WriteVerdict>([](const WriteVerdict &) {}, told));
    });
}

// Redraws the members from the session as it stands and announces a name update for it; it reads
// nothing from the server.
void ChatRoomWidget::onApiGetChatRoomDetailFinished()
{
    refreshMembers(m_sessionId);
    if (ChatSession *session = ChatSession::getSession(m_sessionId))
        contextService()->OnUpdateSession(*session, KXSessionUpdate::NameEvent);
}

void ChatRoomWidget::loadBusiGroupMembers(int grpId)
{
    // The organisations are gathered for every panel of the process,
    // whatever became of this one. Only the 投诉 of a company's row waits
    // for them: a failed read is logged and the next panel of the group
    // reads again.
    ReadAnswer::quiet(this, "the members stay listed; 投诉 shows on a company's row once the group's members read")
            .fetch(
                    [grpId] {
                        // Shared ownership keeps the response alive after the request function
                        // returns, until the filing step has read it.
                        auto response = std::make_shared<ApiResponse<BusiGroupMembersBody>>();
                        ApiService::instance()->getBusiGroupMembers(grpId, QString(), 0, response.get());
                        return response;
                    },
                    [](const std::shared_ptr<ApiResponse<BusiGroupMembersBody>> &response) {
                        fileBusiGroupMembers(*response);
                    },
                    [](const std::shared_ptr<ApiResponse<BusiGroupMembersBody>> &) {});
}

void ChatRoomWidget::fileBusiGroupMembers(const ApiResponse<BusiGroupMembersBody> &response)
{
    // Ids of several groups collect in one list. An id that comes in twice is stored twice, which
    // does not change the result of the contains() lookup.
    for (const BusiGroupMembers &member : response.getBody().grpMembers)
        ChatRoomWidgetLocal::g_busiGroupOrgans.append(member.organId);
}
