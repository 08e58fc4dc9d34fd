#include "business/chat/MsgReadUserWnd.h"

#include "business/chat/MsgReadOrganItemWidget.h"
#include "business/chat/MsgReadUserItemWidget.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/RosterProvider.h"
#include "business/services/KXBusiUtils.h"
#include "business/widgets/KXPopupShadow.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "support/kx_base/LaterAnswer.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char kTreeStyle[] =
        "QTreeWidget{outline:0px;border:0px;background:transparent;}"
        "QTreeWidget::item{background:transparent;}"
        "QTreeWidget::item:hover{background-color:#E1EDF7;}"
        "QTreeWidget::item:selected:active,QTreeWidget::item:selected:!active{background-color:#C6E3F8;}"
        "QScrollBar:vertical{max-width:7px;background:#F6F7F9;border:0px;}"
        "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}";

const char kLabelStyle[] = ".QLabel{border:0px;background:transparent;color:#454545;font:bold 14px }";

QLabel *columnLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setMinimumHeight(25);
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    label->setIndent(10);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

QTreeWidget *memberTree(const QString &objectName, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(objectName);
    tree->setColumnCount(1);
    tree->setHeaderLabel(QStringLiteral("1"));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setDropIndicatorShown(false);
    tree->setIndentation(0);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setStyleSheet(QLatin1String(kTreeStyle));
    return tree;
}

QFrame *column(const QString &objectName, const QString &style, QLabel *label, QTreeWidget *tree, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(style);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    label->setParent(frame);
    tree->setParent(frame);
    layout->addWidget(label);
    layout->addWidget(tree);
    return frame;
}

} // namespace

MsgReadUserWnd::MsgReadUserWnd(const QString &sessionId, QWidget *parent)
    : QWidget(parent)
    , m_sessionId(sessionId)
{
    setObjectName(QStringLiteral("MsgReadUserWnd"));
    setWindowTitle(QStringLiteral("MsgReadUserWnd"));
    resize(400, 300);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral(".QFrame{border:1px solid #d3dce6;}"));
    grid->addWidget(frame, 0, 0);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_labelUnread = columnLabel(QStringLiteral("labelUnread"), QStringLiteral("0人未读"), frame);
    m_treeUnread = memberTree(QStringLiteral("treeWidgetUnreadMemberList"), frame);
    m_labelRead = columnLabel(QStringLiteral("labelRead"), QStringLiteral("0人已读"), frame);
    m_treeRead = memberTree(QStringLiteral("treeWidgetReadMemberList"), frame);
    row->addWidget(column(QStringLiteral("frameUnread"),
                          QStringLiteral(".QFrame{background-color:#f9fafc;border-right:1px solid #d3dce6;}"),
                          m_labelUnread, m_treeUnread, frame));
    row->addWidget(column(QStringLiteral("frameRead"),
                          QStringLiteral(".QFrame{background-color:#f9fafc;border-left:1px solid #d3dce6;}"),
                          m_labelRead, m_treeRead, frame));

    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("MsgReadUserWnd{background-color:#ffffff;border:1px solid #d3dce6;}QLabel{font:12px;}"));
}

QString MsgReadUserWnd::unknownOrganisationName()
{
    return QStringLiteral("未知");
}

void MsgReadUserWnd::loadReadState(const QString &messageId)
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!session)
        return;
    ChatMessage *message = session->getMessage(messageId);
    if (!message)
        return;
    m_messageId = messageId;
    m_missing.clear();
    fillMemberList(message->unreadRoommates(), true);
    fillMemberList(message->readmateList(), false);

    QStringList toFetch;
    for (const QString &id : qAsConst(m_missing)) {
        if (!m_asked.contains(id)) {
            m_asked.insert(id);
            toFetch.append(id);
        }
    }
    if (toFetch.isEmpty())
        return;
    // Fetched on the pool and filed on this thread; shown only while the
    // window still explains the message the fetch was for.
    RosterProvider::instance()->resolveUsers(
            toFetch, {},
            LaterAnswer(this)
                    .about([this, messageId] { return m_messageId == messageId; })
                    .answer<>([] {}, [this] { loadReadState(m_messageId); }));
}

void MsgReadUserWnd::fillMemberList(const QStringList &userIds, bool unread)
{
    QLabel *label = unread ? m_labelUnread : m_labelRead;
    QTreeWidget *tree = unread ? m_treeUnread : m_treeRead;
    label->setText(QString::number(userIds.size()) + (unread ? QStringLiteral("人未读") : QStringLiteral("人已读")));
    tree->clear();

    IContextService *context = contextService();
    KXUser *self = context ? context->GetMySelf() : nullptr;
    const QString ownId = self ? self->getID() : QString();

    struct Group
    {
        QString name;
        QStringList members;
    };
    QMap<QString, Group> groups; // "<initials>_<organisation id>", in text order
    QStringList unknown;
    for (const QString &id : userIds) {
        if (id == ownId)
            continue;
        KXUser *user = context ? context->GetUser(id) : nullptr;
        if (!user || user->getOrgId().isEmpty()) {
            unknown.append(id);
            m_missing.append(id);
            continue;
        }
        const QString key = KXBusiUtils::GetFirstLetters(user->getOrgName()) + QLatin1Char('_') + user->getOrgId();
        Group &group = groups[key];
        group.name = user->getOrgName();
        group.members.append(id);
    }

    const auto addGroup = [tree](const QString &name, const QStringList &members) {
        auto *organ = new QTreeWidgetItem(tree);
        tree->setItemWidget(organ, 0, new MsgReadOrganItemWidget(name));
        for (const QString &id : members) {
            auto *member = new QTreeWidgetItem(organ);
            tree->setItemWidget(member, 0, new MsgReadUserItemWidget(id));
        }
    };
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        addGroup(it->name, it->members);
    if (!unknown.isEmpty())
        addGroup(unknownOrganisationName(), unknown);
    tree->expandAll();
}

bool MsgReadUserWnd::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{50, 20, 8}.attach(m_shadow, this);
    return QWidget::event(event);
}
