#pragma once

#include <QStringList>
#include <QTableWidget>

class CKXCellEditor;

// A table edited cell by cell through an in-cell CKXCellEditor. Return and
// Tab move on (Return adds a row after the last one), Escape cancels.
// Columns 1, 2, 5 and the last are read-only; column 3 takes non-negative
// amounts with two decimals, column 4 non-negative integers. Derived tables
// choose the editor per column (newEditor), fill the pop-ups
// (doFilterPopup) and decide what a chosen pop-up row writes
// (onEndEditSetData). GUI thread only.
class CKXEditTable : public QTableWidget
{
    Q_OBJECT
public:
    CKXEditTable(int rows, int columns, QWidget *parent = nullptr);
    explicit CKXEditTable(QWidget *parent = nullptr);
    ~CKXEditTable() override;

    virtual void beginEdit();               // edits the current cell
    virtual void cancelEdit();
    virtual void endEdit(const QString &text);
    virtual void onTab(int row, int column);
    virtual void onReturn(int row, int column);

    CKXCellEditor *currentEditor() const { return m_editor; }
    bool isReadOnlyColumn(int column) const;

public slots:
    void onCellPressed(int row, int column);
    void onCellClicked(int row, int column);
    void onCellDoubleClicked(int row, int column);

protected:
    virtual CKXCellEditor *newEditor(int column);
    virtual void onEndEditSetData(int row, int column, const QString &text, int chosenRow);
    virtual void doFilterPopup(int column, const QString &text, CKXCellEditor *editor);

    CKXCellEditor *defaultEditor();
    CKXCellEditor *newPopListEditor(const QStringList &choices, int triggerLength);
    CKXCellEditor *newPopTableEditor(const QStringList &titles, int *unused, int triggerLength);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchEditor(CKXCellEditor *editor);
    void finishEdit(bool commit, const QString &text);

    CKXCellEditor *m_editor = nullptr;
    bool m_editorGone = false;
    bool m_closedByPopup = false;
};
