#pragma once

#include <QTableWidget>

class CKXCellEditor;

// Table of choices shown under a CKXCellEditor; a derived edit table fills it.
class CPopTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit CPopTableWidget(QWidget *parent = nullptr);
    ~CPopTableWidget() override;

    void setEditor(CKXCellEditor *editor) { m_editor = editor; }
    CKXCellEditor *editor() const { return m_editor; }

signals:
    void popUpKey();
    void popReturnKey(int row); // -1 when there is no current row

public slots:
    void onListItemClicked(QTableWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CKXCellEditor *m_editor = nullptr;
};
