#pragma once

#include "ui/CKXCellEditorFrame.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QSize>

class CKXEditTable;
class QListWidgetItem;

// In-cell line editor of CKXEditTable, optionally with a pop-up of choices
// (a CPopListWidget or CPopTableWidget) that opens once trigger-length
// characters are typed. Return, Tab and Escape end the edit through the
// table's public operations; everything else the table needs to hear comes
// as a signal, which the table connects when it places the editor in a cell.
// The editor owns its pop-up view and frame.
class CKXCellEditor : public QLineEdit
{
    Q_OBJECT
public:
    explicit CKXCellEditor(QWidget *parent = nullptr);
    ~CKXCellEditor() override;

    void setValue(const QString &value) { setText(value); }
    QString value() const { return text(); }
    void setTriggerLength(int length) { m_triggerLength = length; }
    int triggerLength() const { return m_triggerLength; }
    void setPopHeight(int height);
    CKXEditTable *ownTable() const { return m_table; }
    QAbstractItemView *getPopWidget() const { return m_popView; }
    CKXCellEditorFrame *popFrame() const { return m_popFrame; }

    // Set up by the table when the editor is placed in a cell.
    void setCell(int row, int column, CKXEditTable *table);
    int row() const { return m_row; }
    int column() const { return m_column; }
    int chosenRow() const { return m_chosenRow; }
    void setPopWidget(QAbstractItemView *view, const QSize &popSize);

    void onBeginEdit();
    void onEndEdit();
    void doEndEdit(bool cancel);

signals:
    // The pop-up is about to show: the table fills or filters it now, before
    // its rows are counted (so only a direct connection will do).
    void sgFilterPopup(int column, const QString &text, CKXCellEditor *editor);
    // The editor's window asked its pop-ups to close; the edit ends next.
    void sgClosedByPopup();
    // Emitted from the destructor.
    void sgGone(CKXCellEditor *editor);

public slots:
    void onTextChanged(const QString &text);
    void onListItemClicked(QListWidgetItem *item);
    void onListItemEntered(QListWidgetItem *item);
    void onPopUpKey();
    void onPopReturnKey(int row);
    void onClosePopup();

protected:
    virtual CKXCellEditorFrame *getPop();
    void doPop();
    void selectPopRow(int row);
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showPopup();
    int popRowCount() const; // -1 for a view of unknown kind

    int m_row = -1;
    int m_column = -1;
    int m_chosenRow = -1;
    int m_triggerLength = 0;
    // Guarded: the frame's parent is the editor's window, which may go first.
    QPointer<QAbstractItemView> m_popView;
    CKXEditTable *m_table = nullptr;
    QPointer<CKXCellEditorFrame> m_popFrame;
    QSize m_popSize{-1, -1};
};
