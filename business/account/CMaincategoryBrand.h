#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The table of chosen main categories: rows of [name, code]; columns delete
// button, row number, name. Qt::UserRole + 1 gives the code.
class CMaincategoryBrand : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int CodeRole = Qt::UserRole + 1;

    explicit CMaincategoryBrand(QObject *parent = nullptr);

    void InsertItem(const QStringList &row);
    void DelItem(int row);
    void DelItems();
    QStringList rowAt(int row) const { return m_rows.value(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QStringList> m_rows;
};
