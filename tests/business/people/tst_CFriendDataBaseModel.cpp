/*
 * Checks a flat table model through a small subclass that supplies ids, names and kinds. Each test
 * builds its own model, changes rows through the public operations, and then reads ids, flags and
 * heights back through data() or counts the signals sent. The avatar test also needs the shared
 * platform context, which initTestCase sets up before any test runs and which avatar() fills with
 * companies and users.
 */
#include "business/people/CFriendDataBaseModel.h"

#include "business/conversation/KXCodecImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kCheckRole = Qt::UserRole + 8;
constexpr int kSecondRole = Qt::UserRole + 22;

// A table of contacts as a page would make one: field 0 the id, field 1 the
// name; it answers the id and kind roles that getAvatar reads.
class ContactTable : public CFriendDataBaseModel
{
public:
    // With answersIds false every role falls through to the base class, so getAvatar gets neither
    // an id nor a kind from the model.
    explicit ContactTable(bool answersIds = true) : m_answersIds(answersIds)
    {
        m_headerLabels << QStringLiteral("选择") << QStringLiteral("名称") << QStringLiteral("备注");
    }

    // Answers a few roles itself and hands the rest to the base class, so fonts, heights and both
    // flags in these tests come from the model under test. The id and kind roles ignore the
    // column, so any cell of a row can be asked for them.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && m_answersIds) {
            if (role == Qt::UserRole + 1)
                return rowField(m_rows.at(index.row()), 0);
            if (role == Qt::UserRole + 18)
                return m_userType;
            if (role == Qt::DisplayRole && index.column() == 1)
                return rowField(m_rows.at(index.row()), 1);
        }
        return CFriendDataBaseModel::data(index, role);
    }

private:
    bool m_answersIds;
};

// Builds the fields in the order that ContactTable reads them: row("1") gives id "1" and name
// "名称1".
QStringList row(const QString &id)
{
    return {id, QStringLiteral("名称") + id};
}

// Reads column 0 alone, which is enough because height and flags belong to the whole row.
// Comparing the full list shows a value that ended up on the wrong row after an insert or delete.
QList<int> heights(const QAbstractItemModel &model)
{
    QList<int> result;
    for (int r = 0; r < model.rowCount(); ++r)
        result << model.index(r, 0).data(Qt::SizeHintRole).toSize().height();
    return result;
}

QList<bool> flags(const QAbstractItemModel &model, int role)
{
    QList<bool> result;
    for (int r = 0; r < model.rowCount(); ++r)
        result << model.index(r, 0).data(role).toBool();
    return result;
}

QStringList ids(const QAbstractItemModel &model)
{
    QStringList result;
    for (int r = 0; r < model.rowCount(); ++r)
        result << model.index(r, 0).data(Qt::UserRole + 1).toString();
    return result;
}

} // namespace

class tst_CFriendDataBaseModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void passesTheModelTester();
    void headers_data();
    void headers();
    void roles();
    void setData_data();
    void setData();
    void rowOperations();
    void operationsThatChangeNothingSignalNothing();
    void avatar_data();
    void avatar();

private:
    // The folder is deleted with the test object, so it stays available to every test of the
    // class.
    QTemporaryDir m_dir;
};

void tst_CFriendDataBaseModel::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
}

void tst_CFriendDataBaseModel::passesTheModelTester()
{
    ContactTable model;
    // The tester is attached before the first insert, so it follows each change from the empty
    // model on and reports a broken model rule as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.InsertItems({row("1"), row("2"), row("3")});
    model.InsertItem(row("4"));
    model.InsertItemfront(row("0"));
    QVERIFY(model.setData(model.index(2, 1), true, kCheckRole));
    QVERIFY(model.setData(model.index(2, 2), 80, Qt::SizeHintRole));
    // Rows are now 0, 1, 2, 3, 4, so this takes out the contact with id "1" and leaves four.
    model.DelItem(1);
    model.updateItems();
    model.InsertItems({row("9")});
    model.DelItems();
    // Empty content on an already empty model must not start a removal or insertion with an
    // invalid range, which the tester would report.
    model.InsertItems({});
    QCOMPARE(model.rowCount(), 0);
}

void tst_CFriendDataBaseModel::headers_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("title") << 1 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("名称"));
    // There are three labels, sections 0 to 2, so 3 is the first section past the end and must
    // give an empty value.
    QTest::newRow("title past the end") << 3 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("negative section") << -1 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("titles centred") << 0 << int(Qt::Horizontal) << int(Qt::TextAlignmentRole)
                                    << QVariant(int(Qt::AlignCenter));
    QTest::newRow("row header text") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("row header alignment") << 0 << int(Qt::Vertical) << int(Qt::TextAlignmentRole) << QVariant();
    QTest::newRow("other role") << 0 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
}

void tst_CFriendDataBaseModel::headers()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    ContactTable model;
    QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), expected);
}

void tst_CFriendDataBaseModel::roles()
{
    ContactTable model;
    QCOMPARE(model.columnCount(), 3);
    model.InsertItems({row("1"), row("2")});
    // A table model has to report no rows or columns below a valid index; otherwise views would
    // take each cell for a parent with children.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);

    // Font and flags belong to the row: every column answers alike.
    model.setData(model.index(1, 2), true, kCheckRole);
    for (int column = 0; column < model.columnCount(); ++column) {
        const QModelIndex index = model.index(1, column);
        const QFont font = index.data(Qt::FontRole).value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("微软雅黑"));
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(index.data(kCheckRole).toBool(), true);
        QCOMPARE(index.data(kSecondRole).toBool(), false);
        // 50 is the height a row gets while setUsualHeight has not been called; the width stays 0.
        QCOMPARE(index.data(Qt::SizeHintRole).toSize(), QSize(0, 50));
        QCOMPARE(model.flags(index), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    }
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
        QCOMPARE(model.headerData(0, orientation, Qt::FontRole).value<QFont>().pixelSize(), 14);
    // The qualified call passes by the ContactTable override, so this is the base class's own
    // answer: an empty value for an invalid index and for display text.
    QCOMPARE(model.CFriendDataBaseModel::data(QModelIndex(), Qt::FontRole), QVariant());
    QCOMPARE(model.CFriendDataBaseModel::data(model.index(0, 1), Qt::DisplayRole), QVariant());
}

void tst_CFriendDataBaseModel::setData_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("height") << int(Qt::SizeHintRole) << QVariant(72) << true;
    QTest::newRow("check flag") << kCheckRole << QVariant(true) << true;
    QTest::newRow("second flag") << kSecondRole << QVariant(true) << true;
    // The flag is already false. The write still counts as accepted and sends dataChanged, so
    // there is no shortcut for equal values.
    QTest::newRow("unchanged check flag still signals") << kCheckRole << QVariant(false) << true;
    QTest::newRow("display text") << int(Qt::DisplayRole) << QVariant(QStringLiteral("x")) << false;
    QTest::newRow("edit text") << int(Qt::EditRole) << QVariant(QStringLiteral("x")) << false;
    QTest::newRow("id role") << int(Qt::UserRole + 1) << QVariant(QStringLiteral("8")) << false;
}

void tst_CFriendDataBaseModel::setData()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);

    ContactTable model;
    model.InsertItems({row("1"), row("2")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(model.index(1, 1), value, role), accepted);
    // An invalid index is refused for each role. The signal count below covers both calls, so a
    // refused write that still signalled would show up there.
    QCOMPARE(model.setData(QModelIndex(), value, role), false);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    if (!accepted)
        return;
    // The write went to column 1, but the change is announced for columns 0 to 2, because the
    // value belongs to the row.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 2));
    // In dataChanged an empty role list means that any role may have changed.
    QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>());
    const QVariant stored = model.index(1, 0).data(role);
    // A height goes in as a plain int and comes out as a QSize, so for 72 the comparison picks the
    // height out of QSize(0, 72). The flags are compared as they are.
    QCOMPARE(role == Qt::SizeHintRole ? QVariant(stored.toSize().height()) : stored, value);
    QCOMPARE(model.index(0, 0).data(kCheckRole).toBool(), false);
}

void tst_CFriendDataBaseModel::rowOperations()
{
    ContactTable model;
    model.InsertItems({row("1"), row("2")});
    model.setData(model.index(0, 0), true, kCheckRole);
    model.setData(model.index(1, 0), true, kSecondRole);
    model.setData(model.index(1, 0), 90, Qt::SizeHintRole);

    // A new usual height applies to rows inserted later. The rows already there keep 50 and 90,
    // and the row put in front gets 30.
    model.setUsualHeight(30);
    model.InsertItemfront(row("0"));
    QCOMPARE(ids(model), QStringList({"0", "1", "2"}));
    // The check flag was set on row 0, and inserting in front moves it to row 1 together with its
    // contact. The second flag moves from row 1 to row 2 in the same way.
    QCOMPARE(flags(model, kCheckRole), QList<bool>({false, true, false}));
    QCOMPARE(flags(model, kSecondRole), QList<bool>({false, false, true}));
    QCOMPARE(heights(model), QList<int>({30, 50, 90}));

    model.InsertItem(row("3"));
    QCOMPARE(ids(model), QStringList({"0", "1", "2", "3"}));
    QCOMPARE(heights(model), QList<int>({30, 50, 90, 30}));

    // Removes contact "2" with its second flag and its height of 90. If the flags or heights were
    // not shortened at the same position, contact "3" would inherit them.
    model.DelItem(2);
    QCOMPARE(ids(model), QStringList({"0", "1", "3"}));
    QCOMPARE(flags(model, kSecondRole), QList<bool>({false, false, false}));
    QCOMPARE(heights(model), QList<int>({30, 50, 30}));

    // A fresh content starts with clean flags and the current usual height.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setUsualHeight(44);
    model.InsertItems({row("7"), row("8")});
    // New content replaces the old in two steps, each sent as one range: three rows out, then two
    // rows in. The third argument of rowsInserted is the last new row, here 1.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), 1);
    QCOMPARE(ids(model), QStringList({"7", "8"}));
    QCOMPARE(flags(model, kCheckRole), QList<bool>({false, false}));
    QCOMPARE(heights(model), QList<int>({44, 44}));

    model.InsertItems({});
    QCOMPARE(model.rowCount(), 0);
    // Empty content still removes the old rows, but must not announce an insertion, so the insert
    // count stays at 1.
    QCOMPARE(removed.count(), 2);
    QCOMPARE(inserted.count(), 1);
}

void tst_CFriendDataBaseModel::operationsThatChangeNothingSignalNothing()
{
    ContactTable model;
    // Watching the signal sent before a removal also catches an operation that begins removing and
    // then finds nothing to remove.
    QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.DelItems();
    model.updateItems();
    model.InsertItems({});
    model.InsertItems({row("1")});
    model.DelItem(-1);
    // With one row the row count is 1, one past the last valid row; like -1, it must be ignored.
    model.DelItem(model.rowCount());
    QCOMPARE(removing.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.rowCount(), 1);

    model.updateItems();
    QCOMPARE(changed.count(), 1);
    // The refresh is a single range from the first cell to the last column of the last row.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 2));
}

void tst_CFriendDataBaseModel::avatar_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("answersIds");
    QTest::addColumn<QString>("expected");

    const QString organDefault = QStringLiteral(":/Resources/organization_smalldefaultavater.png");
    const QString personDefault = QStringLiteral(":/Resources/person_smalldefaultavater.png");
    // These four kinds count as companies and use the logo stored with the company.
    for (int kind : {7, 8, -2, -3})
        QTest::addRow("company of kind %d", kind) << kind << "701" << true << "/files/logo701.png";
    QTest::newRow("company without logo") << 7 << "702" << true << organDefault;
    QTest::newRow("company the context lacks") << 7 << "799" << true << organDefault;
    QTest::newRow("person") << -7 << "u703" << true << "/files/u703.png";
    QTest::newRow("person without avatar") << -7 << "u704" << true << personDefault;
    QTest::newRow("person the context lacks") << -7 << "u799" << true << personDefault;
    // Company 701 does have a logo, so the default picture here comes from the kind and not from a
    // missing company.
    QTest::newRow("other kind") << 3 << "701" << true << organDefault;
    QTest::newRow("model without id and kind") << 7 << "701" << false << organDefault;
}

void tst_CFriendDataBaseModel::avatar()
{
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(bool, answersIds);
    QFETCH(QString, expected);

    // Each data row adds the same four contacts again, so a row can run alone or in any order.
    IContextService *context = KXPlatform::instance()->getContextService();
    KXOrganize withLogo;
    withLogo.setID(QStringLiteral("701"));
    // A company's logo is an extend parameter in the "business" group, whereas a person's avatar
    // is a field of the user itself.
    withLogo.setExtendParam(QStringLiteral("organizeAvatar"), QStringLiteral("/files/logo701.png"),
                            QStringLiteral("business"));
    context->OnAddOrg(withLogo);
    KXOrganize bare;
    bare.setID(QStringLiteral("702"));
    context->OnAddOrg(bare);
    KXUser person;
    person.setID(QStringLiteral("u703"));
    person.setAvatar(QStringLiteral("/files/u703.png"));
    context->OnAddUser(person);
    KXUser faceless;
    faceless.setID(QStringLiteral("u704"));
    context->OnAddUser(faceless);

    ContactTable model(answersIds);
    // The kind is set on the model and not on the contact; data() gives it out for every row.
    model.setUserType(kind);
    model.InsertItem(row(id));
    QCOMPARE(model.getAvatar(model.index(0, 1)), expected);
}

QTEST_MAIN(tst_CFriendDataBaseModel)
#include "tst_CFriendDataBaseModel.moc"
