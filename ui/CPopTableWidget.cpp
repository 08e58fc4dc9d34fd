/*
 * Reports the row taken by a click or Return through popReturnKey() and divides the width among
 * the columns on each resize. Unlike CPopListWidget it writes no text to an editor, so the
 * receiver has to act on the row number.
 */
#include "ui/CPopTableWidget.h"

#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>

namespace {

// Width of every column but the first, which takes the rest.
constexpr int kSideColumnWidth = 70;

} // namespace

CPopTableWidget::CPopTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("table"));
    connect(this, &QTableWidget::itemClicked, this, &CPopTableWidget::onListItemClicked);
}

CPopTableWidget::~CPopTableWidget() = default;

void CPopTableWidget::onListItemClicked(QTableWidgetItem *item)
{
    emit popReturnKey(item ? item->row() : -1);
}

void CPopTableWidget::keyPressEvent(QKeyEvent *event)
{
    // Taking a choice ends the edit, which may delete this view with its editor.
    QPointer<CPopTableWidget> self(this);
    if (event->key() == Qt::Key_Up && currentRow() == 0) {
        clearSelection();
        emit popUpKey();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A current cell that holds no item gives -1 too, whatever its row.
        emit popReturnKey(currentItem() ? currentItem()->row() : -1);
    }
    if (self)
        QTableWidget::keyPressEvent(event);
}

void CPopTableWidget::resizeEvent(QResizeEvent *event)
{
    const int n = columnCount();
    for (int i = 1; i < n; ++i)
        setColumnWidth(i, kSideColumnWidth);
    const int sides = kSideColumnWidth * qMax(0, n - 1);
    // With three columns and a width of 300, the sides take 140 and the first column 160. At 140
    // or less the first column keeps its previous width.
    if (n > 0 && event->size().width() > sides)
        setColumnWidth(0, event->size().width() - sides);
    QTableWidget::resizeEvent(event);
}
