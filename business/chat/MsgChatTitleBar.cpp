/*
 * Turns the state of a chat session into a list of title labels and a row of menu buttons. A
 * rebuild empties the menu box, branches on the kind of session and on the user's role in it, adds
 * buttons by flag and returns the labels to the caller. The pinned state and the set of user ids
 * already requested outlive a rebuild, so a fresh pin button shows the right state and no user is
 * requested twice. Labels and buttons that depend on a user not yet known are left out until a
 * later rebuild finds that user.
 */
#include "business/chat/MsgChatTitleBar.h"

#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionOperations.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"

#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace MsgChatTitleBarLocal {

const QString kIconFolder = QStringLiteral(":/Resources/msgpage/chatTitleMenu/");
const QString kTextNormal = QStringLiteral("QLabel{color:#7D8790;font:12px;border:0px;background-color:transparent;}");
const QString kTextHover = QStringLiteral("QLabel{color:#20A0FF;font:12px;border:0px;background-color:transparent;}");

// The name is both the visible text and the stem of the icon files, so a new or renamed label
// needs matching -默认 and -选中 images in the icon folder.
void setLook(QIconMenuButton *button, const QString &name, const QString &tip)
{
    button->SetIcon(kIconFolder + name + QStringLiteral("-默认.png"), kIconFolder + name + QStringLiteral("-选中.png"),
                    kIconFolder + name + QStringLiteral("-选中.png"), 24);
    button->SetText(name, kTextNormal, kTextHover, kTextHover);
    button->setTipInfo(1, tip, 300);
}

} // namespace MsgChatTitleBarLocal

// The page is the QObject parent and so deletes this object. The menu box is only borrowed, and it
// must have its layout before buttons are added, cleared or listed.
MsgChatTitleBar::MsgChatTitleBar(QWidget *page, QWidget *menuBox, QString sessionId)
    : QObject(page)
    , m_page(page)
    , m_menuBox(menuBox)
    , m_sessionId(std::move(sessionId))
{
}

MsgChatTitleBar::~MsgChatTitleBar() = default;

QIconMenuButton *MsgChatTitleBar::makeButton(const QString &name, const QString &tip, int width)
{
    auto *button = new QIconMenuButton(m_menuBox);
    button->setFixedSize(width, 40);
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px;background-color:transparent;}"));
    MsgChatTitleBarLocal::setLook(button, name, tip);
    button->setCursor(Qt::PointingHandCursor);
    m_menuBox->layout()->addWidget(button);
    return button;
}

// Looks the widget up by object name among all descendants of the page; a page without such a
// widget is left as it is.
void MsgChatTitleBar::showBaseButton(const char *name)
{
    if (QWidget *button = m_page->findChild<QWidget *>(QLatin1String(name)))
        button->show();
}

// Appends the buttons whose bits are set. Bits already on show are skipped, so overlapping calls
// from several branches of rebuild() cannot duplicate a button.
void MsgChatTitleBar::addButtons(int flags)
{
    struct Row
    {
        int bit;
        const char *objectName;
        const char *name;
        const char *tip;
    };
    // Within one call the buttons appear in the order of this table, not of the bit values; later
    // calls append to the right. For an admin, a group room with a quote thus reads 主题 to the
    // right of 置顶, then 报价, then 成员, because rebuild() adds them in four calls.
    static const Row rows[] = {
        {BtnEditTitle, "pushButtonEditTitleMenu", "主题", "编辑聊天主题"},
        {BtnChatStick, "pushButtonChatStick", "置顶", "置顶聊天"},
        {BtnPurchase, "pushButtonPurchase", "代购", "代购"},
        {BtnQuote, "pushButtonQuote", "报价", "制作报价单"},
        {BtnTransferOrder, "pushButtonTransferOrder", "转单", "转单给其他同事"},
        {BtnGroupChat, "pushButtonGroupChat", "群聊", "发起主题聊天"},
        {BtnOrganDetail, "pushButtonOrganDetail", "企业", "查看企业详情"},
        {BtnChatMember, "pushButtonChatMember", "成员", "查看聊天成员"},
        {BtnComplain, "pushButtonComplain", "投诉", "发起投诉"},
        {BtnExitChat, "pushButtonExitChat", "挂断", "结束服务"},
    };
    for (const Row &row : rows) {
        if (!(flags & row.bit) || m_buttons.value(row.bit))
            continue;
        QString tip = QString::fromUtf8(row.tip);
        if (row.bit == BtnTransferOrder && IChatShell::current()->isServiceStaff()
            && ChatSession::busiTypeOf(m_sessionId) == SessionService)
            tip = QStringLiteral("转单给其他同事或代购");
        // The pin button is wider because setStuck() can change its label to the longer 取消置顶.
        QIconMenuButton *button = makeButton(QString::fromUtf8(row.name), tip, row.bit == BtnChatStick ? 50 : 40);
        button->setObjectName(QLatin1String(row.objectName));
        m_buttons.insert(row.bit, button);
        // The pin button reports its new checked state through toggled, which also fires on
        // setChecked(); the others report their bit on a click.
        if (row.bit == BtnChatStick) {
            button->setCheckable(true);
            connect(button, &QPushButton::toggled, this, &MsgChatTitleBar::sgStickToggled);
        } else {
            connect(button, &QPushButton::clicked, this, [this, bit = row.bit] { emit sgClicked(bit); });
        }
    }
    // A newly made pin button starts unchecked, so the remembered state is applied to it here.
    if (flags & BtnChatStick)
        setStuck(m_stuck);
}

void MsgChatTitleBar::setStuck(bool stuck)
{
    // Stored before the button is looked up, so a state set while no pin button exists is applied
    // once addButtons() creates one.
    m_stuck = stuck;
    QIconMenuButton *stick = m_buttons.value(BtnChatStick);
    if (!stick)
        return;
    // Showing the state must not report it back as the user's choice.
    const QSignalBlocker blocker(stick);
    stick->setChecked(stuck);
    stick->setSelectState(stuck);
    // The label names what a click will do, so a pinned chat shows 取消置顶. names() returns this
    // changed text as well.
    MsgChatTitleBarLocal::setLook(stick, stuck ? QStringLiteral("取消置顶") : QStringLiteral("置顶"),
                                  stuck ? QStringLiteral("取消置顶聊天") : QStringLiteral("置顶聊天"));
}

// Deletes whatever the menu box holds at once, so pointers obtained from button() must not be kept
// across a clear() or rebuild().
void MsgChatTitleBar::clear()
{
    QLayout *layout = m_menuBox->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            delete widget;
        }
        // takeAt() hands the layout item over to the caller, and deleting the widget does not free
        // it.
        delete item;
    }
    m_buttons.clear();
}

// Read from the layout rather than from m_buttons, whose keys are sorted by bit value and not by
// position.
QStringList MsgChatTitleBar::names() const
{
    QStringList names;
    QLayout *layout = m_menuBox->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *button = qobject_cast<QIconMenuButton *>(layout->itemAt(i)->widget()))
            names << button->textLabel()->text();
    }
    return names;
}

QIconMenuButton *MsgChatTitleBar::button(Button which) const
{
    return m_buttons.value(which);
}

// Null means the id is empty or the user is not known yet; callers go on without that user instead
// of waiting.
KXUser *MsgChatTitleBar::knownUser(const QString &buid)
{
    if (buid.isEmpty())
        return nullptr;
    if (KXUser *user = contextService()->GetUser(buid))
        return user;
    // The window does not wait for the server: the user is fetched once in
    // the background, and its arrival (event 19) rebuilds the title.
    if (!m_requestedUsers.contains(buid)) {
        m_requestedUsers.insert(buid);
        RosterProvider::instance()->getUserAsync(buid, m_sessionId, false);
    }
    return nullptr;
}

QStringList MsgChatTitleBar::rebuild(ChatSession *session)
{
    KXUser *self = contextService()->GetMySelf();
    const QString me = self ? self->getID() : QString();
    const QString ownOrgan = QString::number(IChatShell::current()->myself().organId);
    const bool normal = KXConfiger::instance()->getSingleGroup().isEmpty();
    const bool staff = IChatShell::current()->isServiceStaff();
    const bool member = session->members().contains(me);
    const bool admin = session->admins().contains(me);
    const TRV::RunConfig *edition = TRV::RunConfig::instance();
    const bool singleBuyer = edition->isSingleGroup() && edition->isBuyer();
    QStringList labels;
    // Must come before the first addButtons() call, which would otherwise skip the buttons left
    // from the previous state.
    clear();

    SessionBusiType kind = session->busiType();
    // The service names its customer-service room as it likes; the client
    // knows the room as its 客服 conversation whatever the id looks like.
    if (kind == SessionPlain && isServiceSession(session->getID()))
        kind = SessionService;
    switch (kind) {
    case SessionOrgan:
    case SessionUnion: {
        const bool isUnion = kind == SessionUnion;
        addButtons(BtnChatStick);
        // In a chat of the user's own organisation the admin and member rules below are not
        // reached, so no quote or purchase button appears.
        if (session->organId() == ownOrgan) {
            labels << session->nick();
            showBaseButton("pushButtonPhone");
            addButtons(BtnGroupChat);
            break;
        }
        if (admin) {
            KXUser *peer = knownUser(session->buid());
            if (peer && peer->BelongingtoEnterprise())
                labels << session->organShotName() << session->nick();
            else
                labels << session->nick();
            showBaseButton("pushButtonPhone");
            showBaseButton("pushButtonApplyStick");
            if (!isUnion && normal && member) {
                if (DataContext::isPap())
                    addButtons(BtnPurchase);
                addButtons(BtnQuote);
            } else if (isUnion && member) {
                if (normal && DataContext::isPap())
                    addButtons(BtnPurchase);
                if (!singleBuyer)
                    addButtons(BtnQuote);
            }
            // 0x152 is transfer, group chat, members and organisation details (0x2 + 0x10 + 0x40 +
            // 0x100); 0x156 adds 0x4, the complaint button, for union sessions.
            addButtons(isUnion ? 0x156 : 0x152);
            break;
        }
        // A user who is not an admin sees the organisation and nick of each admin already known.
        // With two known admins that makes four labels.
        for (const QString &id : session->admins()) {
            KXUser *user = knownUser(id);
            if (!user)
                continue;
            labels << user->getOrgsName() << user->getNick();
            if (user->getOrgId() == ownOrgan && normal && member)
                addButtons(BtnQuote);
        }
        // A second way to the quote button, independent of the admins' organisations; if the loop
        // has already added it, this call changes nothing.
        if (isUnion && session->isSalesSupport() && member)
            addButtons(BtnQuote);
        addButtons(BtnGroupChat | BtnChatMember);
        break;
    }
    case SessionService:
        if (staff) {
            labels << session->organShotName() << session->nick();
            showBaseButton("pushButtonQuickReply");
            addButtons(BtnTransferOrder | BtnOrganDetail | BtnExitChat);
        } else {
            labels << QStringLiteral("客服");
        }
        showBaseButton("pushButtonPhone");
        break;
    case SessionRoom:
    case SessionGroupRoom: {
        addButtons(BtnChatStick);
        labels << session->getName();
        if (admin) {
            addButtons(BtnEditTitle);
            showBaseButton("pushButtonApplyStick");
        }
        // Counts distinct organisations among the known members: members from 7, 7 and 9 give two,
        // which is enough for a quote. Unknown members do not count yet, so the button may appear
        // only on a later rebuild.
        QSet<QString> organs;
        for (const QString &id : session->members()) {
            if (KXUser *user = knownUser(id))
                organs.insert(user->getOrgId());
        }
        if (organs.size() > 1 && !singleBuyer && member)
            addButtons(BtnQuote);
        addButtons(BtnChatMember);
        break;
    }
    // Unlike the plain service session, this kind can be pinned, but only while no single group is
    // configured.
    case SessionGroupService:
        if (normal)
            addButtons(BtnChatStick);
        if (staff) {
            labels << session->organShotName() << session->nick();
            addButtons(BtnTransferOrder | BtnOrganDetail | BtnExitChat);
        } else {
            labels << (normal ? QStringLiteral("客服-") + session->unionName() : QStringLiteral("客服"));
        }
        showBaseButton("pushButtonPhone");
        break;
    // Other kinds get no menu buttons and no labels of their own; the empty list passes the all_of
    // test below, so the session name becomes the title if there is one.
    default:
        break;
    }
    // Until the conversation's people are known, it goes by its own name.
    if (std::all_of(labels.cbegin(), labels.cend(), [](const QString &label) { return label.isEmpty(); })
        && !session->getName().isEmpty())
        labels = QStringList{session->getName()};
    return labels;
}
