/*
 * Checks how CKXTreeItem objects compare and sort, how titles yield abbreviations, and how CKXTree
 * binds a row to its widget. The order rests on two values: the item type selects a group, and
 * within some groups the abbreviation decides. Setting a title also sets the abbreviation, so
 * titles drive the sort indirectly. Adding an item does not sort; that takes an explicit
 * sortItems() call.
 */
#include "ui/CKXTree.h"

#include "ui/CKXTreeContentWidget.h"
#include "ui/CKXTreeItem.h"
#include "ui/ITreeItemWidgetData.h"

#include <QtTest>

namespace {

class CountingWidget : public CKXTreeContentWidget
{
public:
    // Counts refreshes, so a test can tell which row's widget an update reached.
    int updates = 0;
    void updateContent() override { ++updates; }
};

} // namespace

class tst_CKXTree : public QObject
{
    Q_OBJECT
private slots:
    void order_data();
    void order();
    void sortByTypeAndInitials();
    void abbreviationAndTitle();
    void addTreeItemBindsAndDoesNotSort();
    void itemRow();
};

void tst_CKXTree::order_data()
{
    QTest::addColumn<int>("typeA");
    QTest::addColumn<QString>("abbrA");
    QTest::addColumn<int>("typeB");
    QTest::addColumn<QString>("abbrB");
    QTest::addColumn<bool>("aBeforeB");
    QTest::addColumn<bool>("bBeforeA");

    // Types 0 to 3 form one group, so B precedes C although its type number is higher.
    QTest::newRow("group 0-3 by abbreviation") << 2 << "B" << 0 << "C" << true << false;
    QTest::newRow("3 before 5 whatever the text") << 3 << "Z" << 5 << "A" << true << false;
    QTest::newRow("group 5+ by abbreviation") << 7 << "A" << 5 << "B" << true << false;
    // Neither item is less than the other, so type 4 items have no order among themselves.
    QTest::newRow("type 4 items are equal") << 4 << "A" << 4 << "B" << false << false;
    QTest::newRow("4 after the first group") << 3 << "Z" << 4 << "A" << true << false;
    QTest::newRow("-3 among themselves") << -3 << "A" << -3 << "B" << true << false;
    QTest::newRow("negative types first") << -3 << "Z" << 0 << "A" << true << false;
    // Different negative types compare by number, -5 before -3, and the text plays no part.
    QTest::newRow("other negatives by type") << -5 << "Z" << -3 << "A" << true << false;
    // Z is 0x5A and a is 0x61, so upper case comes first.
    QTest::newRow("code units, not locale") << 0 << "Z" << 0 << "a" << true << false;
}

void tst_CKXTree::order()
{
    QFETCH(int, typeA);
    QFETCH(QString, abbrA);
    QFETCH(int, typeB);
    QFETCH(QString, abbrB);
    QFETCH(bool, aBeforeB);
    QFETCH(bool, bBeforeA);

    CKXTree tree;
    // Parented to the tree, which deletes its items when it goes out of scope.
    auto *a = new CKXTreeItem(&tree);
    auto *b = new CKXTreeItem(&tree);
    a->setItemIdentify(typeA, QStringLiteral("a"));
    b->setItemIdentify(typeB, QStringLiteral("b"));
    a->setData(0, CKXTreeItem::kAbbreviationRole, abbrA);
    b->setData(0, CKXTreeItem::kAbbreviationRole, abbrB);
    // Compared in both directions, because only that tells equal items from items in reverse
    // order.
    QCOMPARE(*a < *b, aBeforeB);
    QCOMPARE(*b < *a, bBeforeA);
}

void tst_CKXTree::sortByTypeAndInitials()
{
    CKXTree tree;
    const struct
    {
        int type;
        const char *title;
    } entries[] = {
        {5, "北京分部"}, {0, "张三"}, {-3, "新的朋友"}, {1, "爱丽丝"}, {0, "Bob"}, {4, "群聊"}, {6, "欧洲组"},
    };
    for (const auto &entry : entries) {
        auto *item = new CKXTreeItem(&tree);
        item->setItemIdentify(entry.type, QString::fromUtf8(entry.title));
        item->setTitleText(QString::fromUtf8(entry.title));
    }
    // The entries were added in mixed order and stay that way until this call.
    tree.sortItems(0, Qt::AscendingOrder);
    QStringList shown;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        shown << static_cast<CKXTreeItem *>(tree.topLevelItem(i))->getItemText();
    // -3 first; 0-3 by initials (AL, BOB, ZS); type 4; 5+ by initials (BJFB, OZZ).
    QCOMPARE(shown, (QStringList{QStringLiteral("新的朋友"), QStringLiteral("爱丽丝"), QStringLiteral("Bob"),
                                 QStringLiteral("张三"), QStringLiteral("群聊"), QStringLiteral("北京分部"),
                                 QStringLiteral("欧洲组")}));
}

void tst_CKXTree::abbreviationAndTitle()
{
    CKXTree tree;
    auto *item = new CKXTreeItem(&tree);
    item->setItemAbbreviation(QStringLiteral("abc"));
    QCOMPARE(item->getItemAbbreviation(), QStringLiteral("ABC"));
    item->setTitleText(QStringLiteral("中国abc123,"));
    // Each ideograph gives its pinyin initial, Latin letters become upper case, digits stay and
    // the comma is dropped. The abbreviation set earlier is overwritten.
    QCOMPARE(item->getItemAbbreviation(), QStringLiteral("ZGABC123"));
    QCOMPARE(item->getItemText(), QStringLiteral("中国abc123,"));
    QCOMPARE(item->getItemTitleText(), item->getItemText());
    // The raw role numbers are checked next to the getters, so code reading the item data by
    // number sees the same values.
    QCOMPARE(item->data(0, 267).toString(), item->getItemText());
    item->setItemIcon(QStringLiteral("a.png"));
    QCOMPARE(item->data(0, 266).toString(), QStringLiteral("a.png"));
    item->setItemIdentify(3, QStringLiteral("id-1"));
    QCOMPARE(item->data(0, 257).toInt(), 3);
    QCOMPARE(item->data(0, 258).toString(), QStringLiteral("id-1"));
    QCOMPARE(item->data(0, 259).toString(), QStringLiteral("ZGABC123"));
}

void tst_CKXTree::addTreeItemBindsAndDoesNotSort()
{
    CKXTree tree;
    tree.resize(240, 400);
    auto *first = new CountingWidget;
    auto *second = new CountingWidget;
    CKXTreeItem *b = tree.addTreeItem(1, QStringLiteral("b"), first, 40);
    b->setItemAbbreviation(QStringLiteral("B"));
    CKXTreeItem *a = tree.addTreeItem(1, QStringLiteral("a"), second, 50);
    // Would sort before B, yet the item stays in row 1 because nothing sorts on its own.
    a->setItemAbbreviation(QStringLiteral("A"));
    QCOMPARE(tree.topLevelItem(1), a); // last until the client sorts
    QCOMPARE(second->getTreeItem(), a);
    QCOMPARE(second->getTree(), &tree);
    QCOMPARE(a->getItemType(), 1);
    QCOMPARE(a->getItemIdentify(), QStringLiteral("a"));
    QCOMPARE(a->sizeHint(0).height(), 50);
    a->update();
    QCOMPARE(second->updates, 1);
    // Only the widget bound to the updated item is refreshed.
    QCOMPARE(first->updates, 0);
}

void tst_CKXTree::itemRow()
{
    CKXTree tree;
    auto *top = new CKXTreeItem(&tree);
    auto *other = new CKXTreeItem(&tree);
    auto *child = new CKXTreeItem(top);
    // The cast picks the constructor overload, since a bare nullptr could match more than one. The
    // item belongs to no tree.
    CKXTreeItem loose(static_cast<QTreeWidget *>(nullptr));
    QCOMPARE(top->getItemRow(), 0);
    QCOMPARE(other->getItemRow(), 1);
    // Only top-level items have a row; a child gives -1, just like an item outside a tree.
    QCOMPARE(child->getItemRow(), -1);
    QCOMPARE(loose.getItemRow(), -1);
}

QTEST_MAIN(tst_CKXTree)
#include "tst_CKXTree.moc"
