/*
 * Drives the tag windows (the tag choice for one company, the member picker, tag management and
 * the tag name dialog) as a user would, against a fake JSON service. A test first sets the fake's
 * reply for the paths involved, then opens a window, clicks its widgets, lets the requests run
 * with settle() or a QTRY macro, and compares both what the widgets show and what was sent. The
 * helpers at the top build the replies and read ids back from buttons, rows and chips. All tests
 * share one fake, so a reply has to be in place before the action that asks for it, and replies
 * stay set until they are replaced. Replies of kind Hold wait for release(), which lets a test act
 * while a change is still unanswered.
 */
#include "business/contacts/CAddTagMember.h"
#include "business/contacts/CTagManagePage.h"
#include "business/contacts/CTagPage.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CModifyTagDlg.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "business/widgets/KXItemWidget.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace KXContactsTestRig;

namespace {

// These paths are used twice over: as the key under which a reply is set on the fake and as the
// key for counting and reading the requests that came in.
const QString kTagList = QStringLiteral("/trv2/lab010");
const QString kAddTag = QStringLiteral("/trv2/lab009");
const QString kAssign = QStringLiteral("/trv2/lab011");
const QString kDeleteTag = QStringLiteral("/trv2/lab012");
const QString kAllTags = QStringLiteral("/trv2/lab014");
const QString kTagMembers = QStringLiteral("/trv2/lab015");
const QString kAddMembers = QStringLiteral("/trv2/lab018");
const QString kRemoveMember = QStringLiteral("/trv2/lab017");
const QString kRenameTag = QStringLiteral("/trv2/lab016");
const QString kGroups = QStringLiteral("/trv2/ogs008");
const QString kGroupMembers = QStringLiteral("/trv2/ogs012");

// A success reply. The default is an undefined value, which differs from the null that a plain
// QJsonValue() holds, so leaving the result out is not the same as passing null.
QString ok(const QJsonValue &result = QJsonValue(QJsonValue::Undefined))
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// Tags: ids of price tags (type 2), of custom tags (type 1), of other types.
QJsonArray tags(const QList<int> &price, const QList<int> &custom, const QList<int> &other = {}, int count = 0)
{
    QJsonArray list;
    // The name is built from the id, so tag 3 is called "标签3", and the question texts the tests
    // expect can be spelled out from the id alone. The same count goes into all the tags of one
    // call; a test that needs a single different count replaces that entry afterwards.
    auto add = [&](const QList<int> &ids, int type) {
        for (int id : ids) {
            QJsonObject tag = label(id, QStringLiteral("标签%1").arg(id), type);
            tag.insert(QStringLiteral("count"), count);
            list.append(tag);
        }
    };
    // The order in the array is price tags, custom tags, other types, whatever the ids are.
    // managementDeleteSelectsSmallest relies on it: in tags({5}, {3, 8}) index 1 is custom tag 3.
    add(price, 2);
    add(custom, 1);
    add(other, 3);
    return list;
}

// The reply to kTagList has two parts: the tags that exist, with name and type, and the bare ids
// of those assigned to the company. The assigned ids go in just as given, so a test can send a
// repeated id, as in {1, 3, 3}.
QString tagList(const QJsonArray &organLabels, const QList<int> &assigned)
{
    QJsonArray friends;
    for (int id : assigned)
        friends.append(QJsonObject{{QStringLiteral("labelID"), id}});
    return ok(QJsonObject{{QStringLiteral("organLabel"), organLabels}, {QStringLiteral("friendsLabel"), friends}});
}

// One page of companies for the member picker. The total is separate from the ids, so ten ids with
// a total of 25 describe the first of three pages. The fields are derived from the id to give the
// search something distinct to find: company 22 has the boss number "13922".
QString organs(const QList<int> &ids, int total)
{
    QJsonArray list;
    for (int id : ids)
        list.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("organName"), QStringLiteral("企业%1").arg(id)},
                                {QStringLiteral("organAbbr"), QStringLiteral("简称%1").arg(id)},
                                {QStringLiteral("telephone"), QStringLiteral("0277%1").arg(id)},
                                {QStringLiteral("bossCellphone"), QStringLiteral("139%1").arg(id)}});
    return paged(QJsonObject{{QStringLiteral("organs"), list}}, total);
}

// One page of a tag's members, for kTagMembers. The array sits under "list" and the names start
// with "成员", unlike the "organs" array and "企业" names that the member picker gets from organs().
QString members(const QList<int> &ids, int total)
{
    QJsonArray list;
    for (int id : ids)
        list.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("organName"), QStringLiteral("成员%1").arg(id)}});
    return paged(QJsonObject{{QStringLiteral("list"), list}}, total);
}

// Consecutive ids: idsFrom(100, 4) gives 100, 101, 102 and 103. A count of 0 gives an empty list,
// which stands for a company or service without such tags.
QList<int> idsFrom(int first, int count)
{
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << first + i;
    return ids;
}

// Ids come in the order of the page's buttons, not the order of clicking, so an expected list such
// as {1, 4} has to follow the order of the tags in the reply.
QList<int> checkedTags(const CTagPage &page)
{
    QList<int> ids;
    for (CPushButtonSelect *button : page.tagButtons())
        if (button->isChecked())
            ids << button->getItemID();
    return ids;
}

// Returns null when the page has no button for the id. Most callers click the result directly, so
// they may pass only ids that the current reply contains;
// inlineTagRefusedAssignmentLeavesItUnchecked uses the null itself to check that tag 9 appeared.
CPushButtonSelect *tagButton(const CTagPage &page, int id)
{
    for (CPushButtonSelect *button : page.tagButtons())
        if (button->getItemID() == id)
            return button;
    return nullptr;
}

// Reads the ids from the row widgets in column 0, since the tree items themselves are not asked. A
// row without such a widget counts as -1 instead of being skipped, so it makes a comparison fail.
// Hidden rows are counted too: a search passes these tests only if it takes the other rows out of
// the tree.
QList<int> rowIds(QTreeWidget *tree)
{
    QList<int> ids;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto *row = qobject_cast<KXItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0));
        ids << (row ? row->getId().toInt() : -1);
    }
    return ids;
}

// Finds the item to select or deselect. The callers look it up again for each step and do not keep
// the pointer, because a search or a change of group refills the tree. Null means that the company
// is not on view.
QTreeWidgetItem *rowItem(QTreeWidget *tree, int id)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto *row = qobject_cast<KXItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0));
        if (row && row->getId().toInt() == id)
            return tree->topLevelItem(i);
    }
    return nullptr;
}

// Ids in the order of the chips, which the tests expect to be the order of picking: 1 and 11
// first, then 40 from another group gives {1, 11, 40}.
QList<int> chipIds(const CAddTagMember &dialog)
{
    QList<int> ids;
    for (CTagMemberChip *chip : dialog.chips())
        ids << chip->id().toInt();
    return ids;
}

// The failure line the window shows, if any.
CReadFailedLine *shownFailure(QWidget *window)
{
    // isVisibleTo() asks whether the line would be visible if the window were. The windows checked
    // this way are not shown, so isVisible() would be false for their children in any case.
    for (CReadFailedLine *line : window->findChildren<CReadFailedLine *>())
        if (line->isVisibleTo(window))
            return line;
    return nullptr;
}

// A key that was not sent gives an empty list, so a missing list and an empty one look the same
// here. The order of the ids is kept as sent.
QList<int> sentInts(const QVariantMap &params, const QString &key)
{
    QList<int> ids;
    for (const QVariant &value : params.value(key).toList())
        ids << value.toInt();
    return ids;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared; a slot ending in _data supplies
// the rows for the test of the same name. The object lives through the whole run, so what one test
// leaves on m_fake is still there for the next, apart from what init() puts back.
class tst_TagDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void assignmentLimitsAndParts_data();
    void assignmentLimitsAndParts();
    void assignmentChecksAndConfirm();
    void inlineTagKeepsChecks();
    void memberDialogGroupsAndPager();
    void memberPicksSurviveViews();
    void memberReplyForEarlierGroupDropped();
    void managementLimits_data();
    void managementLimits();
    void managementDeleteSelectsSmallest();
    void managementDropsLateMembersAndKeepsPagerInStep();
    void failedListReadsSaySoInPlace_data();
    void failedListReadsSaySoInPlace();
    void heldChangesLeaveWindowLive_data();
    void heldChangesLeaveWindowLive();
    void dialogAnswers_data();
    void dialogAnswers();
    void memberChangeFollowsSelection();
    void windowGoneBeforeTheAnswer_data();
    void windowGoneBeforeTheAnswer();
    void inlineTagRefusedAssignmentLeavesItUnchecked();
    void inlineTagUnreadWithFailedReloadKeepsTheEdit();
    void addTagOpenerWaitsForTheAnswer();

private:
    // Declared before m_fake and therefore destroyed after it, since members go in reverse order.
    // Both are handed to start() together.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

// Runs once before the first test. The two stored groups are what the group id given to
// CTagPage::setOrgan refers to: 31 has the code "KH" and 32 the code "GYS". Id 99 is left out on
// purpose of the row "group not known". The member picker's tests serve their own groups through
// kGroups.
void tst_TagDialogs::initTestCase()
{
    start(m_dir, m_fake);
    setLogin(QStringLiteral("4"), 1, QString());
    storeGroups({group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                 group(32, QStringLiteral("供应商"), QStringLiteral("GYS"))});
}

// Runs before each test and each data row. It gives the changing calls listed here a plain success
// again, which undoes a held or refused reply left by an earlier row, and makes tags have no
// members. The other paths are not restored, so a test sets the tag lists, groups and new-tag
// replies it uses. The reset comes last and keeps the routes, so request counts start from zero.
void tst_TagDialogs::init()
{
    for (const QString &path : {kAssign, kDeleteTag, kAddMembers, kRemoveMember})
        QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, ok()));
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({}, 0)));
    QVERIFY(m_fake.reset());
}

void tst_TagDialogs::assignmentLimitsAndParts_data()
{
    QTest::addColumn<int>("groupId");
    QTest::addColumn<int>("priceTags");
    QTest::addColumn<int>("customTags");
    QTest::addColumn<bool>("pricePart");
    QTest::addColumn<bool>("priceAdd");
    QTest::addColumn<bool>("customAdd");

    // The limits are 5 price tags and 20 custom tags: at 4 and 19 both add buttons are there, at 5
    // and 20 neither is.
    QTest::newRow("customers, room left") << 31 << 4 << 19 << true << true << true;
    QTest::newRow("customers, both full") << 31 << 5 << 20 << true << false << false;
    // Whether the price part is shown depends on the group, whether its add button exists depends
    // on the count. A supplier's page hides the price part, yet with 1 price tag the button exists
    // inside it, hence false beside true.
    QTest::newRow("suppliers") << 32 << 1 << 20 << false << true << false;
    // An unknown group is treated like one that is not a customer: no price part. The custom part
    // works as usual, and with 0 custom tags it offers the add button.
    QTest::newRow("group not known") << 99 << 5 << 0 << false << false << true;
}

void tst_TagDialogs::assignmentLimitsAndParts()
{
    QFETCH(int, groupId);
    QFETCH(int, priceTags);
    QFETCH(int, customTags);
    QFETCH(bool, pricePart);
    QFETCH(bool, priceAdd);
    QFETCH(bool, customAdd);

    const QList<int> price = idsFrom(100, priceTags);
    const QList<int> custom = idsFrom(200, customTags);
    // Tags of other types are shown with the custom ones and count toward neither limit.
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags(price, custom, {300, 301}), {})));
    // The page is never shown here. The checks below use isHidden(), which reports whether a
    // widget was hidden itself, and do not depend on the window being on screen.
    CTagPage page;
    page.setOrgan(groupId, 501);
    settle();

    QCOMPARE(KXApiTestTools::sentParams(m_fake, kTagList).value(0).value("frindOrganId").toInt(), 501);
    QCOMPARE(!page.form().framePrice->isHidden(), pricePart);
    QCOMPARE(page.height(), pricePart ? 480 : 320);
    QCOMPARE(page.form().framePriceTag->findChildren<CPushButtonSelect *>().size(), priceTags);
    // The two extra buttons are tags 300 and 301, which are of another type. With 19 custom tags
    // the frame holds 21 buttons and still offers the add button, so a limit counted from the
    // buttons in the frame would fail this row.
    QCOMPARE(page.form().frameCustomTag->findChildren<CPushButtonSelect *>().size(), customTags + 2);
    // At the limit the add button is not merely hidden, it does not exist, so these checks ask
    // whether it can be found by its object name.
    QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("btnPrice")) != nullptr, priceAdd);
    QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("btnCustom")) != nullptr, customAdd);
}

void tst_TagDialogs::assignmentChecksAndConfirm()
{
    // The friend is outside the customer group yet carries price tag 1.
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1, 2}, {3, 4}), {1, 3, 3})));
    CTagPage page;
    page.setOrgan(32, 501);
    settle();
    // Tag 3 arrives twice in the assigned list and must end up checked; handling an id by toggling
    // would uncheck it again. Tag 1 is checked although its part of the page is hidden for group
    // 32.
    QCOMPARE(checkedTags(page), (QList<int>{1, 3}));

    tagButton(page, 4)->click();
    tagButton(page, 3)->click();
    QCOMPARE(checkedTags(page), (QList<int>{1, 4}));

    page.form().pushButtonConfirm->click();
    QTRY_COMPARE(page.result(), int(QDialog::Accepted));
    // Confirming sends the complete set of checked tags and not the difference. From {1, 3},
    // checking 4 and unchecking 3 gives {1, 4}. Price tag 1 has to be in it although the user
    // cannot see it, or confirming would drop an assignment nobody touched.
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kAssign);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value("frindOrganId").toInt(), 501);
    QCOMPARE(sentInts(sent.at(0), QStringLiteral("labelList")), (QList<int>{1, 4}));

    // The price tags exclude each other, and the checked one stays checked.
    CTagPage customers;
    customers.setOrgan(31, 502);
    settle();
    // The same reply leaves price tag 1 and custom tag 3 checked. Clicking price tag 2 unchecks 1
    // and leaves 3 alone, giving {2, 3}; the second click on 2 must not clear it.
    tagButton(customers, 2)->click();
    QCOMPARE(checkedTags(customers), (QList<int>{2, 3}));
    tagButton(customers, 2)->click();
    QCOMPARE(checkedTags(customers), (QList<int>{2, 3}));
}

// Making a tag inline reloads the tag list in the middle of an edit. The test shows that the
// checks the user has changed but not confirmed win over the assignments the reload brings: the
// page starts at {3} and is changed to {4} before the new tag is made.
void tst_TagDialogs::inlineTagKeepsChecks()
{
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4}), {3})));
    CTagPage page;
    page.setOrgan(31, 501);
    settle();
    // Changed, not confirmed.
    tagButton(page, 3)->click();
    tagButton(page, 4)->click();

    auto *edit = page.findChild<QLineEdit *>(QStringLiteral("editCustom"));
    page.findChild<QPushButton *>(QStringLiteral("btnCustom"))->click();
    QVERIFY(!edit->isHidden());
    // A name of blanks only closes the edit, brings the add button back and sends nothing. The
    // signal is emitted by hand because the page has no focus that could leave the edit.
    edit->setText(QStringLiteral("   "));
    emit edit->editingFinished();
    QVERIFY(edit->isHidden());
    QVERIFY(!page.findChild<QPushButton *>(QStringLiteral("btnCustom"))->isHidden());
    QCOMPARE(m_fake.requests(kAddTag).size(), 0);

    QVERIFY(m_fake.setRoute(kAddTag, KXJsonApiFake::Json, ok(QJsonObject{{QStringLiteral("labelID"), 9}})));
    // This back end keeps stale assignments: tag 3 comes back, tag 4 does not.
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4, 9}), {3, 9})));
    page.findChild<QPushButton *>(QStringLiteral("btnCustom"))->click();
    edit->setText(QStringLiteral(" 新标签 "));
    emit edit->editingFinished();
    emit edit->editingFinished(); // Return, then the focus leaving
    settle();

    const QList<QVariantMap> created = KXApiTestTools::sentParams(m_fake, kAddTag);
    // The two signals in a row must lead to a single new tag, with the blanks around its name cut
    // off and type 1 for a custom tag.
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.at(0).value("labelName").toString(), QStringLiteral("新标签"));
    QCOMPARE(created.at(0).value("labelType").toInt(), 1);
    const QList<QVariantMap> assigned = KXApiTestTools::sentParams(m_fake, kAssign);
    QCOMPARE(assigned.size(), 1);
    // The assignment sent after the tag was made consists of the checks on the page plus the new
    // id: {4} and 9. The reload then reports {3, 9}, and the page must still show {4, 9}: 3 stays
    // unchecked and 4 stays checked.
    QCOMPARE(sentInts(assigned.at(0), QStringLiteral("labelList")), (QList<int>{4, 9}));
    QCOMPARE(checkedTags(page), (QList<int>{4, 9}));
}

void tst_TagDialogs::memberDialogGroupsAndPager()
{
    const QList<OrganGroups> groups {group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                     group(32, QStringLiteral("供应商"), QStringLiteral("GYS")),
                                     group(33, QStringLiteral("同行"), QStringLiteral("TH"))};
    QJsonObject result = groupsResult(groups);
    // Qt's JSON values are copied when read, so the changed first group has to be written back
    // into the array and the array into the result; otherwise the count of 12 would be lost.
    QJsonArray rows = result.value("organGroups").toArray();
    QJsonObject customers = rows.at(0).toObject();
    customers.insert("memberCount", 12);
    rows[0] = customers;
    result.insert("organGroups", rows);
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json, paged(result, 3)));
    const QList<int> firstPage = idsFrom(1, 10);
    QVERIFY(m_fake.setRoute(kGroupMembers, KXJsonApiFake::Json, organs(firstPage, 25)));

    CAddTagMember custom(1, nullptr);
    // The second argument names companies to leave out of the list, here 3. The first page brings
    // 1 to 10, so nine rows remain, while the pager still goes by the total of 25 and has three
    // pages.
    custom.setTag(7, {3});
    settle();
    QListWidget *list = custom.form().menuListWidget;
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("客户（12）"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("供应商"));
    QCOMPARE(rowIds(custom.form().memberTreeWidget), (QList<int>{1, 2, 4, 5, 6, 7, 8, 9, 10}));
    // The whole body is needed here, not just its parameters: the page number stands beside
    // "param", while the tag, its type and the group are inside it.
    QVariantMap sent = sentBodies(m_fake, kGroupMembers).last();
    const QVariantMap param = sent.value("param").toMap();
    QCOMPARE(param.value("labelId").toInt(), 7);
    QCOMPARE(param.value("labelType").toInt(), 1);
    QCOMPARE(param.value("groupId").toInt(), 31);
    QCOMPARE(sent.value("pageno").toInt(), 1);
    QVERIFY(!custom.pager()->isHidden());
    QCOMPARE(custom.pager()->pageCount(), 3);

    QVERIFY(m_fake.setRoute(kGroupMembers, KXJsonApiFake::Json, organs({21, 22, 23, 24, 25}, 25)));
    // The buttons count from 0, so index 2 is page 3, which holds the last five of the 25
    // companies.
    custom.pager()->pageButtons().at(2)->click();
    settle();
    QCOMPARE(rowIds(custom.form().memberTreeWidget), (QList<int>{21, 22, 23, 24, 25}));
    QCOMPARE(sentBodies(m_fake, kGroupMembers).last().value("pageno").toInt(), 3);
    QCOMPARE(custom.pager()->currentPage(), 3);

    // Search on view: digits of the boss's number, letters only in their case.
    custom.form().lineEditSearch->setText(QStringLiteral("13922"));
    // "13922" is part of the boss number of company 22 alone. The name "企业2" in the next step
    // matches all five companies on view, 21 to 25, so the search also has to undo what the one
    // before it took away.
    QCOMPARE(rowIds(custom.form().memberTreeWidget), (QList<int>{22}));
    custom.form().lineEditSearch->setText(QStringLiteral("企业2"));
    QCOMPARE(rowIds(custom.form().memberTreeWidget), (QList<int>{21, 22, 23, 24, 25}));

    // For a price tag (type 2) the picker offers the customer group alone, although the reply has
    // three groups. The same groups all appear for a custom tag above.
    CAddTagMember price(2, nullptr);
    price.setTag(7, {});
    settle();
    QCOMPARE(price.form().menuListWidget->count(), 1);
    QCOMPARE(price.form().menuListWidget->item(0)->data(Qt::UserRole).toInt(), 31);
}

// The picks belong to the dialog and not to the rows on view. The tree loses its selection
// whenever it is refilled, and that loss must not count as the user deselecting. So the test
// follows two picks through a search, a change of group and the removal of chips.
void tst_TagDialogs::memberPicksSurviveViews()
{
    const QList<OrganGroups> groups {group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                     group(33, QStringLiteral("同行"), QStringLiteral("TH"))};
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json, paged(groupsResult(groups), 2)));
    QVERIFY(m_fake.setRoute(kGroupMembers, KXJsonApiFake::Json, organs({1, 2, 11}, 3)));
    CAddTagMember dialog(1, nullptr);
    dialog.setTag(7, {});
    settle();
    QTreeWidget *tree = dialog.form().memberTreeWidget;
    rowItem(tree, 1)->setSelected(true);
    rowItem(tree, 11)->setSelected(true);
    QCOMPARE(chipIds(dialog), (QList<int>{1, 11}));

    // A filter, another group and the way back keep the picks.
    dialog.form().lineEditSearch->setText(QStringLiteral("企业2"));
    // Of 1, 2 and 11 only company 2 matches, so both picked rows leave the tree while their chips
    // stay. Clearing the search brings the rows back, and they have to be selected again.
    QCOMPARE(rowIds(tree), QList<int>{2});
    QCOMPARE(chipIds(dialog), (QList<int>{1, 11}));
    dialog.form().lineEditSearch->clear();
    QVERIFY(rowItem(tree, 1)->isSelected());
    QVERIFY(rowItem(tree, 11)->isSelected());

    QVERIFY(m_fake.setRoute(kGroupMembers, KXJsonApiFake::Json, organs({40, 41}, 2)));
    QListWidgetItem *other = dialog.form().menuListWidget->item(1);
    dialog.form().menuListWidget->setCurrentItem(other);
    // Setting the current item does not emit itemClicked, so the signal is sent by hand to have
    // the dialog load the other group.
    emit dialog.form().menuListWidget->itemClicked(other);
    settle();
    QCOMPARE(rowIds(tree), (QList<int>{40, 41}));
    rowItem(tree, 40)->setSelected(true);
    QCOMPARE(chipIds(dialog), (QList<int>{1, 11, 40}));

    // A chip's delete button drops the pick and deselects its row when on view.
    dialog.chips().at(2)->delButton()->click();
    QVERIFY(!rowItem(tree, 40)->isSelected());
    // Chip 0 is company 1, whose row is not in the tree at this point because the group with 40
    // and 41 is on view. Dropping a pick must work without a row to deselect.
    dialog.chips().at(0)->delButton()->click();
    rowItem(tree, 41)->setSelected(true);
    rowItem(tree, 41)->setSelected(false);
    // Of 1, 11 and 40, the chips of 40 and 1 were deleted, and 41 was selected and deselected
    // again. That leaves 11, which was picked in the first group and has not been on view since.
    QList<int> picked;
    dialog.getSelectedMembers(picked);
    QCOMPARE(picked, QList<int>{11});
}

void tst_TagDialogs::memberReplyForEarlierGroupDropped()
{
    const QList<OrganGroups> groups {group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                     group(33, QStringLiteral("同行"), QStringLiteral("TH"))};
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json, paged(groupsResult(groups), 2)));
    QVERIFY(m_fake.setRoute(kGroupMembers, KXJsonApiFake::Hang, organs({1, 2}, 2), 1));
    CAddTagMember dialog(1, nullptr);
    dialog.setTag(7, {});
    // Waiting for the first request matters: it has to reach the fake while the slow reply is set.
    // If the route were changed sooner, the first group could get the quick reply and there would
    // be no late answer to drop.
    QTRY_COMPARE(m_fake.requests(kGroupMembers).size(), 1);
    QVERIFY(m_fake.setRoute(kGroupMembers, KXJsonApiFake::Json, organs({40}, 1)));
    QListWidgetItem *other = dialog.form().menuListWidget->item(1);
    emit dialog.form().menuListWidget->itemClicked(other);
    settle();
    QCOMPARE(m_fake.requests(kGroupMembers).size(), 2);
    // If the late answer of the first group were applied, the list would show 1 and 2 while the
    // second group is chosen.
    QCOMPARE(rowIds(dialog.form().memberTreeWidget), QList<int>{40});
}

void tst_TagDialogs::managementLimits_data()
{
    QTest::addColumn<int>("priceTags");
    QTest::addColumn<int>("customTags");
    QTest::addColumn<bool>("priceAdd");
    QTest::addColumn<bool>("customAdd");

    // The same limits as on the company's page, 5 price and 20 custom tags, tested on the
    // management window, with a further row for no tags at all.
    QTest::newRow("none") << 0 << 0 << true << true;
    QTest::newRow("room left") << 4 << 19 << true << true;
    QTest::newRow("full") << 5 << 20 << false << false;
}

void tst_TagDialogs::managementLimits()
{
    QFETCH(int, priceTags);
    QFETCH(int, customTags);
    QFETCH(bool, priceAdd);
    QFETCH(bool, customAdd);

    const QList<int> price = idsFrom(100, priceTags);
    const QList<int> custom = idsFrom(200, customTags);
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags(price, custom)}})));
    CTagManagePage page;
    page.apiGetTagList();
    settle();
    QCOMPARE(page.form().PriceTreeWidget->topLevelItemCount(), priceTags);
    QCOMPARE(page.form().CustomTreeWidget->topLevelItemCount(), customTags);
    // Each of the two lists sits in a stacked widget: page 0 for the list, page 1 when there are
    // no tags of that kind.
    QCOMPARE(page.form().stackedWidget->currentIndex(), priceTags ? 0 : 1);
    QCOMPARE(page.form().stackedWidget_2->currentIndex(), customTags ? 0 : 1);
    QCOMPARE(!page.form().pushButtonAddPriceTag->isHidden(), priceAdd);
    QCOMPARE(!page.form().pushButtonAddCustomTag->isHidden(), customAdd);
    // After loading, the smallest id is selected. Price tags start at 100 and custom ones at 200,
    // so 100 wins if there are price tags; without tags the id is 0.
    QCOMPARE(page.currentTagId(), priceTags ? 100 : customTags ? 200 : 0);
    if (!priceTags && !customTags) {
        page.form().pushButtonAddMember->click(); // nothing selected: no dialog
        QCOMPARE(m_fake.requests(kGroups).size(), 0);
    }
}

void tst_TagDialogs::managementDeleteSelectsSmallest()
{
    // Tag 5 is a price tag and comes first in the reply, but tag 3 is the smallest id. This tells
    // "smallest id" apart from "first in the list". Entry 1, tag 3, gets its own name and a count
    // of 2, because the question asked before deleting depends on both.
    QJsonArray all = tags({5}, {3, 8});
    all[1] = QJsonObject{{"id", 3}, {"labelName", "常客"}, {"type", 1}, {"count", 2}};
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", all}})));
    CTagManagePage page;
    page.apiGetTagList();
    settle();
    QCOMPARE(page.currentTagId(), 3);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kTagMembers).last().value("labelId").toInt(), 3);

    // Answers message boxes by pressing the button with the given object name, and keeps the text
    // of each box in order. The answer has to be set before the click that opens the box.
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    auto *row = qobject_cast<CTagItemWidget *>(
            page.form().CustomTreeWidget->itemWidget(page.form().CustomTreeWidget->topLevelItem(0), 0));
    row->deleteButton()->click();
    QCOMPARE(m_fake.requests(kDeleteTag).size(), 0);

    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    // The list without tag 3 has to be set before the deletion is confirmed, since the window
    // reads the tags again once the deletion has succeeded. The smallest id left is then 5, in the
    // other tree.
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({5}, {8})}})));
    row->deleteButton()->click();
    settle();
    QCOMPARE(sentInts(KXApiTestTools::sentParams(m_fake, kDeleteTag).value(0), QStringLiteral("ids")), QList<int>{3});
    QCOMPARE(page.currentTagId(), 5);
    QCOMPARE(boxes.texts.value(0), QStringLiteral("目前有2个企业好友正在使用常客标签，您确定要删除该标签吗？"));

    // The reload fills the tree anew, so the row widget has to be fetched again; the old pointer
    // belongs to the deleted tag.
    row = qobject_cast<CTagItemWidget *>(
            page.form().CustomTreeWidget->itemWidget(page.form().CustomTreeWidget->topLevelItem(0), 0));
    row->deleteButton()->click();
    // This is the third box: 0 was cancelled, 1 was confirmed, 2 asks about tag 8. With a count of
    // 0 the question does not mention companies using the tag. The word "标签" stands twice because
    // the tag's name, "标签8", begins with it.
    QCOMPARE(boxes.texts.value(2), QStringLiteral("您确定要删除标签标签8吗？"));
}

void tst_TagDialogs::managementDropsLateMembersAndKeepsPagerInStep()
{
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 5, 8})}})));
    const QList<int> firstPage = idsFrom(1, 10);
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members(firstPage, 25)));
    CTagManagePage page;
    page.apiGetTagList();
    settle();
    QCOMPARE(page.pager()->pageCount(), 3);
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({11, 12}, 25)));
    // Index 1 is page 2. The test goes there first so that the return to page 1 after the removal
    // can be seen in both the list and the pager.
    page.pager()->pageButtons().at(1)->click();
    settle();
    QCOMPARE(page.pager()->currentPage(), 2);
    QCOMPARE(rowIds(page.form().memberTreeWidget), (QList<int>{11, 12}));

    // After a removal the list shows page 1 again, and so does the pager.
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members(firstPage, 24)));
    auto *member = qobject_cast<KXItemWidget *>(
            page.form().memberTreeWidget->itemWidget(page.form().memberTreeWidget->topLevelItem(0), 0));
    member->delButton()->click();
    settle();
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kRemoveMember).value(0),
             (QVariantMap{{"labelId", 3}, {"friendOrganID", 11}}));
    QCOMPARE(boxes.texts.value(0), QStringLiteral("您确定将成员11从标签标签3移除？"));
    QCOMPARE(rowIds(page.form().memberTreeWidget), firstPage);
    QCOMPARE(page.pager()->currentPage(), 1);

    // Tag 5 answers late, after tag 8 was chosen: its members are not shown.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Hang, members({51}, 1), 1));
    QTreeWidget *custom = page.form().CustomTreeWidget;
    emit custom->itemClicked(custom->topLevelItem(1), 0);
    // Tag 5's request has to be at the fake before the route changes, so that it gets the slow
    // reply with member 51 and tag 8 the quick one with member 81.
    QTRY_COMPARE(m_fake.requests(kTagMembers).size(), 1);
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({81}, 1)));
    emit custom->itemClicked(custom->topLevelItem(2), 0);
    settle();
    QCOMPARE(page.currentTagId(), 8);
    QCOMPARE(rowIds(page.form().memberTreeWidget), QList<int>{81});
    boxes.texts.clear();
    member = qobject_cast<KXItemWidget *>(
            page.form().memberTreeWidget->itemWidget(page.form().memberTreeWidget->topLevelItem(0), 0));
    member->delButton()->click();
    // A removal must name the tag whose members are on view. The late answer for tag 5 must not
    // have changed that: the request carries tag 8 and member 81. The reset above makes this the
    // first removal in the record.
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kRemoveMember).value(0),
                 (QVariantMap{{"labelId", 8}, {"friendOrganID", 81}}));
    settle();
}

void tst_TagDialogs::failedListReadsSaySoInPlace_data()
{
    QTest::addColumn<bool>("manage"); // 标签管理, else a company's tag choice
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    // The text shared by a service that does not answer and by a reply that breaks off in the
    // middle of its JSON. A refusal shows the server's own words instead. In front stands what
    // could not be read, "标签" or "标签成员".
    const QString silent = QStringLiteral("加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("manage, tags, no answer") << true << kAllTags << KXJsonApiFake::Hang << QString()
                                             << QStringLiteral("标签") + silent;
    QTest::newRow("manage, tags, refused") << true << kAllTags << KXJsonApiFake::Json
                                           << refused(QStringLiteral("系统繁忙"))
                                           << QStringLiteral("标签加载失败：系统繁忙");
    QTest::newRow("manage, members, no answer") << true << kTagMembers << KXJsonApiFake::Hang << QString()
                                                << QStringLiteral("标签成员") + silent;
    QTest::newRow("manage, members, broken reply") << true << kTagMembers << KXJsonApiFake::Json
                                                   << QStringLiteral("{\"retCode\":")
                                                   << QStringLiteral("标签成员") + silent;
    QTest::newRow("choice, no answer") << false << kTagList << KXJsonApiFake::Hang << QString()
                                       << QStringLiteral("标签") + silent;
    QTest::newRow("choice, refused") << false << kTagList << KXJsonApiFake::Json
                                     << refused(QStringLiteral("系统繁忙")) << QStringLiteral("标签加载失败：系统繁忙");
}

// With the service not answering, the tag lists say that they could not be
// read rather than stay empty, and their link reads again. Confirming a
// company's tags sets them to those checked: it waits for the assigned ones
// to be read and stays off when they could not be.
void tst_TagDialogs::failedListReadsSaySoInPlace()
{
    QFETCH(bool, manage);
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 5})}})));
    // Set after the good tag list on purpose: when the path under test is kAllTags, this replaces
    // that reply; when it is kTagMembers, the tags still load, so that a tag gets selected and its
    // members are asked for.
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    std::unique_ptr<CTagManagePage> management;
    std::unique_ptr<CTagPage> choice;
    QWidget *window = nullptr;
    if (manage) {
        management = std::make_unique<CTagManagePage>();
        management->apiGetTagList();
        window = management.get();
    } else {
        choice = std::make_unique<CTagPage>();
        choice->setOrgan(32, 501);
        window = choice.get();
        // Checked before settle(), while the read is still out: confirming now would send an empty
        // set of tags.
        QVERIFY(!choice->form().pushButtonConfirm->isEnabled());
    }
    settle();
    CReadFailedLine *line = shownFailure(window);
    QVERIFY(line);
    QCOMPARE(line->text(), text);
    if (manage && path == kAllTags)
        QCOMPARE(management->form().CustomTreeWidget->topLevelItemCount(), 0);
    if (manage && path == kTagMembers) {
        // Both the list and the "no data" frame have to be hidden. Showing the frame would claim
        // that the tag has no members, when it is merely unknown.
        QVERIFY(management->form().memberTreeWidget->isHidden());
        QVERIFY(management->form().frameNoData->isHidden()); // not "no members"
    }
    if (!manage) {
        QVERIFY(!choice->form().pushButtonConfirm->isEnabled());
        QVERIFY(choice->tagButtons().isEmpty());
    }
    // The failure is told in the window itself, so no message box may have appeared, neither here
    // nor after the retry.
    QCOMPARE(boxes.texts, QStringList());

    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 5})}})));
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({41}, 1)));
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({}, {3, 4}), {4})));
    // Counted just before the click, so the check below is about the retry alone: it must send
    // exactly one more request for this path, however many went before.
    const int asked = m_fake.requests(path).size();
    line->retryButton()->click();
    settle();
    QCOMPARE(m_fake.requests(path).size(), asked + 1);
    QVERIFY(!line->isVisibleTo(window));
    if (manage) {
        QCOMPARE(management->form().CustomTreeWidget->topLevelItemCount(), 2);
        QCOMPARE(management->currentTagId(), 3);
        QCOMPARE(rowIds(management->form().memberTreeWidget), QList<int>{41});
    } else {
        QCOMPARE(checkedTags(*choice), QList<int>{4});
        QVERIFY(choice->form().pushButtonConfirm->isEnabled());
    }
    QCOMPARE(boxes.texts, QStringList());
}

void tst_TagDialogs::heldChangesLeaveWindowLive_data()
{
    QTest::addColumn<QString>("path"); // the change whose answer is held

    QTest::newRow("assignment confirmed") << kAssign;
    QTest::newRow("tag made inline") << kAddTag;
    QTest::newRow("tag deleted") << kDeleteTag;
    QTest::newRow("member removed") << kRemoveMember;
    QTest::newRow("members added") << kAddMembers;
}

// While a change is unanswered, the control that started it must be disabled, the window must not
// yet show a result, and nothing may follow. Each branch starts one change and sets two things for
// the common checks at the end: the control that has to wait, and a condition that becomes true
// once the change has been applied.
void tst_TagDialogs::heldChangesLeaveWindowLive()
{
    QFETCH(QString, path);

    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4}), {3})));
    QVERIFY(m_fake.setRoute(kAddTag, KXJsonApiFake::Json, ok(QJsonObject{{QStringLiteral("labelID"), 9}})));
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 5})}})));
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({11, 12}, 2)));
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            paged(groupsResult({group(31, QStringLiteral("客户"), QStringLiteral("KH"))}), 1)));
    QVERIFY(m_fake.setRoute(kGroupMembers, KXJsonApiFake::Json, organs({40}, 1)));
    CTagPage assignment;
    CTagManagePage management;
    QTreeWidget *memberTree = management.form().memberTreeWidget;
    if (path == kAssign || path == kAddTag) {
        assignment.setOrgan(31, 501);
    } else {
        management.apiGetTagList();
    }
    settle();
    // Set after the first load, so that just the change itself is held. The fake keeps the answer
    // back until release() is called below.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, ok(QJsonObject{{QStringLiteral("labelID"), 9}}), 20));

    // The member dialog, when it opens, picks the first organisation offered.
    QObject scope;
    QTimer picker;
    picker.setInterval(10);
    connect(&picker, &QTimer::timeout, &scope, [&picker] {
        auto *dialog = qobject_cast<CAddTagMember *>(QApplication::activeModalWidget());
        // The dialog is open before its companies have arrived, so the timer tries again every 10
        // ms until there is a row to select.
        if (!dialog || dialog->form().memberTreeWidget->topLevelItemCount() == 0)
            return;
        picker.stop();
        dialog->form().memberTreeWidget->topLevelItem(0)->setSelected(true);
        dialog->form().pushButtonAdd->click();
    });

    // A guarded pointer, because a reload may delete the row or the edit that started the change.
    // It then becomes null, which can be tested, where a plain pointer would dangle.
    QPointer<QWidget> control;
    std::function<bool()> done;
    if (path == kAssign) {
        control = assignment.form().pushButtonConfirm;
        assignment.form().pushButtonConfirm->click();
        done = [&assignment] { return assignment.result() == QDialog::Accepted; };
    } else if (path == kAddTag) {
        // The list for the reload is set before the tag is made. It has tag 9 already assigned, so
        // the page ends with {3, 9}.
        QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4, 9}), {3, 9})));
        assignment.findChild<QPushButton *>(QStringLiteral("btnCustom"))->click();
        auto *edit = assignment.findChild<QLineEdit *>(QStringLiteral("editCustom"));
        control = edit;
        edit->setText(QStringLiteral("新标签"));
        emit edit->editingFinished();
        done = [&assignment] { return checkedTags(assignment) == QList<int>({3, 9}); };
    } else if (path == kDeleteTag) {
        QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {5})}})));
        QTreeWidget *tree = management.form().CustomTreeWidget;
        auto *row = qobject_cast<CTagItemWidget *>(tree->itemWidget(tree->topLevelItem(0), 0));
        control = row;
        row->deleteButton()->click();
        done = [&management] { return management.currentTagId() == 5; };
    } else {
        QCOMPARE(rowIds(memberTree), (QList<int>{11, 12}));
        // One reply serves both remaining cases. From {11, 12}, removing 11 and adding 40 both end
        // in {12, 40}, which cannot be mistaken for the list shown before.
        QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({12, 40}, 2)));
        if (path == kRemoveMember) {
            auto *row = qobject_cast<KXItemWidget *>(memberTree->itemWidget(memberTree->topLevelItem(0), 0));
            control = row;
            row->delButton()->click();
        } else {
            control = management.form().pushButtonAddMember;
            picker.start();
            // The click does not return until the member dialog has closed, so the timer started
            // before it has to do the picking. A stopped timer afterwards proves that the dialog
            // was found and confirmed.
            management.form().pushButtonAddMember->click();
            QVERIFY(!picker.isActive());
        }
        done = [memberTree] { return rowIds(memberTree) == QList<int>({12, 40}); };
    }
    QVERIFY(control);

    QVERIFY(KXTestEnv::loopTurns());
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    // Not yet: the control waits disabled and nothing followed.
    QVERIFY(control && !control->isEnabled());
    // The condition must still be false here, or its turning true after the release would prove
    // nothing.
    QVERIFY(!done());
    // A tag made inline is assigned in a second request that needs the new id, so none may be out
    // while the first is held. After the release the count for that case is 1.
    QCOMPARE(m_fake.requests(kAssign).size(), path == kAssign ? 1 : 0);

    QVERIFY(m_fake.release(path));
    QTRY_VERIFY(done());
    settle();
    QCOMPARE(m_fake.requests(path).size(), 1);
    QCOMPARE(m_fake.requests(kAssign).size(), path == kAssign || path == kAddTag ? 1 : 0);
    if (path == kAddMembers) {
        const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kAddMembers).value(0);
        QCOMPARE(sent.value("labelId").toInt(), 3);
        QCOMPARE(sentInts(sent, QStringLiteral("friendOrganIDList")), QList<int>{40});
    }
}

void tst_TagDialogs::dialogAnswers_data()
{
    QTest::addColumn<QString>("dialogKind"); // "new tag", "rename" or "assign"
    QTest::addColumn<QString>("meanwhile");  // "click" again, "escape" or the "close" button
    QTest::addColumn<QString>("answer");     // "ok", "refused" or "time-out"

    QTest::newRow("new tag, second click while out") << "new tag" << "click" << "ok";
    QTest::newRow("new tag, window closed before the answer") << "new tag" << "escape" << "ok";
    QTest::newRow("new tag, server refused") << "new tag" << "click" << "refused";
    QTest::newRow("new tag, time-out") << "new tag" << "click" << "time-out";
    QTest::newRow("rename, closed by its button before the answer") << "rename" << "close" << "ok";
    QTest::newRow("rename, window closed, server refused") << "rename" << "escape" << "refused";
    QTest::newRow("assignment, second click while out") << "assign" << "click" << "ok";
    QTest::newRow("assignment, window closed before the answer") << "assign" << "escape" << "ok";
    QTest::newRow("assignment, server refused") << "assign" << "click" << "refused";
    QTest::newRow("assignment, window closed, time-out") << "assign" << "escape" << "time-out";
}

// A tag dialog waiting for its answer can be ended at once; the answer then
// changes nothing on the dialog but still reaches the caller when the server
// took the change. A refusal reaches nobody, and a second click sends nothing.
void tst_TagDialogs::dialogAnswers()
{
    QFETCH(QString, dialogKind);
    QFETCH(QString, meanwhile);
    QFETCH(QString, answer);
    // True for a time-out as well: both mean that the change did not get through as far as the
    // client can tell, and the caller must hear nothing. timedOut separates the two where the fake
    // has to behave differently.
    const bool refused = answer != QLatin1String("ok");
    const bool timedOut = answer == QLatin1String("time-out");

    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4}), {3})));
    int saved = 0;
    std::unique_ptr<CKXDialogBase> dialog;
    QString path;
    QPushButton *confirm = nullptr;
    if (dialogKind == QLatin1String("assign")) {
        auto *assignment = new CTagPage;
        dialog.reset(assignment);
        assignment->setOnSaved([&saved] { saved = 1; });
        assignment->setOrgan(31, 501);
        settle();
        confirm = assignment->form().pushButtonConfirm;
        path = kAssign;
    } else {
        const bool adding = dialogKind == QLatin1String("new tag");
        auto *naming = new CModifyTagDlg(adding ? CModifyTagDlg::Add : CModifyTagDlg::Edit);
        dialog.reset(naming);
        // Tag id 0 goes with making a new tag, 3 with renaming. The caller should therefore get 9
        // from the answer in the first case and its own 3 in the second, although the reply
        // carries 9 both times.
        naming->setTagInfo(adding ? 0 : 3, QStringLiteral("标签3"), 1);
        naming->setOnSaved([&saved](int tagId) { saved = tagId; });
        naming->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("常客"));
        confirm = naming->findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"));
        path = adding ? kAddTag : kRenameTag;
    }
    QVERIFY(confirm);
    // The dialog has to be on screen: the test sends it a key and checks isVisible(), which is
    // false for a window that was not shown.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QString reply = refused ? KXContactsTestRig::refused(QStringLiteral("标签已存在"))
                                  : ok(QJsonObject{{QStringLiteral("labelID"), 9}});
    // A time-out: the server answers long after the client stopped waiting.
    const int timeout = ApiServiceBase::DefaultTimeout;
    if (timedOut)
        ApiServiceBase::DefaultTimeout = 1;
    // The time-out is a static shared by the whole program. The guard puts it back even when a
    // failing check leaves the function early; otherwise later tests would run with a time-out of
    // 1.
    const auto restore = qScopeGuard([timeout] { ApiServiceBase::DefaultTimeout = timeout; });
    QVERIFY(m_fake.setRoute(path, timedOut ? KXJsonApiFake::Hang : KXJsonApiFake::Hold,
                            timedOut ? ok(QJsonObject{{QStringLiteral("labelID"), 9}}) : reply, timedOut ? 4 : 20));

    confirm->click();
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!confirm->isEnabled());
    // A second click leaves the dialog open and waiting; Escape and the close button must end it
    // at once, before the answer is there.
    const bool closed = meanwhile != QLatin1String("click");
    if (meanwhile == QLatin1String("escape"))
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else if (meanwhile == QLatin1String("close"))
        qobject_cast<QPushButton *>(dialog->getClose())->click();
    else
        confirm->click();
    QCOMPARE(dialog->isVisible(), !closed);

    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnOk"));
    if (!timedOut)
        QVERIFY(m_fake.release(path));
    // The confirm button is enabled again once the answer has been dealt with, even on a closed
    // dialog, which still exists because the test owns it. That makes the button a common signal
    // for success, refusal and time-out.
    QTRY_VERIFY_WITH_TIMEOUT(confirm->isEnabled(), 30000);
    settle();
    const int savedTag = dialogKind == QLatin1String("assign") ? 1 : dialogKind == QLatin1String("rename") ? 3 : 9;
    QCOMPARE(saved, refused ? 0 : savedTag);
    // The dialog is on view at the end in one case: the user did not close it and the change
    // failed, so the user can try again. Closed early it keeps the result Rejected, even when the
    // server took the change.
    QCOMPARE(dialog->isVisible(), !closed && refused);
    QCOMPARE(dialog->result(), closed ? int(QDialog::Rejected) : refused ? 0 : int(QDialog::Accepted));
    if (!timedOut)
        QCOMPARE(m_fake.requests(path).size(), 1);
}

// A member change answered after another tag was chosen reloads what is
// selected then: the list never shows the first tag's members under the
// second, and a removal from it names and changes the tag on view.
void tst_TagDialogs::memberChangeFollowsSelection()
{
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 5})}})));
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({11, 12}, 2)));
    CTagManagePage page;
    page.apiGetTagList();
    settle();
    QTreeWidget *memberTree = page.form().memberTreeWidget;
    QCOMPARE(page.currentTagId(), 3);
    QCOMPARE(rowIds(memberTree), (QList<int>{11, 12}));

    QVERIFY(m_fake.setRoute(kRemoveMember, KXJsonApiFake::Hold, ok(), 20));
    qobject_cast<KXItemWidget *>(memberTree->itemWidget(memberTree->topLevelItem(0), 0))->delButton()->click();
    // The removal for tag 3 must have reached the fake before tag 5 is chosen, so that its answer
    // is certain to come after the change of tag.
    QTRY_COMPARE(m_fake.requests(kRemoveMember).size(), 1);
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({51}, 1)));
    QTreeWidget *custom = page.form().CustomTreeWidget;
    emit custom->itemClicked(custom->topLevelItem(1), 0);
    QTRY_COMPARE(rowIds(memberTree), QList<int>{51});

    // Tag 3 would now answer with its remaining member; the tags' reload is refused.
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({12}, 1)));
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, KXContactsTestRig::refused(QStringLiteral("忙"))));
    // Clears the record after the routes are set and before the release, so the counts below cover
    // just what the removal's answer sets off. The held answer is not lost by it.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.release(kRemoveMember));
    QTRY_COMPARE(m_fake.requests(kAllTags).size(), 1);
    settle();
    QCOMPARE(page.currentTagId(), 5);
    // The fake would now answer any member request with 12, whichever tag it names. The list still
    // showing 51 means that no such answer was put into it, and the loop checks that a request
    // sent meanwhile asked for tag 5 and not 3.
    QCOMPARE(rowIds(memberTree), QList<int>{51});
    for (const QVariantMap &asked : KXApiTestTools::sentParams(m_fake, kTagMembers))
        QCOMPARE(asked.value("labelId").toInt(), 5);

    // Once the tags load again, a removal names and changes the tag on view.
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 5})}})));
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({51}, 1)));
    page.apiGetTagList();
    settle();
    QCOMPARE(rowIds(memberTree), QList<int>{51});
    QVERIFY(m_fake.reset());
    boxes.texts.clear();
    QVERIFY(m_fake.setRoute(kRemoveMember, KXJsonApiFake::Json, ok()));
    qobject_cast<KXItemWidget *>(memberTree->itemWidget(memberTree->topLevelItem(0), 0))->delButton()->click();
    QTRY_COMPARE(m_fake.requests(kRemoveMember).size(), 1);
    settle();
    QCOMPARE(boxes.texts.value(0), QStringLiteral("您确定将成员51从标签标签5移除？"));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kRemoveMember).value(0),
             (QVariantMap{{"labelId", 5}, {"friendOrganID", 51}}));
}

void tst_TagDialogs::windowGoneBeforeTheAnswer_data()
{
    QTest::addColumn<QString>("path");     // the change whose answer is held
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("saved");        // what reaches the caller of the assignment dialog
    QTest::addColumn<QStringList>("told"); // once, over whatever window is left

    QTest::newRow("assignment, dialog deleted") << kAssign << false << 1 << QStringList();
    // The caller is told once for a tag made inline as well, even though the page that would have
    // shown it is gone.
    QTest::newRow("tag made inline, dialog deleted") << kAddTag << false << 1 << QStringList();
    // Told once the window is gone, the refusal names what it was about.
    QTest::newRow("assignment refused, dialog deleted") << kAssign << true << 0
                                                        << QStringList{"企业好友的标签：无权修改标签"};
    QTest::newRow("inline tag refused, dialog deleted") << kAddTag << true << 0
                                                                         << QStringList{"标签“新标签”：无权修改标签"};
    QTest::newRow("tag deleted, page deleted") << kDeleteTag << false << 0 << QStringList();
    QTest::newRow("tag delete refused, page deleted") << kDeleteTag << true << 0
                                                      << QStringList{"标签“标签3”：无权修改标签"};
    QTest::newRow("member removed, page deleted") << kRemoveMember << false << 0 << QStringList();
    QTest::newRow("member removal refused, page deleted") << kRemoveMember << true << 0
                                                          << QStringList{"标签“标签3”：无权修改标签"};
}

// The window that asked is gone when the answer comes: nothing is applied to
// it and nothing is loaded for it, what the server did still reaches the
// caller, and a refusal is still told once.
void tst_TagDialogs::windowGoneBeforeTheAnswer()
{
    QFETCH(QString, path);
    QFETCH(bool, refused);
    QFETCH(int, saved);
    QFETCH(QStringList, told);

    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4}), {3})));
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 5})}})));
    QVERIFY(m_fake.setRoute(kTagMembers, KXJsonApiFake::Json, members({11, 12}, 2)));
    auto assignment = std::make_unique<CTagPage>();
    auto management = std::make_unique<CTagManagePage>();
    // Counted up and not just set, so that a second call of the caller's function would show.
    int reached = 0;
    assignment->setOnSaved([&reached] { ++reached; });
    if (path == kAssign || path == kAddTag)
        assignment->setOrgan(31, 501);
    else
        management->apiGetTagList();
    settle();
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                            refused ? KXContactsTestRig::refused(QStringLiteral("无权修改标签"))
                                    : ok(QJsonObject{{QStringLiteral("labelID"), 9}}),
                            20));

    if (path == kAssign) {
        assignment->form().pushButtonConfirm->click();
    } else if (path == kAddTag) {
        assignment->findChild<QPushButton *>(QStringLiteral("btnCustom"))->click();
        auto *edit = assignment->findChild<QLineEdit *>(QStringLiteral("editCustom"));
        edit->setText(QStringLiteral("新标签"));
        emit edit->editingFinished();
    } else if (path == kDeleteTag) {
        QTreeWidget *tree = management->form().CustomTreeWidget;
        qobject_cast<CTagItemWidget *>(tree->itemWidget(tree->topLevelItem(0), 0))->deleteButton()->click();
    } else {
        QTreeWidget *tree = management->form().memberTreeWidget;
        qobject_cast<KXItemWidget *>(tree->itemWidget(tree->topLevelItem(0), 0))->delButton()->click();
    }
    // The windows may be deleted only after the request has arrived; the point is an answer
    // without its window, not a request that was not sent.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    assignment.reset();
    management.reset();
    // Drops the question that was asked before the deletion or removal, so that what remains are
    // the texts shown after the window was gone.
    boxes.texts.clear();
    const int loads = m_fake.requests(kTagList).size() + m_fake.requests(kAllTags).size()
            + m_fake.requests(kTagMembers).size();

    QVERIFY(m_fake.release(path));
    QTRY_COMPARE(reached, saved);
    QTRY_COMPARE(boxes.texts, told);
    // For the rows that expect 0 calls or no text, the two waits above succeed immediately. The
    // pause and the repeated checks are what would catch a call or a box that comes late or twice.
    settle();
    QCOMPARE(reached, saved);
    QCOMPARE(boxes.texts, told);
    QCOMPARE(m_fake.requests(path).size(), 1);
    QCOMPARE(m_fake.requests(kTagList).size() + m_fake.requests(kAllTags).size() + m_fake.requests(kTagMembers).size(),
             loads);
}

// The server made the tag but refused to assign it: nothing is reported
// saved, the user is told once, and the new tag is shown unchecked beside
// the checks the user left.
void tst_TagDialogs::inlineTagRefusedAssignmentLeavesItUnchecked()
{
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4}), {3})));
    QVERIFY(m_fake.setRoute(kAddTag, KXJsonApiFake::Json, ok(QJsonObject{{QStringLiteral("labelID"), 9}})));
    QVERIFY(m_fake.setRoute(kAssign, KXJsonApiFake::Json, KXContactsTestRig::refused(QStringLiteral("标签数量已满"))));
    CTagPage page;
    int saved = 0;
    page.setOnSaved([&saved] { ++saved; });
    page.setOrgan(31, 501);
    settle();
    tagButton(page, 4)->click();
    // The reload knows tag 9 but reports just 3 as assigned. Tag 4 was checked by the user and not
    // confirmed, so {3, 4} in the end shows that the page kept the user's check and did not check
    // 9.
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3, 4, 9}), {3})));

    page.findChild<QPushButton *>(QStringLiteral("btnCustom"))->click();
    auto *edit = page.findChild<QLineEdit *>(QStringLiteral("editCustom"));
    edit->setText(QStringLiteral("新标签"));
    emit edit->editingFinished();
    // The first request is the load by setOrgan, the second the reload after the refused
    // assignment. The list is read again despite the refusal because the tag itself does exist
    // now.
    QTRY_COMPARE(m_fake.requests(kTagList).size(), 2);
    settle();

    QCOMPARE(m_fake.requests(kAssign).size(), 1);
    QCOMPARE(saved, 0);
    QVERIFY(tagButton(page, 9));
    QCOMPARE(checkedTags(page), (QList<int>{3, 4}));
    QVERIFY(page.form().pushButtonConfirm->isEnabled());
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("标签数量已满")});
}

// A tag the server made whose answer does not read, and a list that then
// cannot be read: the edit stays in place, emptied of the name the server
// took, and takes the next name.
void tst_TagDialogs::inlineTagUnreadWithFailedReloadKeepsTheEdit()
{
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Json, tagList(tags({1}, {3}), {3})));
    // A success whose result is an array where an object with "labelID" is expected: the server
    // made the tag, but its id cannot be read from the answer.
    QVERIFY(m_fake.setRoute(kAddTag, KXJsonApiFake::Json, ok(QJsonArray{9})));
    CTagPage page;
    page.setOrgan(31, 501);
    settle();
    QVERIFY(m_fake.setRoute(kTagList, KXJsonApiFake::Close));

    page.findChild<QPushButton *>(QStringLiteral("btnCustom"))->click();
    // A guarded pointer, so that the check below can tell an edit that stayed from one that was
    // deleted along with the old buttons.
    const QPointer<QLineEdit> edit = page.findChild<QLineEdit *>(QStringLiteral("editCustom"));
    edit->setText(QStringLiteral("新标签"));
    emit edit->editingFinished();
    QTRY_COMPARE(m_fake.requests(kTagList).size(), 2);
    settle();

    QCOMPARE(boxes.texts, QStringList{WriteVerdict::unreadWriteText(true)});
    QVERIFY(edit);
    QVERIFY(edit->isEnabled());
    // The name must be gone, since the server already has a tag with it and finishing the edit
    // once more would send it again. The second name is then sent as a request of its own.
    QVERIFY(edit->text().isEmpty());
    edit->setText(QStringLiteral("第二个"));
    emit edit->editingFinished();
    QTRY_COMPARE(m_fake.requests(kAddTag).size(), 2);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAddTag).at(1).value("labelName").toString(),
             QStringLiteral("第二个"));
    settle();
}

// A new tag's dialog ended while the tag is made: its openers wait for the
// answer, so a second dialog cannot make the same tag again.
void tst_TagDialogs::addTagOpenerWaitsForTheAnswer()
{
    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3})}})));
    CTagManagePage page;
    page.apiGetTagList();
    settle();
    page.show();
    QPushButton *opener = page.form().pushButtonAddCustomTag;
    QVERIFY(opener->isEnabled());
    QVERIFY(m_fake.setRoute(kAddTag, KXJsonApiFake::Hold, ok(QJsonObject{{QStringLiteral("labelID"), 9}}), 20));

    // In the dialog: a name, "确定", and once the request is out, Escape.
    QObject scope;
    QTimer driver;
    driver.setInterval(10);
    QPointer<CModifyTagDlg> confirmed;
    // Works in two steps over several timer ticks, because the request leaves only when the event
    // loop runs on after the click. The first tick with a dialog enters the name and confirms; a
    // later one, once the request has reached the fake, stops the timer and presses Escape. Escape
    // in the first step could end the dialog before anything was sent.
    connect(&driver, &QTimer::timeout, &scope, [&] {
        auto *dialog = qobject_cast<CModifyTagDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!confirmed) {
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("常客"));
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"))->click();
            confirmed = dialog;
        } else if (m_fake.requests(kAddTag).size() == 1) {
            driver.stop();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    driver.start();
    // Returns after the dialog has ended, so the timer has to be running beforehand. At that point
    // the request is out and its answer still held.
    opener->click();
    QVERIFY(!driver.isActive());
    QCOMPARE(m_fake.requests(kAddTag).size(), 1);

    QVERIFY(!opener->isEnabled());
    // The empty list has an add button of its own for custom tags, which must wait as well. The
    // price tag button stays usable, since it makes a different kind of tag.
    QVERIFY(!page.form().emptyCustomAdd->isEnabled());
    QVERIFY(page.form().pushButtonAddPriceTag->isEnabled());
    opener->click(); // sends nothing, opens nothing
    QVERIFY(KXTestEnv::loopTurns());

    QVERIFY(m_fake.setRoute(kAllTags, KXJsonApiFake::Json, ok(QJsonObject{{"list", tags({}, {3, 9})}})));
    QVERIFY(m_fake.release(kAddTag));
    QTRY_VERIFY(opener->isEnabled());
    settle();
    QCOMPARE(m_fake.requests(kAddTag).size(), 1);
    // The new tag is selected although 3 is smaller: the answer reached the window after its
    // dialog was closed, and the rule of the smallest id does not apply to a tag just made.
    QCOMPARE(page.currentTagId(), 9);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_TagDialogs)
#include "tst_TagDialogs.moc"
