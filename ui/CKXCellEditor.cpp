/*
 * Runs one cell edit: typing opens and refilters a pop-up of choices, and a key, a click or a loss
 * of focus ends the edit through the table. Typed text goes through doPop(), which builds the
 * frame on first need, to showPopup(), which asks for the rows and shows the frame if there are
 * some. Most endings meet in doEndEdit(), which records the chosen row before the table is told;
 * Return, Tab and Escape call the table directly. setCell() has to come first, because without a
 * table no ending is passed on.
 */
#include "ui/CKXCellEditor.h"

#include "ui/CKXCellEditorFrame.h"
#include "ui/CKXEditTable.h"
#include "ui/CPopListWidget.h"
#include "ui/CPopTableWidget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace {

// The class of the window is not known here, so its meta-object is asked by signature; a
// string-based connect to a missing signal would fail with a run-time warning.
bool hasClosePopupSignal(QObject *object)
{
    return object && object->metaObject()->indexOfSignal("closePopup()") >= 0;
}

} // namespace

CKXCellEditor::CKXCellEditor(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &CKXCellEditor::onTextChanged);
}

CKXCellEditor::~CKXCellEditor()
{
    emit sgGone(this);
    // Once shown, the view is a child of the frame. The guarded pointers read as null for whatever
    // a parent has already deleted, and deleting null does nothing.
    delete m_popView.data();
    delete m_popFrame.data();
}

void CKXCellEditor::setPopHeight(int height)
{
    // A frame that does not exist yet picks up the new height in getPop().
    m_popSize.setHeight(height);
    if (m_popFrame)
        m_popFrame->resize(m_popSize);
}

void CKXCellEditor::setCell(int row, int column, CKXEditTable *table)
{
    m_row = row;
    m_column = column;
    m_table = table;
}

void CKXCellEditor::setPopWidget(QAbstractItemView *view, const QSize &popSize)
{
    m_popView = view;
    m_popSize = popSize;
}

void CKXCellEditor::onBeginEdit()
{
    QWidget *top = window();
    // The unique connection keeps a repeated begin from ending the edit twice on one signal.
    if (hasClosePopupSignal(top))
        connect(top, SIGNAL(closePopup()), this, SLOT(onClosePopup()), Qt::UniqueConnection);
    setFocus();
    // With a trigger length of 0 the choices open at once; with 2 they wait for the second
    // character.
    if (m_triggerLength == 0)
        doPop();
}

void CKXCellEditor::onEndEdit()
{
    QWidget *top = window();
    if (hasClosePopupSignal(top))
        disconnect(top, SIGNAL(closePopup()), this, SLOT(onClosePopup()));
}

void CKXCellEditor::onTextChanged(const QString &)
{
    doPop();
}

void CKXCellEditor::doPop()
{
    // This also closes an open pop-up: with a trigger length of 2, shortening "ab" to "a" hides
    // it.
    if (text().length() < m_triggerLength) {
        if (m_popFrame)
            m_popFrame->hide();
        return;
    }
    if (!m_popFrame) {
        CKXCellEditorFrame *frame = getPop();
        if (!frame)
            return;
        // The frame is a window of its own, so it is placed in global coordinates, one pixel below
        // the editor's lower edge.
        frame->move(mapToGlobal(QPoint(0, 0)) + QPoint(0, height() + 1));
        if (frame->width() < width())
            frame->resize(width(), frame->height());
        m_popFrame = frame;
    }
    showPopup();
}

CKXCellEditorFrame *CKXCellEditor::getPop()
{
    if (!m_popView)
        return nullptr;
    auto *frame = new CKXCellEditorFrame(window());
    frame->addWidget2Layout(m_popView);
    frame->resize(m_popSize);
    return frame;
}

int CKXCellEditor::popRowCount() const
{
    if (!m_popView)
        return -1;
    // The object name alone decides the static cast, so a view named "list" must be a
    // CPopListWidget and one named "table" a CPopTableWidget.
    if (m_popView->objectName() == QLatin1String("list"))
        return static_cast<CPopListWidget *>(m_popView.data())->count();
    if (m_popView->objectName() == QLatin1String("table"))
        return static_cast<CPopTableWidget *>(m_popView.data())->rowCount();
    return -1;
}

void CKXCellEditor::showPopup()
{
    emit sgFilterPopup(m_column, text(), this);
    // No rows, or -1 for an unknown view, means that a hidden frame stays hidden.
    if (popRowCount() <= 0 || !m_popFrame)
        return;
    if (!m_popFrame->isVisible()) {
        m_popFrame->show();
        // Typing continues in the editor, not in the pop-up.
        window()->activateWindow();
    }
}

void CKXCellEditor::selectPopRow(int row)
{
    if (!m_popView)
        return;
    if (m_popView->objectName() == QLatin1String("table")) {
        auto *table = static_cast<CPopTableWidget *>(m_popView.data());
        if (row >= 0 && row < table->rowCount()) {
            table->selectRow(row);
            table->setCurrentCell(row, 0);
        } else {
            table->clearSelection();
        }
    } else if (m_popView->objectName() == QLatin1String("list")) {
        auto *list = static_cast<CPopListWidget *>(m_popView.data());
        if (list->count() > 0)
            list->setCurrentRow(0);
        else
            list->clearSelection();
    }
}

bool CKXCellEditor::event(QEvent *event)
{
    // Tab would otherwise move the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        // Shift+Tab arrives as Key_Backtab, so it is not caught here and keeps its usual focus
        // handling.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QLineEdit::event(event);
}

void CKXCellEditor::keyPressEvent(QKeyEvent *event)
{
    CKXEditTable *table = m_table;
    const int row = m_row;
    const int column = m_column;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Cancel:
        if (table)
            table->cancelEdit();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Ending the edit schedules this editor's deletion: use locals only.
        m_chosenRow = -1;
        if (!table)
            return;
        table->endEdit(text());
        if (event->key() == Qt::Key_Tab)
            table->onTab(row, column);
        else
            table->onReturn(row, column);
        return;
    }
    case Qt::Key_Down:
        if (m_popFrame && m_popFrame->isVisible() && m_popView) {
            // The editor loses the focus here; focusOutEvent() keeps the edit open when it finds
            // the focus inside the active frame.
            m_popFrame->activateWindow();
            m_popView->setFocus();
            selectPopRow(0);
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

// The base handler is not called, so leaving the cell does not make QLineEdit emit
// editingFinished; the table hears of it through doEndEdit() instead.
void CKXCellEditor::focusOutEvent(QFocusEvent *)
{
    if (m_popFrame && m_popFrame->isActiveWindow()) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == m_popFrame || m_popFrame->isAncestorOf(focus)))
            return; // the user moved into the pop-up
    }
    m_chosenRow = -1;
    doEndEdit(false);
}

// Settles m_chosenRow before calling the table, so the table can read it while it ends the edit. A
// visible pop-up gives its first selected row, or -1 without a selection, and this replaces a row
// set by the caller. A hidden pop-up gives -1, and without a frame the caller's value stays.
void CKXCellEditor::doEndEdit(bool cancel)
{
    if (m_popFrame) {
        if (m_popFrame->isVisible()) {
            m_chosenRow = -1;
            if (m_popView && m_popView->selectionModel()) {
                const QModelIndexList selected = m_popView->selectionModel()->selectedIndexes();
                if (!selected.isEmpty())
                    m_chosenRow = selected.first().row();
            }
            m_popFrame->hide();
        } else {
            m_chosenRow = -1;
        }
    }
    CKXEditTable *table = m_table;
    if (!table)
        return;
    if (cancel)
        table->cancelEdit();
    else
        table->endEdit(text());
}

void CKXCellEditor::onListItemClicked(QListWidgetItem *item)
{
    // setText() does not emit textEdited, so taking over a choice does not filter or reopen the
    // pop-up.
    if (item)
        setText(item->text());
    doEndEdit(false);
}

void CKXCellEditor::onListItemEntered(QListWidgetItem *)
{
}

void CKXCellEditor::onPopUpKey()
{
    window()->activateWindow();
}

void CKXCellEditor::onPopReturnKey(int row)
{
    m_chosenRow = row;
    doEndEdit(false);
}

void CKXCellEditor::onClosePopup()
{
    emit sgClosedByPopup();
    doEndEdit(false);
}
