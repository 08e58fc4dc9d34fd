/*
 * Builds a frameless pop-up around one check box and passes each toggle on as sgChecked(). The
 * signal goes out through slotOnChecked(), which does not change the box itself.
 */
#include "business/chat/CScreenshotOption.h"

#include "business/widgets/KXPopupShadow.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>

CScreenshotOption::CScreenshotOption(QWidget *parent)
    : QFrame(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("background-color:#f9fafc;border:1px solid #d3dce6;"));
    m_checkBox = new QCheckBox(QStringLiteral("截图时隐藏当前窗口"), this);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    // The frame's style sheet has no selector and so reaches its children too; border:none keeps
    // the frame's line off the check box.
    m_checkBox->setStyleSheet(QStringLiteral(
            "QCheckBox{color:#999999;font-size:14px;spacing:8px;border:none;margin:4px;}"
            "QCheckBox::indicator{width:16px;height:16px;}"
            "QCheckBox::indicator:unchecked{border-image:url(:/Resources/mine/radio_unchecked.png);}"
            "QCheckBox::indicator:checked{border-image:url(:/Resources/mine/radio_checked.png);}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkBox);
    // Measured after text and style are set, because the size hint depends on both.
    setFixedSize(m_checkBox->sizeHint().width(), 26);
    connect(m_checkBox, &QCheckBox::toggled, this, &CScreenshotOption::slotOnChecked);
}

void CScreenshotOption::slotOnChecked(bool checked)
{
    emit sgChecked(checked);
}

bool CScreenshotOption::event(QEvent *event)
{
    // Qt sends this event when the widget gets a new native window, so the shadow is attached
    // again for each one.
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{30, 10, 5}.attach(m_shadow, this);
    return QFrame::event(event);
}
