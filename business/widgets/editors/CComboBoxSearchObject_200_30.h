#pragma once

#include "business/widgets/editors/CComboBoxSearch.h"

#include <QVariant>

// The searchable drop-down of the forms, 200 by 30 px. A click on the edit
// or the button opens (or closes) the pop-up of at most ten visible rows;
// an empty or disabled combo does not open. setCurrentIndex emits
// currentIndexChanged on every call that finds a row, also for the current one.
class CComboBoxSearchObject_200_30 : public CComboBoxSearch<200, 30>
{
    Q_OBJECT
public:
    explicit CComboBoxSearchObject_200_30(QWidget *parent = nullptr);

    int currentIndex() const;
    // Out of range: row 0. No rows: nothing.
    void setCurrentIndex(int index);
    QString currentText() const;
    void addItem(const QString &text, const QVariant &data = QVariant());
    void addItems(const QStringList &texts);
    void insertItem(int index, const QString &text, const QVariant &data = QVariant());
    void setItemData(int index, const QVariant &value, int role = Qt::UserRole);
    QVariant itemData(int index, int role = Qt::UserRole) const;
    void setEnabled(bool enabled);

signals:
    void currentIndexChanged(int index);

public slots:
    // Removes every row; the shown text stays.
    void clear();
    void hidePopup();

protected slots:
    void on_showPopupData();
    void on_doClosePopup() {}
    void on_popUpKey() {}
    void on_popReturnKey(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
