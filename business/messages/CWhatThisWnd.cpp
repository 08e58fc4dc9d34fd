/*
 * Builds a dialog with an explanatory text above a one-button bar, inside the content widget that
 * the dialog template supplies. The constructor first builds the widgets with the text of kind 0;
 * the switch at its end then sets the title and minimum size and, for kinds 1 and 2, replaces the
 * text. Nothing changes after construction, and the button ends the dialog.
 */
#include "business/messages/CWhatThisWnd.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wraps each text in its own paragraph, so the indent and justification of the style rule apply to
// each list entry separately. The texts are inserted as HTML: a "<" or "&" in a new entry has to
// be written as an entity.
QString paragraphs(const QStringList &texts)
{
    QString body;
    for (const QString &text : texts)
        body += QStringLiteral("<p>%1</p>").arg(text);
    return QStringLiteral("<html><head><style>p{text-indent:26px;text-align:justify;font-size:14px;}</style></head>"
                          "<body>%1</body></html>")
            .arg(body);
}

const QStringList kRecruited = {
    QStringLiteral("每一个企业用户注册后，都会获得一个邀请码。新用户注册时，如果填写了您的邀请码，该新用户就成为您发展的用户。"),
    QStringLiteral("您的企业与您发展的用户企业会自动成为企业好友。您可以查看您发展的用户的交易记录。"),
    QStringLiteral("您可以将您的企业好友标记为共享好友，您发展的用户会自动地与共享好友成为企业好友。"),
    QStringLiteral("您如果将某一家企业标记为您的竞争对手，则您的竞争对手与您发展的用户之间就不能成为企业好友。"
                   "以便保护您的资源不被您的竞争对手抢走。"),
};

const QStringList kShared = {
    QStringLiteral("您可以将您的企业好友标记为共享好友。被标记为共享好友的企业，会自动地出现在您发展的会员的好友列表。"),
    QStringLiteral("当您把企业好友从共享的好友列表中移除，或者解除与对方的企业好友关系时，"
                   "该企业也自动地从您发展的会员的好友列表消失。"),
};

const QStringList kCompetitors = {
    QStringLiteral("您可以把与您有竞争关系的企业标记为竞争对手。被标记为竞争对手的企业，将不能与您发展的会员互加企业好友。"),
};

} // namespace

CWhatThisWnd::CWhatThisWnd(int kind, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    // The layout below is installed on this widget, which must not have one yet: Qt does not
    // replace an existing layout.
    QWidget *content = getParent();
    auto *form = new QWidget(content);
    form->setObjectName(QStringLiteral("whatthiswnd"));
    form->setWindowTitle(QStringLiteral("Form"));
    form->resize(413, 362);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(form);
    auto *outer = new QVBoxLayout(form);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *main = new QFrame(form);
    main->setObjectName(QStringLiteral("frameMain"));
    main->setFrameShape(QFrame::StyledPanel);
    main->setStyleSheet(QStringLiteral(".QFrame{background-color:#ffffff;border:0px;}"));
    outer->addWidget(main);
    auto *column = new QVBoxLayout(main);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    // Starts with the text of kind 0, which is why case 0 below sets no text.
    m_text = new QLabel(paragraphs(kRecruited), main);
    m_text->setObjectName(QStringLiteral("labelText"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral(
            "QLabel{font:14px;color:#222222;background:transparent;margin-left:30px;margin-right:30px;}"));
    column->addWidget(m_text);
    auto *menu = new QFrame(main);
    menu->setObjectName(QStringLiteral("frameMenu"));
    menu->setFrameShape(QFrame::StyledPanel);
    // The 50 px less the margins of 10 above and below leave exactly the 30 px of the button;
    // change the three together.
    menu->setFixedHeight(50);
    auto *row = new QHBoxLayout(menu);
    row->setSpacing(0);
    row->setContentsMargins(0, 10, 10, 10);
    // The expanding spacer pushes the button to the right edge, up to the 10 px margin.
    row->addItem(new QSpacerItem(310, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_button = new QPushButton(QStringLiteral("知道了"), menu);
    m_button->setObjectName(QStringLiteral("pushButton"));
    m_button->setFixedSize(90, 30);
    m_button->setStyleSheet(QStringLiteral(
            "QPushButton{background-color:#ffffff;border:1px solid #2087d3;color:#2087d3;}"
            "QPushButton:hover{background-color:#4ab0fb;color:#ffffff;}"
            "QPushButton:pressed{background-color:#29a1f7;color:#ffffff;}"));
    row->addWidget(m_button);
    column->addWidget(menu);

    switch (kind) {
    case 0:
        setTitle(QStringLiteral("什么是我发展的的会员"));
        // The four paragraphs of this variant need more height than the two or one of the others,
        // hence 340 against 200.
        setMinimumSize(430, 340);
        break;
    case 1:
        setTitle(QStringLiteral("什么是我共享的好友"));
        setMinimumSize(430, 200);
        m_text->setText(paragraphs(kShared));
        break;
    case 2:
        setTitle(QStringLiteral("什么是我的竞争对手"));
        setMinimumSize(430, 200);
        m_text->setText(paragraphs(kCompetitors));
        break;
    default:
        // An unknown kind keeps the text of kind 0 and gets neither a title nor a minimum size
        // here.
        break;
    }
    connect(m_button, &QPushButton::clicked, this, &QDialog::accept);
    setDesktopPosition();
}
