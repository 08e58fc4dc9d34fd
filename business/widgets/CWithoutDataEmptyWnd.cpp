/*
 * Builds the general empty panel once, in the constructor, and does no work afterwards. A three by
 * three grid holds one frame in its middle cell, and the frame sets the picture beside a column
 * with the title above the text. The labels are kept in m_form so that callers can reach them
 * through form().
 */
#include "business/widgets/CWithoutDataEmptyWnd.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// The leading dot limits the rule to exact QFrame objects, so the labels, which derive from
// QFrame, do not pick it up.
const char kFrameStyle[] = ".QFrame{border:0px;background:transparent;}";
} // namespace

// Form only points at the labels; their parent frames delete them, so freeing m_form leaves the
// widgets alone.
CWithoutDataEmptyWnd::CWithoutDataEmptyWnd(QWidget *parent) : CWithoutDataWnd(parent), m_form(new Form)
{
    // Not a Q_OBJECT class: style sheets see it as a plain QWidget.
    setStyleSheet(QStringLiteral(".QWidget{border:1px solid;background:transparent;}"));
    auto *grid = new QGridLayout(this);
    auto *frame = new QFrame(this);
    frame->setFixedHeight(110);
    frame->setStyleSheet(QString::fromLatin1(kFrameStyle));
    // Expanding spacers on all four sides share the spare room equally, which keeps the frame
    // centred at any panel size.
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addWidget(frame, 1, 1);
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

    auto *row = new QHBoxLayout(frame);
    row->setSpacing(10);
    row->setContentsMargins(0, 0, 0, 0);
    m_form->iconLabel = new QLabel(frame);
    m_form->iconLabel->setFixedSize(110, 110);
    m_form->iconLabel->setStyleSheet(
        QStringLiteral(".QLabel{border-image:url(:/Resources/msgpage/dataempty.png);}"));
    row->addWidget(m_form->iconLabel);
    auto *inner = new QFrame(frame);
    inner->setStyleSheet(QString::fromLatin1(kFrameStyle));
    row->addWidget(inner);

    auto *column = new QVBoxLayout(inner);
    column->setSpacing(0);
    column->setContentsMargins(0, 10, 0, 10);
    m_form->titleLabel = new QLabel(QStringLiteral("很遗憾"), inner);
    m_form->titleLabel->setFixedHeight(55);
    m_form->titleLabel->setStyleSheet(
        QStringLiteral(".QLabel{border:0px;background:transparent;font:bold 24px;color:#a3c9f6;}"));
    m_form->textLabel = new QLabel(QStringLiteral("暂时没有数据"), inner);
    m_form->textLabel->setFixedHeight(55);
    m_form->textLabel->setStyleSheet(
        QStringLiteral(".QLabel{border:0px;background:transparent;font:18px;color:#222222;}"));
    column->addWidget(m_form->titleLabel);
    column->addWidget(m_form->textLabel);
}

CWithoutDataEmptyWnd::~CWithoutDataEmptyWnd() = default;
