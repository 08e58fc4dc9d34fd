#pragma once

#include <QListWidget>

class CKXCellEditor;

// List of choices shown under a CKXCellEditor.
class CPopListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit CPopListWidget(QWidget *parent = nullptr);
    ~CPopListWidget() override;

    void setEditor(CKXCellEditor *editor) { m_editor = editor; }
    CKXCellEditor *editor() const { return m_editor; }

signals:
    void popUpKey();              // Up on the first row: typing goes back to the editor
    void popReturnKey(int row);   // a choice was taken

public slots:
    void onListItemClicked(QListWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CKXCellEditor *m_editor = nullptr;
};
