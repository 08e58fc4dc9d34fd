#pragma once

#include <QListWidget>
#include <QStringList>

// The row list of the pop-ups. Down moves to the next row and stops at the
// last; Up on the first row clears the selection and emits sg_popUpKey;
// Return or a click emits sg_popReturnKey with the current row (-1: none).
class CPopUpListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit CPopUpListWidget(QWidget *parent = nullptr);

    // One CCompanyNameItemWidget row per entry.
    void addRowWidgets(const QList<QStringList> &rows);
    void removeAllRows();
    // Out of range clears the selection; the current row stays.
    void selectRow(int row);

signals:
    void sg_popUpKey();
    void sg_popReturnKey(int row);

public slots:
    void onListItemClicked(QListWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
