#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// A table model over rows of texts, the base of the account forms' choice
// tables; subclasses say which text shows in which column.
class CTextRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    void InsertItem(const QStringList &row);
    void DelItem(int row); // out of range: nothing
    void DelItems();
    QStringList rowAt(int row) const { return m_rows.value(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    CTextRowsModel(QStringList headers, QObject *parent);

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
};
