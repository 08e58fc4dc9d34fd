/*
 * Builds a row of avatar, name and buttons and reports clicks on it. The constructor creates both
 * buttons for every kind and hides them; m_kind then decides which can appear. Both click handlers
 * emit sgUpdateSelectList with the row's id and name, where false asks for removal. The row
 * changes no list itself.
 */
#include "business/widgets/CListItemWidget.h"

#include "business/widgets/KXAvatar.h"
#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// The parent argument is unnamed and ignored. id and name are moved from, so the body must use
// m_id and m_name.
CListItemWidget::CListItemWidget(int kind, QString id, QString name, bool compact, QWidget *)
    : QWidget(nullptr), m_kind(kind), m_id(std::move(id)), m_name(std::move(name)), m_compact(compact)
{
    const int avatarSize = m_compact ? 30 : 40;
    setFixedHeight(m_compact ? 46 : 60);

    m_avatar = new KXAvatar(this);
    m_avatar->setFixedSize(avatarSize, avatarSize);
    m_avatar->setAvatarSize(avatarSize, 3);
    m_avatar->setAvatar(m_kind == 0 ? 2 : 1, QStringList{m_id});

    m_nameLabel = new QLabel(this);
    // Names come from other users and companies: never read as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    if (!m_compact) {
        QFont font = m_nameLabel->font();
        font.setPointSize(10);
        m_nameLabel->setFont(font);
    }
    // Elided with the label's own font, so the font has to be set before this. The full name stays
    // available in the tool tip.
    SetPlainText(m_nameLabel, GetElidedText(m_name, m_nameLabel->font(), m_compact ? 140 : 120));
    m_nameLabel->setToolTip(PlainToolTip(m_name));

    m_checkButton = new QPushButton(this);
    m_checkButton->setFixedSize(16, 16);
    m_checkButton->setCursor(Qt::PointingHandCursor);
    m_checkButton->setCheckable(true);
    m_checkButton->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-image:url(:/Resources/login/opt_nor.png);}"
                           "QPushButton:hover{border-image:url(:/Resources/login/opt_nor_hover.png);}"
                           "QPushButton:checked{border-image:url(:/Resources/login/opt_set.png);}"
                           "QPushButton:checked:hover{border-image:url(:/Resources/login/opt_set_hover.png);}"));
    m_checkButton->hide();
    // clicked and not toggled: setChecked() from code does not emit clicked, so a view can update
    // the row without getting a signal back.
    connect(m_checkButton, &QPushButton::clicked, this, &CListItemWidget::onSelClicked);

    m_deleteButton = new QPushButton(this);
    m_deleteButton->setFixedSize(20, 20);
    m_deleteButton->setCursor(Qt::PointingHandCursor);
    m_deleteButton->setToolTip(QStringLiteral("删除"));
    m_deleteButton->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-image:url(:/Resources/friendpage/operator/del1.png);}"
                           "QPushButton:hover,QPushButton:pressed{border-image:url(:/Resources/friendpage/operator/del2.png);}"));
    m_deleteButton->hide();
    connect(m_deleteButton, &QPushButton::clicked, this, &CListItemWidget::onDelClicked);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 3, 3, 3);
    layout->setSpacing(5);
    // A kind 2 row has the check button in its layout but never shows it, and a hidden widget
    // takes no room there. For kind 0 it stays outside the layout, yet exists, so setChecked()
    // works for any kind.
    if (m_kind == 1 || m_kind == 2)
        layout->addWidget(m_checkButton);
    if (m_kind == 1)
        m_checkButton->show();
    layout->addWidget(m_avatar);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_deleteButton);
}

void CListItemWidget::setChecked(bool checked)
{
    m_checkButton->setChecked(checked);
}

void CListItemWidget::onDelClicked()
{
    emit sgUpdateSelectList(m_id, m_name, false);
}

void CListItemWidget::onSelClicked()
{
    // Qt switches a checkable button before it emits clicked, so this is the new state: true for a
    // pick, false for taking it back.
    emit sgUpdateSelectList(m_id, m_name, m_checkButton->isChecked());
}

void CListItemWidget::enterEvent(QEvent *event)
{
    if (m_kind == 2)
        m_deleteButton->show();
    QWidget::enterEvent(event);
}

void CListItemWidget::leaveEvent(QEvent *event)
{
    // Needs no check of the kind: for rows other than kind 2 the button is already hidden.
    m_deleteButton->hide();
    QWidget::leaveEvent(event);
}
