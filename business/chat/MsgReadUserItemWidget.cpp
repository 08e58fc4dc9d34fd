#include "business/chat/MsgReadUserItemWidget.h"

#include "business/context/ContextService.h"
#include "business/hubs/EventUpdateUI.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>

MsgReadUserItemWidget::MsgReadUserItemWidget(const QString &userId, QWidget *parent)
    : QWidget(parent)
    , m_userId(userId)
{
    setFixedHeight(36);
    m_avatar = new KXAvatar(1, QStringList{userId}, this);
    m_avatar->setFixedSize(30, 30);
    m_avatar->setAvatarSize(30, 3);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setContentsMargins(5, 0, 5, 0);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(5, 3, 5, 3);
    row->setSpacing(0);
    row->addWidget(m_avatar);
    row->addWidget(m_nameLabel);
    row->addStretch();
    UpdateUI(m_userId);
    connect(EventUpdateUI::instance(), &EventUpdateUI::UpdateUI, this, &MsgReadUserItemWidget::UpdateUI);
}

QString MsgReadUserItemWidget::nick() const
{
    return m_nameLabel->text();
}

void MsgReadUserItemWidget::UpdateUI(const QString &userId)
{
    if (userId != m_userId)
        return;
    m_avatar->update();
    IContextService *context = contextService();
    KXUser *user = context ? context->GetUser(m_userId) : nullptr;
    const QString nick = user ? user->getNick() : QString();
    m_nameLabel->setText(nick);
    setToolTip(nick.isEmpty() ? QString() : Qt::convertFromPlainText(nick));
}
