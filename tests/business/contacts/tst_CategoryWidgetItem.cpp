/*
 * Checks a list row made of a name and one button: the kind given at construction picks the
 * button's tool tip and picture, and a click reports the row through a signal that carries the
 * name, both numbers and the row itself.
 */
#include "business/contacts/CategoryWidgetItem.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_CategoryWidgetItem : public QObject
{
    Q_OBJECT
private slots:
    void buttonKind_data();
    void buttonKind();
    void clickReportsTheRow();
};

void tst_CategoryWidgetItem::buttonKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("image");

    QTest::newRow("add") << 0 << "添加" << "add-normal.png";
    QTest::newRow("expand") << 1 << "展开" << "expand-normal.png";
    QTest::newRow("delete") << 2 << "删除" << "del-normal.png";
    // Only 0 and 1 have looks of their own; 2 and an unknown value such as -5 both end up as the
    // delete button.
    QTest::newRow("any other kind") << -5 << "删除" << "del-normal.png";
}

void tst_CategoryWidgetItem::buttonKind()
{
    QFETCH(int, kind);
    QFETCH(QString, toolTip);
    QFETCH(QString, image);

    QWidget parent;
    CategoryWidgetItem item(QStringLiteral("一个很长很长很长很长很长很长的品类名称"), 8, 2, kind, &parent);
    QVERIFY(!item.parent()); // the list row adopts it
    QCOMPARE(item.button()->toolTip(), toolTip);
    QVERIFY(item.button()->styleSheet().contains(image));
    QCOMPARE(item.size(), QSize(172, 30)); // a long name does not grow the row
    QCOMPARE(item.nameLabel()->text(), QStringLiteral("一个很长很长很长很长很长很长的品类名称"));
}

void tst_CategoryWidgetItem::clickReportsTheRow()
{
    CategoryWidgetItem item(QString(), 41, 3, 1, nullptr);
    QCOMPARE(item.nameLabel()->text(), QString());
    QSignalSpy clicked(&item, &CategoryWidgetItem::dealWithBtnOperation);
    item.button()->click();
    item.button()->click();
    QCOMPARE(clicked.count(), 2);
    // The arguments repeat what the constructor got, here an empty name, 41 and 3, and add the
    // row's pointer, so a receiver can tell which row was pressed.
    for (const QList<QVariant> &args : clicked) {
        QCOMPARE(args.at(0).toString(), QString());
        QCOMPARE(args.at(1).toInt(), 41);
        QCOMPARE(args.at(2).toInt(), 3);
        QCOMPARE(args.at(3).value<CategoryWidgetItem *>(), &item);
    }
}

QTEST_MAIN(tst_CategoryWidgetItem)
#include "tst_CategoryWidgetItem.moc"
