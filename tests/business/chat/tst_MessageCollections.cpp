#include "business/chat/CollectMsgDlg.h"
#include "business/chat/CollectPage.h"
#include "business/chat/CollectSuccessDlg.h"

#include "business/conversation/FileMessage.h"
#include "business/conversation/TextMessage.h"
#include "business/widgets/CPageWidget.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

const QString kRoom = QStringLiteral("tev_1_collect@muc.kx.test");
const QString kProjectsPath = QStringLiteral("/trv2/ops001");
const QString kNewProjectPath = QStringLiteral("/trv2/ops009");
const QString kCollectPath = QStringLiteral("/trv2/ops011");
const QString kOrgansPath = QStringLiteral("/trv2/orgcoll002");
const QString kCancelPath = QStringLiteral("/trv2/orgcoll003");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A successful reply with a result and the list's "total".
QString pageReply(const QString &listKey, const QJsonArray &list, int total)
{
    QJsonObject reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                      {QStringLiteral("total"), total},
                      {QStringLiteral("result"), QJsonObject{{listKey, list}}}};
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QString projects(int first, int count, int total)
{
    QJsonArray list;
    for (int id = first; id < first + count; ++id)
        list.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("projectNo"), QStringLiteral("P%1").arg(id)},
                                {QStringLiteral("remarks"), QStringLiteral("组%1").arg(id)}});
    return pageReply(QStringLiteral("projects"), list, total);
}

QString collected(int count, int total)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), 500 + i},
                                {QStringLiteral("collectOrgId"), 60 + i},
                                {QStringLiteral("organName"), QStringLiteral("商家%1").arg(i)}});
    return pageReply(QStringLiteral("organCollectList"), list, total);
}

QString failed()
{
    return KXApiTestTools::reply(QStringLiteral("500"));
}

QList<int> sentPages(KXJsonApiFake &fake, const QString &path)
{
    QList<int> pages;
    for (const KXJsonApiFake::Request &request : fake.requests(path))
        pages << QJsonDocument::fromJson(request.body.toUtf8()).object().value(QStringLiteral("pageno")).toInt();
    return pages;
}

QStringList tableNumbers(CollectMsgDlg &dialog)
{
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tableWidgetProjects"));
    QStringList numbers;
    for (int row = 0; row < table->rowCount(); ++row)
        numbers << table->item(row, 1)->text();
    return numbers;
}

template<typename T>
T *child(QObject &parent, const char *name)
{
    return parent.findChild<T *>(QString::fromLatin1(name));
}

// Keeps the info text of each UI event as well.
class InfoShell : public KXRecordingShell
{
public:
    QStringList infos;
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override
    {
        infos << message.getInfoString();
        KXRecordingShell::notifyUIEvent(code, message);
    }
};

// Lets every pool task end and every reply it posted arrive.
void drainReplies()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class tst_MessageCollections : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pageCount_data();
    void pageCount();
    void rowChoiceAndPaging();
    void lateGroupPageDropped();
    void groupModeRefusals();
    void collectEveryMessage();
    void newGroupThenCollect();
    void failedNewGroupSendsNothing();
    void failuresReportedAndRetried();
    void failureAfterTheDialogClosedIsTold();
    void confirmationOpensDocuments_data();
    void confirmationOpensDocuments();
    void merchantsTitleAndPager_data();
    void merchantsTitleAndPager();
    void merchantsSearchAndLateReply();
    void merchantsEmptyAndCancel();
    void heldRepliesDoNotHoldTheWindow_data();
    void heldRepliesDoNotHoldTheWindow();

private:
    void addMessage(KXMessage message, const QString &id, const QString &sender);

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_MessageCollections::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));

    TextMessage text;
    text.setText(QStringLiteral("发货单请查收"));
    addMessage(text, QStringLiteral("t1"), QStringLiteral("201"));
    FileMessage file;
    file.setType(6);
    file.setName(QStringLiteral("报价.xlsx"));
    file.setUrl(QStringLiteral("message/201_1.xlsx"));
    file.setSize(2048);
    file.setExt(QStringLiteral("xlsx"));
    addMessage(file, QStringLiteral("f1"), QStringLiteral("201"));
    KXMessage face;
    face.setType(4);
    addMessage(face, QStringLiteral("e1"), QStringLiteral("201"));
    TextMessage stranger;
    stranger.setText(QStringLiteral("陌生人"));
    addMessage(stranger, QStringLiteral("t2"), QStringLiteral("888"));
    TextMessage own;
    own.setText(QStringLiteral("好的"));
    addMessage(own, QStringLiteral("t3"), QStringLiteral("100"));
}

void tst_MessageCollections::addMessage(KXMessage message, const QString &id, const QString &sender)
{
    message.setID(id);
    message.setSessionId(kRoom);
    message.setSenderId(sender);
    context()->OnAddMessage(message, false);
}

void tst_MessageCollections::init()
{
    QVERIFY(m_fake.reset());
    m_rig.shell.clear();
    QVERIFY(m_fake.setRoute(kProjectsPath, KXJsonApiFake::Json, projects(1, 5, 12)));
    QVERIFY(m_fake.setRoute(kNewProjectPath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("projectID"), 88}})));
    QVERIFY(m_fake.setRoute(kCollectPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected(3, 3)));
    QVERIFY(m_fake.setRoute(kCancelPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
}

void tst_MessageCollections::pageCount_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");

    QTest::newRow("no groups") << projects(1, 0, 0) << 1 << 1;
    QTest::newRow("ten groups") << projects(1, 5, 10) << 6 << 2;
    QTest::newRow("twelve groups") << projects(1, 5, 12) << 6 << 3;
    QTest::newRow("failed reply") << failed() << 1 << 1;
}

void tst_MessageCollections::pageCount()
{
    QFETCH(QString, reply);
    QFETCH(int, rows);
    QFETCH(int, pages);

    QVERIFY(m_fake.setRoute(kProjectsPath, KXJsonApiFake::Json, reply));
    CollectMsgDlg dialog(nullptr);
    QTRY_COMPARE(dialog.pageCount(), pages);
    QCOMPARE(tableNumbers(dialog).size(), rows);
    QCOMPARE(tableNumbers(dialog).first(), QStringLiteral("新文件分组"));
    const QVariantMap asked = KXApiTestTools::sentParams(m_fake, kProjectsPath).value(0);
    QCOMPARE(asked.value(QStringLiteral("queryUserID")).toInt(), 5);

    // A single page is first and last page at once: nothing more is asked.
    child<QPushButton>(dialog, "pushButtonLastPage")->click();
    child<QPushButton>(dialog, "pushButtonFirstPage")->click();
    // The two requests may reach the server in either order.
    const auto sorted = [this] {
        QList<int> pages = sentPages(m_fake, kProjectsPath);
        std::sort(pages.begin(), pages.end());
        return pages;
    };
    QTRY_COMPARE(sorted(), pages == 1 ? QList<int>{1} : (QList<int>{1, 1, pages}));
}

void tst_MessageCollections::rowChoiceAndPaging()
{
    CollectMsgDlg dialog(nullptr);
    QTRY_COMPARE(dialog.pageCount(), 3);
    auto *table = child<QTableWidget>(dialog, "tableWidgetProjects");
    auto *toGroup = child<QRadioButton>(dialog, "radioButtonProject");

    table->setCurrentCell(2, 1);
    QVERIFY(toGroup->isChecked());
    QCOMPARE(dialog.chosenGroup(), 2);
    table->setCurrentCell(0, 1);
    QCOMPARE(dialog.chosenGroup(), int(CollectMsgDlg::NewGroup));

    child<QRadioButton>(dialog, "radioButtonBackup")->setChecked(true);
    QCOMPARE(dialog.chosenGroup(), int(CollectMsgDlg::NoGroup));
    QVERIFY(!table->currentItem());

    // Turning a page forgets the choice, in group mode too.
    table->setCurrentCell(3, 1);
    QVERIFY(m_fake.setRoute(kProjectsPath, KXJsonApiFake::Json, projects(6, 5, 12)));
    child<QPushButton>(dialog, "pushButtonPagedown")->click();
    QCOMPARE(dialog.chosenGroup(), int(CollectMsgDlg::NoGroup));
    QTRY_COMPARE(tableNumbers(dialog).value(1), QStringLiteral("P6"));
    QVERIFY(m_fake.setRoute(kProjectsPath, KXJsonApiFake::Json, projects(11, 2, 12)));
    child<QPushButton>(dialog, "pushButtonLastPage")->click();
    QTRY_COMPARE(tableNumbers(dialog).size(), 3);
    child<QPushButton>(dialog, "pushButtonPagedown")->click();
    QCOMPARE(sentPages(m_fake, kProjectsPath), (QList<int>{1, 2, 3}));

    KXBoxAnswerer boxes;
    child<QPushButton>(dialog, "pushButtonOk")->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("请选择文件分组或新建文件分组！")});
    QVERIFY(m_fake.requests(kCollectPath).isEmpty());
}

void tst_MessageCollections::lateGroupPageDropped()
{
    QVERIFY(m_fake.setRoute(kProjectsPath, KXJsonApiFake::Hang, projects(1, 5, 12), 1));
    CollectMsgDlg dialog(nullptr);
    QTRY_COMPARE(m_fake.requests(kProjectsPath).size(), 1);
    QVERIFY(m_fake.setRoute(kProjectsPath, KXJsonApiFake::Json, projects(40, 2, 2)));
    dialog.loadProjects(1, CollectMsgDlg::kPageSize);
    QTRY_COMPARE(tableNumbers(dialog).size(), 3);
    drainReplies();
    QCOMPARE(tableNumbers(dialog), (QStringList{QStringLiteral("新文件分组"), QStringLiteral("P40"), QStringLiteral("P41")}));
    QCOMPARE(dialog.pageCount(), 1);
}

void tst_MessageCollections::groupModeRefusals()
{
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1")});
    QTRY_COMPARE(dialog.pageCount(), 3);
    child<QRadioButton>(dialog, "radioButtonProject")->setChecked(true);

    KXBoxAnswerer boxes;
    child<QPushButton>(dialog, "pushButtonOk")->click();
    child<QTableWidget>(dialog, "tableWidgetProjects")->setCurrentCell(0, 1);
    child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral("   "));
    child<QPushButton>(dialog, "pushButtonOk")->click();
    QCOMPARE(boxes.titles, (QStringList{QStringLiteral("收藏"), QStringLiteral("新文件分组")}));
    QCOMPARE(boxes.texts, (QStringList{QStringLiteral("请选择文件分组或新建文件分组！"), QStringLiteral("新文件分组名称不能为空！")}));
    QVERIFY(m_fake.requests(kNewProjectPath).isEmpty());
    QVERIFY(m_fake.requests(kCollectPath).isEmpty());
    QCOMPARE(dialog.result(), 0);
}

void tst_MessageCollections::collectEveryMessage()
{
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1"), QStringLiteral("f1"), QStringLiteral("e1"), QStringLiteral("t2"),
                          QStringLiteral("t3")});
    child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral(" 备注 "));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kCollectPath);
    QCOMPARE(sent.size(), 5);
    QStringList files;
    for (const QVariantMap &params : sent) {
        QCOMPARE(params.value(QStringLiteral("type")).toInt(), 1);
        QVERIFY(!params.contains(QStringLiteral("projectID")));
        const QVariantMap file = params.value(QStringLiteral("projectFile")).toMap();
        QCOMPARE(file.value(QStringLiteral("remarks")).toString(), QStringLiteral(" 备注 "));
        QCOMPARE(file.value(QStringLiteral("fileSource")).toInt(), 2);
        files << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(file.value(QStringLiteral("linkOrganID")).toInt())
                         .arg(file.value(QStringLiteral("text")).toString(), file.value(QStringLiteral("fileName")).toString(),
                              file.value(QStringLiteral("fileUrl")).toString())
                         .arg(file.value(QStringLiteral("fileSize")).toDouble());
    }
    // An unknown sender links no organisation.
    QCOMPARE(files, (QStringList{QStringLiteral("7|发货单请查收|||0"), QStringLiteral("7||报价.xlsx|message/201_1.xlsx|2048"),
                                 QStringLiteral("7||||0"), QStringLiteral("0|陌生人|||0"), QStringLiteral("12|好的|||0")}));
}

void tst_MessageCollections::newGroupThenCollect()
{
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1"), QStringLiteral("f1")});
    QTRY_COMPARE(dialog.pageCount(), 3);
    child<QTableWidget>(dialog, "tableWidgetProjects")->setCurrentCell(0, 1);
    child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral(" 新项目 "));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kNewProjectPath).value(0).value(QStringLiteral("remarks")).toString(),
             QStringLiteral(" 新项目 "));
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kCollectPath);
    QCOMPARE(sent.size(), 2);
    for (const QVariantMap &params : sent) {
        QCOMPARE(params.value(QStringLiteral("type")).toInt(), 2);
        QCOMPARE(params.value(QStringLiteral("projectID")).toInt(), 88);
    }
    QCOMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
}

void tst_MessageCollections::failedNewGroupSendsNothing()
{
    QVERIFY(m_fake.setRoute(kNewProjectPath, KXJsonApiFake::Json, failed()));
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1")});
    QTRY_COMPARE(dialog.pageCount(), 3);
    child<QTableWidget>(dialog, "tableWidgetProjects")->setCurrentCell(0, 1);
    child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral("新项目"));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.titles, QStringList{QStringLiteral("新文件分组")});
    QCOMPARE(m_fake.requests(kNewProjectPath).size(), 1);
    QVERIFY(m_fake.requests(kCollectPath).isEmpty());
    QVERIFY(boxes.dialogs.isEmpty());
    QCOMPARE(dialog.result(), 0);
}

void tst_MessageCollections::failuresReportedAndRetried()
{
    QVERIFY(m_fake.setRoute(kCollectPath, KXJsonApiFake::Json, failed()));
    CollectMsgDlg dialog(nullptr);
    dialog.setSessionId(kRoom);
    dialog.setMessageIds({QStringLiteral("t1"), QStringLiteral("gone"), QStringLiteral("f1")});
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    child<QPushButton>(dialog, "pushButtonOk")->click();

    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("以下消息收藏失败：\n发货单请查收\n未找到的消息\n报价.xlsx")});
    QCOMPARE(m_fake.requests(kCollectPath).size(), 2);
    QVERIFY(boxes.dialogs.isEmpty()); // no "收藏成功"
    QCOMPARE(dialog.result(), 0);

    // A second try sends only what the server refused.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(kCollectPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    child<QPushButton>(dialog, "pushButtonOk")->click();
    QTRY_COMPARE(boxes.dialogs, QStringList{QStringLiteral("CollectSuccessDlg")});
    QCOMPARE(m_fake.requests(kCollectPath).size(), 2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Nothing the server could take: reported, and the dialog ends.
    CollectMsgDlg unknown(nullptr);
    unknown.setSessionId(kRoom);
    unknown.setMessageIds({QStringLiteral("gone")});
    child<QPushButton>(unknown, "pushButtonOk")->click();
    QTRY_COMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), QStringLiteral("以下消息收藏失败：\n未找到的消息"));
    QCOMPARE(unknown.result(), int(QDialog::Rejected));
    QCOMPARE(boxes.dialogs.size(), 1);
}

// The dialog went before the server refused: the user is told all the same,
// once.
void tst_MessageCollections::failureAfterTheDialogClosedIsTold()
{
    QVERIFY(m_fake.setRoute(kCollectPath, KXJsonApiFake::Hold, failed(), 20));
    KXBoxAnswerer boxes;
    auto dialog = std::make_unique<CollectMsgDlg>(nullptr);
    dialog->setSessionId(kRoom);
    dialog->setMessageIds({QStringLiteral("t1")});
    child<QPushButton>(*dialog, "pushButtonOk")->click();
    QTRY_COMPARE(m_fake.requests(kCollectPath).size(), 1);
    dialog.reset();

    QVERIFY(m_fake.release(kCollectPath));
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("以下消息收藏失败：\n发货单请查收")});
    drainReplies();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(m_fake.requests(kCollectPath).size(), 1);
}

void tst_MessageCollections::confirmationOpensDocuments_data()
{
    QTest::addColumn<bool>("toGroup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tab");

    QTest::newRow("file group") << true << QStringLiteral("收藏至文件分组成功，请到“企业”->“文档管理”->“文件分组”中查看。")
                                << QStringLiteral("查看文件分组") << "2";
    QTest::newRow("ungrouped") << false << QStringLiteral("收藏至未分组文件成功，请到“企业”->“文档管理”->“未分组文件”中查看。")
                               << QStringLiteral("查看未分组文件") << "3";
}

void tst_MessageCollections::confirmationOpensDocuments()
{
    QFETCH(bool, toGroup);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, tab);

    InfoShell shell;
    shell.own = m_rig.shell.own;
    IChatShell::install(&shell);
    const auto restore = qScopeGuard([this] { IChatShell::install(&m_rig.shell); });
    CollectSuccessDlg dialog(nullptr);
    dialog.setProjectMode(toGroup);
    QCOMPARE(child<QLabel>(dialog, "labelText")->text(), text);
    auto *view = child<QPushButton>(dialog, "pushButtonView");
    QCOMPARE(view->text(), button);
    view->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(shell.events().size(), 1);
    QCOMPARE(shell.events().first().first, unsigned(UIEventDocumentPage));
    QCOMPARE(shell.infos, QStringList{tab});
}

void tst_MessageCollections::merchantsTitleAndPager_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pages"); // 0: no pager

    QTest::newRow("none") << 0 << 0 << QStringLiteral("收藏的商家") << 0;
    QTest::newRow("three") << 3 << 3 << QStringLiteral("收藏的商家 (3)") << 0;
    QTest::newRow("seven") << 7 << 7 << QStringLiteral("收藏的商家 (7)") << 0;
    QTest::newRow("ten") << 10 << 10 << QStringLiteral("收藏的商家 (10)") << 0;
    QTest::newRow("eleven") << 10 << 11 << QStringLiteral("收藏的商家 (11)") << 2;
}

void tst_MessageCollections::merchantsTitleAndPager()
{
    QFETCH(int, rows);
    QFETCH(int, total);
    QFETCH(QString, title);
    QFETCH(int, pages);

    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected(rows, total)));
    CollectPage page(nullptr);
    QSignalSpy counts(&page, &CollectPage::sgSetCollectCount);
    page.loadData();
    QTRY_COMPARE(counts.size(), 1);
    QCOMPARE(counts.first(), (QVariantList{5, total}));
    QCOMPARE(child<QLabel>(page, "label_3")->text(), title);
    auto *pager = child<CPageWidget>(page, "pageWidget");
    QCOMPARE(!pager->isHidden(), pages > 0);
    if (pages > 0)
        QCOMPARE(pager->pageCount(), pages);
    auto *tree = child<QTreeWidget>(page, "collectTreeWidget");
    QCOMPARE(tree->topLevelItemCount(), rows);
    QCOMPARE(tree->height(), rows * 42);
    QCOMPARE(child<QFrame>(page, "frameNoData")->isHidden(), rows > 0);
}

void tst_MessageCollections::merchantsSearchAndLateReply()
{
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected(10, 35)));
    CollectPage page(nullptr);
    QSignalSpy counts(&page, &CollectPage::sgSetCollectCount);
    page.loadData();
    QTRY_COMPARE(counts.size(), 1);
    auto *pager = child<CPageWidget>(page, "pageWidget");
    emit pager->sgJumpToPage(3);
    QTRY_COMPARE(counts.size(), 2);
    QCOMPARE(pager->currentPage(), 3);

    // A search starts at its first page and leaves the collection's total alone.
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected(2, 2)));
    child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral(" 华东 "));
    child<QPushButton>(page, "pushButtonSearch")->click();
    QTRY_COMPARE(child<QTreeWidget>(page, "collectTreeWidget")->topLevelItemCount(), 2);
    QCOMPARE(sentPages(m_fake, kOrgansPath), (QList<int>{1, 3, 1}));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kOrgansPath).last().value(QStringLiteral("queryStr")).toString(),
             QStringLiteral("华东"));
    QCOMPARE(counts.size(), 2);
    QCOMPARE(child<QLabel>(page, "label_3")->text(), QStringLiteral("收藏的商家 (35)"));
    QVERIFY(pager->isHidden());

    // An answer overtaken by a later request is dropped.
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Hang, collected(10, 35), 1));
    emit pager->sgJumpToPage(2);
    QTRY_COMPARE(m_fake.requests(kOrgansPath).size(), 4);
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected(1, 1)));
    child<QPushButton>(page, "pushButtonSearch")->click();
    QTRY_COMPARE(child<QTreeWidget>(page, "collectTreeWidget")->topLevelItemCount(), 1);
    drainReplies();
    QCOMPARE(child<QTreeWidget>(page, "collectTreeWidget")->topLevelItemCount(), 1);
    QCOMPARE(counts.size(), 2);
}

void tst_MessageCollections::merchantsEmptyAndCancel()
{
    CollectPage page(nullptr);
    QSignalSpy jumps(&page, &CollectPage::sgJumpToOrganPage);
    page.loadData();
    auto *tree = child<QTreeWidget>(page, "collectTreeWidget");
    QTRY_COMPARE(tree->topLevelItemCount(), 3);

    auto row = [tree](int index) { return tree->itemWidget(tree->topLevelItem(index), 0); };
    QVERIFY(QMetaObject::invokeMethod(row(1), "on_btnName_clicked"));
    QCOMPARE(jumps.size(), 1);
    QCOMPARE(jumps.first(), (QVariantList{5, 62}));

    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    QVERIFY(QMetaObject::invokeMethod(row(1), "on_btnChooseUser_clicked"));
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("确认取消收藏该商家？")});
    QVERIFY(m_fake.requests(kCancelPath).isEmpty());

    // Confirmed: the collection goes and the first page of everything returns.
    child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("x"));
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected(0, 0)));
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(QMetaObject::invokeMethod(row(1), "on_btnChooseUser_clicked"));
    QTRY_COMPARE(child<QLineEdit>(page, "lineEdit")->text(), QString());
    const QVariantMap cancelled = KXApiTestTools::sentParams(m_fake, kCancelPath).value(0);
    QCOMPARE(cancelled.value(QStringLiteral("id")).toInt(), 502);
    QCOMPARE(cancelled.value(QStringLiteral("collectOrgId")).toInt(), 62);
    QCOMPARE(child<QLineEdit>(page, "lineEdit")->text(), QString());
    QTRY_VERIFY(!child<QFrame>(page, "frameNoData")->isHidden());
    QVERIFY(tree->isHidden());
    QCOMPARE(sentPages(m_fake, kOrgansPath).last(), 1);

    // "请重新筛选" clears the search and asks for the first page.
    child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("y"));
    const int asked = m_fake.requests(kOrgansPath).size();
    child<QPushButton>(page, "pushButtonResetSearch")->click();
    QCOMPARE(child<QLineEdit>(page, "lineEdit")->text(), QString());
    QTRY_COMPARE(m_fake.requests(kOrgansPath).size(), asked + 1);
    QCOMPARE(sentPages(m_fake, kOrgansPath).last(), 1);
}

void tst_MessageCollections::heldRepliesDoNotHoldTheWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("held");
    QTest::newRow("collect") << QStringLiteral("collect") << kCollectPath;
    QTest::newRow("collect into a new group") << QStringLiteral("new group") << kNewProjectPath;
    QTest::newRow("cancel a merchant") << QStringLiteral("cancel") << kCancelPath;
}

// The server holds its answer: the click returns, the window's loop turns,
// the control takes no second click, and the effect follows the answer.
void tst_MessageCollections::heldRepliesDoNotHoldTheWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, held);
    QVERIFY(m_fake.setRoute(held, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"),
                                                                            QJsonObject{{QStringLiteral("projectID"), 88}}),
                            20));
    KXBoxAnswerer boxes;
    boxes.setDialogAnswer(QStringLiteral("pushButtonOk"));
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    CollectMsgDlg dialog(nullptr);
    CollectPage page(nullptr);
    QWidget *control = nullptr;
    std::function<bool()> done;
    if (action == QLatin1String("cancel")) {
        page.loadData();
        auto *tree = child<QTreeWidget>(page, "collectTreeWidget");
        QTRY_COMPARE(tree->topLevelItemCount(), 3);
        control = tree->itemWidget(tree->topLevelItem(1), 0);
        child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("x"));
        QVERIFY(QMetaObject::invokeMethod(control, "on_btnChooseUser_clicked"));
        done = [&page] { return child<QLineEdit>(page, "lineEdit")->text().isEmpty(); };
    } else {
        dialog.setSessionId(kRoom);
        dialog.setMessageIds({QStringLiteral("t1")});
        QTRY_COMPARE(dialog.pageCount(), 3);
        if (action == QLatin1String("new group")) {
            child<QTableWidget>(dialog, "tableWidgetProjects")->setCurrentCell(0, 1);
            child<QLineEdit>(dialog, "lineEditNewGroup")->setText(QStringLiteral("新项目"));
        }
        control = child<QPushButton>(dialog, "pushButtonOk");
        qobject_cast<QPushButton *>(control)->click();
        done = [&boxes] { return !boxes.dialogs.isEmpty(); };
    }
    QTRY_COMPARE(m_fake.requests(held).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!control->isEnabled());
    QVERIFY(!done());

    QVERIFY(m_fake.release(held));
    QTRY_VERIFY(done());
    QCOMPARE(m_fake.requests(held).size(), 1);
    if (action != QLatin1String("cancel")) {
        QCOMPARE(m_fake.requests(kCollectPath).size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
}

QTEST_MAIN(tst_MessageCollections)
#include "tst_MessageCollections.moc"
