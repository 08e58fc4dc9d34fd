/*
 * Drives a CFriendsList against a local fake of the JSON API and checks its entries, searches and
 * results as a user would meet them. One setup step starts the platform and the fake; after it
 * each test puts its login into DataContext, builds its own list and sets the fake's routes. A
 * search runs on the global thread pool and its reply comes back through the event loop, so tests
 * call settle() before looking at the outcome. DataContext, the platform and the fake are shared
 * by all tests, so leftovers from one test reach the next unless overwritten or reset.
 */
#include "business/contacts/CFriendsList.h"

#include "business/api/records/LoginRespBody.h"
#include "business/api/records/OrganGroups.h"
#include "business/api/records/UserInfo.h"
#include "business/contacts/CFriendGroupItem.h"
#include "business/context/DataContext.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/widgets/CListItemWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CStyleSheetStackedWidget.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Carries the "/trv2" prefix because the fake sees full paths, while the configured API address
// already ends in that prefix.
const QString kSearchPath = QStringLiteral("/trv2/sps002");

// Replaces the process-wide login and user, so it has to run before the list is constructed:
// fixedEntries checks visibility and the checked entry straight after construction.
void setLogin(const QString &modules, int isMain, const QString &position, int mode)
{
    LoginRespBody login;
    login.moduleVisible = modules;
    login.organEmployee.position = position;
    login.organ.mode = mode;
    DataContext::setLoginResp(login);
    UserInfo me;
    me.id = 7;
    me.isMain = isMain;
    DataContext::setMyself(me);
}

OrganGroups group(int id, const QString &name, const QString &code, int members, int offline, int collected = 0)
{
    OrganGroups g;
    g.id = id;
    g.groupName = name;
    g.groupCode = code;
    g.memberCount = members;
    g.offlineCount = offline;
    g.collectCount = collected;
    return g;
}

// The map is keyed and sorted by id, so the order of the argument is lost here and a repeated id
// keeps its last group. Order on screen is tested through the list given to initGroupItems.
void storeGroups(const QList<OrganGroups> &groups)
{
    QMap<int, OrganGroups> byId;
    for (const OrganGroups &g : groups)
        byId.insert(g.id, g);
    DataContext::setGroups(byId);
}

// Takes the second direct QLabel child, so it depends on the order in which the item creates its
// labels. A null item gives an empty string, which makes the comparison fail instead of crashing
// the test.
QString nameOf(CFriendGroupItem *item)
{
    return item ? item->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).value(1)->text() : QString();
}

// Ids of the entries of page 0, top to bottom, and whether each is shown.
QStringList entryOrder(CFriendsList &list)
{
    QStringList order;
    QLayout *layout = list.stack()->widget(0)->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Spacers and other widgets in the layout are skipped by the cast. isHidden() reports an
        // explicit hide, so the "-" mark is right even though most tests never show the list; a
        // hidden entry 5 reads "5-".
        if (auto *item = qobject_cast<CFriendGroupItem *>(layout->itemAt(i)->widget()))
            order << QString::number(item->id()) + (item->isHidden() ? QStringLiteral("-") : QString());
    }
    return order;
}

// Builds a successful reply with one object per pair, in the given order; an empty list still
// yields an "organs" array, which is how a search without matches is played.
QString searchReply(const QList<QPair<int, QString>> &organs)
{
    QJsonArray list;
    for (const auto &organ : organs)
        list.append(QJsonObject{{QStringLiteral("id"), organ.first}, {QStringLiteral("organName"), organ.second}});
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("organs"), list}});
}

QStringList shownResults(CFriendsList &list)
{
    QStringList ids;
    QTreeWidget *tree = list.searchTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto *row = qobject_cast<CListItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0));
        // A row without its widget is kept as "?", so a missing widget shows up in the comparison
        // instead of shortening the list.
        ids << (row ? row->id() : QStringLiteral("?"));
    }
    return ids;
}

// Lets every search in flight end and its reply reach the list.
void settle()
{
    // The pool has to drain first: events processed earlier would miss replies that workers post
    // later. A failed QVERIFY leaves only this helper, so the calling test is marked failed but
    // carries on.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
}

} // namespace

// Slots ending in _data feed the rows of the test with the same name, and initTestCase runs once
// before the others. Each remaining test makes its own list, but they share the one fake server.
class tst_CFriendsList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fixedEntries_data();
    void fixedEntries();
    void groupEntries_data();
    void groupEntries();
    void managedGroupsFollowTheirCount();
    void secondGroupListKeepsAndInserts();
    void blankSearchSendsNothing();
    void searchShowsAndSelects();
    void staleReplyIsDropped();
    void failedOrLateReplyChangesNothing();
    void failedSearchSaysSoInPlace_data();
    void failedSearchSaysSoInPlace();
    void longResultMakesRowsInView();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_CFriendsList::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    QVERIFY2(m_fake.start(), qPrintable(m_fake.errorString()));
    // The fake must be running before this, as its address is asked for here.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // Repeated attempts follow without a pause, which keeps the tests with silent or broken
    // replies short.
    ApiServiceBase::RetryInterval = 0;
}

void tst_CFriendsList::fixedEntries_data()
{
    QTest::addColumn<QString>("modules");
    QTest::addColumn<int>("isMain");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QStringList>("order");
    // Id of the entry checked after construction, or -1 when there is none.
    QTest::addColumn<int>("checked");

    // Entries 1 and 2 appear when the modules include 4 and either isMain is 1 or the position is
    // "1". The first two rows each meet one of the alternatives, "staff" has the module but
    // neither alternative, and the last row has both but lacks the module.
    QTest::newRow("boss with the module") << "1,4" << 1 << "0" << QStringList({"1", "2", "5-", "4", "3"}) << 1;
    QTest::newRow("manager position") << "4" << 0 << "1" << QStringList({"1", "2", "5-", "4", "3"}) << 1;
    QTest::newRow("staff") << "4" << 0 << "2" << QStringList({"1-", "2-", "5-", "4", "3"}) << -1;
    QTest::newRow("boss without the module") << "1,2,3" << 1 << "1" << QStringList({"1-", "2-", "5-", "4", "3"}) << -1;
}

void tst_CFriendsList::fixedEntries()
{
    QFETCH(QString, modules);
    QFETCH(int, isMain);
    QFETCH(QString, position);
    QFETCH(QStringList, order);
    QFETCH(int, checked);

    setLogin(modules, isMain, position, 0);
    CFriendsList list;
    QCOMPARE(entryOrder(list), order);
    QCOMPARE(list.checkedItem(), checked);
    QCOMPARE(list.searchBox()->placeholderText(), QStringLiteral("搜索企业名称/简称"));
    QCOMPARE(list.stack()->currentIndex(), 0);
    QVERIFY(!list.isSearching());

    QSignalSpy selected(&list, &CFriendsList::sgItemSelect);
    // The second click lands on an entry that is already checked and must still emit, hence two
    // signals.
    list.entry(4)->click();
    list.entry(4)->click();
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(0).toInt(), 4);
    QCOMPARE(list.checkedItem(), 4);
}

void tst_CFriendsList::groupEntries_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("order");

    // Group entries go between 5 and 4. Entry 3 is hidden in both rows because no count was set
    // for it; mode 1 hides entry 4 as well.
    QTest::newRow("company") << 0 << QStringList({"1", "2", "5-", "31", "32", "33", "4", "3-"});
    QTest::newRow("personal account") << 1 << QStringList({"1", "2", "5-", "31", "32", "33", "4-", "3-"});
}

void tst_CFriendsList::groupEntries()
{
    QFETCH(int, mode);
    QFETCH(QStringList, order);

    setLogin(QStringLiteral("4"), 1, QString(), mode);
    // The figure in a caption is members plus offline: 3 + 2 gives 5 for group 31 and 0 + 4 gives
    // 4 for group 32. Group 33 totals 0 and gets no brackets.
    const QList<OrganGroups> groups{group(31, "客户", "KH", 3, 2), group(32, "供应商", "GYS", 0, 4, 6),
                                    group(33, "同行", "TH", 0, 0)};
    storeGroups(groups);
    CFriendsList list;
    list.initGroupItems(groups);
    QCOMPARE(entryOrder(list), order);
    QCOMPARE(nameOf(list.entry(31)), QStringLiteral("客户 (5)"));
    QCOMPARE(nameOf(list.entry(32)), QStringLiteral("供应商 (4)"));
    // Yields the name only when the tooltip is empty, so with the non-empty name checked above
    // this passes just for an entry without a tooltip.
    QCOMPARE(list.entry(32)->toolTip().isEmpty() ? nameOf(list.entry(32)) : QString(), nameOf(list.entry(32)));
    QCOMPARE(nameOf(list.entry(33)), QStringLiteral("同行"));
    // Entry 5 sums the collected counts of the groups, 0 + 6 + 0. Its caption is updated although
    // the entry itself stays hidden.
    QCOMPARE(nameOf(list.entry(5)), QStringLiteral("收藏的商家 (6)"));

    // Counts of the group entries change only a company's entries.
    list.setItemDataCount(4, 9);
    // In mode 1 a count for entry 4 neither alters its caption nor brings it into view.
    QCOMPARE(nameOf(list.entry(4)), mode == 0 ? QStringLiteral("我加入的群 (9)") : QStringLiteral("我加入的群"));
    QCOMPARE(list.entry(4)->isHidden(), mode != 0);
    list.setItemDataCount(1, 12);
    QCOMPARE(list.entry(1)->count(), 12);
    list.setItemDataCount(777, 3); // no such entry
}

// Entry 3 is shown exactly while its count is above zero, and a zero also removes the brackets
// from its caption.
void tst_CFriendsList::managedGroupsFollowTheirCount()
{
    setLogin(QStringLiteral("4"), 1, QString(), 0);
    storeGroups({});
    CFriendsList list;
    list.initGroupItems({});
    QVERIFY(list.entry(3)->isHidden());
    list.setItemDataCount(3, 2);
    QVERIFY(!list.entry(3)->isHidden());
    QCOMPARE(nameOf(list.entry(3)), QStringLiteral("我管理的群 (2)"));
    list.setItemDataCount(3, 0);
    QVERIFY(list.entry(3)->isHidden());
    QCOMPARE(nameOf(list.entry(3)), QStringLiteral("我管理的群"));
    list.initGroupItems({});
    QVERIFY(list.entry(3)->isHidden());
    // The count has to survive a rebuild: a new group list must not hide entry 3 again while its
    // count is 1.
    list.setItemDataCount(3, 1);
    list.initGroupItems({});
    QVERIFY(!list.entry(3)->isHidden());
}

void tst_CFriendsList::secondGroupListKeepsAndInserts()
{
    setLogin(QStringLiteral("4"), 1, QString(), 0);
    const QList<OrganGroups> first{group(41, "客户", "KH", 1, 0), group(42, "供应商", "GYS", 0, 0)};
    storeGroups(first);
    CFriendsList list;
    list.initGroupItems(first);
    // Adds 43 in front, renames 41 and leaves out 42, so one call covers inserting, updating and
    // omitting.
    const QList<OrganGroups> second{group(43, "伙伴", "HB", 0, 0), group(41, "大客户", "KH", 2, 1)};
    storeGroups(second + QList<OrganGroups>{first.at(1)});
    list.initGroupItems(second);
    // The second list sets the order between entries 5 and 4. Group 42, absent from it, is not
    // deleted but ends up behind the fixed entries.
    QCOMPARE(entryOrder(list), QStringList({"1", "2", "5-", "43", "41", "4", "3-", "42"}));
    // Entry 41 is reused with its new name and counts, 2 + 1.
    QCOMPARE(nameOf(list.entry(41)), QStringLiteral("大客户 (3)"));
}

void tst_CFriendsList::blankSearchSendsNothing()
{
    setLogin(QStringLiteral("4"), 1, QString(), 0);
    CFriendsList list;
    QVERIFY(m_fake.reset());
    QSignalSpy selected(&list, &CFriendsList::sgItemSelect);
    list.searchBox()->setText(QStringLiteral("   "));
    // Waiting first gives a wrongly sent request time to reach the fake; without it the zero below
    // would prove nothing.
    settle();
    QCOMPARE(m_fake.requests(kSearchPath).size(), 0);
    // A blank text selects the checked entry again, here 1, since this login has it checked from
    // the start.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 1);
    QVERIFY(!list.isSearching());

    // Leaving a search with an empty box only switches pages.
    list.searchBox()->clear();
    QCOMPARE(selected.count(), 2);
    // With the box already empty there is no text to clear on leaving, so no selection is emitted
    // and the count stays at 2.
    list.setSearching(true);
    QCOMPARE(list.stack()->currentIndex(), 1);
    list.setSearching(false);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(list.stack()->currentIndex(), 0);
}

void tst_CFriendsList::searchShowsAndSelects()
{
    setLogin(QStringLiteral("1"), 0, QString(), 0); // no entry checked
    CFriendsList list;
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json,
                            searchReply({{601, QStringLiteral("宁波顺达")}, {602, QStringLiteral("杭州东方")}})));
    // Resetting after the route is set relies on reset() dropping the recorded requests but
    // keeping the routes.
    QVERIFY(m_fake.reset());
    // The blanks around the text must not reach the server; the request below carries the bare
    // word.
    list.searchBox()->setText(QStringLiteral("  顺达 "));
    QVERIFY(list.isSearching());
    settle();

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kSearchPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value(QStringLiteral("queryKey")).toString(), QStringLiteral("顺达"));
    QVERIFY(!sent.at(0).contains(QStringLiteral("groupId")));
    QCOMPARE(list.stack()->currentIndex(), 1);
    QCOMPARE(shownResults(list), QStringList({"601", "602"}));
    // Companies found by a search also have to be available from the context service by id.
    QVERIFY(KXPlatform::instance()->getContextService()->GetOrg(QStringLiteral("602")));

    QSignalSpy selected(&list, &CFriendsList::sgItemSelect);
    QTreeWidget *tree = list.searchTree();
    // Emitting the tree's signal directly avoids real mouse positions, which would need a shown
    // and laid-out window.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 602);

    // Leaving with text in the box empties it and emits the checked entry, -1 for this login.
    // Clearing the box and switching the page must together give one signal, not two.
    list.setSearching(false);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(0).toInt(), -1);
    QCOMPARE(list.searchBox()->text(), QString());
    emit tree->itemClicked(tree->topLevelItem(0), 0); // not searching: ignored
    QCOMPARE(selected.count(), 2);
}

void tst_CFriendsList::staleReplyIsDropped()
{
    setLogin(QStringLiteral("4"), 1, QString(), 0);
    CFriendsList list;
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Hang, searchReply({{701, QStringLiteral("旧结果")}}), 2));
    list.searchBox()->setText(QStringLiteral("顺"));
    // The first request must have reached the fake before the route changes, or it could be
    // answered with 702 and there would be no stale reply to drop.
    QTRY_COMPARE(m_fake.requests(kSearchPath).size(), 1);
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json, searchReply({{702, QStringLiteral("新结果")}})));
    list.searchBox()->setText(QStringLiteral("顺达"));
    QTRY_COMPARE(shownResults(list), QStringList({"702"}));
    settle(); // the slow answer to "顺" arrives now
    // Two requests for two texts: the slow one was not sent a second time.
    QCOMPARE(m_fake.requests(kSearchPath).size(), 2);
    QCOMPARE(shownResults(list), QStringList({"702"}));
}

void tst_CFriendsList::failedOrLateReplyChangesNothing()
{
    setLogin(QStringLiteral("4"), 1, QString(), 0);
    CFriendsList list;
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json, searchReply({{801, QStringLiteral("甲")}})));
    list.searchBox()->setText(QStringLiteral("甲"));
    settle();
    QCOMPARE(shownResults(list), QStringList({"801"}));

    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    list.searchBox()->setText(QStringLiteral("甲乙"));
    settle();
    // A refused search leaves the rows of the previous text in place and stays on the results
    // page.
    QCOMPARE(shownResults(list), QStringList({"801"}));
    QCOMPARE(list.stack()->currentIndex(), 1);

    // An answer that comes after the box was emptied is dropped.
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Hang, searchReply({{802, QStringLiteral("乙")}}), 1));
    // Both changes happen before the event loop runs, so the reply can only arrive once the search
    // has been left.
    list.searchBox()->setText(QStringLiteral("乙"));
    list.searchBox()->clear();
    settle();
    QCOMPARE(list.stack()->currentIndex(), 0);
    // Leaving a search switches the page without emptying the tree, so the old row is still there
    // and 802 never got in.
    QCOMPARE(shownResults(list), QStringList({"801"}));

    // An empty answer shows an empty results page.
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json, searchReply({})));
    list.searchBox()->setText(QStringLiteral("丙"));
    settle();
    QCOMPARE(list.stack()->currentIndex(), 1);
    QCOMPARE(shownResults(list), QStringList());
}

void tst_CFriendsList::failedSearchSaysSoInPlace_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString failed = QStringLiteral("搜索结果加载失败：");
    // A missing answer and JSON that breaks off share one message, while a well-formed refusal
    // shows the server's own retMsg after the prefix.
    QTest::newRow("no answer") << KXJsonApiFake::Hang << QString()
                               << failed + QStringLiteral("服务器没有应答，请检查网络。");
    QTest::newRow("refused") << KXJsonApiFake::Json << QStringLiteral(R"({"retCode":"403","retMsg":"系统繁忙"})")
                             << failed + QStringLiteral("系统繁忙");
    QTest::newRow("broken reply") << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":")
                                  << failed + QStringLiteral("服务器没有应答，请检查网络。");
}

// A search that could not be read says so where its results are, over the
// results of the text before, which stay; its link searches again.
void tst_CFriendsList::failedSearchSaysSoInPlace()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    setLogin(QStringLiteral("4"), 1, QString(), 0);
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    CFriendsList list;
    const auto shownFailure = [&list]() -> CReadFailedLine * {
        // The list is never shown here, so isVisible() would be false for all its children.
        // isVisibleTo() asks whether the line would appear if the list did, which also rules out
        // lines on the page not in front.
        for (CReadFailedLine *line : list.findChildren<CReadFailedLine *>())
            if (line->isVisibleTo(&list))
                return line;
        return nullptr;
    };
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json, searchReply({{801, QStringLiteral("甲")}})));
    list.searchBox()->setText(QStringLiteral("甲"));
    settle();
    QVERIFY(!shownFailure());

    QVERIFY(m_fake.setRoute(kSearchPath, behaviour, body, 5));
    list.searchBox()->setText(QStringLiteral("甲乙"));
    settle();
    CReadFailedLine *line = shownFailure();
    QVERIFY(line);
    QCOMPARE(line->text(), text);
    QCOMPARE(list.stack()->currentIndex(), 1);
    QCOMPARE(shownResults(list), QStringList({"801"}));

    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json, searchReply({{802, QStringLiteral("甲乙")}})));
    // Clears the failed attempts from the record, so the single request counted below is the one
    // made by the link.
    QVERIFY(m_fake.reset());
    // The retry takes the text of the failed search, not that of the rows still on show. Its
    // success removes the message and replaces 801 with 802.
    line->retryButton()->click();
    settle();
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kSearchPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value(QStringLiteral("queryKey")).toString(), QStringLiteral("甲乙"));
    QVERIFY(!shownFailure());
    QCOMPARE(shownResults(list), QStringList({"802"}));
}

void tst_CFriendsList::longResultMakesRowsInView()
{
    setLogin(QStringLiteral("4"), 1, QString(), 0);
    CFriendsList list;
    // Rows get their widgets according to what is in view, so this test needs a fixed size and a
    // window that is really exposed.
    list.resize(243, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QList<QPair<int, QString>> organs;
    // Ids run from 1000 to 1299, so the row at index i has id 1000 + i.
    for (int id = 1000; id < 1300; ++id)
        organs.append({id, QStringLiteral("企业%1").arg(id)});
    QVERIFY(m_fake.setRoute(kSearchPath, KXJsonApiFake::Json, searchReply(organs)));
    list.searchBox()->setText(QStringLiteral("企业"));
    settle();

    QTreeWidget *tree = list.searchTree();
    QCOMPARE(tree->topLevelItemCount(), 300);
    // An empty string means that the row has no widget yet, which tells it apart from a row with a
    // wrong id.
    const auto rowId = [tree](int index) {
        auto *row = qobject_cast<CListItemWidget *>(tree->itemWidget(tree->topLevelItem(index), 0));
        return row ? row->id() : QString();
    };
    QCOMPARE(rowId(0), QStringLiteral("1000"));
    QCOMPARE(rowId(5), QStringLiteral("1005"));
    QCOMPARE(rowId(299), QString()); // not in view yet
    // Rows without their widget keep its height: the scroll range covers them all.
    const int height = tree->itemWidget(tree->topLevelItem(0), 0)->height();
    // From the top of row 0 to the top of row 299 lie 299 rows, so the distance matches only if
    // those without a widget are just as tall.
    QCOMPARE(tree->visualItemRect(tree->topLevelItem(299)).top() - tree->visualItemRect(tree->topLevelItem(0)).top(),
             299 * height);

    // A row is picked by its own id, with or without its widget.
    QSignalSpy selected(&list, &CFriendsList::sgItemSelect);
    emit tree->itemClicked(tree->topLevelItem(299), 0);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 1299);

    // No events are processed before the next check, so the widgets for the new position must be
    // made during the scroll itself. Row 150 was jumped over and must not get one.
    tree->scrollToItem(tree->topLevelItem(299));
    QCOMPARE(rowId(299), QStringLiteral("1299"));
    QCOMPARE(rowId(150), QString()); // scrolled past
}

// Supplies a main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_CFriendsList)
#include "tst_CFriendsList.moc"
