/*
 * Builds a popup with a grid of sticker buttons from one fixed list of names. A name's position in
 * that list sets its picture, its tooltip, its cell and its id in the button group, so the
 * constructor does all the work and a click needs no further lookup here. The window's size is
 * computed from the number of stickers, and the shadow is attached when the native window changes.
 */
#include "business/chat/CMsgExpression.h"

#include "business/widgets/KXPopupShadow.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

// The order is part of the contract: inserting or moving a name changes the ids of those after it.
// Each name also needs a picture file of the same name.
const QStringList &CMsgExpression::names()
{
    static const QStringList list = {
        QStringLiteral("尴尬"),     QStringLiteral("好耶"),     QStringLiteral("难受想哭"),
        QStringLiteral("让我想想"), QStringLiteral("我来啦"),   QStringLiteral("谢谢老板"),
        QStringLiteral("这么贵啊"), QStringLiteral("真棒"),     QStringLiteral("真火大"),
        QStringLiteral("震惊"),     QStringLiteral("正在忙"),
    };
    return list;
}

CMsgExpression::CMsgExpression(QWidget *parent)
    : QFrame(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    const QStringList &stickers = names();
    for (int i = 0; i < stickers.size(); ++i)
        m_pictures.insert(i, QStringLiteral(":/Resources/msgpage/expression/%1.png").arg(stickers.at(i)));
    setStyleSheet(QStringLiteral("QToolTip{height:30px;border:1px solid #20a0ff;border-radius:2px;"
                                 "background-color:#ffffff;font:12px;}"));

    buttonGroup = new QButtonGroup(this);
    auto *inner = new QFrame(this);
    inner->setStyleSheet(QStringLiteral(".QFrame{background-color:#ffffff;border:1px solid #d3dce6;}"));
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(inner);
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    grid->setSpacing(kSpacing);

    int count = 0;
    // QMap iterates by ascending key and the keys run from 0 without gaps, so count equals the
    // key.
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it, ++count) {
        auto *button = new QPushButton(inner);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(kCellSize, kCellSize);
        button->setToolTip(stickers.value(count));
        button->setStyleSheet(QStringLiteral(".QPushButton{border:0px;background-color:transparent;border-image:url(%1)}"
                                             ".QPushButton:hover{background-color:#e8e8e8;border-image:url(%1)}")
                                      .arg(it.value()));
        // Index 7 lands in row 1, column 1.
        grid->addWidget(button, count / kColumns, count % kColumns);
        buttonGroup->addButton(button, it.key());
    }
    // Rounds up: 11 stickers give 1 full row plus 1 for the remaining 5.
    const int rows = count / kColumns + (count % kColumns ? 1 : 0);
    // Spacing surrounds every cell, hence the extra one: 6 * 60 + 7 * 10 = 430 wide, 2 * 60 + 3 *
    // 10 = 150 high.
    setFixedSize(kColumns * kCellSize + (kColumns + 1) * kSpacing, rows * kCellSize + (rows + 1) * kSpacing);
}

bool CMsgExpression::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{}.attach(m_shadow, this);
    return QFrame::event(event);
}
