/*
 * Lays out one canned reply as code, text and button, and emits the reply's id when the button is
 * clicked. Both constructors create the child widgets first; setQuickReply fills them and can be
 * called again to show another reply in the same row. The emitted id comes from the copy kept in
 * m_reply.
 */
#include "business/chat/QuickReplyItemWidget.h"

#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace QuickReplyItemWidgetLocal {

constexpr int kToolTipLineLength = 30;

} // namespace QuickReplyItemWidgetLocal

QuickReplyItemWidget::QuickReplyItemWidget(QWidget *parent) : QWidget(parent)
{
    buildRow();
}

QuickReplyItemWidget::QuickReplyItemWidget(const QuickReply &reply, QWidget *parent) : QWidget(parent)
{
    // Creates the labels that setQuickReply writes to, so the order matters.
    buildRow();
    setQuickReply(reply);
}

void QuickReplyItemWidget::buildRow()
{
    setFixedHeight(30);
    m_codeLabel = new QLabel(this);
    m_codeLabel->setObjectName(QStringLiteral("labelCode"));
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("labelContent"));
    // Reply texts are typed by people: shown as they are, never as markup.
    m_codeLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_button = new QPushButton(QStringLiteral("发送"), this);
    m_button->setObjectName(QStringLiteral("pushButtonSend"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral(
            "QPushButton{border:0px; color:#20a0ff; background-color:transparent;}"
            "QPushButton:hover{text-decoration:underline;}QPushButton:disabled{color: rgb(162, 162, 162);}"));
    connect(m_button, &QPushButton::clicked, this, &QuickReplyItemWidget::OnButtonSendClicked);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(m_codeLabel);
    layout->addWidget(m_textLabel);
    // The stretch takes the spare width and keeps the button at the right edge.
    layout->addStretch();
    layout->addWidget(m_button);
}

void QuickReplyItemWidget::setButtonText(const QString &text)
{
    m_button->setText(text);
}

void QuickReplyItemWidget::setQuickReply(const QuickReply &reply)
{
    m_reply = reply;
    m_codeLabel->setText(reply.shortcut);
    m_textLabel->setText(reply.content);
    // The tool tip holds the whole text, as a long one does not fit the row. The label's plain
    // text format does not extend to its tool tip, which Qt checks for markup separately, hence
    // PlainToolTip.
    m_textLabel->setToolTip(PlainToolTip(GetBreakText(reply.content, QuickReplyItemWidgetLocal::kToolTipLineLength)));
}

void QuickReplyItemWidget::OnButtonSendClicked()
{
    emit sgSendQuickReply(m_reply.id);
}
