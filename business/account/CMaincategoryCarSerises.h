#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The table of chosen car series: rows of [maker name, series name, "",
// maker id, series id]; columns delete button, row number, maker, series.
// Qt::UserRole + 1 gives item 2, + 19 the maker id, + 20 the series id.
class CMaincategoryCarSerises : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int MakerIdRole = Qt::UserRole + 19;
    static constexpr int SeriesIdRole = Qt::UserRole + 20;

    explicit CMaincategoryCarSerises(QObject *parent = nullptr);

    void InsertItem(const QStringList &row);
    void DelItem(int row);
    void DelItems();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QStringList> m_rows;
};
