/*
 * Shows one search result as a row of fixed height and turns a click on its button into a signal.
 * The constructor builds the widgets, fills in the organisation's data and shows its relation;
 * later changes of the relation come in through setOperatorType(). The button's text is also its
 * state: relationFor() picks it and onItemClicked() compares it to choose the signal's type. The
 * organisation id is kept as text and turned back into a number where it is compared or sent.
 */
#include "business/contacts/CAddFriendItemWidget.h"

#include "business/api/records/UserInfo.h"
#include "business/context/DataContext.h"
#include "business/widgets/KXAvatar.h"
#include "business/widgets/StrictButton.h"
#include "ui/KXUiUtils.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace CAddFriendItemWidgetLocal {

// Shown on the button and compared in onItemClicked(), so both places must use these constants; a
// different text on the button would make its click emit nothing.
const QString kAdd = QStringLiteral("添加");
const QString kCommunicate = QStringLiteral("沟通");
constexpr int kNameFontPx = 14;
constexpr int kNameMaxWidth = 200;

} // namespace CAddFriendItemWidgetLocal

CAddFriendItemWidget::CAddFriendItemWidget(int organId, QString organName, int mode, bool strict, QString detail,
                                           int status, QWidget *)
    : QWidget(nullptr), m_organId(QString::number(organId))
{
    // Has to run before the rest, which works on the widgets it creates. m_organId is already set
    // in the initialiser list, as setOperatorType() needs it below.
    setupForm();

    ui.labelAvatar->setAvatarSize(40, 2);
    ui.labelAvatar->setAvatar(2, QStringList{m_organId});

    // The badge's visibility depends on strict alone, while it gets an id only when that id is
    // above 0.
    if (organId > 0 && strict)
        ui.pushButtonSelection->setOrganId(organId);
    ui.pushButtonSelection->setVisible(strict);

    SetPlainText(ui.labelDetail, detail);

    // Mode 0 is an enterprise; any other value shows the personal tag.
    if (mode == 0) {
        ui.labelType->setText(QStringLiteral("企业"));
        ui.labelType->setStyleSheet(
                QStringLiteral("QLabel{font:14px;color:#20a0ff;border:1px solid #20a0ff;background-color:#EFFAFE;}"));
    } else {
        ui.labelType->setText(QStringLiteral("个人"));
        ui.labelType->setStyleSheet(
                QStringLiteral("QLabel{font:14px;color:#84c776;border:1px solid #d4eec7;background-color:#f0f9eb;}"));
    }
    ui.labelType->setFixedSize(40, 20);

    setOperatorType(status);
    setOrganName(organName);
    connect(ui.pushButton, &QPushButton::clicked, this, &CAddFriendItemWidget::onItemClicked);
}

void CAddFriendItemWidget::setupForm()
{
    setWindowTitle(QStringLiteral("CAddFriendItemWidget"));
    resize(546, 60);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    ui.frame = new QFrame(this);
    ui.frame->setObjectName(QStringLiteral("frame"));
    ui.frame->setFixedHeight(60);
    ui.frame->setStyleSheet(
            QStringLiteral("#frame{background:transparent;border:0px;border-bottom:1px solid #D3DCE6;}"));
    outer->addWidget(ui.frame);
    auto *row = new QHBoxLayout(ui.frame);
    row->setSpacing(10);
    row->setContentsMargins(10, 0, 10, 0);

    ui.labelAvatar = new KXAvatar(ui.frame);
    ui.labelAvatar->setObjectName(QStringLiteral("labelAvatar"));
    ui.labelAvatar->setFixedSize(40, 40);
    ui.labelAvatar->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
    row->addWidget(ui.labelAvatar);

    ui.frame_2 = new QFrame(ui.frame);
    ui.frame_2->setObjectName(QStringLiteral("frame_2"));
    ui.frame_2->setStyleSheet(QStringLiteral("#frame_2{background:transparent;border:none;}"));
    auto *lines = new QVBoxLayout(ui.frame_2);
    lines->setSpacing(0);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    ui.labelName = new QLabel(ui.frame_2);
    ui.labelName->setObjectName(QStringLiteral("labelName"));
    ui.labelName->setFixedHeight(30);
    ui.labelName->setStyleSheet(QStringLiteral("QLabel{font:14px;color:#282828;}"));
    ui.labelType = new QLabel(QStringLiteral("企业"), ui.frame_2);
    ui.labelType->setObjectName(QStringLiteral("labelType"));
    ui.labelType->setAlignment(Qt::AlignCenter);
    ui.pushButtonSelection = new StrictButton(ui.frame_2);
    ui.pushButtonSelection->setObjectName(QStringLiteral("pushButtonSelection"));
    ui.pushButtonSelection->setFixedSize(40, 30);
    ui.pushButtonSelection->setStyleSheet(QStringLiteral(
            "QPushButton{border:none;background:transparent;border-image:url(:/Resources/friendpage/selection_1.png);}"));
    first->addWidget(ui.labelName);
    first->addWidget(ui.labelType);
    first->addWidget(ui.pushButtonSelection);
    first->addStretch();
    lines->addLayout(first);
    ui.labelDetail = new QLabel(ui.frame_2);
    ui.labelDetail->setObjectName(QStringLiteral("labelDetail"));
    ui.labelDetail->setFixedHeight(20);
    ui.labelDetail->setStyleSheet(QStringLiteral("QLabel{font:12px;color:#666666;border:none;}"));
    lines->addWidget(ui.labelDetail);
    // The stretch gives this part the width left over: at the initial 546, taking off 20 for
    // margins, 40 for the avatar, 110 for the right part and 20 for spacing leaves 356.
    row->addWidget(ui.frame_2, 1);

    ui.frame_3 = new QFrame(ui.frame);
    ui.frame_3->setObjectName(QStringLiteral("frame_3"));
    ui.frame_3->setFixedWidth(110);
    ui.frame_3->setStyleSheet(QStringLiteral("#frame_3{background:transparent;}"));
    auto *right = new QVBoxLayout(ui.frame_3);
    right->setSpacing(0);
    right->setContentsMargins(0, 0, 0, 0);
    // This text and the one of the button below are starting values; the constructor's
    // setOperatorType() call replaces or hides them.
    ui.labelSelf = new QLabel(QStringLiteral("已是生意群好友"), ui.frame_3);
    ui.labelSelf->setObjectName(QStringLiteral("labelSelf"));
    ui.labelSelf->setFixedSize(110, 30);
    ui.labelSelf->setAlignment(Qt::AlignCenter);
    ui.labelSelf->setStyleSheet(QStringLiteral("QLabel{font:14px;color:#666666;}"));
    right->addWidget(ui.labelSelf);
    auto *buttonLine = new QHBoxLayout;
    buttonLine->addStretch();
    ui.pushButton = new QPushButton(QStringLiteral("联盟好友"), ui.frame_3);
    ui.pushButton->setObjectName(QStringLiteral("pushButton"));
    ui.pushButton->setFixedSize(70, 30);
    ui.pushButton->setStyleSheet(QStringLiteral(
            "QPushButton{background:#FFFFFF;border:1px solid #4ab0fb;border-radius:2px;color:#999999;font:14px;}"
            "QPushButton:hover,QPushButton:pressed{background:#4CB1FB;color:#FFFFFF;}"));
    buttonLine->addWidget(ui.pushButton);
    right->addLayout(buttonLine);
    row->addWidget(ui.frame_3);
}

// The own organisation is recognised before status is looked at. Both visibilities are set on
// either path, so the method can be called again for any change of state.
void CAddFriendItemWidget::setOperatorType(int status)
{
    if (m_organId.toInt() == DataContext::getMyself().organID) {
        ui.labelSelf->setText(QStringLiteral("自己"));
        ui.labelSelf->setVisible(true);
        ui.pushButton->setVisible(false);
        return;
    }
    const Relation relation = relationFor(status);
    const QString &state = relation.state;
    const QString &action = relation.action;
    // A hidden widget keeps its old text: going from status 6 to 2, the button still holds "沟通"
    // but can no longer be clicked.
    ui.labelSelf->setVisible(!state.isEmpty());
    if (!state.isEmpty())
        SetPlainText(ui.labelSelf, state);
    ui.pushButton->setVisible(!action.isEmpty());
    if (!action.isEmpty())
        ui.pushButton->setText(action);
}

// Knows nothing of the own organisation, which setOperatorType() handles first. Unlisted values,
// such as 1 or 4, fall to the default and offer to add.
CAddFriendItemWidget::Relation CAddFriendItemWidget::relationFor(int status)
{
    using namespace CAddFriendItemWidgetLocal;
    switch (status) {
    case 0:
        return {QStringLiteral("已发送"), QString()};
    case 2:
        return {QStringLiteral("已是生意群好友"), QString()};
    case 3:
        return {QStringLiteral("行业不同"), QString()};
    case 6:
        return {QString(), kCommunicate};
    default:
        return {QString(), kAdd};
    }
}

// The width is the text's advance plus 8, at most 200: a name 90 wide gets 98, one 260 wide gets
// 200 and has to be shortened. The tooltip is made from the whole name either way.
void CAddFriendItemWidget::setOrganName(const QString &name)
{
    using namespace CAddFriendItemWidgetLocal;
    // Measured with the same pixel size that the label's style sheet sets; another size here would
    // give a width that does not fit the drawn text.
    QFont font = ui.labelName->font();
    font.setPixelSize(kNameFontPx);
    const int width = qMin(QFontMetrics(font).horizontalAdvance(name) + 8, kNameMaxWidth);
    ui.labelName->setFixedWidth(width);
    SetPlainText(ui.labelName, GetElidedText(name, font, width));
    ui.labelName->setToolTip(PlainToolTip(name));
}

void CAddFriendItemWidget::onItemClicked()
{
    using namespace CAddFriendItemWidgetLocal;
    const QString text = ui.pushButton->text();
    if (text == kAdd)
        emit sgItemOperator(AddFriendItemAdd, m_organId.toInt());
    else if (text == kCommunicate)
        emit sgItemOperator(AddFriendItemCommunicate, m_organId.toInt());
}
