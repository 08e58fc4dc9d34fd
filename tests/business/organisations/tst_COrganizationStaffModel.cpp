/*
 * Feeds a three-column staff table model with rows of texts and reads it back through the ordinary
 * Qt item-model calls. One case runs insertions and removals under Qt's model tester, a
 * data-driven one compares single roles of a full and a short row, and the last asks about a row
 * that has been removed. Each case builds its own model, so nothing carries over between them.
 */
#include "business/organisations/COrganizationStaffModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QtTest>

class tst_COrganizationStaffModel : public QObject
{
    Q_OBJECT
private slots:
    void modelIsSound();
    void roles_data();
    void roles();
    void pastTheLastRow();
};

void tst_COrganizationStaffModel::modelIsSound()
{
    COrganizationStaffModel model;
    // Attached while the model is still empty, because the tester listens to its signals: each
    // change below is then checked as it happens.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.InsertItems({{"张三", "u1", "13800000001", "销售", "11"}, {"李四", "u2", "13800000002"}});
    model.InsertItem({"王五", "u3", "13800000003", "", "13"});
    model.DelItem(0);
    model.InsertItemfront({"赵六"});
    model.setData(model.index(0, 0), 60, Qt::SizeHintRole);
    model.DelItems();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("电话"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("操作"));
}

void tst_COrganizationStaffModel::roles_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("full");  // row of five texts
    QTest::addColumn<QVariant>("brief"); // row of three texts

    // An invalid QVariant, expected where the short row lacks the text or the column shows
    // nothing.
    const QVariant none;
    QTest::newRow("contact id") << 0 << int(Qt::UserRole + 1) << QVariant("11") << none;
    QTest::newRow("name") << 2 << int(Qt::UserRole + 2) << QVariant("张三") << QVariant("李四");
    QTest::newRow("user") << 1 << int(Qt::UserRole + 3) << QVariant("u1") << QVariant("u2");
    QTest::newRow("text colour, any column") << 2 << int(Qt::UserRole + 5) << QVariant("#222222")
                                             << QVariant("#222222");
    // 7 is what the model reports before setUserType() is called; pastTheLastRow() sets 3 and
    // reads the same role.
    QTest::newRow("kind") << 0 << int(Qt::UserRole + 18) << QVariant(7) << QVariant(7);
    QTest::newRow("extra text") << 1 << int(Qt::UserRole + 31) << QVariant("销售") << none;
    QTest::newRow("phone shown in column 1") << 1 << int(Qt::DisplayRole) << QVariant("13800000001")
                                             << QVariant("13800000002");
    QTest::newRow("nothing shown in column 0") << 0 << int(Qt::DisplayRole) << none << none;
    // 132 is Qt::AlignCenter: AlignHCenter (4) plus AlignVCenter (128).
    QTest::newRow("column 1 centred") << 1 << int(Qt::TextAlignmentRole) << QVariant(132) << QVariant(132);
    QTest::newRow("check flag from the base") << 0 << int(Qt::UserRole + 8) << QVariant(false) << QVariant(false);
}

void tst_COrganizationStaffModel::roles()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, full);
    QFETCH(QVariant, brief);

    COrganizationStaffModel model;
    // The texts go in by position: name, user, phone, extra text, contact id. The second row stops
    // after the phone.
    model.InsertItems({{"张三", "u1", "13800000001", "销售", "11"}, {"李四", "u2", "13800000002"}});
    QCOMPARE(model.data(model.index(0, column), role), full);
    QCOMPARE(model.data(model.index(1, column), role), brief);
}

void tst_COrganizationStaffModel::pastTheLastRow()
{
    COrganizationStaffModel model;
    model.InsertItem({"张三", "u1", "13800000001"});
    const QModelIndex column1 = model.index(0, 1);
    QCOMPARE(model.data(column1, Qt::ForegroundRole).value<QBrush>(), QBrush(QColor("#222222")));
    model.setUserType(3);
    QCOMPARE(model.data(column1, Qt::UserRole + 18).toInt(), 3);
    // An index made for a row that is gone answers nothing.
    const QModelIndex gone = model.index(0, 1);
    // The index is a plain value and still says row 0, column 1 after this, so the model has to
    // check the row itself.
    model.DelItems();
    for (int role : {int(Qt::DisplayRole), int(Qt::UserRole + 5), int(Qt::ForegroundRole), int(Qt::FontRole)})
        QVERIFY(!model.data(gone, role).isValid());
}

QTEST_MAIN(tst_COrganizationStaffModel)
#include "tst_COrganizationStaffModel.moc"
