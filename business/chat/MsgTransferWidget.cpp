#include "business/chat/MsgTransferWidget.h"

#include "business/widgets/QIconPushButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const QString kMsgTransferWidgetIcons = QStringLiteral(":Resources/msgpage/msgtransfer/");

QIconPushButton *roundButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QIconPushButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border-radius:22px; background-color:#F5F5F5;}"));
    button->setText(QString());
    return button;
}

QLabel *caption(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("QLabel{color:#666666; font:12px;}"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

MsgTransferWidget::MsgTransferWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MsgTransferWidget"));
    setWindowTitle(QStringLiteral("MsgTransferWidget"));
    resize(540, 150);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral(".QFrame{background-color:#f9fafc;border-top:1px solid #d3dce6;"
                                        "border-bottom:0px;border-left:0px;border-right:0px;}"));
    grid->addWidget(frame, 0, 0);
    auto *frameGrid = new QGridLayout(frame);
    frameGrid->setObjectName(QStringLiteral("gridLayout_2"));
    frameGrid->setSpacing(6);
    frameGrid->setContentsMargins(11, 11, 11, 11);

    auto *top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setSpacing(6);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_close = new QPushButton(frame);
    m_close->setObjectName(QStringLiteral("pushButtonClose"));
    m_close->setFixedSize(20, 20);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral(".QPushButton{margin:0px 0px 0px 0px; "
                                          "border-image:url(:/Resources/msgpage/msgtransfer/close.png)}"));
    m_close->setToolTip(tr("取消"));
    top->addWidget(m_close);
    frameGrid->addLayout(top, 0, 0);

    auto *buttons = new QWidget(frame);
    buttons->setObjectName(QStringLiteral("widget"));
    buttons->setStyleSheet(QStringLiteral(".QWidget{border:0px;}"));
    auto *buttonGrid = new QGridLayout(buttons);
    buttonGrid->setObjectName(QStringLiteral("gridLayout_3"));
    buttonGrid->setSpacing(6);
    buttonGrid->setContentsMargins(11, 11, 11, 11);
    m_transfer = roundButton(QStringLiteral("pushButtonTransfer"), buttons);
    m_collect = roundButton(QStringLiteral("pushButtonCollect"), buttons);
    m_save = roundButton(QStringLiteral("pushButtonSave"), buttons);
    buttonGrid->addWidget(m_transfer, 0, 0);
    buttonGrid->addWidget(m_collect, 0, 1);
    buttonGrid->addWidget(m_save, 0, 2);
    m_collectLabel = caption(QStringLiteral("label_2"), tr("收藏"), buttons);
    buttonGrid->addWidget(caption(QStringLiteral("label"), tr("转发"), buttons), 1, 0);
    buttonGrid->addWidget(m_collectLabel, 1, 1);
    buttonGrid->addWidget(caption(QStringLiteral("label_3"), tr("保存"), buttons), 1, 2);
    frameGrid->addWidget(buttons, 1, 0);
    frameGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    InitWindow();
}

void MsgTransferWidget::InitWindow()
{
    m_transfer->SetIcon(kMsgTransferWidgetIcons + QStringLiteral("transfer_normal.png"), kMsgTransferWidgetIcons + QStringLiteral("transfer_hover.png"),
                        kMsgTransferWidgetIcons + QStringLiteral("transfer_hover.png"), 20);
    m_collect->SetIcon(kMsgTransferWidgetIcons + QStringLiteral("collect_normal.png"), kMsgTransferWidgetIcons + QStringLiteral("collect_hover.png"),
                       kMsgTransferWidgetIcons + QStringLiteral("collect_hover.png"), 20);
    m_save->SetIcon(kMsgTransferWidgetIcons + QStringLiteral("save_normal.png"), kMsgTransferWidgetIcons + QStringLiteral("save_hover.png"),
                    kMsgTransferWidgetIcons + QStringLiteral("save_hover.png"), 20);
    connect(m_transfer, &QPushButton::clicked, this, &MsgTransferWidget::OnPushButtonTransferClicked);
    connect(m_collect, &QPushButton::clicked, this, &MsgTransferWidget::OnPushButtonCollectClicked);
    connect(m_save, &QPushButton::clicked, this, &MsgTransferWidget::OnPushButtonSaveClicked);
    connect(m_close, &QPushButton::clicked, this, &MsgTransferWidget::OnPushButtonCloseClicked);
    // The bar offers forward and save only.
    m_collect->hide();
    m_collectLabel->hide();
}

void MsgTransferWidget::OnPushButtonTransferClicked()
{
    emit sgTransfer();
}

void MsgTransferWidget::OnPushButtonCollectClicked()
{
    emit sgCollect();
}

void MsgTransferWidget::OnPushButtonSaveClicked()
{
    emit sgSave();
}

void MsgTransferWidget::OnPushButtonCloseClicked()
{
    emit sgClose();
}
