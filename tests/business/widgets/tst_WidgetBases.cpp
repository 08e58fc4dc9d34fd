/*
 * Exercises the shared widget classes one by one: the empty-list panel, the window and dialog
 * bases, the pager, the table view and the text edit. Each test makes its own widgets, drives them
 * by direct calls, key strokes or focus changes, and reads back state, geometry or emitted
 * signals. The pager's buttons are turned into strings so that they can be compared with the data
 * tables. Tests that depend on layout or focus show the window first and wait for it.
 */
#include "business/widgets/CKXWindowBase.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/CWidgetBase.h"
#include "business/widgets/CWithoutDataWnd.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

namespace {

// Stands for the contact table model: row heights in the size-hint role of
// column 0.
class CFriendDataBaseModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Every height starts at 0, so any other value seen in a test came in through setData().
    CFriendDataBaseModel(int rows, int columns) : m_heights(rows, 0), m_columns(columns) {}
    // Table cells have no children, so a valid parent has no rows.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_heights.size(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The height goes out as the second part of a QSize but comes in through setData() as a
        // plain int.
        if (role == Qt::SizeHintRole)
            return QSize(0, m_heights[index.row()]);
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Only heights can be stored; false tells the caller that nothing changed.
        if (role != Qt::SizeHintRole)
            return false;
        m_heights[index.row()] = value.toInt();
        // Tells an attached view that the cell changed, so that it can read the height again.
        emit dataChanged(index, index);
        return true;
    }

private:
    QVector<int> m_heights;
    int m_columns;
};

class TestWindow : public CKXWindowBase
{
public:
    void InitWindow() override {}
};

using Dialog = CTRVDialogTemplate<qss_dialog_universal, 0, 0>;

// Closes the next modal box as soon as it shows and counts it.
void closeNextModal(int *shown)
{
    // A modal box runs its own event loop and blocks the code that opened it, so this has to be
    // called beforehand. The timer fires once, on the next pass through an event loop; if no modal
    // box is up by then, the count stays as it was. The int behind the pointer must still exist at
    // that time.
    QTimer::singleShot(0, [shown] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            ++*shown;
            box->close();
        }
    });
}

QStringList buttonTexts(const CPageWidget &pager)
{
    QStringList texts;
    for (QPushButton *button : pager.pageButtons())
        texts << button->text();
    return texts;
}

QString checkedText(const CPageWidget &pager)
{
    for (QPushButton *button : pager.pageButtons()) {
        if (button->isChecked())
            return button->text();
    }
    // An empty string means that no button is checked, as the case with a current page beyond the
    // count expects.
    return QString();
}

} // namespace

class tst_WidgetBases : public QObject
{
    Q_OBJECT
private slots:
    void withoutDataPanel();
    void withoutDataKinds_data();
    void withoutDataKinds();
    void windowBase();
    void dialogPosition();

    void pagerSetPageInfo_data();
    void pagerSetPageInfo();
    void pagerNavigation_data();
    void pagerNavigation();
    void pagerGoToBox_data();
    void pagerGoToBox();
    void pagerRowCount();

    void tableColumnWidths_data();
    void tableColumnWidths();
    void tableRowHeights();
    void tableSelectRow();
    void textEditLimit();
    void textEditPlaceholder();
};

void tst_WidgetBases::withoutDataPanel()
{
    CWidgetBase page;
    page.resize(800, 600);
    page.hideWithoutDataWnd(); // no panel yet: nothing happens
    page.showWithoutDataWnd(); // kind 0: nothing is made
    QVERIFY(!page.withoutDataWnd());

    page.setWithoutDataKind(4);
    page.show();
    // The first show with a kind other than 0 makes the panel, which then covers the whole page.
    page.showWithoutDataWnd();
    CWithoutDataWnd *panel = page.withoutDataWnd();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), QRect(0, 0, 800, 600));
    QVERIFY(panel->findChildren<QLabel *>().size() == 2);

    page.setWithoutDataKind(1); // the panel keeps its kind
    page.hideWithoutDataWnd();
    page.showWithoutDataWnd();
    // The same pointer comes back: the panel is hidden and shown again, not made anew.
    QCOMPARE(page.withoutDataWnd(), panel);
    QVERIFY(panel->findChild<QLabel *>() != nullptr);

    page.hideWithoutDataWnd();
    page.resize(700, 500);
    // A hidden panel still follows the page, now one pixel narrower than its 700. The new size may
    // arrive late, so the check retries.
    QTRY_COMPARE(panel->geometry(), QRect(0, 0, 699, 500));
    QVERIFY(!panel->isVisible());
}

void tst_WidgetBases::withoutDataKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text"); // empty: the text label is hidden

    QTest::newRow("tag manager") << 1 << QStringLiteral("您还没有任何分组");
    QTest::newRow("tag members, picture only") << 2 << QString();
    QTest::newRow("general empty") << 3 << QStringLiteral("暂时没有数据");
    QTest::newRow("message list") << 4 << QStringLiteral("暂时没有新消息");
    QTest::newRow("organisation tags") << 5 << QStringLiteral("马上在下方新增标签吧！");
}

void tst_WidgetBases::withoutDataKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    CWidgetBase page;
    page.resize(400, 300);
    page.setWithoutDataKind(kind);
    page.show();
    page.showWithoutDataWnd();
    QVERIFY(page.withoutDataWnd());
    QStringList visibleTexts;
    for (QLabel *label : page.withoutDataWnd()->findChildren<QLabel *>()) {
        // A label with a picture has no text, so only readable labels are gathered. Visibility
        // counts too, as a hidden text label may still hold words.
        if (label->isVisible() && !label->text().isEmpty())
            visibleTexts << label->text();
    }
    // The phrase need only be contained, so a label may hold more text around it.
    if (text.isEmpty())
        QVERIFY(visibleTexts.isEmpty());
    else
        QVERIFY2(visibleTexts.join(QLatin1Char('|')).contains(text), qPrintable(visibleTexts.join(QLatin1Char('|'))));
}

void tst_WidgetBases::windowBase()
{
    TestWindow window;
    QCOMPARE(window.getToolsetWnd(), nullptr);
    // The window is never shown, so windowState() gives back what was set, with no window manager
    // taking part.
    window.setMaxWindow();
    QCOMPARE(window.windowState(), Qt::WindowMaximized);
    window.setMinWindow(); // replaces the state, not adds to it
    QCOMPARE(window.windowState(), Qt::WindowMinimized);
    window.setRestoreWindow();
    QCOMPARE(window.windowState(), Qt::WindowNoState);
}

void tst_WidgetBases::dialogPosition()
{
    // Centred in the area: (1920 - 400) / 2 = 760 and (1040 - 180) / 2 = 430.
    QCOMPARE(Dialog::desktopPosition(QRect(0, 0, 1920, 1040), QSize(400, 180)), QRect(760, 430, 400, 180));
    // A dialog larger than the area stays centred and is not pushed back inside: (300 - 400) / 2 =
    // -50.
    QCOMPARE(Dialog::desktopPosition(QRect(0, 0, 300, 100), QSize(400, 180)), QRect(-50, -40, 400, 180));
    // Under a top panel, and on a second screen to the right.
    QCOMPARE(Dialog::desktopPosition(QRect(0, 40, 1920, 1040), QSize(400, 180)), QRect(760, 470, 400, 180));
    // The area's own origin is added: 1920 + (1280 - 400) / 2 = 2360.
    QCOMPARE(Dialog::desktopPosition(QRect(1920, 0, 1280, 1024), QSize(400, 180)), QRect(2360, 422, 400, 180));
    Dialog dialog;
    QCOMPARE(dialog.styleSheet(), QString::fromUtf8(qss_dialog_universal));
    dialog.setMinimumSize(200, 100);
    dialog.setDesktopPosition();
    // Positioning is expected to leave the dialog at its minimum size.
    QCOMPARE(dialog.size(), QSize(200, 100));
}

// All cases use ten rows a page, and a part page counts as one: 95 rows make ten pages. At most
// ten buttons are shown, starting four before the current page where there is room, so page 50
// gives 46 to 55. Near either end the window stops at the first or last page: page 100 of 100
// gives 91 to 100, not 96 onwards.
void tst_WidgetBases::pagerSetPageInfo_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");

    const QStringList oneToTen = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    QTest::newRow("no rows") << 0 << 1 << "共0页" << QStringList() << QString() << false << false;
    QTest::newRow("one page") << 7 << 1 << "共1页" << QStringList{"1"} << "1" << false << false;
    QTest::newRow("three pages") << 25 << 1 << "共3页" << QStringList{"1", "2", "3"} << "1" << false << true;
    QTest::newRow("ten pages, seventh") << 95 << 7 << "共10页" << oneToTen << "7" << true << true;
    QTest::newRow("ten pages, last") << 100 << 10 << "共10页" << oneToTen << "10" << true << false;
    QTest::newRow("eleven pages, first") << 105 << 1 << "共11页" << oneToTen << "1" << false << true;
    QTest::newRow("eleven pages, last") << 105 << 11 << "共11页"
                                        << QStringList{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"} << "11"
                                        << true << false;
    QTest::newRow("hundred pages, middle")
        << 1000 << 50 << "共100页" << QStringList{"46", "47", "48", "49", "50", "51", "52", "53", "54", "55"} << "50"
        << true << true;
    QTest::newRow("hundred pages, last")
        << 1000 << 100 << "共100页" << QStringList{"91", "92", "93", "94", "95", "96", "97", "98", "99", "100"}
        << "100" << true << false;
    // A page beyond the count is not pulled back: no button is checked, and only the way back is
    // open.
    QTest::newRow("current beyond the count") << 25 << 5 << "共3页" << QStringList{"1", "2", "3"} << QString()
                                              << true << false;
    // A page below 1 is taken as page 1.
    QTest::newRow("current below 1") << 25 << 0 << "共3页" << QStringList{"1", "2", "3"} << "1" << false << true;
}

void tst_WidgetBases::pagerSetPageInfo()
{
    QFETCH(int, total);
    QFETCH(int, current);
    CPageWidget pager;
    // Listens before setPageInfo(), because the last check is that setting the page from outside
    // emits no jump.
    QSignalSpy jumps(&pager, &CPageWidget::sgJumpToPage);
    pager.setPageInfo(total, 10, current);
    QTEST(pager.labelDesc()->text(), "label");
    QTEST(buttonTexts(pager), "buttons");
    QTEST(checkedText(pager), "checked");
    QTEST(pager.previousButton()->isEnabled(), "previous");
    QTEST(pager.nextButton()->isEnabled(), "next");
    QCOMPARE(jumps.count(), 0);
}

void tst_WidgetBases::pagerNavigation_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action"); // next, previous or a page button's text
    QTest::addColumn<int>("jump");
    QTest::addColumn<QString>("first"); // first number of the window

    // Four before page 8 would be 4, but twelve pages leave room for ten buttons only from 3 on.
    QTest::newRow("next to 8 of 12") << 12 << 7 << "next" << 8 << "3";
    QTest::newRow("next to 6 of 20") << 20 << 5 << "next" << 6 << "2";
    // The signal is expected even though the page stays the same.
    QTest::newRow("previous on page 1") << 20 << 1 << "previous" << 1 << "1";
    QTest::newRow("previous to 14 of 20") << 20 << 15 << "previous" << 14 << "10";
    QTest::newRow("button 4 of 3") << 3 << 1 << "3" << 3 << "1";
    QTest::newRow("button 10 of 20") << 20 << 1 << "10" << 10 << "6";
}

void tst_WidgetBases::pagerNavigation()
{
    QFETCH(int, pages);
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, jump);
    CPageWidget pager;
    // Ten rows a page make the total come out at exactly the wanted number of pages.
    pager.setPageInfo(pages * 10, 10, start);
    QSignalSpy jumps(&pager, &CPageWidget::sgJumpToPage);
    if (action == QLatin1String("next")) {
        // The slot is called directly, so it runs even when the button is disabled, as the
        // previous button is on page 1.
        pager.on_pushButtonNextPage_clicked();
    } else if (action == QLatin1String("previous")) {
        pager.on_pushButtonPreviousPage_clicked();
    } else {
        for (QPushButton *button : pager.pageButtons()) {
            if (button->text() == action)
                button->click();
        }
    }
    // One step means one signal, whether or not the page changed.
    QCOMPARE(jumps.count(), 1);
    QCOMPARE(jumps.first().first().toInt(), jump);
    QCOMPARE(pager.currentPage(), jump);
    QCOMPARE(checkedText(pager), QString::number(jump));
    QTEST(pager.pageButtons().first()->text(), "first");
    QCOMPARE(pager.previousButton()->isEnabled(), jump > 1);
    QCOMPARE(pager.nextButton()->isEnabled(), jump < pages);
}

void tst_WidgetBases::pagerGoToBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("accepted"); // what the box holds after typing
    QTest::addColumn<int>("jump");         // 0: no signal
    QTest::addColumn<int>("warnings");

    QTest::newRow("page 14") << "14" << "14" << 14 << 0;
    QTest::newRow("last page") << "20" << "20" << 20 << 0;
    QTest::newRow("beyond the count") << "21" << "21" << 0 << 1;
    // The box takes digits that no int can hold, so the number must end in the warning and not
    // wrap round to some page.
    QTest::newRow("far beyond an int") << "99999999999" << "99999999999" << 0 << 1;
    QTest::newRow("zero refused by the box") << "0" << "" << 0 << 0;
    // Only the leading zero is dropped; the 7 typed after it is accepted and jumped to. The minus
    // sign in "-3" goes the same way.
    QTest::newRow("leading zero refused") << "07" << "7" << 7 << 0;
    QTest::newRow("letters refused") << "ab" << "" << 0 << 0;
    QTest::newRow("negative refused") << "-3" << "3" << 3 << 0;
}

void tst_WidgetBases::pagerGoToBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, accepted);
    QFETCH(int, jump);
    QFETCH(int, warnings);
    CPageWidget pager;
    // 200 rows at ten a page give 20 pages, so 21 is the first number beyond the end.
    pager.setPageInfo(200, 10, 1);
    pager.show();
    QSignalSpy jumps(&pager, &CPageWidget::sgJumpToPage);
    int shown = 0;
    // Set up before Return is pressed, since the warning blocks that key press until it is closed.
    if (warnings)
        closeNextModal(&shown);
    // Typed key by key, because a line edit's validator filters keystrokes but not text set by
    // code.
    QTest::keyClicks(pager.pageEdit(), typed);
    QCOMPARE(pager.pageEdit()->text(), accepted);
    QTest::keyClick(pager.pageEdit(), Qt::Key_Return);
    QCOMPARE(shown, warnings);
    QCOMPARE(jumps.count(), jump ? 1 : 0);
    if (jump) {
        QCOMPARE(jumps.first().first().toInt(), jump);
        QCOMPARE(checkedText(pager), QString::number(jump));
    } else {
        // A refused or empty entry leaves the pager on the page where it was.
        QCOMPARE(pager.currentPage(), 1);
    }
}

void tst_WidgetBases::pagerRowCount()
{
    CPageWidget pager;
    pager.setPageInfo(25, 10, 1);
    // Pages count from 1, yet page 0 is expected to answer with a full page too.
    QCOMPARE(pager.rowCountOfPage(0), 10);
    QCOMPARE(pager.rowCountOfPage(1), 10);
    QCOMPARE(pager.rowCountOfPage(2), 10);
    // The last page holds what is left, 25 - 2 * 10 = 5, and a page past the end holds none.
    QCOMPARE(pager.rowCountOfPage(3), 5);
    QCOMPARE(pager.rowCountOfPage(4), 0);
    pager.setPageInfo(40, 0, 1); // a page size below 1 changes nothing else
    // Still the three pages of 25 rows: the new total of 40 is not taken over either, which at ten
    // a page would give four.
    QCOMPARE(pager.labelDesc()->text(), QStringLiteral("共3页"));
    QCOMPARE(pager.pageButtons().size(), 3);
}

// A width of -1 marks a free column, and free columns share what the fixed ones leave. With 401
// wide and 100 fixed, 301 remain: the first gets 150 and the last free one 151, so no pixel is
// lost. With no free column the widths stay as given, even if they do not fill the view.
void tst_WidgetBases::tableColumnWidths_data()
{
    QTest::addColumn<QVector<int>>("widths");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<QVector<int>>("expected");

    QTest::newRow("one free, one fixed") << QVector<int>{-1, 90} << 400 << QVector<int>{310, 90};
    QTest::newRow("two free share, last takes the rest") << QVector<int>{-1, -1, 100} << 401
                                                         << QVector<int>{150, 151, 100};
    QTest::newRow("all fixed") << QVector<int>{120, 80, 50} << 400 << QVector<int>{120, 80, 50};
    QTest::newRow("free in the middle") << QVector<int>{50, -1, 50} << 300 << QVector<int>{50, 200, 50};
}

void tst_WidgetBases::tableColumnWidths()
{
    QFETCH(QVector<int>, widths);
    QFETCH(int, viewWidth);
    QFETCH(QVector<int>, expected);
    CFriendDataBaseModel model(3, widths.size());
    CTableView view;
    view.setModel(&model);
    view.installColumnWidth(widths);
    // The widths share out the width of the viewport.
    view.resize(viewWidth + 2 * view.frameWidth(), 200);
    view.show();
    // Widths are read only after the window is exposed, when the viewport has its real size.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.horizontalHeader()->height(), 35);
    QVector<int> actual;
    for (int i = 0; i < widths.size(); ++i)
        actual << view.columnWidth(i);
    QVERIFY2(actual == expected, qPrintable(QStringLiteral("%1 x %2").arg(view.viewport()->width()).arg(
                                     QString::number(actual.value(0)) + QLatin1Char(',') + QString::number(actual.value(1)))));
}

void tst_WidgetBases::tableRowHeights()
{
    CFriendDataBaseModel contacts(3, 2);
    CTableView view;
    view.setModel(&contacts);
    view.setRowHeight(1, 70);
    // The height is kept per row: row 0 still has the model's starting 0.
    QCOMPARE(view.rowHeight(1), 70);
    QCOMPARE(view.rowHeight(0), 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The laid-out row is measured as well, so the height must reach the screen and not just be
    // remembered.
    QCOMPARE(view.visualRect(contacts.index(1, 0)).height(), 70);

    QStandardItemModel other(3, 2);
    CTableView plain;
    plain.setModel(&other);
    plain.setRowHeight(1, 70);
    // With a model of another class the call does nothing: the height reads 0, and no size hint is
    // written into the model.
    QCOMPARE(plain.rowHeight(1), 0);
    QVERIFY(!other.index(1, 0).data(Qt::SizeHintRole).isValid());
}

void tst_WidgetBases::tableSelectRow()
{
    CFriendDataBaseModel contacts(3, 2);
    CTableView view;
    view.setModel(&contacts);
    // -1 stands for no selected row.
    QCOMPARE(view.getSelectRow(), -1);
    view.selectRow(2);
    QCOMPARE(view.getSelectRow(), 2);
    // Two indexes for one row: both of its columns are selected.
    QCOMPARE(view.selectionModel()->selectedIndexes().size(), 2);
    // A row outside 0 to 2 clears the selection. Row 2 is still selected when -1 is tried, so
    // keeping the old row would fail.
    for (int row : {-1, 3, 10}) {
        view.selectRow(row);
        QCOMPARE(view.getSelectRow(), -1);
    }
    QStandardItemModel other(3, 2);
    view.setModel(&other);
    view.selectRow(1);
    // With a model of another class, even a valid row is not selected.
    QCOMPARE(view.getSelectRow(), -1);
}

void tst_WidgetBases::textEditLimit()
{
    CTextEdit edit;
    edit.setMaxLenth(5);
    edit.setPlainText(QStringLiteral("abcd"));
    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(QStringLiteral("xyz"));
    // Seven characters against a limit of five: the excess of two is cut just before the cursor,
    // which removes "yz" and leaves the cursor at 5.
    QCOMPARE(edit.toPlainText(), QStringLiteral("abcdx"));
    QCOMPARE(edit.textCursor().position(), 5);

    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(2);
    edit.setTextCursor(cursor);
    edit.insertPlainText(QStringLiteral("Q"));
    // The cut falls at the cursor and not at the end of the text, so the new "Q" goes, the old "x"
    // stays, and the cursor returns to 2.
    QCOMPARE(edit.toPlainText(), QStringLiteral("abcdx"));
    QCOMPARE(edit.textCursor().position(), 2);

    // Fewer characters before the cursor than the excess: the cut stays in
    // the text and leaves the maximum.
    edit.setMaxLenth(3);
    cursor.setPosition(1);
    edit.setTextCursor(cursor);
    edit.insertPlainText(QStringLiteral("w"));
    // Only the length is checked here, not which characters are left.
    QCOMPARE(edit.toPlainText().size(), 3);

    // Text that looks like markup stays text.
    CTextEdit markup;
    markup.setMaxLenth(8);
    markup.insertPlainText(QStringLiteral("<b>x</b>!"));
    // The input has nine characters, tags included, so a limit of eight drops just the "!".
    QCOMPARE(markup.toPlainText(), QStringLiteral("<b>x</b>"));
}

void tst_WidgetBases::textEditPlaceholder()
{
    QWidget window;
    auto *edit = new CTextEdit(&window);
    // A second widget is needed to take the focus away from the edit.
    auto *other = new QLineEdit(&window);
    edit->move(0, 0);
    other->move(0, 120);
    edit->setPlaceholderText(QStringLiteral("说点什么"));
    window.show();
    // A widget gets the keyboard focus only in an active window, so this wait comes before
    // setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The placeholder is blanked while the edit has the focus and must come back unchanged when it
    // leaves.
    QCOMPARE(edit->placeholderText(), QString());
    other->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->placeholderText(), QStringLiteral("说点什么"));

    // From here on, disabling the edit blanks the placeholder too. The other widget has the focus,
    // so the enabled state alone makes the difference.
    edit->setDisableEmpty(true);
    edit->setEnabled(false);
    QCOMPARE(edit->placeholderText(), QString());
    edit->setEnabled(true);
    QCOMPARE(edit->placeholderText(), QStringLiteral("说点什么"));
}

QTEST_MAIN(tst_WidgetBases)
#include "tst_WidgetBases.moc"
