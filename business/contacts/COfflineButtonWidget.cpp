#include "business/contacts/COfflineButtonWidget.h"

#include <QHBoxLayout>
#include <QPushButton>

COfflineButtonWidget::COfflineButtonWidget(const QString &groupCode, const QString &organId, QWidget *)
    : QWidget(nullptr), m_organId(organId)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(5, 5, 5, 5);
    if (groupCode == QLatin1String("KH")) {
        m_accountButton = makeButton(QStringLiteral("企业账户"), 60);
        layout->addWidget(m_accountButton);
    }
    m_editButton = makeButton(QStringLiteral("编辑"), 30);
    m_deleteButton = makeButton(QStringLiteral("删除"), 30);
    layout->addWidget(m_editButton);
    layout->addWidget(m_deleteButton);
}

QPushButton *COfflineButtonWidget::makeButton(const QString &text, int width)
{
    auto *button = new QPushButton(text, this);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedWidth(width);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;font-size:14px;color:#20a0ff;}"
                                         "QPushButton:hover,QPushButton:pressed{color:#2087d3;}"));
    connect(button, &QPushButton::clicked, this, &COfflineButtonWidget::onItemClick);
    return button;
}

void COfflineButtonWidget::onItemClick()
{
    QObject *source = sender();
    if (!source)
        return;
    int type = 0;
    if (source == m_editButton)
        type = 1;
    else if (source == m_deleteButton)
        type = 2;
    else if (source == m_accountButton)
        type = 3;
    emit sgItemButtonClick(type, this);
}
