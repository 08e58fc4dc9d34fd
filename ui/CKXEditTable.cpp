/*
 * Runs an in-cell editor over a table widget, one edit at a time. A double click or a key that
 * carries text leads to beginEdit, which commits an edit still open, asks newEditor for a widget,
 * places it in the cell and fills it from there. endEdit and cancelEdit both go through
 * finishEdit, which writes the text only on commit, forgets the editor and then removes it.
 * Signals from the editor set m_editorGone and m_closedByPopup, which finishEdit reads to decide
 * whether it must delete the editor itself.
 */
#include "ui/CKXEditTable.h"

#include "ui/CKXCellEditor.h"
#include "ui/CPopListWidget.h"
#include "ui/CPopTableWidget.h"
#include "ui/KXUiUtils.h"

#include <QDoubleValidator>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>

namespace {

constexpr int kAmountColumn = 3;
constexpr int kCountColumn = 4;
const QSize kPopTableSize(440, 31);

} // namespace

CKXEditTable::CKXEditTable(int rows, int columns, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    connect(this, &QTableWidget::cellClicked, this, &CKXEditTable::onCellClicked);
}

CKXEditTable::CKXEditTable(QWidget *parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableWidget::cellClicked, this, &CKXEditTable::onCellClicked);
    connect(this, &QTableWidget::cellDoubleClicked, this, &CKXEditTable::onCellDoubleClicked);
}

CKXEditTable::~CKXEditTable()
{
    // Editors die with the viewport after this object; they must not call back.
    const auto editors = findChildren<CKXCellEditor *>();
    for (CKXCellEditor *editor : editors) {
        disconnect(editor, nullptr, this, nullptr);
        editor->setCell(editor->row(), editor->column(), nullptr);
    }
}

// Column numbers are zero-based and the last one follows columnCount(): with 7 columns, 1, 2, 5
// and 6 are read-only. beginEdit does not ask; its callers here do.
bool CKXEditTable::isReadOnlyColumn(int column) const
{
    return column == 1 || column == 2 || column == 5 || column == columnCount() - 1;
}

void CKXEditTable::beginEdit()
{
    if (m_editor)
        endEdit(m_editor->value());
    const int row = currentRow();
    const int column = currentColumn();
    // Stops when there is no current cell, or when the cell already holds a widget, which
    // setCellWidget would replace.
    if (row < 0 || column < 0 || cellWidget(row, column))
        return;
    CKXCellEditor *editor = newEditor(column);
    if (!editor)
        return;
    if (column == kAmountColumn) {
        auto *validator = new QDoubleValidator(this);
        validator->setBottom(0);
        validator->setDecimals(2);
        validator->setNotation(QDoubleValidator::StandardNotation);
        editor->setValidator(validator);
    } else if (column == kCountColumn) {
        auto *validator = new QIntValidator(this);
        validator->setBottom(0);
        editor->setValidator(validator);
    }
    editor->setCell(row, column, this);
    watchEditor(editor);
    setCellWidget(row, column, editor);
    if (QTableWidgetItem *cell = item(row, column))
        editor->setText(cell->text());
    editor->onBeginEdit();
    m_editor = editor;
}

void CKXEditTable::watchEditor(CKXCellEditor *editor)
{
    // Direct connections: the pop-up is counted right after it was filtered,
    // and the flags are read within the same call that removes the editor.
    connect(editor, &CKXCellEditor::sgFilterPopup, this, &CKXEditTable::doFilterPopup, Qt::DirectConnection);
    connect(
        editor, &CKXCellEditor::sgClosedByPopup, this, [this] { m_closedByPopup = true; }, Qt::DirectConnection);
    connect(
        editor, &CKXCellEditor::sgGone, this,
        [this](CKXCellEditor *gone) {
            m_editorGone = true;
            // A late signal from an earlier editor must not clear the pointer to the one now open.
            if (m_editor == gone)
                m_editor = nullptr;
        },
        Qt::DirectConnection);
}

void CKXEditTable::endEdit(const QString &text)
{
    finishEdit(true, text);
}

void CKXEditTable::cancelEdit()
{
    finishEdit(false, QString());
}

void CKXEditTable::finishEdit(bool commit, const QString &text)
{
    CKXCellEditor *editor = m_editor;
    if (!editor)
        return;
    // The write comes first, while the editor still holds its cell position and chosen pop-up row.
    if (commit)
        onEndEditSetData(editor->row(), editor->column(), text, editor->chosenRow());
    editor->onEndEdit();
    // Forgotten before the focus moves, so the editor's focus-out finds no edit.
    m_editor = nullptr;
    // Cleared so that it reports only an editor destroyed by the removal or focus change below;
    // deleting that one again would be a double delete.
    m_editorGone = false;
    removeCellWidget(editor->row(), editor->column());
    setFocus();
    if (!m_editorGone && m_closedByPopup) {
        // Closed from outside: the editor goes now, not at the next event loop.
        m_closedByPopup = false;
        delete editor;
    }
}

// Moves one cell right, or from the last column to the start of the next row: with 7 columns, (2,
// 6) leads to (3, 0). Unlike onReturn it adds no row.
void CKXEditTable::onTab(int row, int column)
{
    if (column == columnCount() - 1)
        setCurrentCell(row + 1, 0);
    else
        setCurrentCell(row, column + 1);
}

void CKXEditTable::onReturn(int row, int column)
{
    int targetRow = row;
    int targetColumn = column + 1;
    if (column == columnCount() - 1) {
        targetRow = row + 1;
        targetColumn = 0;
    }
    // setCurrentCell needs an existing row. In a table of 5 rows and 7 columns, Return at (4, 6)
    // gives target row 5, equal to rowCount(), so row 5 is added and (5, 0) becomes current.
    if (targetRow == rowCount())
        insertRow(targetRow);
    setCurrentCell(targetRow, targetColumn);
}

void CKXEditTable::onCellPressed(int, int)
{
}

void CKXEditTable::onCellClicked(int, int)
{
}

void CKXEditTable::onCellDoubleClicked(int, int column)
{
    // The mouse press has already made this cell current, which is where beginEdit takes its row
    // and column from.
    if (!isReadOnlyColumn(column))
        beginEdit();
}

CKXCellEditor *CKXEditTable::newEditor(int)
{
    return defaultEditor();
}

CKXCellEditor *CKXEditTable::defaultEditor()
{
    return new CKXCellEditor(this);
}

CKXCellEditor *CKXEditTable::newPopListEditor(const QStringList &choices, int triggerLength)
{
    auto *editor = new CKXCellEditor(this);
    auto *list = new CPopListWidget;
    list->setEditor(editor);
    list->addItems(choices);
    editor->setPopWidget(list, list->minimumSize());
    editor->setTriggerLength(triggerLength);
    connect(list, &CPopListWidget::popUpKey, editor, &CKXCellEditor::onPopUpKey);
    connect(list, &CPopListWidget::popReturnKey, editor, &CKXCellEditor::onPopReturnKey);
    return editor;
}

CKXCellEditor *CKXEditTable::newPopTableEditor(const QStringList &titles, int *, int triggerLength)
{
    auto *editor = new CKXCellEditor(this);
    auto *table = new CPopTableWidget;
    table->setEditor(editor);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header items need an existing column, so the count is first raised to the number of titles;
    // it is not lowered when the pop-up starts with more.
    if (table->columnCount() < titles.size())
        table->setColumnCount(titles.size());
    for (int i = 0; i < titles.size(); ++i)
        table->setHorizontalHeaderItem(i, new QTableWidgetItem(titles.at(i)));
    editor->setPopWidget(table, kPopTableSize);
    editor->setTriggerLength(triggerLength);
    connect(table, &CPopTableWidget::popUpKey, editor, &CKXCellEditor::onPopUpKey);
    connect(table, &CPopTableWidget::popReturnKey, editor, &CKXCellEditor::onPopReturnKey);
    return editor;
}

void CKXEditTable::onEndEditSetData(int row, int column, const QString &text, int)
{
    // item() is null for a cell that was never filled; the table takes ownership of the new item
    // through setItem.
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(text);
    cell->setToolTip(PlainToolTip(text));
}

void CKXEditTable::doFilterPopup(int, const QString &, CKXCellEditor *)
{
}

void CKXEditTable::keyPressEvent(QKeyEvent *event)
{
    // Arrow and other keys without text go straight to the base class. A key with text on a
    // read-only column is swallowed; elsewhere it calls beginEdit before the base class sees it.
    if (!event->text().isEmpty()) {
        if (isReadOnlyColumn(currentColumn())) {
            event->accept();
            return;
        }
        beginEdit();
    }
    QTableWidget::keyPressEvent(event);
}

void CKXEditTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
}
