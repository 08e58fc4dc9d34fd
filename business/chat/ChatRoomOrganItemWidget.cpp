/*
 * Draws the heading above one organisation's members and decides, while it is being built, whether
 * to offer a complaint about that organisation. The decision combines the session kind, the user's
 * own organisation and the process-wide list kept by ChatRoomWidget. A click gathers the ids at
 * that moment and runs the complaint dialog.
 */
#include "business/chat/ChatRoomOrganItemWidget.h"

#include "business/chat/ChatRoomWidget.h"
#include "business/chat/ComplainDlg.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "ui/KXModalDialog.h"
#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

ChatRoomOrganItemWidget::ChatRoomOrganItemWidget(const QString &sessionId, const QString &organId,
                                                 const QString &organName, QWidget *parent)
    : QWidget(parent)
    , m_organId(organId)
    , m_organName(organName)
    , m_sessionId(sessionId)
{
    setFixedHeight(26);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(".QWidget{border:0px;background-color:#E6E6E6;}"));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText); // names come from other companies
    m_nameLabel->setText(GetElidedText(organName, m_nameLabel->font(), 170));
    // Shows the full name that the label may have shortened, escaped so that the tooltip does not
    // read it as markup.
    m_nameLabel->setToolTip(organName.isEmpty() ? QString() : Qt::convertFromPlainText(organName));

    m_complainButton = new QPushButton(QStringLiteral("投诉"), this);
    m_complainButton->setFixedSize(32, 20);
    m_complainButton->setCursor(Qt::PointingHandCursor);
    m_complainButton->setToolTip(QStringLiteral("投诉该企业"));
    m_complainButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid #2087d3;color:#2087d3;background:transparent;border-radius:2px;}"
        "QPushButton:hover{background-color:#4ab0fb;color:white;}"));
    // Hidden explicitly, so that showing the row does not reveal it; the test below may bring it
    // up.
    m_complainButton->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(m_nameLabel);
    row->addStretch();
    row->addWidget(m_complainButton);
    connect(m_complainButton, &QPushButton::clicked, this, &ChatRoomOrganItemWidget::onComplainClicked);

    // Turned into a string to compare with organId, and back into a number for the group lookup.
    const QString ownOrgan = QString::number(IChatShell::current()->myself().organId);
    const bool inGroupRoom = ChatSession::busiTypeOf(sessionId) == SessionGroupRoom;
    // Own organisation 12 and heading 15 get the button if both are in the loaded list; 12 against
    // 12 never does. The test runs only once, so ids loaded later affect only headings built after
    // that.
    if (inGroupRoom && !organId.isEmpty() && ownOrgan != organId
        && ChatRoomWidget::isBusiGroupMember(ownOrgan.toInt()) && ChatRoomWidget::isBusiGroupMember(organId.toInt()))
        m_complainButton->show();
}

void ChatRoomOrganItemWidget::onComplainClicked()
{
    ChatSession *session = ChatSession::getSession(m_sessionId);
    KXModalDialog<ComplainDlg> dialog(new ComplainDlg(false, this));
    // The session is looked up at click time, and 0 stands in for its union id if it has gone.
    dialog->setComplaintTarget(session ? session->unionId().toInt() : 0, IChatShell::current()->myself().organId,
                               m_organId.toInt(), QString(), QString());
    dialog.exec();
}
