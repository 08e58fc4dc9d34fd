/*
 * Builds one row of the recipient picker from a user id: mark, avatar and nick. The nick is read
 * from the context once, in the constructor; after that the owner only sets and reads the mark.
 */
#include "business/chat/QuoteUserItemWidget.h"

#include "business/context/ContextService.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "ui/KXUiUtils.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

QuoteUserItemWidget::QuoteUserItemWidget(const QString &userId, QTreeWidget *) : QWidget(nullptr), m_userId(userId)
{
    setFixedHeight(36);
    m_indicator = new QCheckBox(this);
    m_indicator->setFixedSize(16, 16);
    m_indicator->setCursor(Qt::PointingHandCursor);
    // Disabled and transparent to the mouse, so a click on the mark reaches the tree and makes the
    // row current instead of toggling the box by itself.
    m_indicator->setEnabled(false);
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->setStyleSheet(QStringLiteral(
            "QCheckBox::indicator{width:16px;height:16px;}"
            "QCheckBox::indicator:unchecked{image:url(:/Resources/mine/radio_unchecked.png);}"
            "QCheckBox::indicator:checked{image:url(:/Resources/mine/radio_checked.png);}"));

    m_avatar = new KXAvatar(1, QStringList{m_userId}, this);
    m_avatar->setFixedSize(30, 30);
    m_avatar->setAvatarSize(30, 3);

    // A user the context does not know leaves the nick empty; the row is still built and keeps its
    // id.
    KXUser *user = contextService()->GetUser(m_userId);
    const QString nick = user ? user->getNick() : QString();
    m_nameLabel = new QLabel(this);
    // Nicks are chosen by their owners: never read as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setText(nick);
    // The plain text format set above covers only the label, so the tool tip needs its own
    // protection from markup.
    m_nameLabel->setToolTip(PlainToolTip(nick));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(m_indicator);
    layout->addWidget(m_avatar);
    layout->addWidget(m_nameLabel);
}

bool QuoteUserItemWidget::isTicked() const
{
    return m_indicator->isChecked();
}

void QuoteUserItemWidget::setTicked(bool ticked)
{
    m_indicator->setChecked(ticked);
}
