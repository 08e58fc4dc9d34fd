/*
 * Qt Test cases that drive line edits, combo boxes, item delegates, the area picker and the tag
 * dialog with synthetic clicks and keys, and check what they show, emit and commit. The cases for
 * simple widgets need no back end; the area picker and tag dialog cases talk to a recording fake
 * server kept in the fixture. Those begin with startFake(), which starts the server once and
 * afterwards only empties it, then act on the widget and compare the recorded requests. Replies
 * come from background jobs, so the cases poll with the QTRY macros, or call drainJobs() before
 * checking that something did not happen.
 */
#include "business/api/ApiService.h"
#include "business/widgets/CModifyTagDlg.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/editors/CComboBoxDelegate.h"
#include "business/widgets/editors/CComboBoxFrame.h"
#include "business/widgets/editors/CComboBoxLogin.h"
#include "business/widgets/editors/CComboBoxSearchObject_200_30.h"
#include "business/widgets/editors/CInputEdit.h"
#include "business/widgets/editors/CLineEdit.h"
#include "business/widgets/editors/CLineEditDelegate.h"
#include "business/widgets/editors/CLineEditNoFrame.h"
#include "business/widgets/editors/CLineEditPopUpSearch.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "business/widgets/editors/ComboBoxDelegate.h"
#include "business/widgets/editors/ComboItemWidget.h"
#include "business/widgets/editors/CPopUpFrame.h"
#include "business/widgets/editors/CPopUpListWidget.h"
#include "business/widgets/editors/CSearchKeyListModel.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "ui/CKXMessageBoxPri.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

namespace {

// Each row has an empty first entry, then a name and a city; the second entry is the one that ends
// up as the edit's text. Numbering starts at 0, so companies(3)[1] is the row of 公司1.
QList<QStringList> companies(int n)
{
    QList<QStringList> rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QString(), QStringLiteral("公司%1").arg(i), QStringLiteral("武汉")};
    return rows;
}

// Used both to set the route and to pick out the recorded requests, so the two spellings cannot
// drift apart. Unlike the tag paths further down it has no /trv2 in front.
const char kAreaPath[] = "/lun/are001";

// A reply of the area catalogue listing the given id and name pairs.
QString areaReply(const QList<QPair<int, QString>> &areas)
{
    // A list of pairs keeps the order and repeated ids, which a map would lose. areaPickerLevels()
    // depends on sending id 42 twice with different names.
    QVariantList list;
    for (const auto &area : areas)
        list << QVariantMap{{QStringLiteral("id"), area.first}, {QStringLiteral("name"), area.second}};
    // The return code is the string "200", not a number, and the areas sit one level down under
    // "result".
    const QVariantMap reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                            {QStringLiteral("result"), QVariantMap{{QStringLiteral("areaList"), list}}}};
    return QString::fromUtf8(QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact));
}

// The "param" object of a recorded request.
QVariantMap sentParam(const KXJsonApiFake::Request &request)
{
    // A body that is not JSON or has no "param" gives an empty map, so the caller's comparison
    // fails instead of crashing. Numbers may come back from JSON as another numeric type, but
    // QVariant compares those by value, so the plain ints in the expected maps still match.
    return QJsonDocument::fromJson(request.body.toUtf8()).toVariant().toMap().value(QStringLiteral("param")).toMap();
}

// Texts in row order, with the placeholder at index 0 where the box has one, so one comparison
// checks content, order and count together.
QStringList rows(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Lets every running background job end and delivers what they posted.
void drainJobs()
{
    // An answer can start the next request (a city's answer asks for its
    // districts): wait until nothing more follows.
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

// Presses OK on the warning box as soon as it runs and keeps its text.
void confirmNextBox(QString *text)
{
    // The zero timer fires from the event loop that the modal box runs, while the click that
    // opened the box has not returned yet. So this has to be called before that click, and the
    // string behind the pointer has to live until the timer has fired.
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<CKXMessageBoxPri *>(QApplication::activeModalWidget());
        // Without such a box the text is left as it was, and the caller's comparison reports the
        // missing warning.
        if (!box)
            return;
        *text = box->findChild<QLabel *>(QStringLiteral("msgBox_text"))->text();
        // Clicked last, after the text has been copied out, because OK ends the box.
        box->findChild<QPushButton *>(QStringLiteral("msgBox_btnOk"))->click();
    });
}

} // namespace

// Qt Test runs the private slots in the order they are declared, on one object, so the members
// below carry over from one case to the next.
class tst_InputWidgets : public QObject
{
    Q_OBJECT
private slots:
    void lineEditPlaceholder();
    void lineEditPasswordFont_data();
    void lineEditPasswordFont();
    void searchEditButton();
    void noFrameEdit();
    void inputEditClear();
    void keyListModel();

    void searchComboPopupSize_data();
    void searchComboPopupSize();
    void searchComboCurrentIndex();
    void searchComboDisabledAndSearch();
    void searchComboKeyboard();
    void popUpSearchKeyboard();
    void popUpSearchRows();
    void loginComboRows();

    void lineEditDelegate();
    void comboBoxDelegate_data();
    void comboBoxDelegate();
    void rowHeightDelegate();

    void areaPickerLevels();
    void areaPickerDropsReplyForEarlierProvince();
    void areaPickerPresetShownAgainAndFailure();
    void areaPickerReadFailureSaysSoInPlace_data();
    void areaPickerReadFailureSaysSoInPlace();
    void areaPickerGoneBeforeReply();
    void tagDialogRefusesBlankName_data();
    void tagDialogRefusesBlankName();
    void tagDialogRenamesWithTrimmedName();
    void tagDialogAddRetriesAfterFailure();
    void tagDialogGoneBeforeReply();

private:
    // Declared before the fake and so destroyed after it: the folder is still there while the
    // server is being torn down.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Set only at the end of a complete start. If a check in startFake() fails before that, the
    // next case tries the start again.
    bool m_fakeStarted = false;
    // A QVERIFY that fails in here returns from this helper only, not from the case that called
    // it. That is why the callers test QTest::currentTestFailed() right afterwards and return.
    void startFake();
};

// The back-end widgets share one recording fake, started by the first of them.
void tst_InputWidgets::startFake()
{
    if (!m_fakeStarted) {
        QVERIFY(m_dir.isValid());
        KXTestEnv::useAppDir(m_dir.path());
        KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
        QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations),
                 qPrintable(m_fake.errorString()));
        // The address is asked of the fake only after start() has succeeded, and the fixture first
        // touches ApiService once the configuration holds that address.
        KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
        // By default the pool has as many threads as the machine has cores. On one core a hanging
        // request would hold up the next one, and areaPickerDropsReplyForEarlierProvince() needs
        // the slow and the quick request under way together.
        if (QThreadPool::globalInstance()->maxThreadCount() < 4)
            QThreadPool::globalInstance()->setMaxThreadCount(4);
        ApiService::instance();
        m_fakeStarted = true;
    }
    // The jobs of the previous case have to end before the reset. Otherwise a late request would
    // be recorded after it and counted in the case that is about to run.
    drainJobs();
    QVERIFY(m_fake.reset());
}

void tst_InputWidgets::lineEditPlaceholder()
{
    QWidget window;
    auto *edit = new CLineEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    edit->setPlaceholderText(QStringLiteral("请输入"));
    window.show();
    // Keyboard focus works only in an active window, so waiting until the window is merely exposed
    // would not be enough for the focus checks below.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy finished(edit, &QLineEdit::editingFinished);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The placeholder is taken away while the edit has focus and put back when the focus leaves.
    // The getter reports the current state, not the text that was once set.
    QCOMPARE(edit->placeholderText(), QString());
    other->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->placeholderText(), QStringLiteral("请输入"));
    // Losing focus makes QLineEdit emit editingFinished; this shows that the placeholder handling
    // does not swallow it. It is a lower bound, not an exact count.
    QVERIFY(finished.count() >= 1);

    // With this option on, disabling the edit hides the placeholder, but only while the edit is
    // empty: after "x" has been entered, the placeholder stays in place although the edit is
    // disabled.
    edit->setDisableEmpty(true);
    edit->setEnabled(false);
    QCOMPARE(edit->placeholderText(), QString());
    edit->setEnabled(true);
    QCOMPARE(edit->placeholderText(), QStringLiteral("请输入"));
    edit->setText(QStringLiteral("x"));
    edit->setEnabled(false);
    QCOMPARE(edit->placeholderText(), QStringLiteral("请输入"));
}

void tst_InputWidgets::lineEditPasswordFont_data()
{
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("fontSize"); // 0: default
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize"); // -1: untouched

    // A password edit that holds text goes to 12 pixels.
    QTest::newRow("password with text") << true << 0 << "secret" << 12;
    // An empty password edit uses 14 pixels, or the size from setFontSize() if one was given, here
    // 18.
    QTest::newRow("password, empty") << true << 0 << "" << 14;
    QTest::newRow("password, empty, own size") << true << 18 << "" << 18;
    QTest::newRow("normal edit ignores the size") << false << 18 << "abc" << -1;
}

void tst_InputWidgets::lineEditPasswordFont()
{
    QFETCH(bool, password);
    QFETCH(int, fontSize);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    CLineEdit edit;
    // Taken before anything is set, so that the -1 row can compare the whole font and not just its
    // size.
    const QFont before = edit.font();
    if (fontSize)
        edit.setFontSize(fontSize);
    if (password)
        edit.setEchoMode(QLineEdit::Password);
    // Some text goes in first, so that the empty rows are a real change from text to nothing.
    // Setting an empty text on an edit that is already empty would not emit textChanged.
    edit.setText(QStringLiteral("typed"));
    edit.setText(text);
    if (pixelSize < 0)
        QCOMPARE(edit.font(), before);
    else
        QCOMPARE(edit.font().pixelSize(), pixelSize);
}

void tst_InputWidgets::searchEditButton()
{
    CLineEditSearch edit;
    // One button has two roles, told apart here by the icon named in its style sheet: search.png
    // while the edit is empty, delete.png once it has text. The style is kept to check that
    // clearing brings back exactly the first state.
    const QString emptyStyle = edit.button()->styleSheet();
    QVERIFY(emptyStyle.contains(QStringLiteral("search.png")));
    edit.button()->click(); // the search icon does nothing
    QCOMPARE(edit.text(), QString());
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QVERIFY(edit.button()->styleSheet().contains(QStringLiteral("delete.png")));
    edit.button()->click();
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edit.button()->styleSheet(), emptyStyle);
}

void tst_InputWidgets::noFrameEdit()
{
    QWidget window;
    auto *edit = new CLineEditNoFrame(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    // Narrow enough that the long text cannot fit and has to be shortened.
    edit->setFixedWidth(80);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QString longText = QStringLiteral("一个很长很长很长很长很长的企业介绍");
    // The edit shows its full text while it has focus, so the focus is moved elsewhere before the
    // long text is set.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    edit->setText(longText);
    QVERIFY(edit->text() != longText);
    // U+2026 is the single ellipsis character, not three dots. The tooltip carries the full text
    // that the shortened one hides.
    QVERIFY(edit->text().endsWith(QChar(0x2026)));
    QCOMPARE(shownToolTip(edit->toolTip()), longText);
    edit->setFocus();
    QTRY_COMPARE(edit->text(), longText);
    // What the user types while focused survives the focus loss.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("!"));
    other->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    // Without focus text() may be the shortened form again, so the complete value is read from
    // fullText(). The cursor was put at the end beforehand, which is why the mark is the last
    // character.
    QCOMPARE(edit->fullText(), longText + QStringLiteral("!"));
}

void tst_InputWidgets::inputEditClear()
{
    CInputEdit edit;
    // isVisible() is false for a child of a hidden widget, so the edit has to be shown before its
    // button can be checked.
    edit.show();
    // sgClear reports a clear made through the button, not any edit that becomes empty: deleting
    // the last character with Backspace leaves the count at 0.
    QSignalSpy cleared(&edit, &CInputEdit::sgClear);
    QVERIFY(!edit.clearButton()->isVisible());
    QTest::keyClicks(&edit, QStringLiteral("a"));
    QVERIFY(edit.clearButton()->isVisible());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QVERIFY(!edit.clearButton()->isVisible());
    QCOMPARE(cleared.count(), 0);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    edit.clearButton()->click();
    QCOMPARE(edit.text(), QString());
    QCOMPARE(cleared.count(), 1);
    // The edit is already empty here, so there is nothing to clear and no second signal.
    edit.onClear();
    QCOMPARE(cleared.count(), 1);
}

void tst_InputWidgets::keyListModel()
{
    CSearchKeyListModel model;
    // An insert position has to be that of an existing row. An empty model has none, so even 0 is
    // refused.
    model.insertKey(0, QStringLiteral("a"), 1); // cannot append
    QCOMPARE(model.rowCount(), 0);
    model.appendKey(QStringLiteral("b"), 2);
    model.appendKeys({QStringLiteral("c"), QStringLiteral("d")});
    // Position 3 in a model of three rows is one past the last and is ignored too; adding at the
    // end is left to appendKey() and appendKeys().
    model.insertKey(model.rowCount(), QStringLiteral("e"), 5);
    QCOMPARE(model.rowCount(), 3);
    // The block goes in front in its own order, which gives x, y, b, c, d. So b with its data 2 is
    // now row 2, and row 3 is c, which was appended without data.
    model.insertKeys(0, {QStringLiteral("x"), QStringLiteral("y")});
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("x"));
    QCOMPARE(model.index(2).data().toString(), QStringLiteral("b"));
    QCOMPARE(model.index(2).data(Qt::UserRole).toInt(), 2);
    QVERIFY(!model.index(3).data(Qt::UserRole).isValid());
    QVERIFY(!model.index(2).data(Qt::EditRole).isValid());
    QVERIFY(model.setData(model.index(2), QStringLiteral("bb"), Qt::DisplayRole));
    // Only the display role can be written, just as reading the edit role gives nothing.
    QVERIFY(!model.setData(model.index(2), QStringLiteral("bb"), Qt::EditRole));
    // Row 9 does not exist, so nothing is removed. Then row 0, the x, goes and leaves y, bb, c, d,
    // with bb at row 1.
    model.removeKey(9);
    model.removeKey(0);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(1).data().toString(), QStringLiteral("bb"));
}

void tst_InputWidgets::searchComboPopupSize_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("popupHeight");

    // A row is 30 high and the list stops growing at ten rows: 3 × 30 = 90, 10 × 30 = 300, and 25
    // rows stay at 300. The popup is 38 higher than the list, giving 128 and 338.
    QTest::newRow("three rows") << 3 << 90 << 128;
    QTest::newRow("ten rows") << 10 << 300 << 338;
    QTest::newRow("twenty-five rows scroll") << 25 << 300 << 338;
}

void tst_InputWidgets::searchComboPopupSize()
{
    QFETCH(int, rows);
    QFETCH(int, listHeight);
    QFETCH(int, popupHeight);
    QWidget window;
    auto *combo = new CComboBoxSearchObject_200_30(&window);
    combo->move(20, 20);
    for (int i = 0; i < rows; ++i)
        combo->addItem(QStringLiteral("行%1").arg(i), i);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
    QVERIFY(combo->popup()->isVisible());
    // The viewport is measured, not the list widget, so that a frame around the list does not
    // count.
    QCOMPARE(combo->itemList()->viewport()->height(), listHeight);
    QCOMPARE(combo->popup()->height(), popupHeight);
    // The popup opens one pixel in from the left edge of the combo and 30 pixels below its top.
    QCOMPARE(combo->popup()->geometry().topLeft(), combo->mapToGlobal(QPoint(1, 30)));
    QCOMPARE(combo->popup()->width(), 198);
    QTest::mouseClick(combo->displayEdit(), Qt::LeftButton); // a second click closes
    QVERIFY(!combo->popup()->isVisible());
}

void tst_InputWidgets::searchComboCurrentIndex()
{
    CComboBoxSearchObject_200_30 combo;
    QSignalSpy changed(&combo, &CComboBoxSearchObject_200_30::currentIndexChanged);
    combo.setCurrentIndex(0); // empty: nothing
    QCOMPARE(changed.count(), 0);
    combo.addItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    combo.setCurrentIndex(7);
    // An index past the end falls back to the first row: 7 with three rows selects 0. takeFirst()
    // also removes this signal, so the count below starts from zero again.
    QCOMPARE(changed.takeFirst().first().toInt(), 0);
    QCOMPARE(combo.displayEdit()->text(), QStringLiteral("甲"));
    combo.setCurrentIndex(1);
    combo.setCurrentIndex(1);
    // Choosing the same row again emits again, unlike QComboBox, which signals only a change of
    // index.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("乙"));
    // Positions outside the list are moved to its nearest end: -5 becomes the front and 99 the
    // back. With 甲, 乙 and 丙 between them the new rows are 0 and 4.
    combo.insertItem(-5, QStringLiteral("首"), 10);
    combo.insertItem(99, QStringLiteral("尾"), 11);
    QCOMPARE(combo.itemData(0).toInt(), 10);
    QCOMPARE(combo.itemData(4).toInt(), 11);
    QVERIFY(!combo.itemData(9).isValid());
    combo.setItemData(9, 1); // no such row: nothing
    combo.clear();
    QCOMPARE(combo.currentText(), QString());
    // clear() drops the rows and the current text but leaves the displayed text alone. An owner
    // that rebuilds the rows on each search change, as in the next case, therefore does not wipe
    // the shown choice.
    QCOMPARE(combo.displayEdit()->text(), QStringLiteral("乙"));
}

void tst_InputWidgets::searchComboDisabledAndSearch()
{
    CComboBoxSearchObject_200_30 combo;
    combo.show();
    QTest::mouseClick(combo.dropButton(), Qt::LeftButton); // empty: does not open
    QVERIFY(!combo.popup()->isVisible());
    combo.addItems({QStringLiteral("奥迪"), QStringLiteral("宝马"), QStringLiteral("奔驰")});
    combo.setEnabled(false);
    QTest::mouseClick(combo.dropButton(), Qt::LeftButton);
    QVERIFY(!combo.popup()->isVisible());
    combo.setEnabled(true);

    // The combo does not filter; the owner rebuilds the rows from the search text.
    combo.m_searchEdit->insert(QStringLiteral("宝"));
    QCOMPARE(combo.itemList()->count(), 3);
    const QStringList all = {QStringLiteral("奥迪"), QStringLiteral("宝马"), QStringLiteral("奔驰")};
    // Connected only after the first insert, so that the check above sees the combo without an
    // owner. The list is captured by value because it is a local declared after the combo and is
    // destroyed before it.
    connect(combo.m_searchEdit, &QLineEdit::textChanged, &combo, [&combo, all](const QString &text) {
        combo.clear();
        for (const QString &row : all) {
            if (row.contains(text))
                combo.addItem(row);
        }
    });
    // The search text is now 宝马, which one row contains; with the X added no row does.
    combo.m_searchEdit->insert(QStringLiteral("马"));
    QCOMPARE(combo.itemList()->count(), 1);
    combo.m_searchEdit->insert(QStringLiteral("X"));
    QCOMPARE(combo.itemList()->count(), 0);
    // Every string contains the empty one, so clearing the search brings all three rows back.
    combo.m_searchEdit->clear();
    QCOMPARE(combo.itemList()->count(), 3);
    combo.m_searchEdit->setText(QStringLiteral("奔"));
    QCOMPARE(combo.itemList()->count(), 1);
    QCOMPARE(combo.itemList()->item(0)->text(), QStringLiteral("奔驰"));
}

void tst_InputWidgets::searchComboKeyboard()
{
    CComboBoxSearchObject_200_30 combo;
    combo.addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    // The keys go straight to the list, so the popup need not be open in this case.
    CPopUpListWidget *list = combo.itemList();
    QSignalSpy up(list, &CPopUpListWidget::sg_popUpKey);
    QSignalSpy changed(&combo, &CComboBoxSearchObject_200_30::currentIndexChanged);
    QTest::keyClick(list, Qt::Key_Down); // no current row: row 0
    QCOMPARE(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down); // stops at the last
    QCOMPARE(list->currentRow(), 2);
    QTest::keyClick(list, Qt::Key_Return);
    // Moving with the arrow keys emits nothing. Only Return commits the row, here row 2, and
    // writes its text to the display.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 2);
    QCOMPARE(combo.displayEdit()->text(), QStringLiteral("三"));
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Up); // on the first row: selection cleared
    // Up on the first row is handed on as sg_popUpKey, so that an owner can take the focus back
    // from the list.
    QCOMPARE(up.count(), 1);
    QVERIFY(list->selectedItems().isEmpty());
}

void tst_InputWidgets::popUpSearchKeyboard()
{
    QWidget window;
    auto *edit = new CLineEditPopUpSearch(&window);
    edit->setFixedWidth(240);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    edit->showPopupData(companies(3));
    QVERIFY(edit->popup()->isVisible());
    // The first Down goes to the edit, which passes control to the list at row 0. The second goes
    // to the list itself and reaches row 1, the one Return then chooses.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->list()->currentRow(), 0);
    QTest::keyClick(edit->list(), Qt::Key_Down);
    QTest::keyClick(edit->list(), Qt::Key_Return);
    QVERIFY(!edit->popup()->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("公司1"));
    // Choosing a row keeps all of its entries, not just the name shown in the edit.
    QCOMPARE(edit->chosenRow(), companies(3)[1]);

    edit->showPopupData(companies(3));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit->list(), Qt::Key_Up); // back to the edit
    // Going back up leaves the popup open with nothing selected, so the user can type on or come
    // down again.
    QVERIFY(edit->popup()->isVisible());
    QVERIFY(edit->list()->selectedItems().isEmpty());
    QTRY_VERIFY(edit->hasFocus());
    edit->on_popReturnKey(7); // out of range: the text stays
    QCOMPARE(edit->text(), QStringLiteral("公司1"));
}

void tst_InputWidgets::popUpSearchRows()
{
    CLineEditPopUpSearch edit;
    edit.show();
    edit.showPopupData(companies(12));
    QCOMPARE(edit.list()->count(), 12);
    // Two rows give a height of 100 below, that is 50 a row. Twelve would need 600, but the popup
    // stops at 450 although the list holds all twelve.
    QCOMPARE(edit.popup()->height(), 450);
    edit.showPopupData(companies(2));
    // New data replaces the old rows: two, not fourteen.
    QCOMPARE(edit.list()->count(), 2);
    QCOMPARE(edit.popup()->height(), 100);
    // No rows means no popup, so the one that is open closes.
    edit.showPopupData({});
    QVERIFY(!edit.popup()->isVisible());
    edit.showPopupData({QStringList{QString(), QStringLiteral("短")}}); // too few entries: shown empty
    QCOMPARE(edit.list()->count(), 1);
    // The row has no third entry but can still be chosen, because the name is its second one.
    edit.on_popReturnKey(0);
    QCOMPARE(edit.text(), QStringLiteral("短"));
}

void tst_InputWidgets::loginComboRows()
{
    CComboBoxLogin combo;
    // The same number is entered twice, above and below another name, to show which of the two a
    // deletion removes.
    combo.insertItemData(0, QStringLiteral("13800000000"));
    combo.insertItemData(1, QStringLiteral("alice"));
    combo.insertItemData(2, QStringLiteral("13800000000"));
    QSignalSpy deleted(&combo, &CComboBoxLogin::sgDeleteItem);
    // Qt marks the QString overload of this signal as deprecated; the warning is silenced around
    // this one use only.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSignalSpy chosen(&combo, QOverload<const QString &>::of(&QComboBox::currentIndexChanged));
    QT_WARNING_POP
    auto widgetAt = [&combo](int row) {
        // Looked up anew on each call, because row numbers shift after a deletion and a kept
        // pointer could belong to a removed row.
        return qobject_cast<ComboItemWidget *>(combo.itemList()->itemWidget(combo.itemList()->item(row)));
    };
    // The button of the lowest row is pressed, yet the first row with that text is the one
    // removed. The rows left are alice and then the number; removing row 2 itself would have left
    // them the other way round.
    widgetAt(2)->deleteButton()->click();
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(combo.count(), 2);
    QCOMPARE(widgetAt(0)->getItemWidgetData(), QStringLiteral("alice")); // the upper one went
    QCOMPARE(widgetAt(1)->getItemWidgetData(), QStringLiteral("13800000000"));

    combo.getItemLineEdit()->setText(QStringLiteral("alice"));
    chosen.clear(); // removing the current row changed the index
    // Emitting the row widget's signal stands in for a click on the row. The edit was set to the
    // same text before, so a combo that relied on the text changing would stay silent.
    emit widgetAt(0)->sgSelectItem(QStringLiteral("alice"));
    QCOMPARE(chosen.count(), 1); // also when the edit already shows the text
    QCOMPARE(combo.currentText(), QStringLiteral("alice"));
}

void tst_InputWidgets::lineEditDelegate()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("旧"));
    QTableView view;
    view.setModel(&model);
    CLineEditDelegate delegate;
    // The editor is a child of the viewport but is owned here. It is declared after the view and
    // so destroyed first, which also takes it out of its parent's children; the other order would
    // delete it twice.
    std::unique_ptr<QWidget> editor(delegate.createEditor(view.viewport(), QStyleOptionViewItem(), model.index(0, 0)));
    QCOMPARE(editor->size(), QSize(168, 38));
    // The view is not editing, so the test makes the calls a view would make: create the editor,
    // load it from the model, and write it back after the change.
    delegate.setEditorData(editor.get(), model.index(0, 0));
    auto *edit = qobject_cast<QLineEdit *>(editor.get());
    QCOMPARE(edit->text(), QStringLiteral("旧"));
    edit->setText(QStringLiteral("新"));
    delegate.setModelData(editor.get(), &model, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("新"));
}

void tst_InputWidgets::comboBoxDelegate_data()
{
    QTest::addColumn<QStringList>("stored");   // province, city, region
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("pickRegion");       // -1: the user changes nothing
    QTest::addColumn<QStringList>("committed");

    QTest::newRow("listed values")
        << QStringList{"湖北省", "武汉市", "洪山区"} << QStringList{"湖北省", "武汉市", "洪山区"} << -1
        << QStringList{"湖北省", "武汉市", "洪山区"};
    // A value missing from a combo's list leaves that combo on its first item, yet committing
    // writes back the stored value, so merely opening and closing the editor loses nothing.
    QTest::newRow("unlisted values are kept")
        << QStringList{"广东省", "广州市", "天河区"} << QStringList{"省", "市", "区/县"} << -1
        << QStringList{"广东省", "广州市", "天河区"};
    // Only the level the user picked is written. Region row 2 is 东西湖区, while the unlisted province
    // and city stay as stored.
    QTest::newRow("a listed pick replaces an unlisted value")
        << QStringList{"广东省", "广州市", "天河区"} << QStringList{"省", "市", "区/县"} << 2
        << QStringList{"广东省", "广州市", "东西湖区"};
    // There is no stored value to keep here, so the text of the first item is what gets committed.
    QTest::newRow("empty values take the first item")
        << QStringList{"", "", ""} << QStringList{"省", "市", "区/县"} << -1 << QStringList{"省", "市", "区/县"};
    // The stored region ends in a space. The match is exact, so it counts as unlisted: the combo
    // shows its first item and the value is written back with its space.
    QTest::newRow("case matters") << QStringList{"湖北省", "武汉市", "洪山区 "} << QStringList{"湖北省", "武汉市", "区/县"}
                                   << -1 << QStringList{"湖北省", "武汉市", "洪山区 "};
}

void tst_InputWidgets::comboBoxDelegate()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    QFETCH(int, pickRegion);
    QFETCH(QStringList, committed);
    // One cell holds all three values under different roles. The order here has to match the order
    // of the string lists in the data rows.
    const int roles[] = {ContactRoles::Province, ContactRoles::City, ContactRoles::Region};
    QStandardItemModel model(1, 1);
    for (int i = 0; i < 3; ++i)
        model.setData(model.index(0, 0), stored[i], roles[i]);
    CComboBoxDelegate delegate;
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto *frame = qobject_cast<CComboBoxFrame *>(editor.get());
    QVERIFY(frame);
    delegate.setEditorData(frame, model.index(0, 0));
    QCOMPARE((QStringList{frame->m_provinceCombo->currentText(), frame->m_cityCombo->currentText(),
                          frame->m_regionCombo->currentText()}),
             shown);
    if (pickRegion >= 0)
        frame->m_regionCombo->setCurrentIndex(pickRegion);
    delegate.setModelData(frame, &model, model.index(0, 0));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(model.index(0, 0).data(roles[i]).toString(), committed[i]);
}

void tst_InputWidgets::rowHeightDelegate()
{
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QStringLiteral("短"));
    model.setData(model.index(1, 0), QSize(50, 44), Qt::SizeHintRole);
    ComboBoxDelegate delegate;
    QStyleOptionViewItem option;
    // A cell without a size hint of its own is 30 high. Only the height is compared, since the
    // width may depend on the font. A hint stored in the model is returned unchanged, as for the
    // second row.
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 30);
    QCOMPARE(delegate.sizeHint(option, model.index(1, 0)), QSize(50, 44));
}


// The levels fill one after another from the catalogue, each request naming
// its grade and parent, and a lower level opens only below a choice.
void tst_InputWidgets::areaPickerLevels()
{
    startFake();
    if (QTest::currentTestFailed())
        return;
    // Two records of one id: the later one is shown once.
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            areaReply({{42, QStringLiteral("湖北")}, {11, QStringLiteral("北京")},
                                       {42, QStringLiteral("湖北省")}})));
    CAreaWidget picker;
    auto *province = picker.findChild<QComboBox *>(QStringLiteral("comboBoxprovince"));
    auto *city = picker.findChild<QComboBox *>(QStringLiteral("comboBoxcity"));
    auto *region = picker.findChild<QComboBox *>(QStringLiteral("comboBoxregion"));
    QSignalSpy changed(&picker, &CAreaWidget::sgAreaChange);
    picker.setWidgetSize(253, 30);
    // The province box gets 81 of the 253 pixels; three boxes of that width take 243 and leave 10
    // over.
    QCOMPARE(province->size(), QSize(81, 30));
    picker.show();
    // The reply listed the ids 42, 11, 42. The rows come out as 11 and 42 below the placeholder,
    // and 湖北省, the later name of 42, has replaced 湖北.
    QTRY_COMPARE(rows(province), (QStringList{QStringLiteral("省"), QStringLiteral("北京"), QStringLiteral("湖北省")}));
    QCOMPARE(m_fake.requests(QLatin1String(kAreaPath)).size(), 1);
    // Provinces are asked for as grade 2 below parent 0. The cities follow as grade 3 below the
    // province id and the districts as grade 4 below the city id.
    QCOMPARE(sentParam(m_fake.requests().first()),
             (QVariantMap{{QStringLiteral("grade"), 2}, {QStringLiteral("parentID"), 0}}));
    QCOMPARE(rows(city), QStringList{QStringLiteral("市")});
    QCOMPARE(rows(region), QStringList{QStringLiteral("区/县")});
    QVERIFY(!city->isEnabled());
    QVERIFY(!region->isEnabled());
    // Starting at -1 proves that the zeros below were written by the call. An id of 0 means
    // nothing is chosen at that level, while the names then are the placeholder texts.
    int p = -1, c = -1, d = -1;
    picker.getCurrentArea(p, c, d);
    QCOMPARE(QList<int>({p, c, d}), QList<int>({0, 0, 0}));
    QString pn, cn, dn;
    picker.getCurrentAreaName(pn, cn, dn);
    QCOMPARE(QStringList({pn, cn, dn}), (QStringList{QStringLiteral("省"), QStringLiteral("市"), QStringLiteral("区/县")}));

    // A province: its cities.
    QVERIFY(m_fake.reset());
    // The reset above forgot the earlier request, so first() further down is the one for this
    // province. The route has to be in place before the index changes, because that change sends
    // the request.
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            areaReply({{4202, QStringLiteral("黄石")}, {4201, QStringLiteral("武汉")}})));
    // Row 2 is 湖北省 with id 42, which becomes the parent id of the city request.
    province->setCurrentIndex(2);
    QTRY_COMPARE(rows(city), (QStringList{QStringLiteral("市"), QStringLiteral("武汉"), QStringLiteral("黄石")}));
    QVERIFY(city->isEnabled());
    QVERIFY(!region->isEnabled());
    QCOMPARE(shownToolTip(province->toolTip()), QStringLiteral("湖北省"));
    QCOMPARE(sentParam(m_fake.requests().first()),
             (QVariantMap{{QStringLiteral("grade"), 3}, {QStringLiteral("parentID"), 42}}));

    // A city: its districts.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            areaReply({{420111, QStringLiteral("洪山区")}})));
    city->setCurrentIndex(1);
    QTRY_COMPARE(rows(region), (QStringList{QStringLiteral("区/县"), QStringLiteral("洪山区")}));
    QVERIFY(region->isEnabled());
    QCOMPARE(sentParam(m_fake.requests().first()),
             (QVariantMap{{QStringLiteral("grade"), 4}, {QStringLiteral("parentID"), 4201}}));
    // Filling and choosing the upper levels may have emitted already; from here on only the
    // district choice counts.
    changed.clear();
    region->setCurrentIndex(1);
    QCOMPARE(changed.count(), 1);
    picker.getCurrentArea(p, c, d);
    QCOMPARE(QList<int>({p, c, d}), QList<int>({42, 4201, 420111}));
    picker.getCurrentAreaName(pn, cn, dn);
    QCOMPARE(QStringList({pn, cn, dn}),
             (QStringList{QStringLiteral("湖北省"), QStringLiteral("武汉"), QStringLiteral("洪山区")}));

    // A province of one city: the city is chosen by itself and its
    // districts are asked for.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            areaReply({{1101, QStringLiteral("北京市")}})));
    province->setCurrentIndex(1);
    QTRY_COMPARE(city->currentText(), QStringLiteral("北京市"));
    // The route gives the same answer to both requests: the first brings the single city, and its
    // automatic choice sends the second with 1101 as parent.
    QTRY_COMPARE(m_fake.requests(QLatin1String(kAreaPath)).size(), 2);
    QCOMPARE(sentParam(m_fake.requests().last()),
             (QVariantMap{{QStringLiteral("grade"), 4}, {QStringLiteral("parentID"), 1101}}));
    // The reply with the districts is delivered before going back, so that it cannot arrive while
    // the closed lists are being checked.
    drainJobs();

    // Back to the placeholder: both lower levels close.
    province->setCurrentIndex(0);
    // Checked without waiting: returning to the placeholder empties both lower lists within the
    // call.
    QCOMPARE(rows(city), QStringList{QStringLiteral("市")});
    QCOMPARE(rows(region), QStringList{QStringLiteral("区/县")});
    QVERIFY(!city->isEnabled());
    QVERIFY(!region->isEnabled());
}

// A slow reply for a province the user has since left must not replace the
// cities of the province chosen after it.
void tst_InputWidgets::areaPickerDropsReplyForEarlierProvince()
{
    startFake();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            areaReply({{11, QStringLiteral("北京")}, {42, QStringLiteral("湖北")}})));
    CAreaWidget picker;
    auto *province = picker.findChild<QComboBox *>(QStringLiteral("comboBoxprovince"));
    auto *city = picker.findChild<QComboBox *>(QStringLiteral("comboBoxcity"));
    picker.show();
    QTRY_COMPARE(province->count(), 3);

    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Hang,
                            areaReply({{4201, QStringLiteral("武汉")}, {4202, QStringLiteral("黄石")}}), 1));
    province->setCurrentIndex(2); // 湖北, answered slowly
    // The slow request has to have reached the server before the route is replaced below, or it
    // would get the quick answer too.
    QTRY_COMPARE(m_fake.requests(QLatin1String(kAreaPath)).size(), 1);
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            areaReply({{1101, QStringLiteral("东城")}, {1102, QStringLiteral("西城")}})));
    province->setCurrentIndex(1); // 北京, answered at once
    const QStringList current{QStringLiteral("市"), QStringLiteral("东城"), QStringLiteral("西城")};
    QTRY_COMPARE(rows(city), current);

    drainJobs(); // the slow reply for 湖北 arrives
    // Still two requests: the late reply has neither changed the list nor started a request of its
    // own.
    QCOMPARE(m_fake.requests(QLatin1String(kAreaPath)).size(), 2);
    QCOMPARE(rows(city), current);
    int p = -1, c = -1, d = -1;
    picker.getCurrentArea(p, c, d);
    QCOMPARE(p, 11);
}

// A preset runs down all three levels; showing the picker again returns to
// the preset and asks for the cities again but not for the provinces; a
// failed request leaves the lists as they are and says so in place.
void tst_InputWidgets::areaPickerPresetShownAgainAndFailure()
{
    startFake();
    if (QTest::currentTestFailed())
        return;
    // One route answers every level alike.
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            areaReply({{42, QStringLiteral("湖北")}, {4201, QStringLiteral("武汉")}})));
    CAreaWidget picker;
    auto *province = picker.findChild<QComboBox *>(QStringLiteral("comboBoxprovince"));
    auto *city = picker.findChild<QComboBox *>(QStringLiteral("comboBoxcity"));
    auto *region = picker.findChild<QComboBox *>(QStringLiteral("comboBoxregion"));
    picker.setInitParam(42, 4201, 7);
    picker.show();
    // The placeholder and the two areas of the shared reply make three rows. A filled region box
    // shows that the preset has passed through province and city.
    QTRY_COMPARE(region->count(), 3);
    drainJobs();
    int p = -1, c = -1, d = -1;
    picker.getCurrentArea(p, c, d);
    // The preset region 7 is not among the ids in the reply, so the lowest level stays at its
    // placeholder and reads 0.
    QCOMPARE(QList<int>({p, c, d}), QList<int>({42, 4201, 0}));
    // One request for each level.
    QCOMPARE(m_fake.requests(QLatin1String(kAreaPath)).size(), 3);

    // The user's choice is not kept across a hide and show.
    province->setCurrentIndex(2);
    drainJobs();
    QVERIFY(m_fake.reset());
    picker.hide();
    picker.show();
    // Checked right after show() without waiting: the provinces are still loaded, so the preset is
    // back at once. Only the cities have to be fetched again.
    QCOMPARE(province->currentData().toInt(), 42);
    QTRY_COMPARE(city->currentData().toInt(), 4201);
    drainJobs();
    const QList<KXJsonApiFake::Request> again = m_fake.requests(QLatin1String(kAreaPath));
    QVERIFY(!again.isEmpty());
    // Grade 3 below 42 comes first, and the loop then makes sure that no request asks for grade 2,
    // the provinces.
    QCOMPARE(sentParam(again.first()), (QVariantMap{{QStringLiteral("grade"), 3}, {QStringLiteral("parentID"), 42}}));
    for (const KXJsonApiFake::Request &request : again)
        QVERIFY(sentParam(request).value(QStringLiteral("grade")).toInt() != 2);

    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"500","retMsg":"服务忙"})")));
    // Remembered before the change of province, to show that a failed read does not empty the city
    // list.
    const QStringList cities = rows(city);
    province->setCurrentIndex(2);
    drainJobs();
    // The line joins a fixed opening with the server's own retMsg.
    QCOMPARE(picker.readFailedLine()->text(), QStringLiteral("省市区加载失败：服务忙"));
    QVERIFY(picker.readFailedLine()->isVisibleTo(&picker));
    QCOMPARE(rows(city), cities);
}

void tst_InputWidgets::areaPickerReadFailureSaysSoInPlace_data()
{
    QTest::addColumn<bool>("provinces"); // the first list fails, else a province's cities
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    // Silence, a reset connection and a reply cut off in the middle of its JSON all get this one
    // text, since none of them brings a message to show.
    const QString silent = QStringLiteral("省市区加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("provinces, no answer") << true << KXJsonApiFake::Hang << QString() << silent;
    QTest::newRow("provinces, connection reset") << true << KXJsonApiFake::Refuse << QString() << silent;
    // The JSON ends after the first key, so it cannot be parsed.
    QTest::newRow("provinces, broken reply") << true << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":")
                                             << silent;
    QTest::newRow("cities, refused") << false << KXJsonApiFake::Json
                                     << QStringLiteral(R"({"retCode":"500","retMsg":"地区服务维护中"})")
                                     << QStringLiteral("省市区加载失败：地区服务维护中");
}

// Areas that could not be read are not an empty box: the picker says so in
// place of its boxes, without a box over the window, and its link reads the
// level again.
void tst_InputWidgets::areaPickerReadFailureSaysSoInPlace()
{
    QFETCH(bool, provinces);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);
    startFake();
    if (QTest::currentTestFailed())
        return;
    // Created before the picker, so that a message box during the very first load would be
    // recorded too.
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(behaviour == QLatin1String(KXJsonApiFake::Hang)); // a silence is given up on at once
    const QString provinceList = areaReply({{42, QStringLiteral("湖北")}, {11, QStringLiteral("北京")}});
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), provinces ? behaviour : KXJsonApiFake::Json,
                            provinces ? body : provinceList, 5));
    CAreaWidget picker;
    auto *province = picker.findChild<QComboBox *>(QStringLiteral("comboBoxprovince"));
    auto *city = picker.findChild<QComboBox *>(QStringLiteral("comboBoxcity"));
    CReadFailedLine *line = picker.readFailedLine();
    picker.setWidgetSize(400, 30);
    picker.show();
    if (!provinces) {
        QTRY_COMPARE(province->count(), 3);
        // The route is made to fail only now, after the provinces have loaded, so that the failure
        // hits the city request.
        QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), behaviour, body, 5));
        province->setCurrentIndex(1);
    }
    // The QTRY macros give up after five seconds by default; a failed connection may take longer
    // to be reported.
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisibleTo(&picker), 20000);
    QCOMPARE(line->text(), text);
    QVERIFY(picker.areasUnread());
    // isVisibleTo() asks whether the widget would show inside the picker, so the result does not
    // depend on the state of the window.
    QVERIFY(!province->isVisibleTo(&picker));
    QCOMPARE(boxes.texts, QStringList());

    // Read again: the boxes come back with the list.
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Json,
                            provinces ? provinceList
                                      : areaReply({{4201, QStringLiteral("武汉")}, {4202, QStringLiteral("黄石")}})));
    // The link repeats the level that failed, which is why the route now holds the provinces in
    // one case and the cities in the other.
    line->retryButton()->click();
    QTRY_COMPARE((provinces ? province : city)->count(), 3);
    QVERIFY(!line->isVisibleTo(&picker));
    QVERIFY(province->isVisibleTo(&picker));
    QVERIFY(!picker.areasUnread());
    drainJobs();
    // Asked again after all jobs have ended, because a late box would have been missed by the
    // first check.
    QCOMPARE(boxes.texts, QStringList());
}

// The reply of a picker deleted while its request ran is not delivered.
void tst_InputWidgets::areaPickerGoneBeforeReply()
{
    startFake();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_fake.setRoute(QLatin1String(kAreaPath), KXJsonApiFake::Hang,
                            areaReply({{11, QStringLiteral("北京")}}), 1));
    auto *picker = new CAreaWidget;
    picker->show();
    // The picker is deleted only once the server has the request, so that the reply is certain to
    // find it gone.
    QTRY_COMPARE(m_fake.requests(QLatin1String(kAreaPath)).size(), 1);
    delete picker;
    // There is nothing left to compare. The case passes if the late reply is dropped and the jobs
    // end without touching the deleted picker.
    drainJobs();
}

void tst_InputWidgets::tagDialogRefusesBlankName_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("add, empty") << int(CModifyTagDlg::Add) << QString();
    QTest::newRow("add, spaces") << int(CModifyTagDlg::Add) << QStringLiteral("   ");
    QTest::newRow("rename, blanks") << int(CModifyTagDlg::Edit) << QStringLiteral(" \t ");
}

// A blank name brings the warning and sends nothing; the dialog stays open.
void tst_InputWidgets::tagDialogRefusesBlankName()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    startFake();
    if (QTest::currentTestFailed())
        return;
    CModifyTagDlg dialog(mode);
    dialog.setTagInfo(7, QStringLiteral("旧名"), 1);
    // Set after setTagInfo(), because that call writes the given name into the edit.
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(text);
    // open() returns at once, unlike exec(), so the test can go on to work the dialog.
    dialog.open();
    QString warning;
    // Armed before the click, because the warning box holds the click until it is answered.
    confirmNextBox(&warning);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"))->click();
    QCOMPARE(warning, QStringLiteral("请输入标签名！"));
    // A request sent by mistake would run in the background, so the jobs have to end before the
    // empty list proves anything.
    drainJobs();
    QVERIFY(dialog.isVisible());
    QVERIFY(m_fake.requests().isEmpty());

    // Cancel ends it rejected, still without a request.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(m_fake.requests().isEmpty());
}

// The rename goes out trimmed as a background job: the window keeps
// running, the name and "确定" are locked meanwhile and the dialog ends
// accepted on success.
void tst_InputWidgets::tagDialogRenamesWithTrimmedName()
{
    startFake();
    if (QTest::currentTestFailed())
        return;
    CModifyTagDlg dialog(CModifyTagDlg::Edit);
    QCOMPARE(dialog.size(), QSize(400, 180));
    dialog.setTagInfo(7, QStringLiteral("旧名"), 1);
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    auto *confirm = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonCancel"));
    QCOMPARE(edit->text(), QStringLiteral("旧名"));
    edit->setText(QStringLiteral("  新名 "));
    // No route is set in this case; the success comes from what the fake serves by itself.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.open();

    confirm->click();
    // The click came back before the answer: nothing waited on it.
    QVERIFY(!confirm->isEnabled());
    QVERIFY(!edit->isEnabled());
    QVERIFY(cancel->isEnabled()); // ending it stays possible

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    const QList<KXJsonApiFake::Request> sent = m_fake.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().path, QStringLiteral("/trv2/lab016"));
    // The blanks around the name are gone. The third value given to setTagInfo() is not part of a
    // rename, whereas an add sends it as labelType.
    QCOMPARE(sentParam(sent.first()),
             (QVariantMap{{QStringLiteral("labelId"), 7}, {QStringLiteral("labelName"), QStringLiteral("新名")}}));
}

// A refused add leaves the dialog open and usable with the id unchanged;
// the dialog tells the server's message once, and its reply reaches the
// service's error report marked as told. A second try that succeeds ends it
// with the new id.
void tst_InputWidgets::tagDialogAddRetriesAfterFailure()
{
    startFake();
    if (QTest::currentTestFailed())
        return;
    CModifyTagDlg dialog(CModifyTagDlg::Add);
    dialog.setTagInfo(0, QString(), 2);
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    auto *confirm = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"));
    QCOMPARE(edit->text(), QString());
    QCOMPARE(edit->placeholderText(), QStringLiteral("输入标签名称"));
    edit->setText(QStringLiteral(" 轮胎 "));
    QSignalSpy finished(&dialog, &QDialog::finished);
    // As the main window listens: queued onto this thread.
    int reported = 0;
    // A report marked as told adds 1, any other 100, so a total of 1 means exactly one report and
    // that it was marked.
    connect(ApiService::instance(), &ApiService::setReturnMessage, &dialog,
            [&reported](const ApiResponseHeader &header) { reported += header.isToldByAction() ? 1 : 100; });
    KXBoxAnswerer boxes;
    dialog.open();

    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/lab009"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"500","retMsg":"标签已存在"})")));
    confirm->click();
    // The button is locked while the request runs; its return shows that the refusal has been
    // handled.
    QTRY_VERIFY(confirm->isEnabled());
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(dialog.getTagId(), 0);
    // Polled, because the report is queued and may arrive after the button has been unlocked.
    QTRY_COMPARE(reported, 1);
    // Comparing the whole list also catches a message told twice.
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("标签已存在")});

    // Replaces the refusing answer on the same path. The labelID of this reply is what getTagId()
    // returns afterwards.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/lab009"), KXJsonApiFake::Json,
                            QStringLiteral(R"({"retCode":"200","result":{"labelID":31}})")));
    confirm->click();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(dialog.getTagId(), 31);
    const QList<KXJsonApiFake::Request> sent = m_fake.requests(QStringLiteral("/trv2/lab009"));
    QCOMPARE(sent.size(), 2);
    // The retry sends the same parameters as the first try, with the name trimmed both times.
    for (const KXJsonApiFake::Request &request : sent)
        QCOMPARE(sentParam(request), (QVariantMap{{QStringLiteral("labelName"), QStringLiteral("轮胎")},
                                                  {QStringLiteral("labelType"), 2}}));
}

// A dialog deleted while its request ran is not touched by the answer.
void tst_InputWidgets::tagDialogGoneBeforeReply()
{
    startFake();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/lab016"), KXJsonApiFake::Hang, QStringLiteral(R"({"retCode":"200"})"),
                            1));
    auto *dialog = new CModifyTagDlg(CModifyTagDlg::Edit);
    dialog->setTagInfo(7, QStringLiteral("新名"), 1);
    dialog->open();
    dialog->findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"))->click();
    // Only when the server has the request is the dialog deleted in the middle of it; as with the
    // picker, the case passes if the answer then does no harm.
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/lab016")).size(), 1);
    delete dialog;
    drainJobs();
}

// Supplies main() with a QApplication and runs the slots. The class is declared in a .cpp file, so
// the output of moc has to be included below it, or the Q_OBJECT parts would be missing at link
// time.
QTEST_MAIN(tst_InputWidgets)
#include "tst_InputWidgets.moc"
