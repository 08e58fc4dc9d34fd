// The title line and the title menu of the session chat page.
#include "business/chat/CMsgChatView.h"

#include "business/chat/ChatPageForm.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/SessionOperations.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/RosterProvider.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>

#include <algorithm>

namespace CMsgChatViewTitleLocal {

const QString kIconFolder = QStringLiteral(":/Resources/msgpage/chatTitleMenu/");
const QString kTextNormal = QStringLiteral("QLabel{color:#7D8790;font:12px;border:0px;background-color:transparent;}");
const QString kTextHover = QStringLiteral("QLabel{color:#20A0FF;font:12px;border:0px;background-color:transparent;}");

// The name is both the button's text and part of its picture path, so each name needs its own pair
// of files: 报价 loads 报价-默认.png and 报价-选中.png. The second and third states share the 选中 picture and
// the hover text style.
void setLook(QIconMenuButton *button, const QString &name, const QString &tip)
{
    button->SetIcon(kIconFolder + name + QStringLiteral("-默认.png"), kIconFolder + name + QStringLiteral("-选中.png"),
                    kIconFolder + name + QStringLiteral("-选中.png"), 24);
    button->SetText(name, kTextNormal, kTextHover, kTextHover);
    button->setTipInfo(1, tip, 300);
}

// Searches the whole page by object name, so the name must match exactly; a name that is not found
// does nothing. The helper can only show a button, so calling it again on each rebuild of the
// title is harmless.
void showBaseButton(QWidget *page, const char *name)
{
    if (QWidget *button = page->findChild<QWidget *>(QLatin1String(name)))
        button->show();
}

} // namespace CMsgChatViewTitleLocal

// Appends the button to the end of the menu's layout, so the order of calls gives the order of
// buttons. The group box is the parent and needs its layout installed before the first call;
// clearTitleMenu deletes the button.
QIconMenuButton *CMsgChatView::makeTitleButton(const QString &name, const QString &tip, int width)
{
    auto *button = new QIconMenuButton(form().groupBoxTitleMenu);
    button->setFixedSize(width, 40);
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px;background-color:transparent;}"));
    CMsgChatViewTitleLocal::setLook(button, name, tip);
    button->setCursor(Qt::PointingHandCursor);
    form().groupBoxTitleMenu->layout()->addWidget(button);
    return button;
}

// Adds a button for each flag that has none yet, so a flag may be passed repeatedly. Table order
// counts only within one call; across calls the call order decides. A room adds BtnChatStick
// before BtnEditTitle, so 主题 comes after 置顶 although its row is first.
void CMsgChatView::addTitleMenuButtons(int flags)
{
    struct Row
    {
        int bit;
        QIconMenuButton *CMsgChatView::*member;
        const char *objectName;
        const char *name;
        const char *tip;
        void (CMsgChatView::*slot)(bool);
    };
    // The member column names the field that receives the button and also marks it as present.
    // Names and tips are decoded with fromUtf8, so these literals must be compiled as UTF-8. The
    // stick row has no slot because its button is connected to toggled instead.
    static const Row rows[] = {
        {BtnEditTitle, &CMsgChatView::m_pBtnEditTitle, "pushButtonEditTitleMenu", "主题", "编辑聊天主题",
         &CMsgChatView::on_pushButtonEditTitle_clicked},
        {BtnChatStick, &CMsgChatView::m_pBtnChatStick, "pushButtonChatStick", "置顶", "置顶聊天", nullptr},
        {BtnPurchase, &CMsgChatView::m_pBtnPurchase, "pushButtonPurchase", "代购", "代购",
         &CMsgChatView::on_pushButtonPurchase_clicked},
        {BtnQuote, &CMsgChatView::m_pBtnQuote, "pushButtonQuote", "报价", "制作报价单",
         &CMsgChatView::on_pushButtonQuote_clicked},
        {BtnTransferOrder, &CMsgChatView::m_pBtnTransferOrder, "pushButtonTransferOrder", "转单", "转单给其他同事",
         &CMsgChatView::on_pushButtonTransferOrder_clicked},
        {BtnGroupChat, &CMsgChatView::m_pBtnGroupChat, "pushButtonGroupChat", "群聊", "发起主题聊天",
         &CMsgChatView::on_pushButtonGroupChat_clicked},
        {BtnOrganDetail, &CMsgChatView::m_pBtnOrganDetail, "pushButtonOrganDetail", "企业", "查看企业详情",
         &CMsgChatView::on_pushButtonOrganDetail_clicked},
        {BtnChatMember, &CMsgChatView::m_pBtnChatMember, "pushButtonChatMember", "成员", "查看聊天成员",
         &CMsgChatView::on_pushButtonChatMember_clicked},
        {BtnComplain, &CMsgChatView::m_pBtnComplain, "pushButtonComplain", "投诉", "发起投诉",
         &CMsgChatView::on_pushButtonComplain_clicked},
        {BtnExitChat, &CMsgChatView::m_pBtnExitChat, "pushButtonExitChat", "挂断", "结束服务",
         &CMsgChatView::on_pushButtonExitChat_clicked},
    };
    for (const Row &row : rows) {
        if (!(flags & row.bit) || this->*row.member)
            continue;
        QString tip = QString::fromUtf8(row.tip);
        if (row.bit == BtnTransferOrder && IChatShell::current()->isServiceStaff()
            && ChatSession::busiTypeOf(sessionId()) == SessionService)
            tip = QStringLiteral("转单给其他同事或代购");
        // The stick button is wider because its text switches between 置顶 and the longer 取消置顶; the
        // other names have two characters.
        QIconMenuButton *button =
            makeTitleButton(QString::fromUtf8(row.name), tip, row.bit == BtnChatStick ? 50 : 40);
        button->setObjectName(QLatin1String(row.objectName));
        this->*row.member = button;
        // toggled carries the new checked state to the slot, but it also fires when code calls
        // setChecked, which is why updateStickState blocks signals.
        if (row.bit == BtnChatStick) {
            button->setCheckable(true);
            connect(button, &QPushButton::toggled, this, &CMsgChatView::on_pushButtonChatStick_clicked);
        } else {
            connect(button, &QPushButton::clicked, this, row.slot);
        }
    }
    // A fresh button starts unchecked, so it takes over the state kept in m_bStick. This needs the
    // field that the loop has just set.
    if (flags & BtnChatStick)
        updateStickState(m_bStick);
}

void CMsgChatView::updateStickState(bool stuck)
{
    // Stored before the null check, so a state that arrives while there is no stick button is kept
    // and applied when addTitleMenuButtons creates one.
    m_bStick = stuck;
    if (!m_pBtnChatStick)
        return;
    // Showing the state must not report it back as the user's choice.
    const QSignalBlocker blocker(m_pBtnChatStick);
    m_pBtnChatStick->setChecked(stuck);
    m_pBtnChatStick->setSelectState(stuck);
    // The new name also selects other pictures, and titleMenuNames then reports 取消置顶 for a pinned
    // conversation.
    CMsgChatViewTitleLocal::setLook(m_pBtnChatStick, stuck ? QStringLiteral("取消置顶") : QStringLiteral("置顶"),
                                    stuck ? QStringLiteral("取消置顶聊天") : QStringLiteral("置顶聊天"));
}

// Empties the menu before a rebuild. The buttons are deleted at once, so pointers to them are
// invalid afterwards; m_bStick stays and carries the pinned state over to the next button.
void CMsgChatView::clearTitleMenu()
{
    QLayout *layout = form().groupBoxTitleMenu->layout();
    // takeAt hands over the layout item but not its widget, so both are deleted here, the widget
    // first.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            delete widget;
        }
        delete item;
    }
    // Without this reset addTitleMenuButtons would take the old buttons for present and skip them,
    // and updateStickState would use a deleted one. A new field in the button table must be added
    // here too.
    for (QIconMenuButton **button : {&m_pBtnPurchase, &m_pBtnQuote, &m_pBtnTransferOrder, &m_pBtnComplain,
                                     &m_pBtnOrganDetail, &m_pBtnGroupChat, &m_pBtnChatMember, &m_pBtnEditTitle,
                                     &m_pBtnChatStick, &m_pBtnExitChat})
        *button = nullptr;
}

QStringList CMsgChatView::titleMenuNames() const
{
    QStringList names;
    QLayout *layout = form().groupBoxTitleMenu->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *button = qobject_cast<QIconMenuButton *>(layout->itemAt(i)->widget()))
            names << button->textLabel()->text();
    }
    return names;
}

// Null means not known yet, or an empty id, and callers must build the title without that user.
KXUser *CMsgChatView::knownUser(const QString &buid)
{
    if (buid.isEmpty())
        return nullptr;
    if (KXUser *user = contextService()->GetUser(buid))
        return user;
    // The window does not wait for the server: the user is fetched once in
    // the background, and its arrival (event 19) rebuilds the title.
    if (!m_requestedUsers.contains(buid)) {
        // Remembered per page, so rebuilding the title while the answer is pending does not
        // request the same id again.
        m_requestedUsers.insert(buid);
        RosterProvider::instance()->getUserAsync(buid, sessionId(), false);
    }
    return nullptr;
}

// Rebuilds labels and menu from the session's current state, so it can run again whenever that
// changes. If the session is gone, it returns before clearing and the old title stays.
void CMsgChatView::initSessionTitle()
{
    ChatSession *session = ChatSession::getSession(sessionId());
    if (!session)
        return;
    KXUser *self = contextService()->GetMySelf();
    // Without a self user this is empty, and member and admin then hold only if the session lists
    // an empty id.
    const QString me = self ? self->getID() : QString();
    const QString ownOrgan = QString::number(IChatShell::current()->myself().organId);
    const bool normal = KXConfiger::instance()->getSingleGroup().isEmpty();
    const bool staff = IChatShell::current()->isServiceStaff();
    const bool member = session->members().contains(me);
    const bool admin = session->admins().contains(me);
    const TRV::RunConfig *edition = TRV::RunConfig::instance();
    const bool singleBuyer = edition->isSingleGroup() && edition->isBuyer();
    QStringList labels;
    clearTitleMenu();

    SessionBusiType kind = session->busiType();
    // The service names its customer-service room as it likes; the client
    // knows the room as its 客服 conversation whatever the id looks like.
    if (kind == SessionPlain && isServiceSession(session->getID()))
        kind = SessionService;
    switch (kind) {
    case SessionOrgan:
    case SessionUnion: {
        const bool isUnion = kind == SessionUnion;
        addTitleMenuButtons(BtnChatStick);
        // Tested before admin, so a session of the user's own organisation gets this short menu
        // even when the user is an admin of it.
        if (session->organId() == ownOrgan) {
            labels << session->nick();
            CMsgChatViewTitleLocal::showBaseButton(this, "pushButtonPhone");
            addTitleMenuButtons(BtnGroupChat);
            break;
        }
        if (admin) {
            // While the peer is unknown only the nick is shown; the organisation name can join it
            // on a later rebuild.
            KXUser *peer = knownUser(session->buid());
            if (peer && peer->BelongingtoEnterprise())
                labels << session->organShotName() << session->nick();
            else
                labels << session->nick();
            CMsgChatViewTitleLocal::showBaseButton(this, "pushButtonPhone");
            CMsgChatViewTitleLocal::showBaseButton(this, "pushButtonApplyStick");
            if (!isUnion && normal && member) {
                if (DataContext::isPap())
                    addTitleMenuButtons(BtnPurchase);
                addTitleMenuButtons(BtnQuote);
            } else if (isUnion && member) {
                // Here normal limits only the purchase button. A member in a single-group setup
                // that is not a buyer edition still gets BtnQuote, while a non-union session gets
                // neither button there.
                if (normal && DataContext::isPap())
                    addTitleMenuButtons(BtnPurchase);
                if (!singleBuyer)
                    addTitleMenuButtons(BtnQuote);
            }
            // The masks differ only in bit 0x004, set for a union. They are raw button flags, so
            // they must follow any change of the flag values; bits whose button exists add
            // nothing.
            addTitleMenuButtons(isUnion ? 0x156 : 0x152);
            break;
        }
        // Each known admin adds two labels, so two known admins give four; unknown ones are left
        // out for now.
        for (const QString &id : session->admins()) {
            KXUser *user = knownUser(id);
            if (!user)
                continue;
            labels << user->getOrgsName() << user->getNick();
            // Several admins of the own organisation still give one quote button, since repeated
            // flags are skipped.
            if (user->getOrgId() == ownOrgan && normal && member)
                addTitleMenuButtons(BtnQuote);
        }
        if (isUnion && session->isSalesSupport() && member)
            addTitleMenuButtons(BtnQuote);
        addTitleMenuButtons(BtnGroupChat | BtnChatMember);
        break;
    }
    case SessionService:
        if (staff) {
            labels << session->organShotName() << session->nick();
            CMsgChatViewTitleLocal::showBaseButton(this, "pushButtonQuickReply");
            addTitleMenuButtons(BtnTransferOrder | BtnOrganDetail | BtnExitChat);
        } else {
            labels << QStringLiteral("客服");
        }
        CMsgChatViewTitleLocal::showBaseButton(this, "pushButtonPhone");
        break;
    case SessionRoom:
    case SessionGroupRoom: {
        addTitleMenuButtons(BtnChatStick);
        labels << session->getName();
        if (admin) {
            addTitleMenuButtons(BtnEditTitle);
            CMsgChatViewTitleLocal::showBaseButton(this, "pushButtonApplyStick");
        }
        // Counts distinct organisations among the members known so far. Members from organisations
        // 5, 5 and 7 give two, enough for the quote button; with the last one still unknown it is
        // one, and the button has to wait for a rebuild.
        QSet<QString> organs;
        for (const QString &id : session->members()) {
            if (KXUser *user = knownUser(id))
                organs.insert(user->getOrgId());
        }
        if (organs.size() > 1 && !singleBuyer && member)
            addTitleMenuButtons(BtnQuote);
        addTitleMenuButtons(BtnChatMember);
        break;
    }
    case SessionGroupService:
        if (normal)
            addTitleMenuButtons(BtnChatStick);
        if (staff) {
            labels << session->organShotName() << session->nick();
            addTitleMenuButtons(BtnTransferOrder | BtnOrganDetail | BtnExitChat);
        } else {
            labels << (normal ? QStringLiteral("客服-") + session->unionName() : QStringLiteral("客服"));
        }
        CMsgChatViewTitleLocal::showBaseButton(this, "pushButtonPhone");
        break;
    // Other kinds get no buttons and no labels, so the session's own name is used below.
    default:
        break;
    }
    // Until the conversation's people are known, it goes by its own name.
    if (std::all_of(labels.cbegin(), labels.cend(), [](const QString &label) { return label.isEmpty(); })
        && !session->getName().isEmpty())
        labels = QStringList{session->getName()};
    // The check above also holds for an empty list, while a single non-empty label keeps the whole
    // list as built. If the session has no name either, the labels are passed on as they are.
    setTitleLabels(labels, session->unionName());
}
