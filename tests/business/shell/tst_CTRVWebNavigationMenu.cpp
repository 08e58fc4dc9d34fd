/*
 * Feeds groups of items to the navigation menu through setMenus and checks what comes out: its
 * size, its child buttons and the ids carried by sg_menuchange. The groups come from one helper
 * that numbers items in sequence, so an expected id or label can be worked out from the first id.
 */
#include "business/shell/CTRVWebNavigationMenu.h"

#include <QtTest>

#include <QCheckBox>
#include <QPushButton>

using Group = CTRVWebNavigationMenu::Group;
// Lets QVariant hold the list, which the addColumn and QFETCH calls below depend on.
Q_DECLARE_METATYPE(QList<Group>)

namespace {

// The first item is the header and takes firstId; the entries follow it. group(10, 2) gives a
// header 10 and entries 11 and 12.
Group group(int firstId, int entries)
{
    Group items{{firstId, QStringLiteral("分组%1").arg(firstId), QString()}};
    for (int i = 1; i <= entries; ++i)
        items << NavigationMenuItem{firstId + i, QStringLiteral("应用%1").arg(firstId + i), QString()};
    return items;
}

} // namespace

// The navigation menu: its height from the groups, entries reported by id,
// headers never reported, and a new list replacing the old entries.
class tst_CTRVWebNavigationMenu : public QObject
{
    Q_OBJECT
private slots:
    void height_data();
    void height();
    void entriesReportTheirIds();
    void newListReplacesEntries();
};

void tst_CTRVWebNavigationMenu::height_data()
{
    QTest::addColumn<QList<Group>>("groups");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("entries"); // check boxes

    QTest::newRow("no groups") << QList<Group>() << 41 << 0;
    QTest::newRow("header only") << QList<Group>({group(1, 0)}) << 28 + 41 << 0;
    // Two headers, four entries and the fixed part: 2 * 28 + 4 * 32 + 41 = 225.
    QTest::newRow("two groups of three") << QList<Group>({group(1, 2), group(10, 2)}) << 225 << 4;
    QTest::newRow("an empty group counts nothing") << QList<Group>({Group(), group(1, 1)}) << 28 + 32 + 41 << 1;
}

void tst_CTRVWebNavigationMenu::height()
{
    QFETCH(QList<Group>, groups);
    QFETCH(int, height);
    QFETCH(int, entries);
    CTRVWebNavigationMenu menu;
    menu.setMenus(groups);
    QCOMPARE(menu.height(), height);
    QCOMPARE(menu.width(), 104);
    QCOMPARE(menu.findChildren<QCheckBox *>().size(), entries);
}

void tst_CTRVWebNavigationMenu::entriesReportTheirIds()
{
    CTRVWebNavigationMenu menu;
    Group items = group(1, 2);
    // Gives the entry with id 3 a picture that does not exist; it must still be created and report
    // its id.
    items[2].icon = QStringLiteral(":/no/such/picture.png");
    menu.setMenus({items});
    menu.show();
    QSignalSpy changes(&menu, &CTRVWebNavigationMenu::sg_menuchange);

    QPushButton *header = menu.findChild<QPushButton *>();
    QVERIFY(!header->isEnabled());
    QTest::mouseClick(header, Qt::LeftButton);
    QVERIFY(changes.isEmpty());

    const QList<QCheckBox *> entries = menu.findChildren<QCheckBox *>();
    // Clicked in reverse order, so the ids must arrive as 3, then 2. The header holds id 1, which
    // puts entry 0 at id 2.
    QTest::mouseClick(entries.at(1), Qt::LeftButton);
    QTest::mouseClick(entries.at(0), Qt::LeftButton);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).first().toInt(), 3);
    QCOMPARE(changes.at(1).first().toInt(), 2);
    // At most one entry is checked: the last one clicked.
    QVERIFY(entries.at(0)->isChecked());
    QVERIFY(!entries.at(1)->isChecked());
}

void tst_CTRVWebNavigationMenu::newListReplacesEntries()
{
    CTRVWebNavigationMenu menu;
    menu.setMenus({group(1, 3)});
    QPointer<QCheckBox> old = menu.findChildren<QCheckBox *>().first();
    menu.setMenus({group(20, 1)});
    // No event loop runs after the second setMenus, so the old entries must be destroyed within
    // the call; a deferred delete would leave this pointer set.
    QVERIFY(old.isNull());
    const QList<QCheckBox *> entries = menu.findChildren<QCheckBox *>();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first()->text(), QStringLiteral("应用21"));
    QCOMPARE(menu.height(), 28 + 32 + 41);
}

QTEST_MAIN(tst_CTRVWebNavigationMenu)
#include "tst_CTRVWebNavigationMenu.moc"
