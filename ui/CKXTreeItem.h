#pragma once

#include <QString>
#include <QTreeWidgetItem>

// The client names the item types; this library only groups them for sorting.
using FriendItemType = int;

// An item of CKXTree. Its data lives in column 0 under fixed roles (below),
// which the client reads as well. Items sort by type group, and inside the
// groups 0-3, 5 and above, and -3 by their abbreviation.
class CKXTreeItem : public QTreeWidgetItem
{
public:
    static constexpr int kTypeRole = Qt::UserRole + 1;         // 257
    static constexpr int kIdentifyRole = Qt::UserRole + 2;     // 258
    static constexpr int kAbbreviationRole = Qt::UserRole + 3; // 259
    static constexpr int kIconRole = Qt::UserRole + 10;        // 266
    static constexpr int kTextRole = Qt::UserRole + 11;        // 267

    explicit CKXTreeItem(QTreeWidget *tree);    // appended as a top-level item
    explicit CKXTreeItem(QTreeWidgetItem *parent); // appended as a child
    CKXTreeItem(const CKXTreeItem &other);
    CKXTreeItem &operator=(const CKXTreeItem &other);
    ~CKXTreeItem() override;

    void setItemIdentify(const QString &identify);
    void setItemIdentify(FriendItemType type, const QString &identify);
    QString getItemIdentify() const;
    int getItemType() const; // 0 when unset
    QString getItemAbbreviation() const;
    QString getItemIcon() const;
    QString getItemText() const;
    QString getItemTitleText() const;

    void setItemAbbreviation(const QString &abbreviation); // stored upper-cased
    void setTitleText(const QString &text); // abbreviation = pinyin initials of text
    void setItemText(const QString &text);
    void setItemIcon(const QString &path);
    void setItemToolTip(const QString &tip);
    void setItemEnable(bool enable);
    void setItemHeight(int height); // the item must belong to a tree
    int getItemRow() const;         // -1 when not a top-level item of a tree
    void update();

    bool operator<(const QTreeWidgetItem &other) const override;
};
