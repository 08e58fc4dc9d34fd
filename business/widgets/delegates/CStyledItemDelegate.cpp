/*
 * Keeps the button records of each cell in a map and changes their state from mouse events. A
 * subclass's paint fetches the records through lookUpButtons, which makes them on first use, and
 * writes their rectangles; editorEvent only looks them up, so a cell that was never painted has
 * nothing to hit. Hover and press are bits in the record's state, which the next paint of the cell
 * reads.
 */
#include "business/widgets/delegates/CStyledItemDelegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

void paintWithoutFocus(const QStyledItemDelegate *delegate, QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index)
{
    QStyleOptionViewItem copy(option);
    // The option is const and belongs to the caller, so the flag is cleared in a copy.
    copy.state &= ~QStyle::State_HasFocus;
    // The qualified name bypasses virtual dispatch; a plain call would enter the subclass's paint,
    // which calls this function again without end.
    delegate->QStyledItemDelegate::paint(painter, copy, index);
}

// One empty name to start with, so a subclass that never sets names still gets one record and can
// call first().
CStyledItemDelegate::CStyledItemDelegate(QObject *parent) : QStyledItemDelegate(parent), m_buttonNames{QString()} {}

CStyledItemDelegate::~CStyledItemDelegate()
{
    for (QVector<QStyleOptionButton *> &list : m_buttons) {
        // The map holds plain pointers and would not delete the records itself.
        qDeleteAll(list);
        list.clear();
    }
}

void CStyledItemDelegate::setButtonsName(const QStringList &names)
{
    m_buttonNames = names;
}

void CStyledItemDelegate::setPosition(int left, int top, int right, int bottom)
{
    // The values are added to the cell's edges, so an inset needs a negative right and bottom, as
    // in (7, 17, -7, -17).
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void CStyledItemDelegate::drawBottomBorder(bool on)
{
    m_drawBottomBorder = on;
}

void CStyledItemDelegate::resetState()
{
    // qAsConst keeps the loop from detaching the map; the records are reached through pointers and
    // can still be changed.
    for (const QVector<QStyleOptionButton *> &list : qAsConst(m_buttons)) {
        for (QStyleOptionButton *button : list)
            button->state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken);
    }
}

void CStyledItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintWithoutFocus(this, painter, option, index);
}

void CStyledItemDelegate::createStyleOptionButton(QVector<QStyleOptionButton *> &buttons,
                                                  const QStringList &names) const
{
    // The order of the names fixes each record's position, which is the number sg_button_clicked
    // reports.
    for (const QString &name : names)
        buttons.append(newButton(name));
}

QStyleOptionButton *CStyledItemDelegate::newButton(const QString &text)
{
    auto *button = new QStyleOptionButton;
    button->text = text;
    button->state |= QStyle::State_Enabled;
    button->features |= QStyleOptionButton::Flat;
    return button;
}

void CStyledItemDelegate::createWhiteTextButton(QVector<QStyleOptionButton *> &buttons, const QString &text)
{
    QStyleOptionButton *button = newButton(text);
    // Only the Active colour group becomes white; the other groups keep their colours.
    button->palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(QStringLiteral("#ffffff")));
    buttons.append(button);
}

void CStyledItemDelegate::fillGreyedRow(QPainter *painter, const QRect &cell)
{
    // fillRect does not need a pen, and this one stays set afterwards, so callers must put their
    // own back.
    painter->setPen(Qt::NoPen);
    painter->fillRect(cell.adjusted(0, 0, 8, 0), QColor(QStringLiteral("#e8e8e8")));
}

QVector<QStyleOptionButton *> &CStyledItemDelegate::lookUpButtons(const QModelIndex &index) const
{
    // The template calls this maker only while the cell's list is empty; a subclass can pass
    // another maker to build its records differently.
    return lookUpButtons(index, [this](QVector<QStyleOptionButton *> &list, const QStringList &names) {
        createStyleOptionButton(list, names);
    });
}

void CStyledItemDelegate::paintBottomBorder(QPainter *painter, const QRect &cell) const
{
    if (!m_drawBottomBorder)
        return;
    static const QColor borderColor(0xd3, 0xdc, 0xe6);
    painter->setPen(QPen(borderColor, 1));
    // The last pixel row inside the cell: y 100 and height 50 give 149.
    const int y = cell.y() + cell.height() - 1;
    // On a plain pixel grid the line covers exactly this row of pixels; filling
    // them skips the pen's stroker, which a list pays for on every row.
    const bool plainGrid = !painter->testRenderHint(QPainter::Antialiasing)
                           && painter->deviceTransform().type() <= QTransform::TxTranslate;
    // One pixel wider than the cell, because drawLine below includes both end points.
    if (plainGrid)
        painter->fillRect(QRect(cell.x(), y, cell.width() + 1, 1), borderColor);
    else
        painter->drawLine(cell.x(), y, cell.x() + cell.width(), y);
}

QWidget *CStyledItemDelegate::view() const
{
    return qobject_cast<QWidget *>(parent());
}

bool CStyledItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    QWidget *widget = view();
    // constFind adds no entry, unlike operator[], so mouse events over cells without buttons do
    // not grow the map.
    const auto found = m_buttons.constFind(index);
    const bool hasRecords = found != m_buttons.constEnd();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        if (!hasRecords)
            break;
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        const QVector<QStyleOptionButton *> &list = found.value();
        for (int i = 0; i < list.size(); ++i) {
            if (!list[i]->rect.contains(pos))
                continue;
            if (event->type() == QEvent::MouseButtonPress) {
                list[i]->state |= QStyle::State_Sunken;
                if (widget)
                    widget->repaint();
                // Leaves only the loop; the press then goes on to the standard handling at the
                // end.
                break;
            }
            // Cleared before the signal, so connected slots find the button no longer pressed.
            list[i]->state &= ~QStyle::State_Sunken;
            if (widget)
                widget->repaint();
            emit sg_button_clicked(index, i);
            // Ends here without the standard handling, and the list is not read again after the
            // slots have run.
            return false;
        }
        break;
    }
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        // Stays false for a cell without records, so moving onto one turns the pointing hand back
        // into the arrow.
        bool over = false;
        if (hasRecords) {
            // Visits every button of the cell without stopping at a hit, so the one just left
            // loses its hover flag. Records of other cells are not touched.
            for (QStyleOptionButton *button : found.value()) {
                if (button->rect.contains(pos)) {
                    button->state |= QStyle::State_MouseOver;
                    over = true;
                } else {
                    button->state &= ~QStyle::State_MouseOver;
                }
            }
        }
        if (widget) {
            widget->update();
            // Only the arrow and the pointing hand are exchanged, so a different cursor set on the
            // view survives.
            if (over && widget->cursor().shape() == Qt::ArrowCursor)
                widget->setCursor(Qt::PointingHandCursor);
            else if (!over && widget->cursor().shape() == Qt::PointingHandCursor)
                widget->setCursor(Qt::ArrowCursor);
        }
        break;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
