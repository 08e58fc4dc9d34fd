/*
 * Runs the dialog for adding or editing an offline organisation and the dialog for importing
 * customers from a workbook against a fake JSON server, without a real business window. A test
 * fills the form, clicks the confirm button and then compares the collected message boxes, the
 * recorded requests or the recorded scripts with what the user's input should produce. Server
 * routes, recorded scripts and the import dialog's tools page outlive a single test, so they are
 * put back around each one. The area catalogue is routed once for the whole run, and a test that
 * changes it has to restore it itself.
 */
#include "business/contacts/AddOfflineOrgan.h"
#include "business/contacts/ImportCimPage.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/EnclosureWidget.h"
#include "platform/core/KXFileInfo.h"
#include "platform/services/ExcelHelper.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXLegacyWorkbook.h"
#include "tests/fixtures/KXShownToolTip.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace KXContactsTestRig;

namespace {

// The same paths serve to set a route's answer and to count or read the requests that reached it.
// Organisations with id 0 are expected at kCreate, those with an id such as 501 at kModify.
const QString kCreate = QStringLiteral("/trv2/cim001");
const QString kModify = QStringLiteral("/trv2/cim004");
const QString kAreas = QStringLiteral("/lun/are001");
// Matched letter for letter, opening bracket included. handedOver cuts the argument out by this
// string's length, so it has to equal what the dialog emits.
const QString kImportCall = QStringLiteral("window.jsBundle.importOfflineClinet(");

// Reads the picker's three ids into one list, so that a single comparison covers all levels;
// levels left untouched stay 0.
QList<int> chosenArea(const CAreaWidget *picker)
{
    int province = 0, city = 0, district = 0;
    picker->getCurrentArea(province, city, district);
    return {province, city, district};
}

// Shows the picker's dialog and waits until the catalogue filled all three levels.
bool chooseArea(QWidget *dialog, CAreaWidget *picker)
{
    // The ids have to exist in the list that initTestCase routes to kAreas, otherwise the wait
    // below runs its full 10 seconds and returns false. The wait is needed because the levels are
    // filled from server answers.
    picker->setInitParam(42, 4201, 420111);
    dialog->show();
    return QTest::qWaitFor([picker] { return chosenArea(picker) == QList<int>({42, 4201, 420111}); }, 10000);
}

// Types text key by key, as a keyboard whose keys produce those characters.
void type(QWidget *edit, const QString &text)
{
    for (QChar c : text) {
        // Key code 0 leaves the character text as the only content of the key press. Sending key
        // events, unlike setText, takes each character through the edit's own key handling, which
        // is where typing can be filtered.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// The JSON text the page would receive from an import script, parsed.
QJsonObject handedOver(const QString &script)
{
    // A script of another shape gives an empty object, so the caller's comparison fails instead of
    // parsing garbage.
    if (!script.startsWith(kImportCall) || !script.endsWith(QLatin1Char(')')))
        return {};
    // What remains between the brackets is a quoted string literal, not the object itself. For a
    // call ending in ("{...}") this is "{...}" with its quotes.
    const QString literal = script.mid(kImportCall.size(), script.size() - kImportCall.size() - 1);
    // QJsonDocument expects an array or object at the top level here, so the bare string is
    // wrapped in brackets. The first parse undoes the string escaping and the second reads the
    // JSON inside it, which means both layers of encoding must be right for a value to come back.
    const QJsonArray wrapped = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(literal).toUtf8()).array();
    return QJsonDocument::fromJson(wrapped.at(0).toString().toUtf8()).object();
}

// A workbook of exactly bytes: rows of varied text (one seed, so a longer
// sheet starts with the same rows) until the file is just under the size,
// then zeros after the zip's end record, where readers still find it.
bool writeWorkbookOfSize(const QString &path, qint64 bytes)
{
    // Saves a fresh workbook with this many rows and returns its size on disk. The generator is
    // seeded anew in each call, and the random base 36 text compresses poorly, so the size grows
    // nearly in line with the row count.
    auto write = [&path](int rows) {
        QRandomGenerator random(7);
        ExcelHelper::Rows sheet {{QStringLiteral("企业名称"), QStringLiteral("联系人"), QStringLiteral("地址")}};
        for (int r = 0; r < rows; ++r)
            sheet.append({QString::number(random.generate64(), 36), QString::number(random.generate64(), 36),
                          QString::number(random.generate64(), 36) + QString::number(random.generate64(), 36)});
        ExcelHelper::save(path, qMakePair(QStringLiteral("客户"), sheet));
        return QFileInfo(path).size();
    };
    // A zip reader looks for the 22-byte end record within the last 65535 bytes plus the record
    // itself, because a comment may follow it. Padding of less than 60000 bytes stays inside that
    // range.
    constexpr qint64 kSlack = 60000; // well inside the end record's search window
    int rows = 5000;
    // A first estimate only: it spreads the fixed parts of the file over the 5000 rows, which is
    // why the loop corrects it.
    double perRow = double(write(rows)) / rows;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Aims for the middle of the accepted range. For 10485760 bytes that is 10455760, and
        // sizes from 10425761 to 10485760 are accepted. The difference is negative when the last
        // file came out too large, and then rows are taken away.
        rows += int((bytes - kSlack / 2 - QFileInfo(path).size()) / perRow);
        const qint64 size = write(rows);
        if (size <= bytes && bytes - size < kSlack) {
            // Growing the file supplies the missing bytes, so the size is exact without having to
            // hit it with rows.
            QFile file(path);
            return file.resize(bytes);
        }
        perRow = double(size) / rows;
    }
    // Four misses in a row end the search; the caller's QVERIFY then stops the test.
    return false;
}

// Collects one field from all handed-over records in sheet order. A record without the key gives
// an empty string, just as an empty cell does, so the result cannot tell the two apart.
QStringList column(const QJsonObject &payload, const QString &key)
{
    QStringList values;
    for (const QJsonValue &record : payload.value(QStringLiteral("cimImportExts")).toArray())
        values << record.toObject().value(key).toString();
    return values;
}

} // namespace

// Qt Test calls initTestCase once and then init and cleanup around each test function, and for the
// data-driven ones around each row. The slots ending in _data supply those rows.
class tst_OfflineOrganDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void saveWithUnreadAreasSaysSo();
    void saveSendsKeysOfCreateAndEdit();
    void heldSaveLeavesWindowLive_data();
    void heldSaveLeavesWindowLive();
    void typingIsLimited();
    void importRefusals_data();
    void importRefusals();
    void importSizeLimitWithRealWorkbook();
    void importReadsFirstSheetOnly();
    void importHandsOverHostileCellsExactly();
    void importWaitsForTheBusinessWindow();
    void templateDownloadReport();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    ImportCimPage::ToolsPage recordingPage();

    // One directory for the whole run, so files written by earlier tests are still there. The
    // tests use different file names to keep out of each other's way.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Filled by the callback from recordingPage and emptied in init, so an index of 0 means the
    // first script of the current test.
    QStringList m_scripts;
};

void tst_OfflineOrganDialogs::initTestCase()
{
    start(m_dir, m_fake);
    setLogin(QStringLiteral("4"), 1, QString());
    // One list serves every level of the area picker.
    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{"areaList", QJsonArray{QJsonObject{{"id", 42}, {"name", "湖北"}},
                                                                                      QJsonObject{{"id", 4201}, {"name", "武汉"}},
                                                                                      QJsonObject{{"id", 420111}, {"name", "洪山区"}}}}})));
}

void tst_OfflineOrganDialogs::init()
{
    // Tests switch these routes to refusals or held answers, so both go back to success here. The
    // counts of requests that tests compare with 0, 1 or 2 rely on starting afresh.
    QVERIFY(m_fake.setRoute(kCreate, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    QVERIFY(m_fake.setRoute(kModify, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    QVERIFY(m_fake.reset());
    m_scripts.clear();
}

void tst_OfflineOrganDialogs::cleanup()
{
    // The tools page is set on the class, not on a dialog, and would carry over into the next
    // test. importWaitsForTheBusinessWindow depends on starting with none.
    ImportCimPage::setToolsPage({});
}

ImportCimPage::ToolsPage tst_OfflineOrganDialogs::recordingPage()
{
    // The first callback reports the page as ready, and the second stores the script instead of
    // running it. The lambda keeps a pointer to this object, so it must not stay installed beyond
    // the object's life.
    return {[] { return true; }, [this](const QString &script) { m_scripts << script; }};
}

void tst_OfflineOrganDialogs::saveChecksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("warning");

    // Each row leaves a later field unusable as well, at least the area, and expects only the
    // first complaint: name, contact, phone, then area. Two spaces count as an empty name and one
    // space as an empty phone, while a single character is enough for a name.
    QTest::newRow("nothing") << "" << "" << "" << "新增失败！\n企业名称为必填字段";
    QTest::newRow("blank name") << "  " << "张三" << "027" << "新增失败！\n企业名称为必填字段";
    QTest::newRow("no contact") << "顺达" << "" << "027" << "新增失败！\n联系人为必填字段";
    QTest::newRow("phone before area") << "顺达" << "张三" << " " << "新增失败！\n联系电话为必填字段。";
    QTest::newRow("no area") << "顺" << "张三" << "027" << "新增失败！\n省市区为必填字段";
}

void tst_OfflineOrganDialogs::saveChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, contact);
    QFETCH(QString, phone);
    QFETCH(QString, warning);

    // Has to exist before the click, since it collects the texts and titles of the boxes that the
    // click opens.
    KXBoxAnswerer boxes;
    AddOfflineOrgan dialog;
    dialog.setCimOrgan(31, CimOrganInfo());
    dialog.form().organNameLineEdit->setText(name);
    dialog.form().contactPersonLineEdit->setText(contact);
    dialog.form().phoneNumberLineEdit->setText(phone);
    dialog.form().okButton->click();
    QCOMPARE(boxes.texts, QStringList{warning});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("提示")});
    // A QDialog's result is 0 until it is finished, the same value as Rejected, so this shows that
    // the dialog was not accepted.
    QCOMPARE(dialog.result(), 0);
    // The check must not tidy the field: the name of two spaces is still two spaces after the
    // warning.
    QCOMPARE(dialog.form().organNameLineEdit->text(), name);
    QCOMPARE(m_fake.requests(kCreate).size(), 0);
}

// A save without an area because the areas could not be read does not
// blame the user for the empty box: it says the areas could not be read,
// and once they are read again the save goes out.
void tst_OfflineOrganDialogs::saveWithUnreadAreasSaysSo()
{
    const QString areas = KXApiTestTools::reply(
            QStringLiteral("200"), QJsonObject{{"areaList", QJsonArray{QJsonObject{{"id", 42}, {"name", "湖北"}},
                                                                      QJsonObject{{"id", 4201}, {"name", "武汉"}},
                                                                      QJsonObject{{"id", 420111}, {"name", "洪山区"}}}}});
    // QVERIFY and QCOMPARE return from the function on failure, so the route is restored by a
    // guard rather than by a last statement. Without it the later tests would find no areas.
    const auto restore = qScopeGuard([&] { m_fake.setRoute(kAreas, KXJsonApiFake::Json, areas); });
    const KXApiTestTools::OneAttempt quick;
    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Close));
    KXBoxAnswerer boxes;
    AddOfflineOrgan dialog;
    dialog.setCimOrgan(31, CimOrganInfo());
    dialog.form().organNameLineEdit->setText(QStringLiteral("顺达汽配"));
    dialog.form().contactPersonLineEdit->setText(QStringLiteral("张三"));
    dialog.form().phoneNumberLineEdit->setText(QStringLiteral("027-8888"));
    CAreaWidget *picker = dialog.form().placeWidget;
    dialog.show();
    // The failed read has to be visible before the save is tried, otherwise the click could come
    // while the areas are still being loaded.
    QTRY_VERIFY_WITH_TIMEOUT(picker->readFailedLine()->isVisibleTo(&dialog), 20000);
    dialog.form().okButton->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("新增失败！\n省市区未能加载，请点击“重新加载”后选择")});
    QCOMPARE(m_fake.requests(kCreate).size(), 0);

    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Json, areas));
    // The wanted ids are set before the retry, so that the list read by the retry can select them.
    // The texts typed earlier are still in the same dialog, and the next save needs nothing else.
    picker->setInitParam(42, 4201, 420111);
    picker->readFailedLine()->retryButton()->click();
    QTRY_COMPARE(chosenArea(picker), QList<int>({42, 4201, 420111}));
    dialog.form().okButton->click();
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_fake.requests(kCreate).size(), 1);
}

void tst_OfflineOrganDialogs::saveSendsKeysOfCreateAndEdit()
{
    AddOfflineOrgan create;
    create.setCimOrgan(31, CimOrganInfo());
    QVERIFY(create.form().organNameLineEdit->text().isEmpty());
    // The outer spaces are there on purpose: the request below must carry the name without them.
    create.form().organNameLineEdit->setText(QStringLiteral(" 顺达汽配 "));
    create.form().contactPersonLineEdit->setText(QStringLiteral("张三"));
    create.form().phoneNumberLineEdit->setText(QStringLiteral("027-8888"));
    QVERIFY(chooseArea(&create, create.form().placeWidget));
    create.form().okButton->click();
    QTRY_COMPARE(create.result(), int(QDialog::Accepted));
    // Whole maps are compared, so an extra or missing key fails too. Creating sends groupId and no
    // id; the edit further down sends id and no groupId. Empty description and address are sent as
    // empty strings, not left out.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kCreate),
             (QList<QVariantMap>{{{"organName", "顺达汽配"}, {"phone", "027-8888"}, {"describe", ""}, {"province", 42},
                                  {"city", 4201}, {"district", 420111}, {"groupId", 31}, {"linkMan", "张三"},
                                  {"address", ""}}}));

    CimOrganInfo organ;
    organ.id = 501;
    organ.organName = QStringLiteral("老客户");
    organ.linkMan = QStringLiteral("李四");
    // This number has 24 characters. The field keeps the first 20, "0123456789-012345678", and
    // that shortened text is also what the edit sends.
    organ.phone = QStringLiteral("0123456789-0123456789-99");
    organ.address = QStringLiteral("光谷大道1号");
    organ.describe = QStringLiteral("常来");
    organ.province = 42;
    organ.city = 4201;
    organ.district = 420111;
    AddOfflineOrgan edit;
    edit.setCimOrgan(31, organ);
    QCOMPARE(edit.form().phoneNumberLineEdit->text(), organ.phone.left(20));
    QCOMPARE(edit.form().detailAddressTextEdit->toPlainText(), organ.address);
    edit.show();
    QTRY_COMPARE(chosenArea(edit.form().placeWidget), (QList<int>{42, 4201, 420111}));

    // The first save is refused and the second accepted, both from the same dialog, which shows
    // that a refusal leaves it open, filled and ready for another try.
    QVERIFY(m_fake.setRoute(kModify, KXJsonApiFake::Json, refused(QStringLiteral("重名"))));
    KXBoxAnswerer boxes;
    edit.form().okButton->click();
    // Wait for the request first and for the button afterwards. The button is off while a save is
    // out, so its return marks the answer as handled.
    QTRY_COMPARE(m_fake.requests(kModify).size(), 1);
    QTRY_VERIFY(edit.form().okButton->isEnabled());
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("重名")});
    QCOMPARE(edit.result(), 0);
    QVERIFY(edit.isVisible());
    QVERIFY(m_fake.setRoute(kModify, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    edit.form().okButton->click();
    QTRY_COMPARE(edit.result(), int(QDialog::Accepted));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kModify);
    QCOMPARE(sent.size(), 2);
    // Index 1 is the repeated save after the refusal; it must still carry the complete data.
    QCOMPARE(sent.at(1), (QVariantMap{{"id", 501}, {"organName", "老客户"}, {"phone", organ.phone.left(20)},
                                      {"describe", "常来"}, {"province", 42}, {"city", 4201}, {"district", 420111},
                                      {"linkMan", "李四"}, {"address", "光谷大道1号"}}));
}

void tst_OfflineOrganDialogs::heldSaveLeavesWindowLive_data()
{
    QTest::addColumn<int>("organId"); // 0: a new organisation
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("meanwhile"); // what the user does while the save is out
    QTest::addColumn<bool>("refused");

    QTest::newRow("create, second click while out") << 0 << kCreate << "click" << false;
    QTest::newRow("edit, second click while out") << 501 << kModify << "click" << false;
    QTest::newRow("create, window closed before the answer") << 0 << kCreate << "escape" << false;
    QTest::newRow("edit, closed by its button before the answer") << 501 << kModify << "close" << false;
    QTest::newRow("create, server refused") << 0 << kCreate << "click" << true;
}

// While the save is out, "保存" is off and the window stays live: Escape and
// the close button end it at once. What the server did still reaches the
// caller's list; a refusal neither reloads nor ends the dialog.
void tst_OfflineOrganDialogs::heldSaveLeavesWindowLive()
{
    QFETCH(int, organId);
    QFETCH(QString, path);
    QFETCH(QString, meanwhile);
    QFETCH(bool, refused);

    CimOrganInfo organ;
    organ.id = organId;
    AddOfflineOrgan dialog;
    int saved = 0;
    dialog.setOnSaved([&saved] { ++saved; });
    dialog.setCimOrgan(31, organ);
    dialog.form().organNameLineEdit->setText(QStringLiteral("顺达汽配"));
    dialog.form().contactPersonLineEdit->setText(QStringLiteral("张三"));
    dialog.form().phoneNumberLineEdit->setText(QStringLiteral("027-8888"));
    QVERIFY(chooseArea(&dialog, dialog.form().placeWidget));
    // The qualified name is needed because the local bool refused hides the function of the same
    // name.
    const QString reply = refused ? KXContactsTestRig::refused(QStringLiteral("名称已存在"))
                                  : KXApiTestTools::reply(QStringLiteral("200"));
    // The answer is kept back until release is called, which gives the test time to act while the
    // save is out.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, reply, 20));

    dialog.form().okButton->click();
    QVERIFY(KXTestEnv::loopTurns());
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    // Further turns of the event loop after the request has arrived give a dialog that finishes
    // too early the chance to show it before the result is checked.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(dialog.result(), 0);
    QVERIFY(!dialog.form().okButton->isEnabled());
    // "escape" and "close" end the window, "click" presses the disabled save button again.
    const bool closed = meanwhile != QLatin1String("click");
    if (meanwhile == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else if (meanwhile == QLatin1String("close"))
        qobject_cast<QPushButton *>(dialog.getClose())->click();
    else
        dialog.form().okButton->click();
    // Checked without waiting, because closing must not depend on the answer that is still held.
    QCOMPARE(dialog.isVisible(), !closed);

    // Set up before the release, since a refusal opens its box as soon as the answer is handled.
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnOk"));
    QVERIFY(m_fake.release(path));
    // This works for a closed window as well: the dialog lives on the stack, so closing hides it
    // without destroying it, and the button can still be read.
    QTRY_VERIFY(dialog.form().okButton->isEnabled());
    QCOMPARE(saved, refused ? 0 : 1);
    QTRY_COMPARE(boxes.texts, refused ? QStringList{QStringLiteral("名称已存在")} : QStringList());
    // Of the rows, only the refused one leaves the window open, with result 0. A window closed
    // early keeps Rejected even though its save succeeded, and the saved callback has still run
    // once.
    QCOMPARE(dialog.isVisible(), !closed && refused);
    QCOMPARE(dialog.result(), closed ? int(QDialog::Rejected) : refused ? 0 : int(QDialog::Accepted));
    // Still one request, so the second click sent nothing.
    QCOMPARE(m_fake.requests(path).size(), 1);
}

void tst_OfflineOrganDialogs::typingIsLimited()
{
    AddOfflineOrgan dialog;
    QLineEdit *name = dialog.form().organNameLineEdit;
    // The space is dropped and does not count towards the limit: "顺达汽配_A1" has 7 characters, which
    // leaves room for 13 of the 20 x.
    type(name, QStringLiteral("顺达 汽配_A1") + QString(20, QLatin1Char('x')));
    QCOMPARE(name->text(), (QStringLiteral("顺达汽配_A1") + QString(20, QLatin1Char('x'))).left(20));
    QLineEdit *phone = dialog.form().phoneNumberLineEdit;
    // The letters a and b are dropped. "027-88" takes 6 of the 20 places, and 14 nines fill the
    // rest.
    type(phone, QStringLiteral("027-ab88") + QString(20, QLatin1Char('9')));
    QCOMPARE(phone->text(), (QStringLiteral("027-88") + QString(20, QLatin1Char('9'))).left(20));
}

void tst_OfflineOrganDialogs::importRefusals_data()
{
    QTest::addColumn<QString>("file"); // empty: none chosen
    QTest::addColumn<qint64>("size");  // of a file that is no workbook; 0: a workbook with a header only
    QTest::addColumn<QString>("warning");

    QTest::newRow("no file") << "" << qint64(0) << "请添加导入文件";
    // 10485760 is 10 * 1024 * 1024. At that size the file passes the limit, and the message about
    // empty content comes from trying to read it; one more byte gives the size message instead.
    QTest::newRow("exactly 10 MiB is read") << "limit.xlsx" << qint64(10485760) << "导入内容为空";
    QTest::newRow("one byte more") << "over.xlsx" << qint64(10485761) << "文件大小超出限制！";
    QTest::newRow("header only") << "header.xlsx" << qint64(0) << "导入内容为空";
    QTest::newRow("file gone") << "gone.xls" << qint64(-1) << "导入内容为空";
}

void tst_OfflineOrganDialogs::importRefusals()
{
    QFETCH(QString, file);
    QFETCH(qint64, size);
    QFETCH(QString, warning);

    // Size -1 matches neither branch, so the chosen path names a file that does not exist.
    if (size > 0) {
        QFile junk(path(file));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        QVERIFY(junk.resize(size));
    } else if (size == 0 && !file.isEmpty()) {
        ExcelHelper::save(path(file), qMakePair(QStringLiteral("客户"), ExcelHelper::Rows{{QStringLiteral("企业名称")}}));
    }
    ImportCimPage::setToolsPage(recordingPage());
    KXBoxAnswerer boxes;
    ImportCimPage dialog;
    if (!file.isEmpty())
        dialog.chooseFile(path(file));
    dialog.form().pushButtonConfirm->click();
    QCOMPARE(boxes.texts, QStringList{warning});
    // No area is chosen here either, yet the red line stays hidden: the file is judged before the
    // area.
    QVERIFY(dialog.form().labelError->isHidden());
    QCOMPARE(dialog.result(), 0);
    QVERIFY(m_scripts.isEmpty());
}

void tst_OfflineOrganDialogs::importSizeLimitWithRealWorkbook()
{
    // The junk file of this size in importRefusals cannot show that a large file is read properly,
    // as it has no content. Here the complaint about the area proves that rows were found.
    const QString file = path(QStringLiteral("large.xlsx"));
    QVERIFY(writeWorkbookOfSize(file, 10485760));
    QCOMPARE(QFileInfo(file).size(), qint64(10485760));
    ImportCimPage::setToolsPage(recordingPage());
    KXBoxAnswerer boxes;
    ImportCimPage dialog;
    dialog.chooseFile(file);
    // Read whole; only the missing area stops it.
    dialog.form().pushButtonConfirm->click();
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(!dialog.form().labelError->isHidden());

    QFile grown(file);
    // The file grows after it was chosen and is refused at the next confirm, so its size is
    // checked at that moment and not just when it is picked.
    QVERIFY(grown.resize(10485761));
    dialog.form().pushButtonConfirm->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("文件大小超出限制！")});
}

void tst_OfflineOrganDialogs::importReadsFirstSheetOnly()
{
    using TextSheet = KXLegacyWorkbook::TextSheet;
    // The third row is empty and the fourth has an empty cell in the middle, to show that neither
    // moves later values up. The second sheet holds a row that must not turn up in the payload.
    QFile legacy(path(QStringLiteral("customers.xls")));
    QVERIFY(legacy.open(QIODevice::WriteOnly));
    legacy.write(KXLegacyWorkbook::workbook(
            {TextSheet(QStringLiteral("客户"), {{QStringLiteral("名称"), QStringLiteral("联系人")},
                                               {QStringLiteral("顺达"), QStringLiteral("张三")},
                                               {},
                                               {QStringLiteral("宏远"), QString(), QStringLiteral("027")}}),
             TextSheet(QStringLiteral("说明"), {{QStringLiteral("x")}, {QStringLiteral("不导入")}})}));
    // Closing writes out buffered data before the dialog opens the file.
    legacy.close();

    ImportCimPage::setToolsPage(recordingPage());
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    ImportCimPage dialog;
    dialog.chooseFile(path(QStringLiteral("customers.xls")));
    QCOMPARE(shownToolTip(dialog.form().enclosureWidget->nameLabel()->toolTip()), QStringLiteral("customers.xls"));
    QVERIFY(!dialog.form().enclosureWidget->isHidden());

    // Without a complete area the red line shows and nothing is handed over.
    dialog.form().pushButtonConfirm->click();
    QVERIFY(!dialog.form().labelError->isHidden());
    QVERIFY(m_scripts.isEmpty());
    QCOMPARE(dialog.importFile(), path(QStringLiteral("customers.xls")));

    QVERIFY(chooseArea(&dialog, dialog.form().widgetArea));
    dialog.form().pushButtonConfirm->click();
    QVERIFY(dialog.form().labelError->isHidden());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // One event after two confirms: the one refused for its missing area sent none.
    QCOMPARE(events.count(), 1);
    QCOMPARE(events.at(0).at(0).toUInt(), uint(UIEventRunToolsScript));
    QVERIFY(events.at(0).at(1).value<KXEventMessage>().getInfoString().contains(QStringLiteral("t_importofflineclient")));
    QCOMPARE(m_scripts.size(), 1);
    const QJsonObject payload = handedOver(m_scripts.at(0));
    // The empty row stays as an empty record, so the columns remain aligned: "宏远" is third here
    // and its number "027" is third below. That number arrives as telephone although its column
    // has no heading, so the position decides.
    QCOMPARE(column(payload, QStringLiteral("organName")), (QStringList{"顺达", "", "宏远"}));
    QCOMPARE(column(payload, QStringLiteral("linkman")), (QStringList{"张三", "", ""}));
    QCOMPARE(column(payload, QStringLiteral("telephone")), (QStringList{"", "", "027"}));
    QCOMPARE(column(payload, QStringLiteral("raccountName")), (QStringList{"", "", ""}));
    QCOMPARE(payload.value("district").toInt(), 420111);
    QCOMPARE(payload.value("cityName").toString(), QStringLiteral("武汉"));
    QVERIFY(!payload.contains("groupId"));
}

void tst_OfflineOrganDialogs::importHandsOverHostileCellsExactly()
{
    // Each cell contains something that could end or alter a string literal, a script call or a
    // script element. The last one tests length, with 30000 characters below the 32767 that an
    // Excel cell can hold.
    const QStringList hostile {
        QStringLiteral("it's"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("two\nlines\r\nthree"),
        QStringLiteral("line") + QChar(0x2028) + QStringLiteral("sep") + QChar(0x2029) + QStringLiteral("para"),
        QStringLiteral("=HYPERLINK(\"http://x\")"),
        QStringLiteral("');alert(1);('"),
        QStringLiteral("</script><script>x()</script>"),
        QString(30000, QChar(0x987A)),
    };
    ExcelHelper::Rows rows {{QStringLiteral("企业名称"), QStringLiteral("联系人")}};
    for (const QString &cell : hostile)
        rows.append({cell, QStringLiteral("张三")});
    ExcelHelper::save(path(QStringLiteral("hostile.xlsx")), qMakePair(QStringLiteral("客户"), rows));

    ImportCimPage::setToolsPage(recordingPage());
    ImportCimPage dialog;
    dialog.chooseFile(path(QStringLiteral("hostile.xlsx")));
    QVERIFY(chooseArea(&dialog, dialog.form().widgetArea));
    dialog.form().pushButtonConfirm->click();
    QCOMPARE(m_scripts.size(), 1);
    const QString script = m_scripts.at(0);
    // A raw line feed or carriage return cannot stand inside a quoted JavaScript string, and older
    // engines treat U+2028 and U+2029 the same way. They have to travel as escapes.
    for (QChar breaker : {QChar('\n'), QChar('\r'), QChar(0x2028), QChar(0x2029)})
        QVERIFY(!script.contains(breaker));
    // After both parses the texts must equal the originals, including the mixed "\n" and "\r\n"
    // line ends.
    QCOMPARE(column(handedOver(script), QStringLiteral("organName")), hostile);
}

void tst_OfflineOrganDialogs::importWaitsForTheBusinessWindow()
{
    ExcelHelper::save(path(QStringLiteral("one.xlsx")),
                      qMakePair(QStringLiteral("客户"), ExcelHelper::Rows{{QStringLiteral("企业名称")}, {QStringLiteral("顺达")}}));
    KXBoxAnswerer boxes;
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    ImportCimPage dialog; // no business window exists in this test
    dialog.chooseFile(path(QStringLiteral("one.xlsx")));
    QVERIFY(chooseArea(&dialog, dialog.form().widgetArea));
    dialog.form().pushButtonConfirm->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("业务窗口尚未打开，请稍后再试")});
    // The refusal leaves the dialog open with its file and area, which is what lets the second
    // confirm succeed without choosing again.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(events.count(), 0);
    QCOMPARE(dialog.importFile(), path(QStringLiteral("one.xlsx")));

    // Once the window is there, the same choices go through.
    ImportCimPage::setToolsPage(recordingPage());
    dialog.form().pushButtonConfirm->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // value(0) gives an empty string when no script was recorded, so the comparison fails instead
    // of the access going out of range.
    QCOMPARE(column(handedOver(m_scripts.value(0)), QStringLiteral("organName")), QStringList{"顺达"});

    // Closing the chip forgets the file.
    ImportCimPage again;
    again.chooseFile(path(QStringLiteral("one.xlsx")));
    // Emits the chip's signal directly, in place of a click on its close control.
    emit again.form().enclosureWidget->sgCloseEnclosure();
    QVERIFY(again.form().enclosureWidget->isHidden());
    again.form().pushButtonConfirm->click();
    // The box from the first dialog is still in the list, so the last text is the one to compare.
    QCOMPARE(boxes.texts.last(), QStringLiteral("请添加导入文件"));
}

void tst_OfflineOrganDialogs::templateDownloadReport()
{
    KXBoxAnswerer boxes;
    ImportCimPage dialog;
    KXFileInfo other;
    other.m_url = QStringLiteral("other/file.xlsx");
    // Three reports, two boxes: the one for a different url is ignored. For the template, 200
    // gives the success text and uint(-1), which is 4294967295, the failure text.
    dialog.OnDownloadedFinished(other, 200);
    KXFileInfo info;
    info.m_url = ImportCimPage::kTemplateKey;
    dialog.OnDownloadedFinished(info, 200);
    dialog.OnDownloadedFinished(info, uint(-1));
    QCOMPARE(boxes.texts, (QStringList{QStringLiteral("模版文件下载成功。"), QStringLiteral("模版文件下载失败!")}));
}

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_OfflineOrganDialogs)
#include "tst_OfflineOrganDialogs.moc"
