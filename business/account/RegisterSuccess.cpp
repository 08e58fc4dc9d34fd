/*
 * Builds a small fixed-size notice of one column: a picture, a headline and a row of two buttons.
 * The constructor does all the layout and wiring, and setShowMode() may then trim the finished
 * notice before it is shown. The caller reads the user's choice from the dialog's result code.
 */
#include "business/account/RegisterSuccess.h"

#include "business/account/KXAccountForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Widgets built here get a parent, which deletes them, so the destructor has nothing to free.
RegisterSuccess::RegisterSuccess(QWidget *parent) : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    QFrame *mainFrame = nullptr;
    QVBoxLayout *column = KXAccountForms::noticeColumn(getParent(), "RegisterSuccess", "mainFrame", &mainFrame);
    column->setContentsMargins(12, 10, 12, 10);

    auto *picture = new QLabel(mainFrame);
    picture->setObjectName(QStringLiteral("label"));
    picture->setFixedSize(35, 35);
    picture->setStyleSheet(QStringLiteral("border-image:url(:/Resources/login/reg_success.png);"));
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addStretch();
    pictureRow->addWidget(picture);
    pictureRow->addStretch();
    column->addLayout(pictureRow);

    m_headline = new QLabel(QStringLiteral("企业信息保存成功！"), mainFrame);
    m_headline->setObjectName(QStringLiteral("label_3"));
    m_headline->setStyleSheet(
            QStringLiteral("QLabel{font:bold 16px;color:#282828;border:none;background:transparent;}"));
    auto *headlineRow = new QHBoxLayout;
    headlineRow->addStretch();
    headlineRow->addWidget(m_headline);
    headlineRow->addStretch();
    column->addLayout(headlineRow);

    auto *buttons = new QFrame(mainFrame);
    buttons->setObjectName(QStringLiteral("frame"));
    buttons->setMaximumHeight(60);
    buttons->setStyleSheet(QStringLiteral("#frame{border-top:1px solid #D3DCE6;background:transparent;}"));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setSpacing(10);
    buttonRow->setContentsMargins(12, 10, 12, 0);
    m_complete = KXAccountForms::primaryButton(buttons, "pushButtonComplete", QStringLiteral("去认证"), 100);
    m_skip = KXAccountForms::primaryButton(buttons, "pushButtonSkip", QStringLiteral("立即体验"), 100);
    m_complete->setAutoDefault(true);
    m_skip->setAutoDefault(true);
    // Enter presses this button while no other auto-default button has the focus.
    m_skip->setDefault(true);
    buttonRow->addStretch();
    buttonRow->addWidget(m_complete);
    buttonRow->addWidget(m_skip);
    buttonRow->addStretch();
    column->addWidget(buttons);

    setFixedSize(350, 240);
    // QDialog::close ends a visible dialog through reject(), so this gives the same result as the
    // title bar.
    connect(m_skip, &QPushButton::clicked, this, &QDialog::close);
    connect(m_complete, &QPushButton::clicked, this, &RegisterSuccess::on_pushButtonComplete_clicked);
}

RegisterSuccess::~RegisterSuccess() = default;

void RegisterSuccess::setShowMode(int mode)
{
    // The change is one-way: no later call brings the button or the first headline back. The
    // stretches around the row keep the remaining button centred.
    if (mode != 1)
        return;
    m_headline->setText(QStringLiteral("信息保存成功!"));
    m_complete->hide();
}

void RegisterSuccess::on_pushButtonComplete_clicked()
{
    accept();
}
