#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// Base of the client's simple string tables: a row is a list of texts whose
// positions the subclass gives meaning, and every row also carries a check
// flag (role UserRole + 8), a second flag (UserRole + 22) and a height
// (SizeHintRole). The whole table has one font and centred column titles.
//
// A subclass fills m_headerLabels in its constructor, answers the roles of its
// own layout in data() and hands every other role to this class. For
// getAvatar() it answers UserRole + 1 (the contact id) and UserRole + 18 (the
// row's kind). GUI thread only.
class CFriendDataBaseModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CFriendDataBaseModel(QObject *parent = nullptr);
    ~CFriendDataBaseModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Takes the height, the check flag and the second flag; false for any
    // other role. Signals the whole row, even for an unchanged value.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void InsertItems(const QList<QStringList> &rows); // replaces the whole content
    void InsertItem(const QStringList &row);          // at the end
    void InsertItemfront(const QStringList &row);     // at the top
    void DelItem(int row);                            // a row out of range is ignored
    void DelItems();
    void updateItems(); // every cell is signalled changed

    // The local picture of the row's contact, or a default picture.
    QString getAvatar(const QModelIndex &index) const;

    void setUserType(int type);
    void setUsualHeight(int height); // for rows inserted later

protected:
    // Position of a row's list as a value; invalid past its end.
    static QVariant rowField(const QStringList &row, int position);
    // The look of the numbered choice tables: dark text, column 1 numbers
    // the rows, the textColumns columns from 2 on show the row's first
    // fields, left-aligned. Invalid for what it does not decide.
    static QVariant numberedTextData(const QModelIndex &index, const QStringList &row, int role, int textColumns);

    int m_userType = 7;
    int m_usualHeight = 50;
    QStringList m_headerLabels;
    QList<QStringList> m_rows;
    QList<bool> m_checked;
    QList<bool> m_second;
    QList<int> m_heights;

private:
    // Every cell and header asks for it while painting: one font, made once,
    // keeps the engine Qt found for it instead of looking it up again for a
    // new font each time.
    QFont m_font;
};
