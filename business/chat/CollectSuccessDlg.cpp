/*
 * Builds a fixed-size notice with one wrapped text and two buttons. setProjectMode() fills in the
 * text and keeps the flag that later decides which tab is opened, so it should be called before
 * the dialog is shown; until then the text is empty and the flag stands for the ungrouped tab. The
 * view button also sends the shell a UI event that carries the tab number.
 */
#include "business/chat/CollectSuccessDlg.h"

#include "business/conversation/IChatShell.h"
#include "platform/core/KXEventMessage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace CollectSuccessDlgLocal {

// The tabs of the document management that the main window opens.
constexpr int kGroupTab = 2;
// The tab number travels as text in the event, so the ungrouped case is sent as "3" and the
// grouped one as "2".
constexpr int kUngroupedTab = 3;

} // namespace CollectSuccessDlgLocal

CollectSuccessDlg::CollectSuccessDlg(QWidget *parent) : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    QWidget *content = getParent();
    auto *grid = new QGridLayout(content);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0);
    m_text = new QLabel(content);
    m_text->setObjectName(QStringLiteral("labelText"));
    QFont font = m_text->font();
    font.setPointSize(11);
    m_text->setFont(font);
    m_text->setWordWrap(true);
    grid->addWidget(m_text, 1, 0);
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_view = new QPushButton(QStringLiteral("查看分组文件"), content);
    m_view->setObjectName(QStringLiteral("pushButtonView"));
    m_view->setMinimumSize(80, 26);
    m_view->setFixedHeight(26);
    m_ok = new QPushButton(QStringLiteral("确定"), content);
    m_ok->setObjectName(QStringLiteral("pushButtonOk"));
    m_ok->setMinimumSize(60, 26);
    m_ok->setFixedHeight(26);
    buttons->addWidget(m_view);
    buttons->addWidget(m_ok);
    grid->addLayout(buttons, 3, 0);

    setTitle(QStringLiteral("收藏成功"));
    setFixedSize(320, 160);
    connect(m_ok, &QPushButton::clicked, this, &CollectSuccessDlg::OnPushButtonOkClicked);
    connect(m_view, &QPushButton::clicked, this, &CollectSuccessDlg::OnPushButtonViewClicked);
}

CollectSuccessDlg::~CollectSuccessDlg() = default;

// Text, button caption and the flag read by OnPushButtonViewClicked() are set together, so the tab
// that opens is the one the text names.
void CollectSuccessDlg::setProjectMode(bool toGroup)
{
    m_toGroup = toGroup;
    if (toGroup) {
        m_text->setText(QStringLiteral("收藏至文件分组成功，请到“企业”->“文档管理”->“文件分组”中查看。"));
        m_view->setText(QStringLiteral("查看文件分组"));
    } else {
        m_text->setText(QStringLiteral("收藏至未分组文件成功，请到“企业”->“文档管理”->“未分组文件”中查看。"));
        m_view->setText(QStringLiteral("查看未分组文件"));
    }
}

void CollectSuccessDlg::OnPushButtonOkClicked()
{
    accept();
}

void CollectSuccessDlg::OnPushButtonViewClicked()
{
    // The dialog is accepted before the shell hears of the event, so the document page does not
    // open while this dialog is still waiting for an answer.
    accept();
    KXEventMessage event;
    event.setInfoString(QString::number(m_toGroup ? CollectSuccessDlgLocal::kGroupTab
                                                  : CollectSuccessDlgLocal::kUngroupedTab));
    IChatShell::current()->notifyUIEvent(UIEventDocumentPage, event);
}
