/*
 * Makes a button from an icon label and a text label in a row, swapping pictures and label styles
 * as the pointer enters and leaves. There is no selected look, so leaving goes back to the normal
 * picture. Icon scaling and the tip's anchor come from the functions shared with QIconMenuButton.
 */
#include "business/widgets/QIconPushButton.h"

#include "business/widgets/KXToolTip.h"
#include "business/widgets/QIconMenuButton.h"

#include <QHBoxLayout>
#include <QLabel>

QIconPushButton::QIconPushButton(QWidget *parent) : QPushButton(parent)
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setStyleSheet(QStringLiteral("QLabel{color:#2087d3;background-color:transparent;}"));
    // A hidden label takes no room in the row, so a button without text is just its icon.
    m_textLabel->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(m_iconLabel);
    row->addWidget(m_textLabel);
}

QIconPushButton::~QIconPushButton()
{
    delete m_tip;
}

void QIconPushButton::SetIcon(QString iconNormal, QString iconHover, QString iconPressed, int iconsize)
{
    m_iconNormal = iconNormal;
    m_iconHover = iconHover;
    m_iconPressed = iconPressed;
    m_iconSize = iconsize;
    // The label is a fixed square, so a picture smaller than iconsize is centred in it rather than
    // shrinking the button's content.
    m_iconLabel->setFixedSize(iconsize, iconsize);
    m_iconLabel->setPixmap(iconButtonPixmap(m_iconNormal, m_iconSize));
}

void QIconPushButton::SetText(QString text, QString styleNormal, QString styleHover, QString stylePressed)
{
    m_styleNormal = styleNormal;
    m_styleHover = styleHover;
    m_stylePressed = stylePressed;
    setText(text);
    if (!text.isEmpty() && !styleNormal.isEmpty())
        m_textLabel->setStyleSheet(styleNormal);
}

// Hides the non-virtual QPushButton::setText: the text goes to the label and the button's own text
// stays unset. A call through a QPushButton pointer would bypass this method.
void QIconPushButton::setText(const QString &text)
{
    m_textLabel->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        m_textLabel->setText(text);
}

void QIconPushButton::setTipInfo(int direction, const QString &text, int maxWidth)
{
    m_tipDirection = direction;
    KXToolTip::configure(m_tip, direction, text, maxWidth);
}

void QIconPushButton::enterEvent(QEvent *)
{
    m_iconLabel->setPixmap(iconButtonPixmap(m_iconHover, m_iconSize));
    if (!m_styleHover.isEmpty())
        m_textLabel->setStyleSheet(m_styleHover);
    if (m_tip)
        m_tip->showAt(mapToGlobal(iconButtonTipAnchor(m_tipDirection, size())));
}

void QIconPushButton::leaveEvent(QEvent *)
{
    m_iconLabel->setPixmap(iconButtonPixmap(m_iconNormal, m_iconSize));
    if (!m_styleNormal.isEmpty())
        m_textLabel->setStyleSheet(m_styleNormal);
    if (m_tip)
        m_tip->hide();
}
