#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariant>

// Keywords with one value each: the display role gives the key, Qt::UserRole
// the value.
class CSearchKeyListModel : public QAbstractListModel
{
public:
    explicit CSearchKeyListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void appendKey(const QString &key, const QVariant &value);
    void appendKeys(const QStringList &keys);
    // Within the rows only: these never append.
    void insertKey(int row, const QString &key, const QVariant &value);
    void insertKeys(int row, const QStringList &keys);
    void removeKey(int row);

private:
    QStringList m_keys;
    QList<QVariant> m_values;
};
