/*
 * Shows a title, a text and two link-style answer buttons in one row. The constructor builds and
 * connects them once; showTip then refills the labels and shows the banner again, so one object
 * can serve many questions. A click emits its signal and then closes the banner, and what the
 * answer leads to is left to the receiver.
 */
#include "business/chat/ChatTip.h"

#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton *linkButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedHeight(30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px; font:14px; color:#209ffc;}"
                                         "QPushButton:hover{text-decoration:underline;}"));
    return button;
}

} // namespace

ChatTip::ChatTip(QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
    , m_ok(linkButton(QStringLiteral("是"), this))
    , m_cancel(linkButton(QStringLiteral("否"), this))
{
    setStyleSheet(QStringLiteral("ChatTip{border:0px;background-color:#FFE680;}"));
    setMinimumHeight(30);
    m_title->setStyleSheet(QStringLiteral("QLabel{font:bold;}"));
    m_text->setStyleSheet(QStringLiteral("QLabel{font:14px;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    layout->addStretch();
    connect(m_ok, &QPushButton::clicked, this, &ChatTip::onOkClick);
    connect(m_cancel, &QPushButton::clicked, this, &ChatTip::onCancelClick);
}

void ChatTip::showTip(const QString &title, const QString &text)
{
    SetPlainText(m_title, title);
    SetPlainText(m_text, text);
    // Broken at 30 characters first and then passed through PlainToolTip, because a Qt tooltip
    // would by itself render text that looks like rich text.
    m_text->setToolTip(PlainToolTip(GetBreakText(text, 30)));
    show();
}

QString ChatTip::text() const
{
    return m_text->text();
}

void ChatTip::onOkClick()
{
    // Emitted before close(), so a directly connected slot runs before the banner goes away.
    emit sgOkClick();
    close();
}

void ChatTip::onCancelClick()
{
    emit sgCancelClick();
    close();
}
