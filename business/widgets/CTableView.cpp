/*
 * Turns a QTreeView into a flat table with fixed column widths, row heights kept in the model and
 * selection by code only. installColumnWidth() just stores the widths; resizeEvent() applies them.
 * Delegates set per column are remembered, so that mouse moves and focus loss can clear their
 * state through resetAllDelegate(). The row functions first check that the model is a contact
 * table model.
 */
#include "business/widgets/CTableView.h"

#include "business/constants/KXBusiStatics.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/CStyledItemDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
const char kHeaderStyle[] =
    "QHeaderView{font:14px;color:#222222;background:#F9FAFC;}"
    "QHeaderView::section{background:#eef1f6;border:1px solid #d3dce6;border-left:none;}";
const char kTableViewScrollBarStyle[] =
    "QScrollBar:vertical{max-width:7px;background:transparent;border:none;}"
    "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}";
} // namespace

CTableView::CTableView(QWidget *parent) : QTreeView(parent)
{
    QFont f(UI_FONT_FAMILY);
    f.setPixelSize(14);
    setFont(f);
    setIndentation(0);
    header()->setFixedHeight(35);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // A tree view stretches its last section by default, which would override the width
    // resizeEvent() gives it.
    header()->setStretchLastSection(false);
    header()->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setStyleSheet(QString::fromLatin1(kTableViewScrollBarStyle));
    // Without tracking, moves arrive only while a button is held, and hover states would not be
    // reset.
    setMouseTracking(true);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The user cannot select rows; selectRow() works on the selection model directly, which this
    // mode does not restrict.
    setSelectionMode(QAbstractItemView::NoSelection);
}

// Hides the non-virtual QTreeView function: a delegate set through a base-class pointer is not
// remembered and so never reset.
void CTableView::setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate)
{
    m_delegates.append(delegate);
    QTreeView::setItemDelegateForColumn(column, delegate);
}

void CTableView::setRowHeight(int row, int height)
{
    if (!ContactRoles::isContactTableModel(model()))
        return;
    // The height goes in as an int, while rowHeight() reads a QSize from the same role, so the
    // conversion rests with the model.
    model()->setData(model()->index(row, 0), height, Qt::SizeHintRole);
}

int CTableView::rowHeight(int row) const
{
    if (!ContactRoles::isContactTableModel(model()))
        return 0;
    // A row without a stored size gives -1, the height of a default QSize.
    return model()->data(model()->index(row, 0), Qt::SizeHintRole).toSize().height();
}

void CTableView::selectRow(int row)
{
    // Cleared before the checks, so an invalid row leaves nothing selected.
    clearSelection();
    QItemSelectionModel *selection = selectionModel();
    if (!ContactRoles::isContactTableModel(model()) || row < 0 || row >= model()->rowCount() || !selection)
        return;
    for (int column = 0; column < model()->columnCount(); ++column)
        selection->select(model()->index(row, column), QItemSelectionModel::Select);
    setSelectionModel(selection);
}

int CTableView::getSelectRow() const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void CTableView::endEditor(QWidget *editor)
{
    // Writes the editor's value to the model but does not close the editor.
    commitData(editor);
}

void CTableView::mouseMoveEvent(QMouseEvent *event)
{
    const int column = columnAt(event->x());
    // Puts the arrow back when the pointer leaves a button column. Beside the columns columnAt()
    // gives -1, which has no delegate and counts the same.
    if (!qobject_cast<CStyledItemDelegate *>(itemDelegateForColumn(column))
        && cursor().shape() == Qt::PointingHandCursor)
        setCursor(Qt::ArrowCursor);
    // Reset before the base class handles the move, so a state a delegate sets during that
    // handling survives.
    resetAllDelegate();
    QTreeView::mouseMoveEvent(event);
}

void CTableView::focusOutEvent(QFocusEvent *event)
{
    setCursor(Qt::ArrowCursor);
    resetAllDelegate();
    QAbstractItemView::focusOutEvent(event);
}

void CTableView::resizeEvent(QResizeEvent *event)
{
    const int width = event->size().width();
    int fixed = 0;
    QVector<int> free;
    for (int i = 0; i < m_columnWidths.size(); ++i) {
        if (m_columnWidths[i] == -1) {
            free.append(i);
        } else {
            setColumnWidth(i, m_columnWidths[i]);
            fixed += m_columnWidths[i];
        }
    }
    if (!free.isEmpty()) {
        // Integer division leaves a remainder, which the last free column takes. For width 400 and
        // widths {99, -1, -1}, share is 301 / 2 = 150: the first free column gets 150, the last
        // 400 - 249 = 151, and the row is filled exactly.
        const int share = (width - fixed) / free.size();
        for (int i = 0; i < free.size() - 1; ++i) {
            setColumnWidth(free[i], share);
            fixed += share;
        }
        setColumnWidth(free.last(), width - fixed);
    }
    QAbstractItemView::resizeEvent(event);
}

void CTableView::resetAllDelegate()
{
    for (const QPointer<QAbstractItemDelegate> &delegate : qAsConst(m_delegates)) {
        if (auto *styled = qobject_cast<CStyledItemDelegate *>(delegate.data())) {
            styled->resetState();
            // Repeated updates merge into one repaint.
            viewport()->update();
        }
    }
}
