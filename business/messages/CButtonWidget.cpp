/*
 * Shows a delete button for one payment account and, after a confirmation, sends the deletion to
 * the back end. It changes no list itself: updateTable carries the current organ's id to whoever
 * shows the accounts.
 */
#include "business/messages/CButtonWidget.h"

#include "business/api/ApiService.h"
#include "business/messages/PayAccountDlg.h"
#include "business/services/WriteAnswer.h"
#include "ui/CKXMessageBox.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

// The given parent is ignored: the widget starts without one and belongs to its creator until it
// is placed in another widget.
CButtonWidget::CButtonWidget(const QString &id, QWidget *parent)
    : QWidget(nullptr)
    , m_id(id)
{
    Q_UNUSED(parent)
    m_button = new QPushButton(QStringLiteral("删除"), this);
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFixedSize(70, 28);
    m_button->setStyleSheet(QStringLiteral(
            "QPushButton{border:1px solid #36A9CE;border-radius:2px;font:14px;background:transparent;color:#36A9CE;}"
            "QPushButton:hover{border:0px;background-color:#4ab0fb;color:#ffffff;}"
            "QPushButton:pressed{background-color:#29a1f7;color:#ffffff;}"));
    connect(m_button, &QPushButton::clicked, this, &CButtonWidget::onItemClick);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_button);
}

CButtonWidget::~CButtonWidget()
{
    // A deleted child leaves its parent's child list, so the QWidget destructor does not delete
    // the button again.
    delete m_button;
}

void CButtonWidget::onItemClick()
{
    const int answer = CKXMessageBox::question(this, QStringLiteral("提示"), QStringLiteral("您确定要删除该账户吗？"),
                                               CKXMessageBox::Ok | CKXMessageBox::Cancel, CKXMessageBox::NoButton,
                                               true, false);
    if (answer != CKXMessageBox::Ok)
        return;
    // Off while the deletion is on its way, so a second click sends nothing.
    const int id = m_id.toInt();
    // The request captures a copy of the number and not the widget. The organ id is read when the
    // signal is emitted, not at the click.
    WriteAnswer(this).named(QStringLiteral("收款账户")).holding(m_button).post<void *>(
            [id](ApiResponse<void *> *reply) { ApiService::instance()->delPayAccount(id, reply); },
            [this](void *const &) { emit updateTable(PayAccountDlg::currentOrganId()); });
}
