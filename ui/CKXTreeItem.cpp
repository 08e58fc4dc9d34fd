/*
 * Keeps what an item shows and sorts by in the data roles of column 0, so an item has no fields of
 * its own. The setters only store values; update() is what calls updateContent() on the widget in
 * column 0. Sorting reads the type and abbreviation roles, so changing either changes where the
 * item belongs.
 */
#include "ui/CKXTreeItem.h"

#include "ui/CKXTreeContentWidget.h"
#include "ui/KXUiUtils.h"

#include <QTreeWidget>

namespace {

// The type groups whose members sort among themselves by abbreviation.
int sortGroup(int type)
{
    if (type >= 0 && type <= 3)
        return 0;
    if (type >= 5)
        return 1;
    if (type == -3)
        return 2;
    // Type 4 and the negative types other than -3 are in no group and compare by number alone.
    return -1;
}

} // namespace

CKXTreeItem::CKXTreeItem(QTreeWidget *tree)
    : QTreeWidgetItem(tree)
{
}

CKXTreeItem::CKXTreeItem(QTreeWidgetItem *parent)
    : QTreeWidgetItem(parent)
{
}

// The copy takes the data but belongs to no tree until it is inserted into one.
CKXTreeItem::CKXTreeItem(const CKXTreeItem &other)
    : QTreeWidgetItem(other)
{
}

CKXTreeItem &CKXTreeItem::operator=(const CKXTreeItem &other)
{
    QTreeWidgetItem::operator=(other);
    return *this;
}

CKXTreeItem::~CKXTreeItem() = default;

void CKXTreeItem::setItemIdentify(const QString &identify)
{
    setData(0, kIdentifyRole, identify);
}

void CKXTreeItem::setItemIdentify(FriendItemType type, const QString &identify)
{
    setItemIdentify(identify);
    setData(0, kTypeRole, type);
}

QString CKXTreeItem::getItemIdentify() const
{
    return data(0, kIdentifyRole).toString();
}

int CKXTreeItem::getItemType() const
{
    return data(0, kTypeRole).toInt();
}

QString CKXTreeItem::getItemAbbreviation() const
{
    return data(0, kAbbreviationRole).toString();
}

QString CKXTreeItem::getItemIcon() const
{
    return data(0, kIconRole).toString();
}

QString CKXTreeItem::getItemText() const
{
    return data(0, kTextRole).toString();
}

QString CKXTreeItem::getItemTitleText() const
{
    return getItemText();
}

void CKXTreeItem::setItemAbbreviation(const QString &abbreviation)
{
    setData(0, kAbbreviationRole, abbreviation.toUpper());
}

void CKXTreeItem::setTitleText(const QString &text)
{
    // This replaces an abbreviation set earlier, so a custom one must be set after the title.
    // setItemText() changes the text and leaves the sort key alone.
    setData(0, kAbbreviationRole, ToChineseSpell(text));
    setData(0, kTextRole, text);
}

void CKXTreeItem::setItemText(const QString &text)
{
    setData(0, kTextRole, text);
}

void CKXTreeItem::setItemIcon(const QString &path)
{
    setData(0, kIconRole, path);
}

void CKXTreeItem::setItemToolTip(const QString &tip)
{
    setToolTip(0, PlainToolTip(tip));
}

void CKXTreeItem::setItemEnable(bool enable)
{
    setDisabled(!enable);
}

void CKXTreeItem::setItemHeight(int height)
{
    QTreeWidget *tree = treeWidget();
    // The width is read once, here; resizing the tree later does not change the hint.
    setSizeHint(0, QSize(tree ? tree->width() : 0, height));
}

int CKXTreeItem::getItemRow() const
{
    QTreeWidget *tree = treeWidget();
    if (!tree || parent())
        return -1;
    return tree->indexOfTopLevelItem(const_cast<CKXTreeItem *>(this));
}

void CKXTreeItem::update()
{
    QTreeWidget *tree = treeWidget();
    if (!tree)
        return;
    if (auto *widget = qobject_cast<CKXTreeContentWidget *>(tree->itemWidget(this, 0)))
        widget->updateContent();
}

bool CKXTreeItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *item = dynamic_cast<const CKXTreeItem *>(&other);
    if (!item)
        return QTreeWidgetItem::operator<(other);
    const int type = getItemType();
    const int otherType = item->getItemType();
    const int group = sortGroup(type);
    // Types 3 and 1 share a group, so 3 with "AB" sorts before 1 with "CD"; types 3 and 5 do not,
    // so 3 comes first whatever the abbreviations. Each group is an unbroken range of types, which
    // keeps the two rules from contradicting each other.
    if (group >= 0 && group == sortGroup(otherType))
        return getItemAbbreviation() < item->getItemAbbreviation();
    return type < otherType;
}
