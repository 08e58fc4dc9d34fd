/*
 * Checks three small contact widgets on their own: the checkable menu entry with picture, name and
 * badge, the member row, and the button cell for offline contacts. Group codes come from
 * DataContext, which initTestCase fills once for all tests. The widgets report clicks through
 * signals with a number for the button and a pointer to themselves, so the tests click in a known
 * order and compare the numbers.
 */
#include "business/contacts/CFriendGroupItem.h"
#include "business/contacts/CGroupMemberItemWidget.h"
#include "business/contacts/COfflineButtonWidget.h"

#include "business/api/records/OrganGroups.h"
#include "business/context/DataContext.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Finds a label by its place among the direct children, which for a menu entry is 0 picture, 1
// name and 2 badge. Adding a label before these shifts the numbers. An index past the end gives
// null.
QLabel *labelAt(QWidget &widget, int index)
{
    return widget.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).value(index);
}

QStringList visibleButtons(QWidget &widget)
{
    QStringList texts;
    for (QPushButton *button : widget.findChildren<QPushButton *>()) {
        if (!button->isHidden())
            texts << button->text();
    }
    return texts;
}

// Finds hidden buttons too, which memberRow needs for its hidden third button. Returns null when
// no text matches.
QPushButton *button(QWidget &widget, const QString &text)
{
    for (QPushButton *candidate : widget.findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

class tst_ContactRowWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuPictures_data();
    void menuPictures();
    void menuBadge_data();
    void menuBadge();
    void menuName();
    void memberRow_data();
    void memberRow();
    void offlineCell_data();
    void offlineCell();
};

// Maps ids 11 to 17 to group codes. Code XX has no picture of its own, and id 99 is left out on
// purpose of this map, so the two take different ways to the same default picture.
void tst_ContactRowWidgets::initTestCase()
{
    QMap<int, OrganGroups> groups;
    const QList<QPair<int, QString>> codes{{11, "GYS"}, {12, "KH"}, {13, "TH"}, {14, "HB"},
                                           {15, "WLJR"}, {16, "QT"}, {17, "XX"}};
    for (const auto &code : codes) {
        OrganGroups group;
        group.id = code.first;
        group.groupCode = code.second;
        groups.insert(group.id, group);
    }
    DataContext::setGroups(groups);
}

void tst_ContactRowWidgets::menuPictures_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("picture");

    QTest::newRow("new friends") << 1 << "group_newfriend.png";
    QTest::newRow("tags") << 2 << "group_tagmanager.png";
    QTest::newRow("managed groups") << 3 << "group_manageralliance.png";
    QTest::newRow("joined groups") << 4 << "group_joinalliance.png";
    QTest::newRow("collected merchants") << 5 << "collect.png";
    QTest::newRow("suppliers") << 11 << "group_gongyingshang.png";
    QTest::newRow("customers") << 12 << "group_kehu.png";
    QTest::newRow("peers") << 13 << "group_tonghang.png";
    QTest::newRow("partners") << 14 << "group_huoban.png";
    QTest::newRow("finance") << 15 << "group_jinrong.png";
    QTest::newRow("others") << 16 << "group_qita.png";
    QTest::newRow("unknown code") << 17 << "newfriends.png";
    QTest::newRow("unknown group") << 99 << "newfriends.png";
}

void tst_ContactRowWidgets::menuPictures()
{
    QFETCH(int, id);
    QFETCH(QString, picture);
    const QString path = QStringLiteral(":Resources/friendpage/") + picture;
    QCOMPARE(CFriendGroupItem::pictureFor(id), path);
    // A matching path is not enough: the picture must also be found in the resources and load, or
    // the entry would stay blank.
    QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    CFriendGroupItem item(id, QStringLiteral("分组"), 0);
    QCOMPARE(labelAt(item, 0)->pixmap(Qt::ReturnByValue).size(), QSize(26, 26));
}

void tst_ContactRowWidgets::menuBadge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << 0 << false << "";
    QTest::newRow("negative") << -3 << false << "";
    QTest::newRow("one") << 1 << true << "1";
    QTest::newRow("three digits") << 120 << true << "120";
}

void tst_ContactRowWidgets::menuBadge()
{
    QFETCH(int, count);
    QFETCH(bool, shown);
    QFETCH(QString, text);

    CFriendGroupItem item(1, QStringLiteral("添加好友"), 7);
    item.show();
    QLabel *badge = labelAt(item, 2);
    QVERIFY(badge->isHidden()); // a count given at construction waits for setCount
    QCOMPARE(item.size(), QSize(170, 46));
    QVERIFY(item.isCheckable());
    // The entry was built with 7 and shows no badge until this call. Counts of 0 and -3 keep the
    // badge hidden, yet count() still returns them unchanged.
    item.setCount(count);
    QCOMPARE(badge->isVisible(), shown);
    if (shown)
        QCOMPARE(badge->text(), text);
    QCOMPARE(badge->size(), QSize(20, 20));
    QCOMPARE(item.count(), count);
}

void tst_ContactRowWidgets::menuName()
{
    const QString longName = QStringLiteral("华东地区汽车配件批发零售供应商分组");
    QWidget host;
    CFriendGroupItem item(11, longName, 0, &host);
    QVERIFY(!item.parent());
    QLabel *name = labelAt(item, 1);
    // The constructor shortens a long name, so the label ends in an ellipsis (U+2026) and the tool
    // tip carries the full text. setName then puts its text on the label as given, count included,
    // while name() and the tool tip keep the original name.
    QVERIFY(name->text() != longName);
    QVERIFY(name->text().endsWith(QChar(0x2026)));
    QCOMPARE(shownToolTip(name->toolTip()), longName);
    item.setName(longName + QStringLiteral(" (12)"));
    QCOMPARE(name->text(), longName + QStringLiteral(" (12)"));
    QCOMPARE(shownToolTip(name->toolTip()), longName);
    QCOMPARE(item.name(), longName);
}

void tst_ContactRowWidgets::memberRow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("collected");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("third");

    QTest::newRow("enterprise") << 0 << false << "企业" << "选择员工";
    QTest::newRow("personal") << 1 << false << "个人" << "选择员工";
    // Only mode 0 reads 企业; 5 is treated like 1 and reads 个人. The collected flag turns the third
    // button from 选择员工 into 取消收藏.
    QTest::newRow("other mode, collected") << 5 << true << "个人" << "取消收藏";
}

void tst_ContactRowWidgets::memberRow()
{
    QFETCH(int, mode);
    QFETCH(bool, collected);
    QFETCH(QString, tag);
    QFETCH(QString, third);

    const QString name = QStringLiteral("宁波顺达汽车配件有限公司宁波顺达汽车配件有限公司");
    CGroupMemberItemWidget row(QStringLiteral("808"), name, mode, 1, collected);
    row.resize(900, 42);
    row.show();
    QCOMPARE(row.organId(), QStringLiteral("808"));
    QCOMPARE(row.height(), 42);
    QCOMPARE(row.collectId(), 0);
    row.setCollectId(33);
    QCOMPARE(row.collectId(), 33);
    QCOMPARE(row.findChild<QLabel *>(QStringLiteral("labelAccountType"))->text(), tag);
    QPushButton *chooser = button(row, third);
    QVERIFY(chooser);
    QVERIFY(chooser->isHidden());
    // The name button is as wide as the name.
    QFont font = row.font();
    // The expected width is measured with the row's font at 14 pixels, so it follows whatever font
    // the machine has.
    font.setPixelSize(14);
    QCOMPARE(button(row, name)->width(), QFontMetrics(font).horizontalAdvance(name));

    QSignalSpy clicks(&row, &CGroupMemberItemWidget::sgItemClicked);
    row.findChild<QPushButton *>(QStringLiteral("btnChat"))->click();
    button(row, name)->click();
    // click() asks only whether a button is enabled, so it works on this hidden one too. The
    // numbers name the button and not the order: chat sends 1, the name 3 and the third button 2.
    chooser->click();
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(clicks.at(0).at(0).toInt(), 1);
    QCOMPARE(clicks.at(1).at(0).toInt(), 3);
    QCOMPARE(clicks.at(2).at(0).toInt(), 2);
    QCOMPARE(clicks.at(0).at(1).value<QWidget *>(), &row);
}

void tst_ContactRowWidgets::offlineCell_data()
{
    QTest::addColumn<QString>("groupCode");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("customers") << "KH" << QStringList({"企业账户", "编辑", "删除"}) << QList<int>({3, 1, 2});
    QTest::newRow("suppliers") << "GYS" << QStringList({"编辑", "删除"}) << QList<int>({1, 2});
    // The code is compared with its case: kh gets the two common buttons, and only KH adds 企业账户.
    QTest::newRow("code in lower case") << "kh" << QStringList({"编辑", "删除"}) << QList<int>({1, 2});
}

void tst_ContactRowWidgets::offlineCell()
{
    QFETCH(QString, groupCode);
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, codes);

    COfflineButtonWidget cell(groupCode, QStringLiteral("4001"));
    QCOMPARE(cell.organId(), QStringLiteral("4001"));
    QCOMPARE(visibleButtons(cell), buttons);
    QSignalSpy clicks(&cell, &COfflineButtonWidget::sgItemButtonClick);
    // Clicks in the order shown, so for customers the numbers arrive as 3, 1, 2.
    for (const QString &text : buttons)
        button(cell, text)->click();
    QList<int> emitted;
    for (const QList<QVariant> &click : clicks) {
        emitted << click.at(0).toInt();
        QCOMPARE(click.at(1).value<QWidget *>(), &cell);
    }
    QCOMPARE(emitted, codes);
    // Called directly the slot has no sender() to tell which button was pressed, so it must emit
    // nothing and the count stays as it was.
    cell.onItemClick(); // no sender: nothing
    QCOMPARE(clicks.count(), codes.size());
}

QTEST_MAIN(tst_ContactRowWidgets)
#include "tst_ContactRowWidgets.moc"
