/*
 * Adds opening, placement and an index-based item interface to the searchable drop-down. Clicks
 * arrive through the event filter and toggle the pop-up; a row reported by the list goes through
 * on_popReturnKey to setCurrentIndex, which alone updates the shown text and emits
 * currentIndexChanged. Rows and choice live in the list widget, so adding or clearing rows leaves
 * the shown text as it was until setCurrentIndex runs.
 */
#include "business/widgets/editors/CComboBoxSearchObject_200_30.h"

#include <QEvent>

namespace {
// Must match the item height in the list's style sheet in CComboBoxSearch.
constexpr int kRowHeight = 30;
constexpr int kMaxRowsShown = 10;
} // namespace

CComboBoxSearchObject_200_30::CComboBoxSearchObject_200_30(QWidget *parent) : CComboBoxSearch<200, 30>(parent)
{
    installEventFilter(this);
    m_displayEdit->installEventFilter(this);
    m_dropButton->installEventFilter(this);
    connect(m_itemList, &CPopUpListWidget::sg_popReturnKey, this, &CComboBoxSearchObject_200_30::on_popReturnKey);
}

bool CComboBoxSearchObject_200_30::eventFilter(QObject *watched, QEvent *event)
{
    if (isEnabled() && (watched == m_displayEdit || watched == m_dropButton)) {
        // The press is swallowed so that the edit and the button do not react to it themselves;
        // the release does the toggling. Only the event type is tested, so any mouse button
        // counts.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            on_showPopupData();
            return true;
        }
    }
    return CComboBoxSearch<200, 30>::eventFilter(watched, event);
}

void CComboBoxSearchObject_200_30::on_showPopupData()
{
    if (m_popup->isVisible()) {
        m_popup->hide();
        return;
    }
    const int count = m_itemList->count();
    if (count == 0)
        return;
    const int rows = qMin(count, kMaxRowsShown);
    m_itemList->viewport()->setFixedHeight(rows * kRowHeight);
    // Four rows give 4 * 30 + 38 = 158 px; 25 rows are capped at ten and give 338. The fixed
    // height is set before setGeometry, which would otherwise be held to the height fixed at the
    // previous opening.
    m_popup->setFixedHeight(rows * kRowHeight + m_searchBoxHeight);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Directly below the field and 1 px in from each side: a field at (100, 200) on screen puts
    // the pop-up at (101, 230), 198 px wide.
    m_popup->setGeometry(origin.x() + 1, origin.y() + height(), width() - 2, rows * kRowHeight + m_searchBoxHeight);
    m_popup->show();
    m_popup->raise();
    m_popup->activateWindow();
}

void CComboBoxSearchObject_200_30::on_popReturnKey(int row)
{
    // Hidden first, so that slots of currentIndexChanged run with the pop-up already closed.
    m_popup->hide();
    setCurrentIndex(row);
}

int CComboBoxSearchObject_200_30::currentIndex() const
{
    return m_itemList->currentRow();
}

void CComboBoxSearchObject_200_30::setCurrentIndex(int index)
{
    const int count = m_itemList->count();
    if (count == 0)
        return;
    // With three rows, both -1 and 7 become 0, and listeners receive 0 rather than the index
    // passed in.
    if (index < 0 || index >= count)
        index = 0;
    m_itemList->clearSelection();
    m_itemList->setCurrentRow(index);
    m_itemList->item(index)->setSelected(true);
    m_displayEdit->setText(m_itemList->item(index)->text());
    emit currentIndexChanged(index);
}

QString CComboBoxSearchObject_200_30::currentText() const
{
    const int row = currentIndex();
    // The list reports -1 when it has no current row, which gives an empty string here even if the
    // edit still shows older text.
    return row < 0 || row >= m_itemList->count() ? QString() : m_itemList->item(row)->text();
}

void CComboBoxSearchObject_200_30::addItem(const QString &text, const QVariant &data)
{
    insertItem(m_itemList->count(), text, data);
}

void CComboBoxSearchObject_200_30::addItems(const QStringList &texts)
{
    // Rows added this way carry no user data, so itemData returns an invalid QVariant for them
    // until setItemData is called.
    m_itemList->addItems(texts);
}

void CComboBoxSearchObject_200_30::insertItem(int index, const QString &text, const QVariant &data)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    // With three rows, -2 inserts at the front and 9 appends at position 3.
    m_itemList->insertItem(qBound(0, index, m_itemList->count()), item);
}

void CComboBoxSearchObject_200_30::setItemData(int index, const QVariant &value, int role)
{
    if (QListWidgetItem *item = m_itemList->item(index))
        item->setData(role, value);
}

QVariant CComboBoxSearchObject_200_30::itemData(int index, int role) const
{
    const QListWidgetItem *item = m_itemList->item(index);
    return item ? item->data(role) : QVariant();
}

void CComboBoxSearchObject_200_30::setEnabled(bool enabled)
{
    QFrame::setEnabled(enabled);
}

void CComboBoxSearchObject_200_30::clear()
{
    // The current row goes with the rows, so currentIndex then gives -1; currentIndexChanged is
    // not emitted.
    m_itemList->clear();
}

void CComboBoxSearchObject_200_30::hidePopup()
{
    m_popup->hide();
}
