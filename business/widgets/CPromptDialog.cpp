/*
 * Builds a yes/no question about a named friend, all in the constructor. The widgets are first
 * created with the texts for a sent request; then type and name decide what is replaced. The
 * dialog keeps no result of its own: the two buttons end it, and the caller learns the choice from
 * the dialog result.
 */
#include "business/widgets/CPromptDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kBlueButton[] =
        "QPushButton{color:#ffffff;background-color:#20a0ff;border:0px;border-radius:2px;font:14px;}"
        "QPushButton:hover{background-color:#4AB0FB;}"
        "QPushButton:pressed{background-color:#2087D3;}";

QPushButton *blueButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFixedSize(100, 30);
    button->setStyleSheet(QLatin1String(kBlueButton));
    return button;
}

} // namespace

CPromptDialog::CPromptDialog(const QString &name, int type, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
    , m_strName(name)
    , m_nType(type)
{
    QWidget *content = getParent();
    // Fixes the size of the content area, not of the whole dialog, so whatever the template adds
    // around it comes on top.
    content->setFixedSize(400, 210);
    auto *outer = new QVBoxLayout(content);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(10);
    column->setContentsMargins(12, 20, 12, 0);

    // This text is the one for type 0 and stays unless the type check further down replaces it.
    m_labelType = new QLabel(QStringLiteral("您的好友请求已经发送成功"), frame);
    m_labelType->setObjectName(QStringLiteral("labelType"));
    m_labelType->setMaximumHeight(30);
    m_labelType->setStyleSheet(QStringLiteral("QLabel{color:#000000;font:14px;}"));
    m_label1 = new QLabel(frame);
    m_label1->setObjectName(QStringLiteral("label_1"));
    // The sentence with the name in it is too long for one line, so this label wraps and, unlike
    // the other two, has no height limit.
    m_label1->setWordWrap(true);
    m_label1->setStyleSheet(QStringLiteral("QLabel{color:#000000;font:14px;}"));
    m_label2 = new QLabel(QStringLiteral("对方同意您的好友请求之后，就生效"), frame);
    m_label2->setObjectName(QStringLiteral("label_2"));
    m_label2->setMaximumHeight(30);
    m_label2->setStyleSheet(QStringLiteral("QLabel{color:#666666;font:14px;}"));
    auto *buttons = new QWidget(frame);
    buttons->setObjectName(QStringLiteral("widget"));
    buttons->setFixedHeight(50);
    // The dot restricts the rule to the plain QWidget itself, so the top border does not appear on
    // the buttons inside.
    buttons->setStyleSheet(QStringLiteral(".QWidget{border-top:1px solid #D3DCE6;}"));
    auto *row = new QHBoxLayout(buttons);
    row->setSpacing(10);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    m_yes = blueButton(QStringLiteral("pushButtonYes"), QStringLiteral("是"), buttons);
    m_no = blueButton(QStringLiteral("pushButtonNo"), QStringLiteral("否"), buttons);
    row->addWidget(m_yes);
    row->addWidget(m_no);
    column->addWidget(m_labelType);
    column->addWidget(m_label1);
    column->addWidget(m_label2);
    column->addWidget(buttons);

    setTitle(QStringLiteral("提示"));
    // The name is another company's text: escaped before it goes into the
    // rich text, so it shows as written and cannot add markup of its own.
    const QString shownName = m_strName.toHtmlEscaped();
    // The format is set rather than left to Qt's guess, because the escaped name only reads
    // correctly as rich text: "A&B" is stored as "A&amp;B" and shows as "A&B" again.
    m_labelType->setTextFormat(Qt::RichText);
    m_label1->setTextFormat(Qt::RichText);
    // Any type other than 0 counts as an accepted request. For type 0 the name appears only in the
    // label below.
    if (m_nType != 0)
        m_labelType->setText(QStringLiteral("已经同意<b>%1</b>的好友申请").arg(shownName));
    m_label1->setText(QStringLiteral("<b>%1</b> 是您的服务站好友，是否将其在消息列表中置顶（替换原置顶的服务站好友），"
                                     "以便您能更加方便的找到对方。")
                              .arg(shownName));
    // Closing a visible QDialog rejects it, so this button gives the same result as closing the
    // window.
    connect(m_no, &QPushButton::clicked, this, &QDialog::close);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
}
