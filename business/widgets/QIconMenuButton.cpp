/*
 * Makes an icon-over-text button out of child labels that are restyled by hand on hover and
 * selection. SetIcon and SetText store the looks, the enter, leave and select paths pick among
 * them, and the checked state decides whether leaving restores the normal look. The unread count
 * drives a badge, and a separate tip window follows hovering. The two free functions also serve
 * QIconPushButton.
 */
#include "business/widgets/QIconMenuButton.h"

#include "business/widgets/KXToolTip.h"
#include "ui/KXUiUtils.h"

#include <QGridLayout>
#include <QLabel>

// A picture that fails to load has height 0, so it skips the scaling and gives a null pixmap. At
// size 20, a picture 32 high is resized and one 16 high is returned as it is.
QPixmap iconButtonPixmap(const QString &path, int size)
{
    QImage image(path);
    if (size < image.height())
        image = GetRoundedRectImage(image, size, size, 2.0, 2.0);
    return QPixmap::fromImage(image);
}

QPoint iconButtonTipAnchor(int direction, const QSize &s)
{
    switch (direction) {
    case 0:
        return QPoint(s.width(), s.height() / 2);
    case 1:
        return QPoint(s.width() / 2, s.height());
    case 2:
        return QPoint(0, s.height() / 2);
    default:
        return QPoint(s.width() / 2, 0);
    }
}

QIconMenuButton::QIconMenuButton(QWidget *parent) : QPushButton(parent)
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignHCenter);
    m_bubble = new QLabel(this);
    m_bubble->setStyleSheet(QStringLiteral(".QLabel{color:#ffffff;font:11px;border:0px;background-color:#ff6101;"
                                           "border-radius:%1px;}")
                                .arg(m_bubbleSize / 2));
    m_bubble->setAlignment(Qt::AlignCenter);
    m_bubble->hide();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_iconLabel, 0, 0);
    grid->addWidget(m_textLabel, 1, 0);
}

QIconMenuButton::~QIconMenuButton()
{
    // The tip has no parent, so Qt's parent-child cleanup does not reach it. Deleting a null
    // pointer does nothing.
    delete m_tip;
}

void QIconMenuButton::showIcon(const QString &path)
{
    m_iconLabel->setPixmap(iconButtonPixmap(path, m_iconSize));
}

void QIconMenuButton::SetIcon(QString iconNormal, QString iconHover, QString iconPressed, int iconsize)
{
    m_iconNormal = iconNormal;
    m_iconHover = iconHover;
    m_iconPressed = iconPressed;
    m_iconSize = iconsize;
    m_iconLabel->setFixedHeight(iconsize);
    showIcon(m_iconNormal);
}

void QIconMenuButton::SetText(QString text, QString styleNormal, QString styleHover, QString stylePressed)
{
    m_styleNormal = styleNormal;
    m_styleHover = styleHover;
    m_stylePressed = stylePressed;
    m_textLabel->setText(text);
    if (!styleNormal.isEmpty())
        m_textLabel->setStyleSheet(styleNormal);
}

// Adds to the count, so a negative number lowers it; reaching zero or less hides the badge.
void QIconMenuButton::AppendMsgNum(int nMsgNum)
{
    m_unread += nMsgNum;
    updateBubble();
}

void QIconMenuButton::SetMsgNum(int nMsgNum)
{
    m_unread = nMsgNum;
    updateBubble();
}

void QIconMenuButton::updateBubble()
{
    // The badge is not in the grid layout, so it is placed by hand: in a button 100 wide its left
    // edge is at 100 - 20 - 5 = 75.
    m_bubble->setGeometry(width() - m_bubbleSize - 5, 5, m_bubbleSize, m_bubbleSize);
    if (m_unread <= 0) {
        m_bubble->hide();
        return;
    }
    m_bubble->show();
    m_bubble->raise();
    m_bubble->setText(QString::number(m_unread));
}

void QIconMenuButton::setStyleSheet(const QString &styleSheet)
{
    QPushButton::setStyleSheet(styleSheet);
}

void QIconMenuButton::setSelectState(bool selected)
{
    showIcon(selected ? m_iconHover : m_iconNormal);
    const QString &style = selected ? m_styleHover : m_styleNormal;
    if (!style.isEmpty())
        m_textLabel->setStyleSheet(style);
    // Takes effect only on a checkable button. leaveEvent reads the result to keep the hover look
    // on a selected one.
    setChecked(selected);
}

void QIconMenuButton::setTipInfo(int direction, const QString &text, int maxWidth)
{
    m_tipDirection = direction;
    KXToolTip::configure(m_tip, direction, text, maxWidth);
}

void QIconMenuButton::enterEvent(QEvent *)
{
    showIcon(m_iconHover);
    if (!m_styleHover.isEmpty())
        m_textLabel->setStyleSheet(m_styleHover);
    if (m_tip)
        m_tip->showAt(mapToGlobal(iconButtonTipAnchor(m_tipDirection, size())));
}

void QIconMenuButton::leaveEvent(QEvent *)
{
    if (!isChecked()) {
        showIcon(m_iconNormal);
        if (!m_styleNormal.isEmpty())
            m_textLabel->setStyleSheet(m_styleNormal);
    }
    if (m_tip)
        m_tip->hide();
}

// Replaces the default handling, which treats the second press as an ordinary press, so a double
// click gives one clicked signal and one sgDoubleClick.
void QIconMenuButton::mouseDoubleClickEvent(QMouseEvent *)
{
    emit sgDoubleClick();
}
