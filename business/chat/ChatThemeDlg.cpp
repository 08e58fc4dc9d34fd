/*
 * Builds a small modal-style form for one line of text, the theme, and hands the result back
 * through a member. The constructor lays out the field and both buttons and connects them; a
 * preset may follow before the dialog is shown. Typing is limited by the validator, while the
 * confirm slot copies the field into m_theme and refuses only an empty text. The opener therefore
 * reads the theme after the dialog was accepted.
 */
#include "business/chat/ChatThemeDlg.h"

#include "ui/CKXMessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace ChatThemeDlgLocal {

// Minimum and maximum height are both 30, which fixes the height, while only a minimum is set for
// the width, so a longer caption can widen the button.
QPushButton *dialogButton(const QString &text, int minWidth, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumSize(minWidth, 30);
    button->setMaximumHeight(30);
    // A click on a button leaves the keyboard focus in the theme field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{font:14px;color:white;background:#29A1F7;border:0px;border-radius:2px;}"
        "QPushButton:hover{background-color:#4ab0fb;}QPushButton:pressed{background-color:#2087d3;}"));
    return button;
}

} // namespace ChatThemeDlgLocal

ChatThemeDlg::ChatThemeDlg(QWidget *parent) : CTRVDialogTemplate(parent)
{
    using ChatThemeDlgLocal::dialogButton;
    QWidget *content = getParent();
    content->setWindowTitle(QStringLiteral("ChatThemeDlg"));
    content->resize(300, 150);
    auto *verticalLayout = new QVBoxLayout(content);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    // This spacer and its twin below the row both expand, so they share the spare height and keep
    // the row centred between the top and the line.
    verticalLayout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *themeRow = new QHBoxLayout;
    themeRow->setSpacing(6);
    auto *labelTheme = new QLabel(QStringLiteral("聊天主题："), content);
    labelTheme->setObjectName(QStringLiteral("labelTheme"));
    labelTheme->setMinimumHeight(30);
    labelTheme->setStyleSheet(QStringLiteral("font:14px;color:#222222;border:0px;background:transparent;"));
    lineEditTheme = new QLineEdit(content);
    lineEditTheme->setObjectName(QStringLiteral("lineEditTheme"));
    lineEditTheme->setPlaceholderText(QStringLiteral("例如：一汽大众 polo"));
    lineEditTheme->setMinimumHeight(30);
    lineEditTheme->setStyleSheet(QStringLiteral(
        "QLineEdit{border:1px solid #d3dce6;font:14px;color:#222222;}QLineEdit:focus{border:1px solid #20a0ff;}"
        "QLineEdit:disabled{color:#c9d0d5;}"));
    themeRow->addWidget(labelTheme);
    themeRow->addWidget(lineEditTheme);
    verticalLayout->addLayout(themeRow);
    verticalLayout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *line = new QFrame(content);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(6);
    // Takes up the spare width, which pushes both buttons to the right edge.
    buttonRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonOk = dialogButton(QStringLiteral("发起聊天"), 70, content);
    pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    pushButtonCancel = dialogButton(QStringLiteral("取消"), 60, content);
    pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    buttonRow->addWidget(pushButtonOk);
    buttonRow->addWidget(pushButtonCancel);
    verticalLayout->addLayout(buttonRow);

    setTitle(QStringLiteral("发起主题聊天"));
    setFixedSize(300, 200);
    lineEditTheme->setFocus();
    // QLineEdit does not take ownership of a validator, so the field is also passed as its parent
    // and deletes it.
    lineEditTheme->setValidator(makeThemeValidator(lineEditTheme));
    connect(pushButtonOk, &QPushButton::clicked, this, &ChatThemeDlg::OnPushButtonOkClicked);
    connect(pushButtonCancel, &QPushButton::clicked, this, &ChatThemeDlg::OnPushButtonCancelClicked);
}

ChatThemeDlg::~ChatThemeDlg() = default;

// The pattern demands exactly 30 characters, yet shorter themes can be typed: QRegExpValidator
// rates a text that could still grow into a match as Intermediate, and QLineEdit lets that stand.
// "polo" with 4 characters is Intermediate, 30 allowed characters are Acceptable, and a 31st is
// Invalid and refused. hasAcceptableInput() is thus false for a shorter theme and cannot serve as
// a check.
QValidator *ChatThemeDlg::makeThemeValidator(QObject *parent)
{
    // Code points, not literal characters, so the source encoding cannot
    // change the range.
    const QRegExp pattern(QStringLiteral("^[\\x4e00-\\x9fa5a-zA-Z0-9_\\-\\.]{30}$"), Qt::CaseSensitive,
                          QRegExp::RegExp);
    return new QRegExpValidator(pattern, parent);
}

void ChatThemeDlg::setOkButtonText(const QString &text)
{
    pushButtonOk->setText(text);
}

void ChatThemeDlg::setTheme(const QString &theme)
{
    // Stored at once, so theme() returns the preset even before the user confirms.
    m_theme = theme;
    lineEditTheme->setText(theme);
}

void ChatThemeDlg::OnPushButtonOkClicked()
{
    // Overwrites the preset before the check, so after a refused empty text theme() is empty too,
    // and stays so if the user then cancels.
    m_theme = lineEditTheme->text();
    if (m_theme.isEmpty()) {
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("聊天主题不能为空！"),
                                   CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        // Returning without accept() keeps the dialog open for another try.
        return;
    }
    accept();
}

void ChatThemeDlg::OnPushButtonCancelClicked()
{
    reject();
}
