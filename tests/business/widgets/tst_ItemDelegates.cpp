/*
 * Checks table cell delegates by painting them over small in-memory models and comparing signals,
 * pixels, row heights and button records with expected values. Role values go from a model into
 * the delegate's paint(), which leaves a record of each button's place and state; mouse events
 * sent to the viewport are then judged against those records and come out as a click signal. That
 * is why a cell has to be painted before it is clicked, and painted again after its roles change.
 * Some tests do this through a shown table, others call paint() straight into an image. Tests with
 * a "_data" partner run once for each row it adds.
 */
#include "business/constants/KXBusiStatics.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/delegates/CAddItemDelegate.h"
#include "business/widgets/delegates/CAddOtherItemDelegate.h"
#include "business/widgets/delegates/CAddressOperationDelegate.h"
#include "business/widgets/delegates/CCarSeriesDelegate.h"
#include "business/widgets/delegates/CChangeOperationTxtDelegate.h"
#include "business/widgets/delegates/CCheckItemDelegate.h"
#include "business/widgets/delegates/CDelItemDelegate.h"
#include "business/widgets/delegates/CMoreOperationDelegate.h"
#include "business/widgets/delegates/CMuchPictureDelegate.h"
#include "business/widgets/delegates/CMuchTextDelegate.h"
#include "business/widgets/delegates/CMuchYellowDelegate.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/COperationOtherDelegate.h"
#include "business/widgets/delegates/CRadioItemDelegate.h"
#include "business/widgets/delegates/CRadioTextItemDelegate.h"
#include "business/widgets/delegates/CSelectItemDelegate.h"
#include "business/widgets/delegates/CStaffNickDelegate.h"
#include "business/widgets/delegates/CSystemInfoRichTextDelegate.h"
#include "business/widgets/delegates/CUserDetailInfoDelegate.h"
#include "business/widgets/delegates/CUserSimpleInfoDelegate.h"
#include "business/widgets/delegates/KXAvatarPicture.h"
#include "business/widgets/delegates/KXButtonLook.h"
#include "business/widgets/delegates/KXPictureLayout.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <functional>

using RoleMap = QMap<int, QVariant>;
// Lets a RoleMap travel inside a QVariant, which the test data columns need. The alias is required
// too: the comma in QMap<int, QVariant> would split the macro's argument in two.
Q_DECLARE_METATYPE(RoleMap)

namespace {

// Stands for the contact table model: role values per row, row heights in
// the size-hint role of column 0.
class CFriendDataBaseModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Each row starts with an empty role map and a height of 50, the figure behind the many y = 25
    // mid-cell points and the expected row heights below.
    explicit CFriendDataBaseModel(int rows = 0) : m_rows(rows), m_heights(rows, 50) {}
    // A valid parent has no children, which keeps this a flat table and not a tree.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows.size(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Heights are written as a plain int but read back as a QSize of width 0, so setData()
        // must be given a number: a QSize would turn into 0 there.
        if (role == Qt::SizeHintRole)
            return QSize(0, m_heights[index.row()]);
        // A role that was not set yields an invalid QVariant, so a row with no roles behaves as if
        // every flag were absent.
        return m_rows[index.row()].value(role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::SizeHintRole)
            m_heights[index.row()] = value.toInt();
        else
            m_rows[index.row()][role] = value;
        // Sent without a role list, which tells views that any role may have changed, and sent
        // even when the new value equals the old one.
        emit dataChanged(index, index);
        return true;
    }

private:
    QVector<RoleMap> m_rows;
    QVector<int> m_heights;
};

// Behaves exactly like its base. Only the class and its meta-object differ, which gives hitAreas()
// a second kind of model to run a delegate on.
class CStaffmanageModel : public CFriendDataBaseModel
{
    Q_OBJECT
public:
    using CFriendDataBaseModel::CFriendDataBaseModel;
};

// Stands for the yellow-page model: two columns, row r's value under the
// row's own role.
class CYellowpageModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // One row per value. The values may be of mixed types, such as a text, a list of paths or a
    // number.
    explicit CYellowpageModel(const QVariantList &values) : m_values(values) {}
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_values.size(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The role moves with the row: row 2 answers kYellowPageFirstRowRole + 2 and gives nothing
        // for the role of row 1. The column is not looked at, so both columns return the value.
        if (role == ContactRoles::kYellowPageFirstRowRole + index.row())
            return m_values[index.row()];
        if (role == Qt::DisplayRole && index.column() == 0)
            return QStringLiteral("属性%1").arg(index.row());
        // The text colour is handed out as a colour name in a string, not as a QColor.
        return role == Qt::ForegroundRole ? QVariant(QStringLiteral("#222222")) : QVariant();
    }

private:
    QVariantList m_values;
};

// The same with one text role answered in every row.
class CYellowpageTextModel : public CYellowpageModel
{
    Q_OBJECT
public:
    // Far above Qt::UserRole so that one fixed role can stand for the text of any row; a delegate
    // that is told a single role can then serve the whole table.
    static constexpr int kTextRole = Qt::UserRole + 500;
    using CYellowpageModel::CYellowpageModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Translates the fixed role into the row's own one: for row 1 the base class is asked for
        // kYellowPageFirstRowRole + 1.
        if (role == kTextRole)
            return CYellowpageModel::data(index, ContactRoles::kYellowPageFirstRowRole + index.row());
        return CYellowpageModel::data(index, role);
    }
};

using DelegateMaker = std::function<CStyledItemDelegate *(QObject *)>;

// Turns the short names used in the test tables into delegate constructors. The map is built on
// the first call and kept for later ones.
DelegateMaker maker(const QString &kind)
{
    static const QMap<QString, DelegateMaker> makers = {
        {"del", [](QObject *p) { return new CDelItemDelegate(p); }},
        {"operation", [](QObject *p) { return new COperationOtherDelegate(p); }},
        {"add", [](QObject *p) { return new CAddItemDelegate(p); }},
        {"addOther", [](QObject *p) { return new CAddOtherItemDelegate(p); }},
        {"more", [](QObject *p) { return new CMoreOperationDelegate(p); }},
        {"change", [](QObject *p) { return new CChangeOperationTxtDelegate(p); }},
        {"address", [](QObject *p) { return new CAddressOperationDelegate(p); }},
        {"check", [](QObject *p) { return new CCheckItemDelegate(p); }},
        {"radio", [](QObject *p) { return new CRadioItemDelegate(p); }},
        {"radioText", [](QObject *p) { return new CRadioTextItemDelegate(p); }},
        {"carSeries", [](QObject *p) { return new CCarSeriesDelegate(p); }},
        {"simple", [](QObject *p) { return new CUserSimpleInfoDelegate(p); }},
        {"detail", [](QObject *p) { return new CUserDetailInfoDelegate(p); }},
        {"systemInfo", [](QObject *p) { return new CSystemInfoRichTextDelegate(p); }},
        {"staff", [](QObject *p) { return new CStaffNickDelegate(p); }},
    };
    // An unknown name gives an empty function, and calling that throws std::bad_function_call, so
    // a new kind in a data table needs an entry above.
    return makers.value(kind);
}

// A one-column table of `width` with the delegate, shown and painted once.
struct Table
{
    Table(QAbstractItemModel *model, const QString &kind, int width)
    {
        view.setModel(model);
        // The view is passed as the parent because setItemDelegateForColumn() does not take
        // ownership of the delegate.
        delegate = maker(kind)(&view);
        view.setItemDelegateForColumn(0, delegate);
        view.installColumnWidth({-1});
        // The frame takes frameWidth() pixels on each side, so it is added twice to leave the
        // viewport `width` pixels wide. With a frame of 1, a width of 120 needs a view of 122.
        view.resize(width + 2 * view.frameWidth(), 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // repaint() paints at once, whereas update() would wait for the event loop. The button
        // records therefore exist when the constructor returns and a test may click straight away.
        view.viewport()->repaint();
    }
    // In viewport coordinates and worked out afresh on each call, so it follows later changes of
    // row height.
    QRect cell(int row = 0) const { return view.visualRect(view.model()->index(row, 0)); }
    void click(const QPoint &point)
    {
        // Item views take their mouse input on the viewport, so the events go there and `point`
        // must be in its coordinates. Press and release both hit the same point; a test that needs
        // two points sends them itself.
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }

    CTableView view;
    // Held for access only; this struct does not delete it. The model given to the constructor
    // must outlive the table, so tests declare it first.
    CStyledItemDelegate *delegate = nullptr;
};

QColor pixel(const QImage &image, int x, int y)
{
    // Building a QColor from a QRgb ignores the alpha, so the result is opaque and can be compared
    // directly with a named colour. The coordinates must lie inside the image.
    return QColor(image.pixel(x, y));
}

// Paints one cell of the delegate into an image of the cell's size.
QImage paintCell(CStyledItemDelegate *delegate, const QModelIndex &index, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The white fill also gives the tests a known background:
    // whatever is not white was painted by the delegate.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // The cell starts at the origin, so cell coordinates and image coordinates are the same in the
    // tests that read pixels.
    option.rect = QRect(QPoint(0, 0), size);
    // Enabled and nothing else: neither selection nor hover can colour the result.
    option.state = QStyle::State_Enabled;
    delegate->paint(&painter, option, index);
    return image;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// ending in "_data" is not a test; it fills the table for the slot of the same name, so the two
// names must stay in step.
class tst_ItemDelegates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void hitAreas_data();
    void hitAreas();
    void pressAndReleaseOnDifferentButtons();
    void hoverAndCursor();
    void buttonNamesKeptPerCell();
    void bottomBorder();
    void marks_data();
    void marks();
    void wrappedTextSize_data();
    void wrappedTextSize();
    void carSeriesHeights();
    void letterTileAndAvatar();
    void nameLine_data();
    void nameLine();
    void detailLine_data();
    void detailLine();
    void systemInfoThroughProxy();
    void pictureLayout_data();
    void pictureLayout();
    void yellowPageRows();
    void muchTextPaintsEachCellsOwnText();
    void hiddenButtonsAreNotClickable_data();
    void hiddenButtonsAreNotClickable();
};

void tst_ItemDelegates::initTestCase()
{
    // Avatar painting needs the masks, so they are loaded before any test runs. If the size check
    // fails here, Qt Test skips the test functions altogether instead of letting them fail on
    // pixels one by one.
    loadAvatarMasks();
    QCOMPARE(MASK_30.size(), QSize(30, 30));
}

// Each row gives a delegate, the cell width, the roles of row 0 and a point to click. Cells are 50
// high, so y = 25 is the middle, and (60, 25) is the centre of a 120 wide cell.
void tst_ItemDelegates::hitAreas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("staffModel");
    QTest::addColumn<int>("width");
    QTest::addColumn<RoleMap>("roles");
    QTest::addColumn<QPoint>("point"); // relative to the cell
    QTest::addColumn<int>("button");   // -1: no signal

    using R = ContactRoles::Role;
    QTest::newRow("delete icon") << "del" << false << 120 << RoleMap() << QPoint(60, 25) << 0;
    QTest::newRow("delete, outside the icon") << "del" << false << 120 << RoleMap() << QPoint(10, 25) << -1;
    QTest::newRow("send message") << "operation" << false << 120 << RoleMap() << QPoint(60, 25) << 0;
    QTest::newRow("send message, margin") << "operation" << false << 120 << RoleMap() << QPoint(5, 5) << -1;
    // AddState decides whether a button is there at all: 2 offers one here, while 1 in the next
    // row leaves nothing to click.
    QTest::newRow("accept") << "add" << false << 120 << RoleMap{{R::AddState, 2}} << QPoint(60, 25) << 0;
    QTest::newRow("already added") << "add" << false << 120 << RoleMap{{R::AddState, 1}} << QPoint(10, 10) << -1;
    QTest::newRow("add other: add") << "addOther" << false << 120 << RoleMap{{R::AddState, 2}} << QPoint(60, 25) << 0;
    QTest::newRow("add other: invite") << "addOther" << false << 120 << RoleMap{{R::AddState, 8}} << QPoint(60, 25) << 0;
    QTest::newRow("add other: disabled") << "addOther" << false << 120 << RoleMap{{R::AddState, 0}} << QPoint(60, 25) << -1;
    QTest::newRow("add other: friend") << "addOther" << false << 120 << RoleMap{{R::AddState, 5}} << QPoint(5, 5) << -1;
    // A state the delegate has no look for must not leave a clickable button behind.
    QTest::newRow("add other: unknown state") << "addOther" << false << 120 << RoleMap{{R::AddState, 12}} << QPoint(60, 25) << -1;
    QTest::newRow("more: one link") << "more" << false << 120 << RoleMap() << QPoint(60, 25) << 0;
    // The two links sit at mirrored places: x = 14 from the left gives button 0, and x = 106,
    // which is 120 - 14, gives button 1.
    QTest::newRow("change: set") << "change" << false << 120 << RoleMap() << QPoint(14, 25) << 0;
    QTest::newRow("change: delete") << "change" << false << 120 << RoleMap() << QPoint(106, 25) << 1;
    QTest::newRow("change: cancel while editing") << "change" << false << 120 << RoleMap{{R::Checked, true}}
                                                  << QPoint(106, 25) << 1;
    QTest::newRow("address: modify") << "address" << false << 160 << RoleMap() << QPoint(20, 25) << 0;
    // The same point as in the row before reports 1 instead of 0 once Checked is set. Modify and
    // save share a place but keep separate numbers, so delete stays 2 and set default stays 3 in
    // either state.
    QTest::newRow("address: save while editing") << "address" << false << 160 << RoleMap{{R::Checked, true}}
                                                 << QPoint(20, 25) << 1;
    QTest::newRow("address: delete") << "address" << false << 160 << RoleMap() << QPoint(60, 25) << 2;
    QTest::newRow("address: set default") << "address" << false << 160 << RoleMap() << QPoint(110, 25) << 3;
    QTest::newRow("address: already default") << "address" << false << 160 << RoleMap{{R::DefaultAddress, 1}}
                                              << QPoint(110, 25) << -1;
    QTest::newRow("check mark") << "check" << false << 40 << RoleMap() << QPoint(20, 25) << 0;
    QTest::newRow("check mark, greyed row") << "check" << false << 40 << RoleMap{{R::Greyed, 1}} << QPoint(20, 25) << -1;
    QTest::newRow("radio mark") << "radio" << false << 40 << RoleMap{{R::Checked, true}} << QPoint(20, 25) << 0;
    QTest::newRow("radio text") << "radioText" << false << 120 << RoleMap() << QPoint(20, 25) << 0;
    QTest::newRow("car series button") << "carSeries" << false << 300 << RoleMap() << QPoint(240, 25) << 0;
    QTest::newRow("car series name") << "carSeries" << false << 300 << RoleMap() << QPoint(60, 25) << -1;
    QTest::newRow("simple contact row") << "simple" << false << 300 << RoleMap() << QPoint(20, 25) << -1;
    QTest::newRow("system information row") << "systemInfo" << false << 300 << RoleMap() << QPoint(0, 0) << -1;
    // The only row on the staff model. hitAreas() gives the delegate two link names for it, yet
    // the centre of the 200 wide cell must report button 0.
    QTest::newRow("staff, first link only") << "more" << true << 200 << RoleMap{{R::StaffBoss, true}}
                                            << QPoint(100, 25) << 0;
}

void tst_ItemDelegates::hitAreas()
{
    QFETCH(QString, kind);
    QFETCH(bool, staffModel);
    QFETCH(int, width);
    QFETCH(RoleMap, roles);
    QFETCH(QPoint, point);
    QFETCH(int, button);
    // Declared before the table, so it is destroyed after the view that shows it.
    std::unique_ptr<CFriendDataBaseModel> model(staffModel ? new CStaffmanageModel(2) : new CFriendDataBaseModel(2));
    // The roles go into row 0 before the table is built, so the first paint already sees them. Row
    // 1 keeps its defaults.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        model->setData(model->index(0, 0), it.value(), it.key());
    Table table(model.get(), kind, width);
    // The names are set after the first paint, so a second paint has to run before the click for
    // the delegate to work with them.
    if (kind == QLatin1String("more") && staffModel) {
        table.delegate->setButtonsName({QStringLiteral("发消息"), QStringLiteral("删除")});
        table.view.viewport()->repaint();
    }
    QSignalSpy clicks(table.delegate, &CStyledItemDelegate::sg_button_clicked);
    table.click(table.cell(0).topLeft() + point);
    if (button < 0) {
        QCOMPARE(clicks.count(), 0);
    } else {
        QCOMPARE(clicks.count(), 1);
        // The signal carries the model index first and the button number second. The index is
        // checked as well, since a right number for the wrong row would act on another contact.
        QCOMPARE(clicks.first().at(0).value<QModelIndex>(), model->index(0, 0));
        QCOMPARE(clicks.first().at(1).toInt(), button);
    }
}

// Presses one button and releases on another. The click belongs to the button under the release,
// while the pressed look stays on the button that was pressed until resetState() clears it.
void tst_ItemDelegates::pressAndReleaseOnDifferentButtons()
{
    CFriendDataBaseModel model(1);
    Table table(&model, QStringLiteral("address"), 160);
    QSignalSpy clicks(table.delegate, &CStyledItemDelegate::sg_button_clicked);
    const QPoint origin = table.cell().topLeft();
    QTest::mousePress(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, origin + QPoint(20, 25));
    QVERIFY(table.delegate->buttons(model.index(0, 0))[0]->state & QStyle::State_Sunken);
    // The press at x = 20 was on button 0; x = 60 lies on button 2, the delete link of the address
    // delegate.
    QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, origin + QPoint(60, 25));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().at(1).toInt(), 2); // the release decides
    // The release does not lift the sunken state by itself, so whoever handles the click has to
    // call resetState().
    QVERIFY(table.delegate->buttons(model.index(0, 0))[0]->state & QStyle::State_Sunken);
    table.delegate->resetState();
    QVERIFY(!(table.delegate->buttons(model.index(0, 0))[0]->state & QStyle::State_Sunken));

    // A cell never painted by a button delegate has no records: nothing happens.
    CFriendDataBaseModel other(1);
    CStyledItemDelegate bare(&table.view);
    QSignalSpy bareClicks(&bare, &CStyledItemDelegate::sg_button_clicked);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Called directly, without a view, on an index this delegate has not painted. The lookup of
    // its records must cope with finding none.
    bare.editorEvent(&release, &other, QStyleOptionViewItem(), other.index(0, 0));
    QCOMPARE(bareClicks.count(), 0);
}

void tst_ItemDelegates::hoverAndCursor()
{
    CFriendDataBaseModel model(1);
    Table table(&model, QStringLiteral("del"), 120);
    const QPoint origin = table.cell().topLeft();
    // value(0) gives a null pointer when there is no record, which the next line reports; [0] is
    // used elsewhere only where a paint has certainly happened. The pointer is kept through the
    // mouse moves, so the test relies on the record being changed in place.
    QStyleOptionButton *button = table.delegate->buttons(model.index(0, 0)).value(0);
    QVERIFY(button);
    QTest::mouseMove(table.view.viewport(), origin + QPoint(60, 25));
    // A mouse move may reach the view through the event loop a little later, so the state is
    // polled and not read once.
    QTRY_VERIFY(button->state & QStyle::State_MouseOver);
    QCOMPARE(table.view.cursor().shape(), Qt::PointingHandCursor);
    // Still inside the cell, but left of the icon: leaving the button must be enough to drop the
    // hover look and the hand cursor.
    QTest::mouseMove(table.view.viewport(), origin + QPoint(5, 25));
    QTRY_VERIFY(!(button->state & QStyle::State_MouseOver));
    QCOMPARE(table.view.cursor().shape(), Qt::ArrowCursor);
}

// A cell takes its button names when it is first painted and keeps them. Row 0 is painted before
// the names change and row 1 after, so they end up with different texts from one delegate.
void tst_ItemDelegates::buttonNamesKeptPerCell()
{
    CFriendDataBaseModel model(2);
    CTableView view;
    view.setModel(&model);
    // Declared after the view so that it is destroyed before it; a view must not be left to delete
    // a child that lives on the stack.
    COperationOtherDelegate delegate(&view);
    paintCell(&delegate, model.index(0, 0), QSize(120, 50));
    delegate.setButtonsName({QStringLiteral("聊天")});
    // Painting row 0 again with the new name in place must not replace the text in its record.
    paintCell(&delegate, model.index(0, 0), QSize(120, 50));
    paintCell(&delegate, model.index(1, 0), QSize(120, 50));
    QCOMPARE(delegate.buttons(model.index(0, 0))[0]->text, QStringLiteral("发消息"));
    QCOMPARE(delegate.buttons(model.index(1, 0))[0]->text, QStringLiteral("聊天"));
}

void tst_ItemDelegates::bottomBorder()
{
    CFriendDataBaseModel model(1);
    CTableView view;
    view.setModel(&model);
    COperationOtherDelegate delegate(&view);
    const QColor line(QStringLiteral("#d3dce6"));
    QImage image = paintCell(&delegate, model.index(0, 0), QSize(120, 50));
    // The border is off until asked for. x = 3 is read because it lies near the edge, away from
    // the centred link text.
    QVERIFY(pixel(image, 3, 49) != line);
    delegate.drawBottomBorder(true);
    image = paintCell(&delegate, model.index(0, 0), QSize(120, 50));
    // In a cell 50 high the last pixel row is 49. Checking x = 0 and x = 119 shows that the line
    // spans the full width, and row 48 below shows that it is one pixel thick.
    QCOMPARE(pixel(image, 0, 49), line);
    QCOMPARE(pixel(image, 119, 49), line);
    QVERIFY(pixel(image, 3, 48) != line);
}

void tst_ItemDelegates::marks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<RoleMap>("roles");
    QTest::addColumn<QString>("picture"); // empty: no mark
    QTest::addColumn<QColor>("fill");     // of the cell's corner

    using R = ContactRoles::Role;
    QTest::newRow("check, unchecked") << "check" << RoleMap() << ":/Resources/login/opt_nor1.png" << QColor(Qt::white);
    QTest::newRow("check, checked") << "check" << RoleMap{{R::Checked, true}} << ":/Resources/login/opt_set.png"
                                    << QColor(Qt::white);
    QTest::newRow("radio, unchecked") << "radio" << RoleMap() << ":/Resources/mine/table_uncheck.png" << QColor(Qt::white);
    QTest::newRow("radio, checked") << "radio" << RoleMap{{R::Checked, true}} << ":/Resources/mine/table_check.png"
                                    << QColor(Qt::white);
    // Greyed wins over Checked: the cell is filled and no mark is drawn, although the row is
    // checked.
    QTest::newRow("check, greyed") << "check" << RoleMap{{R::Checked, true}, {R::Greyed, 1}} << QString()
                                   << QColor(QStringLiteral("#e8e8e8"));
}

void tst_ItemDelegates::marks()
{
    QFETCH(QString, kind);
    QFETCH(RoleMap, roles);
    QFETCH(QString, picture);
    QFETCH(QColor, fill);
    CFriendDataBaseModel model(1);
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        model.setData(model.index(0, 0), it.value(), it.key());
    CTableView view;
    view.setModel(&model);
    // Owned by the pointer and declared after the view, so it is deleted first and detaches itself
    // from its parent.
    std::unique_ptr<CStyledItemDelegate> delegate(maker(kind)(&view));
    const QSize cell(40, 50);
    // Painted into a wider image so the greyed fill can reach past the cell.
    QImage image(QSize(60, 50), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), cell);
        delegate->paint(&painter, option, model.index(0, 0));
    }
    QCOMPARE(pixel(image, 1, 1), fill);
    // The cell covers x = 0 to 39, so x = 47 is the eighth pixel beyond it. In the rows that are
    // not greyed the fill is white, and the same check shows that nothing spilled over.
    QCOMPARE(pixel(image, 47, 1), fill); // the greyed fill reaches 8 px into the next column
    if (picture.isEmpty()) {
        QCOMPARE(pixel(image, 20, 25), fill);
        return;
    }
    // The mark is the picture scaled into the cell adjusted by (7, 17, -7, -17).
    const QRect mark = QRect(QPoint(0, 0), cell).adjusted(7, 17, -7, -17);
    QImage expected(image.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.drawPixmap(mark, QPixmap(picture));
    }
    QCOMPARE(image.copy(mark), expected.copy(mark));
}

// A line count of -1 marks the row whose wrapping depends on the font; the test checks it by
// counting the inserted breaks instead of comparing a fixed text.
void tst_ItemDelegates::wrappedTextSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("wrapped");

    QTest::newRow("one short line") << "abc" << 1 << "abc";
    QTest::newRow("carriage return breaks") << "ab\rcd" << 2 << "ab\ncd";
    QTest::newRow("line feed breaks") << "ab\ncd\nef" << 3 << "ab\ncd\nef";
    QTest::newRow("too wide wraps") << QString(30, QLatin1Char('m')) << -1 << QString();
}

void tst_ItemDelegates::wrappedTextSize()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(QString, wrapped);
    QFont font(UI_FONT_FAMILY);
    font.setPixelSize(14);
    // A line is never counted as lower than 16, the last argument of the call below. A font with a
    // height of 13 would still give 16 per line.
    const int lineHeight = qMax(QFontMetrics(font).height(), 16);
    const int maxWidth = 10 * QFontMetrics(font).horizontalAdvance(QLatin1Char('m'));
    // The text is changed in place: carriage returns become line feeds and breaks are inserted
    // where a line is too wide. That is why the checks below look at `text` after the call.
    const QSize size = calcWrappedTextSize(maxWidth, text, font, 16);
    if (lines < 0) {
        // Thirty letters, ten to a line.
        QCOMPARE(text.count(QLatin1Char('\n')), 2);
        // Thirty letters at ten to a line make three lines, so two breaks, and the width reported
        // is the full width allowed.
        QCOMPARE(size, QSize(maxWidth, 3 * lineHeight));
        return;
    }
    QCOMPARE(text, wrapped);
    QCOMPARE(size.height(), lines * lineHeight);
}

void tst_ItemDelegates::carSeriesHeights()
{
    CFriendDataBaseModel model(3);
    model.setData(model.index(1, 0), QStringLiteral("A4L\rA6L\rQ5"), ContactRoles::Detail);
    // Declared before the table because the view becomes its child. The table is then destroyed
    // first and leaves the page, which would otherwise try to delete a member of the struct.
    QWidget page;
    page.resize(400, 800);
    Table table(&model, QStringLiteral("carSeries"), 300);
    table.view.setParent(&page);
    table.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without the header the height of the view is just the sum of its rows, which the checks
    // below count on.
    table.view.header()->hide();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const int lineHeight = qMax(QFontMetrics(table.view.font()).height(), 16);
    // The ordinary 50, three lines for the three models in the detail text, and 12 of spacing.
    // With a line height of 16 that is 50 + 48 + 12 = 110, and the table becomes 50 + 110 + 50 =
    // 210 high.
    const int expanded = 50 + 3 * lineHeight + 12;
    // The new heights may settle only after further events, so they are polled for.
    QTRY_COMPARE(table.view.rowHeight(1), expanded);
    QCOMPARE(table.view.rowHeight(0), 50);
    QTRY_COMPARE(table.view.height(), 50 + expanded + 50);

    // The page collapses the row: the row and the table shrink.
    model.setData(model.index(1, 0), QString(), ContactRoles::Detail);
    // An empty detail text brings the row back to its ordinary height, and the table follows with
    // 3 x 50 = 150.
    QTRY_COMPARE(table.view.rowHeight(1), 50);
    QTRY_COMPARE(table.view.height(), 150);

    // Expanded flag alone swaps the picture only.
    model.setData(model.index(2, 0), true, ContactRoles::Checked);
    table.view.viewport()->repaint();
    QCOMPARE(table.view.rowHeight(2), 50);
    QCOMPARE(table.view.height(), 150);
}

void tst_ItemDelegates::letterTileAndAvatar()
{
    QTemporaryDir dir;
    const QString avatarFile = dir.filePath(QStringLiteral("avatar.png"));
    QImage red(60, 60, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(avatarFile));

    CFriendDataBaseModel model(3);
    // One path for each case: the stock avatar, a readable picture, and a file that was never
    // written. The first and the last must show the letter tile, the middle one its picture.
    const QList<QString> paths = {PERSON_SMALL_AVATAR, avatarFile, dir.filePath(QStringLiteral("missing.png"))};
    for (int row = 0; row < 3; ++row) {
        model.setData(model.index(row, 0), paths[row], ContactRoles::AvatarPath);
        model.setData(model.index(row, 0), QStringLiteral("张三"), ContactRoles::Name);
        model.setData(model.index(row, 0), -7, ContactRoles::AvatarKind);
        model.setData(model.index(row, 0), 1, ContactRoles::Presence);
    }
    CTableView view;
    view.setModel(&model);
    CUserSimpleInfoDelegate delegate(&view);
    const QColor tile(0x32, 0x96, 0xfa);
    // Centre of the avatar area, clear of the letter: R = cell + (10, 0); avatar at (R.x, R.y + 10).
    const QPoint corner(12, 12);
    QCOMPARE(pixel(paintCell(&delegate, model.index(0, 0), QSize(300, 50)), corner.x(), corner.y()), tile);
    QCOMPARE(pixel(paintCell(&delegate, model.index(1, 0), QSize(300, 50)), corner.x() + 10, corner.y() + 10),
             QColor(Qt::red));
    QCOMPARE(pixel(paintCell(&delegate, model.index(2, 0), QSize(300, 50)), corner.x(), corner.y()), tile);

    // Offline with the presence look on: a grey avatar.
    model.setData(model.index(1, 0), 0, ContactRoles::Presence);
    delegate.setDrawOnlineState(true);
    const QColor grey = pixel(paintCell(&delegate, model.index(1, 0), QSize(300, 50)), corner.x() + 10, corner.y() + 10);
    // The file is pure red, with red 255 and green 0, so equal channels can only come from the
    // grey version.
    QCOMPARE(grey.red(), grey.green());

    // The detail delegate has no tile: an unreadable file of kind 4 draws no avatar.
    CUserDetailInfoDelegate detail(&view);
    // The same missing file gave a tile in the delegate above. Here the pixel stays white, so the
    // two delegates differ in what they do when a picture cannot be read.
    model.setData(model.index(2, 0), 4, ContactRoles::AvatarKind);
    QCOMPARE(pixel(paintCell(&detail, model.index(2, 0), QSize(300, 50)), corner.x() + 10, corner.y() + 10),
             QColor(Qt::white));
}

void tst_ItemDelegates::nameLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxWidth");

    QTest::newRow("fits") << QStringLiteral("联系人 12 [在线]") << 200;
    QTest::newRow("elided") << QStringLiteral("武汉汽配城联系人 12 [在线]") << 60;
    // Tags and entities must appear letter by letter, since contact names are text and not rich
    // text.
    QTest::newRow("markup stays text") << QStringLiteral("<b>张三</b> &amp; <img src='x.png'>") << 300;
    QTest::newRow("empty") << QString() << 200;
}

// The kept glyphs draw what drawText() draws at the centred baseline, on the
// first draw and again, and follow a change of font.
void tst_ItemDelegates::nameLine()
{
    QFETCH(QString, text);
    QFETCH(int, maxWidth);
    const QRect rect(40, 3, 240, 22);
    QFont font;
    // Two sizes in one run: glyphs kept for size 9 must not be used again for size 13.
    for (int pointSize : {9, 13}) {
        font.setPointSize(pointSize);
        const QFontMetrics metrics(font);
        const QString elided = metrics.elidedText(text, Qt::ElideRight, maxWidth);
        QImage expected(300, 30, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(font);
            // Centres the line by its font height and moves down to the baseline. With a height of
            // 16 and an ascent of 13 in this rectangle, y = 3 + (22 - 16) / 2 + 13 = 19.
            painter.drawText(QPoint(rect.x(), rect.y() + (rect.height() - metrics.height()) / 2 + metrics.ascent()),
                             elided);
        }
        // The first round lays the text out, the second draws it from what was kept; both have to
        // match the reference pixel for pixel.
        for (int round = 0; round < 2; ++round) {
            QImage drawn(expected.size(), expected.format());
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            painter.setFont(font);
            // The return value is the width of the text as drawn, after eliding, so a caller can
            // place something behind the name.
            QCOMPARE(KXButtonLook::drawElidedLeftCentredLine(&painter, rect, text, font, maxWidth),
                     metrics.horizontalAdvance(elided));
            // The painter must be finished before the image it draws on is compared.
            painter.end();
            QCOMPARE(drawn, expected);
        }
    }
}

void tst_ItemDelegates::detailLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");

    QTest::newRow("fits") << QStringLiteral("武汉汽配城 12 号") << true;
    // Six copies are wider than the 340 pixels of the rectangle, so the line must be refused.
    QTest::newRow("wider than the rect") << QStringLiteral("武汉汽配城 12 号 配件商行 ").repeated(6) << false;
    QTest::newRow("markup stays text") << QStringLiteral("<b>张三</b> &amp; <i>李四</i>") << true;
    QTest::newRow("empty") << QString() << true;
}

// An unelided kept line draws what drawText() draws centred in its rect, on
// the first draw and again, and follows a change of font.
void tst_ItemDelegates::detailLine()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    const QRect rect(40, 25, 340, 22);
    QFont font;
    for (int pointSize : {9, 13}) {
        font.setPointSize(pointSize);
        QImage expected(400, 60, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.drawText(rect, text, QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
        }
        for (int round = 0; round < 2; ++round) {
            QImage drawn(expected.size(), expected.format());
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            painter.setFont(font);
            // The result tells the caller whether the line was drawn. On false the caller has to
            // draw the text itself, so the image must be left untouched, as the other branch
            // checks.
            QCOMPARE(KXButtonLook::drawLeftCentredLine(&painter, rect, text), fits);
            painter.end();
            if (fits) {
                QCOMPARE(drawn, expected);
            } else {
                // Left to drawText(), which wraps it: nothing drawn.
                QImage blank(drawn.size(), drawn.format());
                blank.fill(Qt::white);
                QCOMPARE(drawn, blank);
            }
        }
    }
}

void tst_ItemDelegates::systemInfoThroughProxy()
{
    CFriendDataBaseModel model(1);
    model.setData(model.index(0, 0), QStringLiteral("系统消息"), ContactRoles::Name);
    model.setData(model.index(0, 0), QStringLiteral("#000000"), ContactRoles::NameColor);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // A model of another type behind the second proxy. The delegate has to look through the proxy
    // to find its data and draw nothing when the source is not one it knows.
    QStandardItemModel other(1, 1);
    QSortFilterProxyModel otherProxy;
    otherProxy.setSourceModel(&other);
    CTableView view;
    CSystemInfoRichTextDelegate delegate(&view);
    const QImage blank = paintCell(&delegate, otherProxy.index(0, 0), QSize(300, 50));
    const QImage text = paintCell(&delegate, proxy.index(0, 0), QSize(300, 50));
    QVERIFY(text != blank);
    QImage white(blank.size(), blank.format());
    white.fill(Qt::white);
    QCOMPARE(blank, white);
    // Its record lies out of reach.
    QVERIFY(delegate.buttons(proxy.index(0, 0)).value(0)->rect.isEmpty());
}

void tst_ItemDelegates::pictureLayout_data()
{
    QTest::addColumn<QVector<QSize>>("sizes");
    QTest::addColumn<QVector<QPoint>>("positions");
    QTest::addColumn<int>("total");

    // Pictures stand 10 apart, so the second starts at 96 + 10 = 106. The height used is that of
    // the tallest, 70.
    QTest::newRow("one line") << QVector<QSize>{{96, 70}, {96, 50}} << QVector<QPoint>{{0, 0}, {106, 0}} << 70;
    // The area is 250 wide. The third picture starts at 212 and ends at 308, yet stays on its
    // line; only the next one wraps. It starts at 70 + 10 = 80 and, being 20 high, brings the
    // total to 90.
    QTest::newRow("wraps after passing the edge")
        << QVector<QSize>{{96, 70}, {96, 70}, {96, 60}, {50, 20}} << QVector<QPoint>{{0, 0}, {106, 0}, {212, 0}, {0, 80}}
        << 90;
    // Empty sizes still move on by the gap of 10, and the height used does not fall below 40.
    QTest::newRow("nothing readable") << QVector<QSize>{{0, 0}, {0, 0}} << QVector<QPoint>{{0, 0}, {10, 0}} << 40;
}

void tst_ItemDelegates::pictureLayout()
{
    QFETCH(QVector<QSize>, sizes);
    QFETCH(QVector<QPoint>, positions);
    QFETCH(int, total);
    int used = 0;
    const QVector<QRect> rects = KXPictureLayout::layOut(QRect(0, 0, 250, 40), sizes, &used);
    QCOMPARE(used, total);
    for (int i = 0; i < rects.size(); ++i)
        QCOMPARE(rects[i].topLeft(), positions[i]);
}

// Gives each row a different type of value and checks the height the delegate settles on, then
// clicks a picture.
void tst_ItemDelegates::yellowPageRows()
{
    QTemporaryDir dir;
    // Twice the size at which it is shown: 192 x 140 becomes 96 x 70.
    QImage photo(192, 140, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(photo.save(file));
    CYellowpageModel model({QStringLiteral("一段介绍"), QStringList{file, file}, QStringList(),
                            QStringList{dir.filePath(QStringLiteral("missing.png"))}, 7});
    QTableView view;
    view.setModel(&model);
    view.setColumnWidth(0, 80);
    view.setColumnWidth(1, 300);
    view.resize(420, 500);
    auto *delegate = new CMuchYellowDelegate(&model, &view);
    view.setItemDelegate(delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const int lineHeight = qMax(QFontMetrics(view.font()).height(), 16);
    // One line of text plus 30. Heights change once painting has happened, so they are polled for;
    // with a line height of 16 the row is 46 high.
    QTRY_COMPARE(view.rowHeight(0), lineHeight + 30);
    // The pictures take 70 and the row adds 10. Together they need 96 + 10 + 96 = 202 of the 300
    // pixels, so they stay on one line.
    QTRY_COMPARE(view.rowHeight(1), 80); // two 96 x 70 pictures on one line
    QCOMPARE(view.rowHeight(2), 40);     // empty list
    QTRY_COMPARE(view.rowHeight(3), 50); // nothing readable
    const int numberRow = view.rowHeight(4);
    view.viewport()->repaint();
    QCOMPARE(view.rowHeight(4), numberRow); // a number shows nothing and keeps its height

    QSignalSpy clicks(delegate, &CMuchYellowDelegate::sg_pic_clicked);
    const QRect cell = view.visualRect(model.index(1, 1));
    // The second picture starts at 106, and 5 pixels further is safely inside it. Pictures are
    // counted from 0, so the signal must carry 1.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(106 + 5, 5));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toInt(), 1);
}

// One delegate serves all cells, so text kept from one row could show up in another. Painting row
// 0, then row 1, then row 0 again would reveal it.
void tst_ItemDelegates::muchTextPaintsEachCellsOwnText()
{
    CYellowpageTextModel model({QStringLiteral("第一段介绍"), QStringLiteral("另一家的说明文字")});
    QTableView view;
    view.setModel(&model);
    view.setColumnWidth(0, 80);
    view.setColumnWidth(1, 300);
    view.resize(420, 300);
    auto *delegate = new CMuchTextDelegate(CYellowpageTextModel::kTextRole, &view);
    view.setItemDelegate(delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // One line each: the rows take the wrapped height (at least 40).
    QTRY_VERIFY(view.rowHeight(0) >= 40 && view.rowHeight(0) == view.rowHeight(1));

    const auto paint = [&](int row) {
        QImage image(300, view.rowHeight(row), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        // Column 1 holds the value; column 0 is the label column.
        delegate->paint(&painter, option, model.index(row, 1));
        return image;
    };
    const QImage first = paint(0);
    const QImage second = paint(1);
    QVERIFY(first != second);
    // Row 0 has to look as before, although row 1 was painted in between.
    QCOMPARE(paint(0), first);
}

void tst_ItemDelegates::hiddenButtonsAreNotClickable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<RoleMap>("before"); // painted first
    QTest::addColumn<RoleMap>("after");  // then painted and clicked
    QTest::addColumn<QPoint>("point");

    using R = ContactRoles::Role;
    // The first paint offers a button and leaves a record with a real place. The second paint
    // shows none, and the click goes to where the button was, so a stale record would be caught.
    QTest::newRow("add: unknown state after an offer")
            << "add" << 50 << RoleMap{{R::AddState, 2}} << RoleMap{{R::AddState, 0}} << QPoint(60, 25);
    // In a row 150 high the point (20, 20) is far from the vertical middle at 75. Nothing is set
    // before the state changes, so the case starts from a cell without an AddState.
    QTest::newRow("add: added, in a tall row")
            << "add" << 150 << RoleMap() << RoleMap{{R::AddState, 1}} << QPoint(20, 20);
    QTest::newRow("add other: added, in a tall row")
            << "addOther" << 150 << RoleMap() << RoleMap{{R::AddState, 1}} << QPoint(20, 20);
    QTest::newRow("add other: not addable, in a tall row")
            << "addOther" << 150 << RoleMap() << RoleMap{{R::AddState, 0}} << QPoint(20, 20);
    QTest::newRow("add other: unknown state after an offer")
            << "addOther" << 50 << RoleMap{{R::AddState, 2}} << RoleMap{{R::AddState, 12}} << QPoint(60, 25);
    QTest::newRow("check mark: greyed after shown")
            << "check" << 50 << RoleMap{{R::Greyed, 0}} << RoleMap{{R::Greyed, 1}} << QPoint(20, 25);
    QTest::newRow("radio mark: greyed after shown")
            << "radio" << 50 << RoleMap{{R::Greyed, 0}} << RoleMap{{R::Greyed, 1}} << QPoint(20, 25);
    QTest::newRow("radio text: greyed after shown")
            << "radioText" << 50 << RoleMap{{R::Greyed, 0}} << RoleMap{{R::Greyed, 1}} << QPoint(20, 25);
}

void tst_ItemDelegates::hiddenButtonsAreNotClickable()
{
    QFETCH(QString, kind);
    QFETCH(int, rowHeight);
    QFETCH(RoleMap, before);
    QFETCH(RoleMap, after);
    QFETCH(QPoint, point);
    CFriendDataBaseModel model(2);
    model.setData(model.index(0, 0), rowHeight, Qt::SizeHintRole);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        model.setData(model.index(0, 0), it.value(), it.key());
    Table table(&model, kind, 300);
    // The height is given to the view as well as to the model above, so the row is tall whichever
    // of the two is asked.
    table.view.setRowHeight(0, rowHeight);
    table.view.viewport()->repaint();
    // Values from `before` stay unless `after` names the same role, so a data row has to overwrite
    // the roles it wants changed.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        model.setData(model.index(0, 0), it.value(), it.key());
    // Paints the new state before the click, so that the records are the ones belonging to what is
    // now visible.
    table.view.viewport()->repaint();
    QSignalSpy clicks(table.delegate, &CStyledItemDelegate::sg_button_clicked);
    table.click(table.cell(0).topLeft() + point);
    QCOMPARE(clicks.count(), 0);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the classes with Q_OBJECT are defined in this source file, and it has to come
// after their definitions.
QTEST_MAIN(tst_ItemDelegates)
#include "tst_ItemDelegates.moc"
