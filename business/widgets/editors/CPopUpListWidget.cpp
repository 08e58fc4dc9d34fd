/*
 * Turns rows of strings into list items that each carry a widget, and reports choices by row
 * number. A click and Return end in the same signal, so a receiver needs one handler for both.
 */
#include "business/widgets/editors/CPopUpListWidget.h"

#include "business/widgets/editors/CCompanyNameItemWidget.h"

#include <QKeyEvent>

CPopUpListWidget::CPopUpListWidget(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("listwidget"));
    connect(this, &QListWidget::itemClicked, this, &CPopUpListWidget::onListItemClicked);
}

void CPopUpListWidget::addRowWidgets(const QList<QStringList> &rows)
{
    for (const QStringList &row : rows) {
        auto *item = new QListWidgetItem(this);
        auto *widget = new CCompanyNameItemWidget(this);
        widget->setRowData(row);
        item->setSizeHint(QSize(0, widget->height()));
        setItemWidget(item, widget);
    }
}

void CPopUpListWidget::removeAllRows()
{
    while (count() > 0) {
        QListWidgetItem *item = takeItem(0);
        delete itemWidget(item);
        // takeItem gives up the list's ownership, so the item must be deleted here.
        delete item;
    }
}

void CPopUpListWidget::selectRow(int row)
{
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
        // clearSelection leaves the current row in place, so current and selected can differ; the
        // row is therefore marked explicitly.
        item(row)->setSelected(true);
    } else {
        clearSelection();
    }
}

void CPopUpListWidget::onListItemClicked(QListWidgetItem *item)
{
    emit sg_popReturnKey(row(item));
}

void CPopUpListWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (currentRow() == 0) {
            selectRow(-1);
            emit sg_popUpKey();
        }
        break;
    case Qt::Key_Down:
        // Without a current row, -1 + 1 selects row 0. On the last of 5 rows, 4 + 1 equals count()
        // and nothing moves.
        if (currentRow() + 1 != count())
            selectRow(currentRow() + 1);
        // Returns instead of breaking, because the base class would move down once more.
        return;
    case Qt::Key_Return:
        emit sg_popReturnKey(currentRow());
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}
