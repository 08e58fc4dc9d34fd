#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QStringList>

// A flat table model of text rows with a check flag per row and one font for
// cells and headers. It answers only the font and the check flag; derived
// models fill the column titles and decide how the row texts are shown.
class CKXAbstractTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Role under which the row's check flag is read and written.
    static constexpr int kCheckRole = Qt::UserRole + 218; // 474

    CKXAbstractTableModel(const QFont &font, QObject *parent = nullptr);
    ~CKXAbstractTableModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void InsertItem(const QStringList &row);      // appended, unchecked
    void InsertItemfront(const QStringList &row); // at the top, unchecked
    void InsertItems(const QList<QStringList> &rows); // replaces all rows
    void DelItem(int row);
    void DelItems();
    void UpdateItems();

protected:
    QStringList m_titles;
    QList<QStringList> m_rows;
    QList<bool> m_checks;
    QFont m_font;
};
