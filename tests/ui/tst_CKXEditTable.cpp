/*
 * Checks a table whose cells are edited in place: which columns open an editor on typing, which
 * input they take, how an edit ends and where the current cell goes next. PopTable gives column 0
 * an editor with a pop-up list and records what the table reports back, while the other columns
 * keep the editor of the base class. init() puts a 3 by 7 table in an active window before each
 * test. A test then selects a cell, opens its editor, sends keys to that editor or its list, and
 * reads the item or the current cell.
 */
#include "ui/CKXEditTable.h"

#include "ui/CKXCellEditor.h"
#include "ui/CKXTriggerFrame.h"
#include "ui/CPopListWidget.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Column 0 edits through a list pop-up that opens from two typed characters.
class PopTable : public CKXEditTable
{
public:
    using CKXEditTable::CKXEditTable;
    int filterCalls = 0;
    // Starts at a value that is no list row, so the 1 read after a choice must come from a commit.
    int chosen = -2;

protected:
    CKXCellEditor *newEditor(int column) override
    {
        if (column != 0)
            return CKXEditTable::newEditor(column);
        // The 2 is the number of typed characters from which the list opens.
        CKXCellEditor *editor = newPopListEditor({QStringLiteral("apple"), QStringLiteral("apricot")}, 2);
        editor->setPopHeight(60);
        return editor;
    }
    // Counts the call and filters nothing itself, so the tests can rely on "apricot" being row 1.
    void doFilterPopup(int, const QString &, CKXCellEditor *) override { ++filterCalls; }
    void onEndEditSetData(int row, int column, const QString &text, int chosenRow) override
    {
        chosen = chosenRow;
        // The base class puts the text into the cell; without this call an edit would leave no
        // trace in the table.
        CKXEditTable::onEndEditSetData(row, column, text, chosenRow);
    }
};

} // namespace

class tst_CKXEditTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingOpensEditorOnlyInEditableColumns_data();
    void typingOpensEditorOnlyInEditableColumns();
    void returnCommitsAndMovesOn();
    void returnInLastCellAddsRow();
    void tabInLastCellLeavesNoCurrentCell();
    void escapeKeepsText();
    void numericColumns_data();
    void numericColumns();
    void popupFollowsTriggerLength();
    void popupChoiceAndUpKey();
    void closePopupCommitsAndDeletesAtOnce();

private:

    // Owns the table through the widget tree, so cleanup() deletes only the window and just clears
    // the other pointer.
    CKXTriggerFrame *m_window = nullptr;
    PopTable *m_table = nullptr;
};

void tst_CKXEditTable::init()
{
    m_window = new CKXTriggerFrame;
    m_window->resize(700, 300);
    auto *layout = new QVBoxLayout(m_window);
    m_table = new PopTable(m_window);
    m_table->setColumnCount(7);
    m_table->setRowCount(3);
    layout->addWidget(m_table);
    m_window->show();
    QApplication::setActiveWindow(m_window);
    // Focus is given only in an active window, and the edits depend on it, so the wait has to come
    // before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_table->setFocus();
}

void tst_CKXEditTable::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_table = nullptr;
}

void tst_CKXEditTable::typingOpensEditorOnlyInEditableColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("opens");
    QTest::newRow("column 0") << 0 << true;
    QTest::newRow("column 1") << 1 << false;
    QTest::newRow("column 2") << 2 << false;
    QTest::newRow("column 3") << 3 << true;
    QTest::newRow("column 4") << 4 << true;
    QTest::newRow("column 5") << 5 << false;
    QTest::newRow("last column") << 6 << false;
}

void tst_CKXEditTable::typingOpensEditorOnlyInEditableColumns()
{
    QFETCH(int, column);
    QFETCH(bool, opens);
    m_table->setCurrentCell(1, column);
    QTest::keyClick(m_table, Qt::Key_A);
    // The pointers are turned into bool so that one comparison covers both kinds of row: an editor
    // where opens is true, none where it is false.
    QCOMPARE(bool(m_table->currentEditor()), opens);
    QCOMPARE(bool(m_table->cellWidget(1, column)), opens);
    if (opens)
        QCOMPARE(m_table->currentEditor()->column(), column);
}

void tst_CKXEditTable::returnCommitsAndMovesOn()
{
    m_table->setCurrentCell(0, 3);
    m_table->beginEdit();
    CKXCellEditor *editor = m_table->currentEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("12.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The test put no item into this cell, so the commit itself has to leave one there.
    QCOMPARE(m_table->item(0, 3)->text(), QStringLiteral("12.5"));
    QCOMPARE(shownToolTip(m_table->item(0, 3)->toolTip()), QStringLiteral("12.5"));
    QCOMPARE(m_table->currentRow(), 0);
    QCOMPARE(m_table->currentColumn(), 4);
    QVERIFY(!m_table->currentEditor());
    // The editor must be out of the cell as well as forgotten by the table, or it would go on
    // covering the new text.
    QVERIFY(!m_table->cellWidget(0, 3));

    // Tab moves on the same way without adding rows.
    m_table->beginEdit();
    QTest::keyClicks(m_table->currentEditor(), QStringLiteral("7"));
    // The editor is fetched again for each edit, since the one used before ended with its commit.
    QTest::keyClick(m_table->currentEditor(), Qt::Key_Tab);
    QCOMPARE(m_table->item(0, 4)->text(), QStringLiteral("7"));
    QCOMPARE(m_table->currentColumn(), 5);
}

void tst_CKXEditTable::returnInLastCellAddsRow()
{
    m_table->setCurrentCell(2, 6);
    m_table->beginEdit(); // the last column is read-only for typing, not for beginEdit
    QTest::keyClick(m_table->currentEditor(), Qt::Key_Return);
    // Return in the last cell of the last row adds a fourth row and goes on in its first column.
    QCOMPARE(m_table->rowCount(), 4);
    QCOMPARE(m_table->currentRow(), 3);
    QCOMPARE(m_table->currentColumn(), 0);
}

void tst_CKXEditTable::tabInLastCellLeavesNoCurrentCell()
{
    m_table->setCurrentCell(2, 6);
    m_table->beginEdit();
    QTest::keyClick(m_table->currentEditor(), Qt::Key_Tab);
    QCOMPARE(m_table->rowCount(), 3);
    // Tab adds no row, so there is no next cell, and the current row becomes -1.
    QCOMPARE(m_table->currentRow(), -1);
}

void tst_CKXEditTable::escapeKeepsText()
{
    m_table->setItem(1, 4, new QTableWidgetItem(QStringLiteral("5")));
    m_table->setCurrentCell(1, 4);
    m_table->beginEdit();
    CKXCellEditor *editor = m_table->currentEditor();
    QCOMPARE(editor->text(), QStringLiteral("5"));
    QTest::keyClicks(editor, QStringLiteral("99"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Whether the typed digits replaced the 5 or followed it, the editor no longer held "5", so
    // this value can only come from dropping the edit.
    QCOMPARE(m_table->item(1, 4)->text(), QStringLiteral("5"));
    QVERIFY(!m_table->currentEditor());
}

void tst_CKXEditTable::numericColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("amount, two decimals") << 3 << "12.34" << "12.34";
    QTest::newRow("amount, third decimal refused") << 3 << "12.345" << "12.34";
    // Only the refused key is lost, not the whole input: the sign is dropped and the 1 after it
    // still counts.
    QTest::newRow("amount, no sign") << 3 << "-1" << "1";
    QTest::newRow("count, integer") << 4 << "42" << "42";
    // With the point refused, the digits around it join up, so 1.5 turns into 15.
    QTest::newRow("count, no point") << 4 << "1.5" << "15";
    QTest::newRow("count, no sign") << 4 << "-3" << "3";
    QTest::newRow("text column free") << 0 << "-1.555" << "-1.555";
}

void tst_CKXEditTable::numericColumns()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_table->setCurrentCell(0, column);
    m_table->beginEdit();
    QTest::keyClicks(m_table->currentEditor(), typed);
    // Read while the editor is still open, which shows that keys are refused as they are typed and
    // not at the commit.
    QCOMPARE(m_table->currentEditor()->text(), kept);
}

void tst_CKXEditTable::popupFollowsTriggerLength()
{
    m_table->setCurrentCell(0, 0);
    m_table->beginEdit();
    CKXCellEditor *editor = m_table->currentEditor();
    QTest::keyClicks(editor, QStringLiteral("a"));
    // One character is below the trigger length. The frame may not exist yet at this point, so the
    // check allows null.
    QVERIFY(!editor->popFrame() || !editor->popFrame()->isVisible());
    QCOMPARE(m_table->filterCalls, 0);
    QTest::keyClicks(editor, QStringLiteral("p"));
    QVERIFY(editor->popFrame());
    QVERIFY(editor->popFrame()->isVisible());
    QCOMPARE(m_table->filterCalls, 1);
    QVERIFY(editor->popFrame()->width() >= editor->width());
    // Opening the list must not count as leaving the cell, or the edit would end after the second
    // letter.
    QCOMPARE(m_table->currentEditor(), editor); // the edit goes on
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Back at one character the list hides again, with the edit still open.
    QVERIFY(!editor->popFrame()->isVisible());
}

void tst_CKXEditTable::popupChoiceAndUpKey()
{
    m_table->setCurrentCell(0, 0);
    m_table->beginEdit();
    CKXCellEditor *editor = m_table->currentEditor();
    QTest::keyClicks(editor, QStringLiteral("ap"));
    QVERIFY(editor->popFrame()->isVisible());
    auto *list = qobject_cast<CPopListWidget *>(editor->getPopWidget());
    QVERIFY(list);

    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 0);
    QSignalSpy upSpy(list, &CPopListWidget::popUpKey);
    // Sent to the list while its first row is current: there is no row above, so the list signals
    // the key and drops its selection, and the edit stays open.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(upSpy.count(), 1);
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(m_table->currentEditor(), editor);

    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    // The chosen entry takes the place of the typed "ap", and its row number reaches
    // onEndEditSetData().
    QCOMPARE(m_table->item(0, 0)->text(), QStringLiteral("apricot"));
    QCOMPARE(m_table->chosen, 1);
    QVERIFY(!m_table->currentEditor());
}

void tst_CKXEditTable::closePopupCommitsAndDeletesAtOnce()
{
    m_table->setCurrentCell(0, 3);
    m_table->beginEdit();
    // A QPointer turns null when its object is destroyed, which lets the test see the moment of
    // deletion without touching a dead editor.
    QPointer<CKXCellEditor> editor = m_table->currentEditor();
    QTest::keyClicks(editor, QStringLiteral("3.5"));
    m_window->doClosePopup();
    QVERIFY(!editor); // deleted at once, not at the next event loop
    QCOMPARE(m_table->item(0, 3)->text(), QStringLiteral("3.5"));

    // A later edit ends the normal way: its editor goes later.
    m_table->setCurrentCell(1, 3);
    m_table->beginEdit();
    QPointer<CKXCellEditor> next = m_table->currentEditor();
    QTest::keyClicks(next, QStringLiteral("1"));
    QTest::keyClick(next, Qt::Key_Return);
    // The editor is still handling its own key press when Return ends the edit, so it has to
    // outlive that call. This also shows that deleting at once was limited to the edit closed by
    // doClosePopup().
    QVERIFY(next);
    QCOMPARE(m_table->item(1, 3)->text(), QStringLiteral("1"));
    // Runs the event loop until the postponed deletion has taken place.
    QTRY_VERIFY(!next);
}

QTEST_MAIN(tst_CKXEditTable)
#include "tst_CKXEditTable.moc"
