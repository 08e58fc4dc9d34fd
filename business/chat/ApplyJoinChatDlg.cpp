/*
 * Builds a small question dialog from a wrapped text and two buttons, and gives the choice as its
 * dialog result; no request is sent here. The apply button ends it accepted, while the close
 * button goes through QWidget::close, which a visible QDialog treats as a rejection. The label has
 * no text until setAlreadyApplied is called, so call that before showing the dialog.
 */
#include "business/chat/ApplyJoinChatDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ApplyJoinChatDlg::ApplyJoinChatDlg(QWidget *parent) : CTRVDialogTemplate(parent)
{
    QWidget *content = getParent();
    content->resize(270, 100);
    auto *column = new QVBoxLayout(content);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    // This expanding spacer and the one below the label share the spare height, so the text stays
    // between them whether it wraps to one line or several.
    column->addSpacerItem(new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Expanding));
    labelText = new QLabel(content);
    labelText->setObjectName(QStringLiteral("labelText"));
    QFont font = labelText->font();
    font.setPointSize(11);
    labelText->setFont(font);
    labelText->setWordWrap(true);
    column->addWidget(labelText);
    column->addSpacerItem(new QSpacerItem(20, 7, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // In Qt style sheets the leading dot limits a rule to QPushButton itself, leaving out its
    // subclasses. Both buttons share this one style.
    const QString style = QStringLiteral(
        ".QPushButton{font:14px;color:white;background:#29A1F7;border:0px;border-radius:2px;}\n"
        ".QPushButton:hover{background-color:#4ab0fb;}\n.QPushButton:pressed{background-color:#2087d3;}");
    pushButtonApply = new QPushButton(QStringLiteral("申请加入"), content);
    pushButtonApply->setObjectName(QStringLiteral("pushButtonApply"));
    pushButtonApply->setMinimumSize(80, 26);
    pushButtonApply->setMaximumSize(100, 26);
    pushButtonApply->setStyleSheet(style);
    pushButtonClose = new QPushButton(QStringLiteral("关闭"), content);
    pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    pushButtonClose->setFixedSize(60, 26);
    pushButtonClose->setStyleSheet(style);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(pushButtonApply);
    buttons->addWidget(pushButtonClose);
    column->addLayout(buttons);

    setTitle(QStringLiteral("申请加入聊天"));
    setFixedSize(270, 150);
    connect(pushButtonApply, &QPushButton::clicked, this, &ApplyJoinChatDlg::OnPushButtonApplyClicked);
    connect(pushButtonClose, &QPushButton::clicked, this, &QWidget::close);
}

void ApplyJoinChatDlg::setAlreadyApplied(bool applied)
{
    // Question and button text change together so that they keep matching. The call may be
    // repeated, and the last value counts; it affects the wording only, not what the buttons do.
    labelText->setText(applied ? QStringLiteral("您已申请过加入会话，正在等待会话中成员同意，是否再次申请？")
                               : QStringLiteral("您当前未参与该会话，是否申请加入？"));
    pushButtonApply->setText(applied ? QStringLiteral("再次申请") : QStringLiteral("申请加入"));
}

void ApplyJoinChatDlg::OnPushButtonApplyClicked()
{
    accept();
}
