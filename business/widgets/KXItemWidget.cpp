/*
 * Builds one row of a list: check box, avatar, name, marks and a delete button. The constructor
 * creates all children and starts with the optional ones hidden; setItemButtons then chooses which
 * apply. That choice is stored in flags, which updateName reads to share out the width and the
 * hover handlers read to show the delete button. The row carries out no action itself: clicks
 * leave it as sgItemOperator with the row and an operation code.
 */
#include "business/widgets/KXItemWidget.h"

#include "business/widgets/KXAvatar.h"
#include "ui/KXUiUtils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

// The row starts without a parent, so whoever creates it must place it in a widget or delete it.
// buildForm has to run first, since the lines after it use the children it creates.
KXItemWidget::KXItemWidget(KXItemWidgetParam param)
    : QWidget(nullptr), m_list(param.list), m_id(param.id), m_name(param.name), m_kind(param.kind)
{
    buildForm();
    setStyleSheet(QStringLiteral("QWidget{background-color:transparent;}"));
    setFixedHeight(46);
    m_avatar->setFixedSize(30, 30);
    m_avatar->setAvatarSize(30, 2);
    m_frameLabel->hide();
    m_frameButton->hide();
    m_checkButton->hide();
    m_delButton->hide();
    // These kinds mean the same to KXAvatar: 1 a user, 2 an organisation, 3 a union. For other
    // kinds the avatar keeps no identifiers and paints nothing.
    if (m_kind >= 1 && m_kind <= 3)
        m_avatar->setAvatar(m_kind, {m_id});
    if (m_kind == 3)
        m_detailButton->setCursor(Qt::PointingHandCursor);
    updateName();
}

void KXItemWidget::buildForm()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(5);
    auto *frame = new QFrame(this);
    frame->setStyleSheet(QStringLiteral(
        ".QFrame{border:0px solid #D3DCE6; background-color:transparent;margin:0px;padding:0px;}"));
    outer->addWidget(frame);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);

    m_checkButton = new QPushButton(frame);
    m_checkButton->setObjectName(QStringLiteral("checkButton"));
    m_checkButton->setCheckable(true);
    m_checkButton->setFixedSize(16, 16);
    m_checkButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Resources/login/opt_nor.png);}"
        "QPushButton:hover{border-image:url(:/Resources/login/opt_nor_hover.png);}"
        "QPushButton:checked{border-image:url(:/Resources/login/opt_set.png);}"
        "QPushButton:checked:hover{border-image:url(:/Resources/login/opt_set_hover.png);}"));
    row->addWidget(m_checkButton);
    m_avatar = new KXAvatar(frame);
    m_avatar->setStyleSheet(QStringLiteral("QLabel{border:0px;background:transparent;}"));
    row->addWidget(m_avatar);
    // The name is a flat button rather than a label because it can be clicked in rows of kind 3;
    // the text here is replaced by updateName.
    m_detailButton = new QPushButton(tr("标题"), frame);
    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    m_detailButton->setFlat(true);
    m_detailButton->setStyleSheet(
        QStringLiteral("QPushButton{border:0px solid #D3DCE6;background:transparent;font:14px;color:#282828;}"));
    row->addWidget(m_detailButton);
    m_frameName = new QFrame(frame);
    m_frameName->setMinimumSize(40, 30);
    m_frameName->setMaximumHeight(30);
    m_frameName->setStyleSheet(QStringLiteral(".QFrame{border:0px solid #D3DCE6;background-color:transparent;}"));
    m_nameLayout = new QHBoxLayout(m_frameName);
    m_nameLayout->setContentsMargins(0, 0, 0, 0);
    m_nameLayout->setSpacing(5);
    row->addWidget(m_frameName);

    auto *content = new QFrame(frame);
    content->setStyleSheet(QStringLiteral(".QFrame{border:0px; background-color:transparent;}"));
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // Takes up the spare width, which pushes the marks and the delete button to the right edge.
    contentLayout->addItem(new QSpacerItem(363, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_frameLabel = new QFrame(content);
    m_labelLayout = new QHBoxLayout(m_frameLabel);
    m_labelLayout->setContentsMargins(0, 0, 0, 0);
    m_labelLayout->setSpacing(5);
    auto *recommend = new QLabel(tr("推荐"), m_frameLabel);
    recommend->setFixedSize(40, 22);
    recommend->setStyleSheet(QStringLiteral(".QLabel{border:1px solid #20a0ff;border-radius:2px;"
                                            "background-color:#effafe;font:14px;color:#20a0ff;}"));
    m_workStatus = new QLabel(tr("在线"), m_frameLabel);
    m_workStatus->setFixedSize(40, 22);
    m_workStatus->setStyleSheet(QStringLiteral(".QLabel{border:1px solid #ff8a00;border-radius:2px;"
                                               "background-color:#fdf6ec;font:14px; color:#e6a23c;}"));
    m_labelLayout->addWidget(recommend);
    m_labelLayout->addWidget(m_workStatus);
    contentLayout->addWidget(m_frameLabel);
    m_frameButton = new QFrame(content);
    auto *buttonLayout = new QHBoxLayout(m_frameButton);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(5);
    m_delButton = new QPushButton(m_frameButton);
    m_delButton->setObjectName(QStringLiteral("delButton"));
    m_delButton->setFixedSize(20, 20);
    m_delButton->setToolTip(tr("删除"));
    m_delButton->setStyleSheet(QStringLiteral(
        "QPushButton{width:20px; height:20px;border-image:url(:/Resources/friendpage/operator/del1.png)}"
        "QPushButton:hover,QPushButton:pressed{border-image:url(:/Resources/friendpage/operator/del2.png)}"));
    // The delete area keeps its room while the button is hidden off hover.
    QSizePolicy keepRoom = m_delButton->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_delButton->setSizePolicy(keepRoom);
    buttonLayout->addWidget(m_delButton);
    contentLayout->addWidget(m_frameButton);
    row->addWidget(content);

    connect(m_delButton, &QPushButton::clicked, this, &KXItemWidget::on_delButton_clicked);
    connect(m_detailButton, &QPushButton::clicked, this, &KXItemWidget::on_detailButton_clicked);
}

// The flags must be set before updateName, which subtracts room according to them. They are kept
// apart from the widgets' visibility because isVisible() is false for the children of a row not
// yet on screen. The delete area appears at once, but its button waits for the mouse to enter.
void KXItemWidget::setItemButtons(bool check, bool marks, bool del)
{
    m_checkShown = check;
    m_marksShown = marks;
    m_deleteShown = del;
    m_checkButton->setVisible(check);
    m_frameLabel->setVisible(marks);
    m_frameButton->setVisible(del);
    updateName();
}

// The layout gives the widget a parent inside the row, which then owns it. Its width is read here,
// so it must have its final size before the call. The list keeps plain pointers and reads them
// again on later calls, so a widget once added must live as long as the row.
void KXItemWidget::addOperatorWidget(bool nameSide, QWidget *widget)
{
    (nameSide ? m_nameLayout : m_labelLayout)->addWidget(widget);
    m_operatorWidgets.append(widget);
    int sum = 0;
    for (const QWidget *w : qAsConst(m_operatorWidgets))
        sum += w->width();
    (nameSide ? m_frameName : m_frameLabel)->setFixedWidth(sum + 10);
}

// Works from the width the row has at the moment of the call, so a row that is resized needs
// another call for its name to fit. With a width of 300 and the avatar at 30, 300 - 30 - 44 leaves
// 226; the check box takes 21, the marks 45 and the delete button 25, which leaves 135 when all
// three are shown.
void KXItemWidget::updateName()
{
    int available = width() - m_avatar->width() - 44;
    if (m_checkShown)
        available -= m_checkButton->width() + 5;
    if (m_marksShown)
        available -= m_workStatus->width() + 5;
    if (m_deleteShown)
        available -= m_delButton->width() + 5;
    m_nameWidth = available;
    // Has to match the 14px in the button's style sheet, or the measured width would not fit the
    // drawn text.
    QFont font;
    font.setPixelSize(14);
    // A short name gets only its own width, so that whatever follows sits right beside it; the
    // lower bound of 0 covers a row too narrow for its parts.
    const int w = qMax(0, qMin(m_nameWidth, QFontMetrics(font).horizontalAdvance(m_name)));
    m_detailButton->setFixedWidth(w);
    m_detailButton->setText(GetElidedText(m_name, font, w));
    m_detailButton->setToolTip(PlainToolTip(m_name));
    // Clicks on the name then fall through to the widgets beneath, as if the button were not
    // there, and no detail operation is sent.
    if (m_kind != 3)
        m_detailButton->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KXItemWidget::onSelectItem()
{
    emit sgItemOperator(this, ItemOperatorSelect);
}

void KXItemWidget::on_delButton_clicked()
{
    emit sgItemOperator(this, ItemOperatorDelete);
}

void KXItemWidget::on_detailButton_clicked()
{
    emit sgItemOperator(this, ItemOperatorDetail);
}

// Together with leaveEvent this shows the delete button only under the mouse. The flag keeps it
// hidden in rows that were not given one.
void KXItemWidget::enterEvent(QEvent *event)
{
    if (m_deleteShown)
        m_delButton->show();
    QWidget::enterEvent(event);
}

void KXItemWidget::leaveEvent(QEvent *event)
{
    // Needs no test of the flag, since hiding a hidden button changes nothing.
    m_delButton->hide();
    QWidget::leaveEvent(event);
}
