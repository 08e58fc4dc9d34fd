/*
 * Drives the write actions of the contacts windows against a fake JSON server and checks, for each
 * kind of answer, what the client changed, what the user was told and that one request went out.
 * answers_data() crosses actions with outcomes, and answers() turns each action into a WriteSite
 * through site(), which lets a builder route the loads, open the window and store closures for the
 * click and its effect. Only then is the write's own path held, so the loads are over before the
 * answer under test is kept back. The rows share one fake server and the static ApiServiceBase
 * settings, which is why init() resets and cleanup() drains between them.
 */
#include "business/contacts/AddOfflineOrgan.h"
#include "business/contacts/CAddTagMember.h"
#include "business/contacts/CFriendGroupPage.h"
#include "business/contacts/CNewFriendPage.h"
#include "business/contacts/COfflineButtonWidget.h"
#include "business/contacts/CTagItemWidget.h"
#include "business/contacts/CTagManagePage.h"
#include "business/contacts/CTagPage.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CModifyTagDlg.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/KXItemWidget.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/editors/CLineEdit.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace KXContactsTestRig;

namespace {

// Some of these paths are asked for as loads and others as the write under test. kAddTag plays
// both parts: it is the write of "new tag", but only a step on the way in "tag made inline", where
// kAssign is the write.
const QString kAddTag = QStringLiteral("/trv2/lab009");
const QString kTagList = QStringLiteral("/trv2/lab010");
const QString kAssign = QStringLiteral("/trv2/lab011");
const QString kDeleteTag = QStringLiteral("/trv2/lab012");
const QString kAllTags = QStringLiteral("/trv2/lab014");
const QString kTagMembers = QStringLiteral("/trv2/lab015");
const QString kRenameTag = QStringLiteral("/trv2/lab016");
const QString kRemoveMember = QStringLiteral("/trv2/lab017");
const QString kAddMembers = QStringLiteral("/trv2/lab018");
const QString kGroups = QStringLiteral("/trv2/ogs008");
const QString kGroupMembers = QStringLiteral("/trv2/ogs012");
const QString kFriendMembers = QStringLiteral("/trv2/ogs009");
const QString kCreateOffline = QStringLiteral("/trv2/cim001");
const QString kModifyOffline = QStringLiteral("/trv2/cim004");
const QString kDeleteOffline = QStringLiteral("/trv2/cim005");
const QString kOfflineList = QStringLiteral("/trv2/cim006");
const QString kFind = QStringLiteral("/trv2/ofm030");
const QString kAddFriend = QStringLiteral("/trv2/ofm038");
const QString kAreas = QStringLiteral("/lun/are001");
// The refusing reply carries this text, and answers() expects the user to read it unchanged.
const QString kRefusal = QStringLiteral("对方不同意此操作");

// The default is an undefined value, not a JSON null, so a caller without a result passes none.
// site() uses that form as the yes of any action whose builder sets no other.
QString ok(const QJsonValue &result = QJsonValue(QJsonValue::Undefined))
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// Keeps the order of the ids, which matters because tagManagement() acts on the first row. For
// example, {3, 5} gives 标签3 and then 标签5.
QJsonArray customTags(const QList<int> &ids)
{
    QJsonArray list;
    for (int id : ids)
        list.append(label(id, QStringLiteral("标签%1").arg(id), 1));
    return list;
}

// Sends all tags on offer and, separately, the ids already assigned. tagChoiceReply({3, 4}, {3})
// offers 3 and 4 with 3 assigned, so each assigned id should also be among the tags.
QString tagChoiceReply(const QList<int> &tags, const QList<int> &assigned)
{
    QJsonArray friends;
    for (int id : assigned)
        friends.append(QJsonObject{{QStringLiteral("labelID"), id}});
    return ok(QJsonObject{{QStringLiteral("organLabel"), customTags(tags)}, {QStringLiteral("friendsLabel"), friends}});
}

// The count given to paged() is the list's own size, so {11, 12} is announced as 2 entries and the
// list is complete in one reply.
QString tagMembers(const QList<int> &ids)
{
    QJsonArray list;
    for (int id : ids)
        list.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("organName"), QStringLiteral("成员%1").arg(id)}});
    return paged(QJsonObject{{QStringLiteral("list"), list}}, ids.size());
}

// Searches all descendants and returns the first match, or null when no button has exactly this
// text. The parent is dereferenced at once, so the caller must check it first, as offlineList()
// does.
QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Shows the dialog and waits until the area picker filled all three levels.
bool chooseArea(QWidget *dialog, CAreaWidget *picker)
{
    // These three ids must be the ones the area route in initTestCase() delivers, otherwise the
    // picker can't reach them and the wait below runs out.
    picker->setInitParam(42, 4201, 420111);
    dialog->show();
    // qWaitFor() keeps the event loop running while it polls, so replies can arrive meanwhile. It
    // gives up after 10 seconds and returns false, which offlineDialog() folds into routed.
    return QTest::qWaitFor(
            [picker] {
                int province = 0, city = 0, district = 0;
                picker->getCurrentArea(province, city, district);
                return province == 42 && city == 4201 && district == 420111;
            },
            10000);
}

// One write action of the contacts area, ready to be asked for.
struct WriteSite
{
    QString path;                        // what the server is asked to change
    QString okReply;                     // its yes
    // Owned here so that answers() can destroy the window with reset() while its request is still
    // out.
    std::unique_ptr<QWidget> window;     // the window that asks
    // May be called twice, the second time while the first request is out. The closures hold plain
    // or guarded pointers into the window, so it must not be called once the window is reset.
    std::function<void()> ask;           // the user's click
    // Read after the window may have been destroyed, so the closure must not touch a widget. The
    // builders count through a shared integer, the fake's request log or a signal spy.
    std::function<int()> effect;         // what a yes did (a count)
    bool effectOutlivesWindow = false;   // a data effect, applied whatever became of the window
    QString successText;                 // what the user reads on a yes while the window lives
    std::shared_ptr<void> keep;          // whatever the site needs meanwhile
    bool routed = true;                  // the fake took the routes of its loads
};

} // namespace

// Qt Test calls initTestCase() once, but init() and cleanup() around every data row. A new action
// needs its name in answers_data() and a branch in site() that fills window, ask, path and effect.
class tst_ContactsWriteActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answers_data();
    void answers();

private:
    WriteSite site(const QString &action);
    void route(WriteSite &site, const QString &path, const QString &body);
    std::shared_ptr<int> savedCount(WriteSite &site);
    void reloadCount(WriteSite &site, const QString &list);
    void tagDialog(WriteSite &site, bool adding);
    void tagChoice(WriteSite &site, bool inlineTag);
    void tagManagement(WriteSite &site, const QString &action);
    void offlineDialog(WriteSite &site, bool edit);
    void offlineList(WriteSite &site);
    void newFriend(WriteSite &site);

    // Members are destroyed in reverse order, so the fake server goes before the directory that
    // start() was given along with it.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_ContactsWriteActions::initTestCase()
{
    start(m_dir, m_fake);
    setLogin(QStringLiteral("4"), 1, QString());
    // Group 31 is the group the builders work in: the tag choice, the offline organisations and
    // the new friend all use this id.
    storeGroups({group(31, QStringLiteral("客户"), QStringLiteral("KH"))});
    // One request per action: a time-out is not tried again.
    ApiServiceBase::DefaultAttempts = 1;
    // One entry per level, province, city and district, each id extending the one above it: 42,
    // 4201, 420111. chooseArea() asks for exactly this chain.
    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Json,
                            ok(QJsonObject{{"areaList", QJsonArray{QJsonObject{{"id", 42}, {"name", "湖北"}},
                                                                   QJsonObject{{"id", 4201}, {"name", "武汉"}},
                                                                   QJsonObject{{"id", 420111}, {"name", "洪山区"}}}}})));
}

void tst_ContactsWriteActions::init()
{
    // answers() expects exactly one request on the write path, so requests of an earlier row must
    // not count. When this check fails, Qt Test does not run the row.
    QVERIFY(m_fake.reset());
}

void tst_ContactsWriteActions::cleanup()
{
    // By now the locals of answers(), including the window, are gone. Replies and background work
    // still under way are finished here, or they would reach the next row through the shared fake.
    settle();
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

WriteSite tst_ContactsWriteActions::site(const QString &action)
{
    // The site is handed back by value after the builders have run, so no closure may capture it
    // by reference. They capture shared counters, widgets or this instead.
    WriteSite site;
    // Set before the branches because a builder may replace it, as tagDialog() does. An action no
    // branch knows leaves window and ask empty, which answers() rejects before clicking.
    site.okReply = ok();
    if (action == QLatin1String("new tag") || action == QLatin1String("tag renamed"))
        tagDialog(site, action == QLatin1String("new tag"));
    else if (action == QLatin1String("tags assigned") || action == QLatin1String("tag made inline"))
        tagChoice(site, action == QLatin1String("tag made inline"));
    else if (action == QLatin1String("tag deleted") || action == QLatin1String("member removed")
             || action == QLatin1String("members added"))
        tagManagement(site, action);
    else if (action == QLatin1String("offline organisation saved")
             || action == QLatin1String("offline organisation edited"))
        offlineDialog(site, action == QLatin1String("offline organisation edited"));
    else if (action == QLatin1String("offline organisation deleted"))
        offlineList(site);
    else if (action == QLatin1String("friend added"))
        newFriend(site);
    return site;
}

void tst_ContactsWriteActions::route(WriteSite &site, const QString &path, const QString &body)
{
    // setRoute() stands first in the && so that it runs even when an earlier route failed. The
    // other way round, one failure would skip every later route. routed stays false once it was
    // false.
    site.routed = m_fake.setRoute(path, KXJsonApiFake::Json, body) && site.routed;
}

// What reaches the handler given to setOnSaved(): a data effect.
std::shared_ptr<int> tst_ContactsWriteActions::savedCount(WriteSite &site)
{
    // The counter is shared by the window's handler and the effect closure, so it can still be
    // read after the window and its handler are destroyed.
    auto count = std::make_shared<int>(0);
    site.effect = [count] { return *count; };
    site.effectOutlivesWindow = true;
    return count;
}

// A reload of the page's list after a yes: a view effect.
void tst_ContactsWriteActions::reloadCount(WriteSite &site, const QString &list)
{
    // The baseline is taken here, so call this after the page's first load has settled. If the
    // list was loaded once before, loaded is 1, and a reload makes 2 requests and an effect of 1.
    // effectOutlivesWindow stays false, so a closed window is expected to show 0.
    const int loaded = m_fake.requests(list).size();
    site.effect = [this, list, loaded] { return m_fake.requests(list).size() - loaded; };
}

void tst_ContactsWriteActions::tagDialog(WriteSite &site, bool adding)
{
    auto *dialog = new CModifyTagDlg(adding ? CModifyTagDlg::Add : CModifyTagDlg::Edit);
    site.window.reset(dialog);
    // A new tag has id 0 and an edited one id 3. The name passed here is replaced below, so that
    // the dialog has a changed text to send.
    dialog->setTagInfo(adding ? 0 : 3, QStringLiteral("标签3"), 1);
    // savedCount(site) runs while the capture is initialised, and that call also fills
    // site.effect. The id given to the handler is ignored, because only the number of calls
    // matters.
    dialog->setOnSaved([count = savedCount(site)](int) { ++*count; });
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("常客"));
    // Found by object name, so renaming the widget in the form gives null here and the click
    // fails.
    QPushButton *confirm = dialog->findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"));
    site.ask = [confirm] { confirm->click(); };
    site.path = adding ? kAddTag : kRenameTag;
    // The id of the saved tag comes from this object. The "unread" row swaps it for an array
    // holding the same 9, which has no labelID to read.
    site.okReply = ok(QJsonObject{{QStringLiteral("labelID"), 9}});
    dialog->show();
}

void tst_ContactsWriteActions::tagChoice(WriteSite &site, bool inlineTag)
{
    // The routes are set before setOrgan(), and settle() follows it, so the dialog has its tags
    // before the first click.
    route(site, kTagList, tagChoiceReply({3, 4}, {3}));
    // This one answers at once. The inline tag has to be created before it can be assigned, and
    // only the assignment is the write that answers() holds back.
    route(site, kAddTag, ok(QJsonObject{{QStringLiteral("labelID"), 9}}));
    auto *dialog = new CTagPage;
    site.window.reset(dialog);
    dialog->setOnSaved([count = savedCount(site)] { ++*count; });
    dialog->setOrgan(31, 501);
    settle();
    dialog->show();
    site.path = kAssign;
    QPushButton *confirm = dialog->form().pushButtonConfirm;
    if (!inlineTag) {
        site.ask = [confirm] { confirm->click(); };
        return;
    }
    // The new tag is assigned at once; "确定" is the second click.
    QPointer<CTagPage> page(dialog);
    // The first call types a new tag, which leads to the assignment by itself, and a later call
    // presses the confirm button. The flag is a shared pointer because the lambda's call operator
    // is const and copies of the function must agree on it.
    site.ask = [page, confirm, asked = std::make_shared<bool>(false)] {
        if (*asked) {
            confirm->click();
            return;
        }
        *asked = true;
        // editCustom is looked up after this click, and editingFinished is emitted by hand because
        // setText() doesn't raise it.
        page->findChild<QPushButton *>(QStringLiteral("btnCustom"))->click();
        auto *edit = page->findChild<QLineEdit *>(QStringLiteral("editCustom"));
        edit->setText(QStringLiteral("新标签"));
        emit edit->editingFinished();
    };
}

void tst_ContactsWriteActions::tagManagement(WriteSite &site, const QString &action)
{
    // Two tags and two members give the trees a first row to act on. The test counts the reload
    // after a yes and does not look at its content.
    route(site, kAllTags, ok(QJsonObject{{"list", customTags({3, 5})}}));
    route(site, kTagMembers, tagMembers({11, 12}));
    route(site, kGroups, paged(groupsResult({group(31, QStringLiteral("客户"), QStringLiteral("KH"))}), 1));
    // Organisation 40 is not among the tag's members 11 and 12, so it is a new one for the member
    // dialog to add.
    route(site, kGroupMembers,
          paged(QJsonObject{{"organs", QJsonArray{QJsonObject{{"id", 40}, {"organName", "企业40"}}}}}, 1));
    auto *page = new CTagManagePage;
    site.window.reset(page);
    // The order matters: load, settle, show, then take the baseline. Were reloadCount() called
    // earlier, the first load would count as the effect of the write.
    page->apiGetTagList();
    settle();
    page->show();
    reloadCount(site, kAllTags);
    if (action == QLatin1String("tag deleted")) {
        QTreeWidget *tree = page->form().CustomTreeWidget;
        // The tree owns its row widgets and can drop them on a reload, so the closure guards the
        // pointer. Were the row missing from the start, ask would do nothing and answers() would
        // fail waiting for the request.
        QPointer<CTagItemWidget> row = qobject_cast<CTagItemWidget *>(tree->itemWidget(tree->topLevelItem(0), 0));
        site.ask = [row] {
            if (row)
                row->deleteButton()->click();
        };
        site.path = kDeleteTag;
    } else if (action == QLatin1String("member removed")) {
        QTreeWidget *tree = page->form().memberTreeWidget;
        QPointer<KXItemWidget> row = qobject_cast<KXItemWidget *>(tree->itemWidget(tree->topLevelItem(0), 0));
        site.ask = [row] {
            if (row)
                row->delButton()->click();
        };
        site.path = kRemoveMember;
    } else {
        // The member dialog, when it opens, picks the first organisation offered.
        auto picker = std::make_shared<QTimer>();
        // The click on the add button returns only after the modal dialog has closed, so something
        // inside the dialog's own event loop has to operate it. This timer looks every 10 ms.
        picker->setInterval(10);
        // The lambda takes the raw pointer: a shared one, stored in the timer's own connection,
        // would keep the timer alive for good. site.ask holds the owning reference.
        QObject::connect(picker.get(), &QTimer::timeout, [timer = picker.get()] {
            auto *dialog = qobject_cast<CAddTagMember *>(QApplication::activeModalWidget());
            if (!dialog || dialog->form().memberTreeWidget->topLevelItemCount() == 0)
                return;
            // Stopped before the clicks, so that no further tick can add the organisation again
            // while the dialog is closing.
            timer->stop();
            dialog->form().memberTreeWidget->topLevelItem(0)->setSelected(true);
            dialog->form().pushButtonAdd->click();
        });
        QPushButton *add = page->form().pushButtonAddMember;
        // stop() also covers a click that opens no dialog, as a second click may do while the
        // first request is out. The timer would otherwise poll on for the rest of the row.
        site.ask = [add, picker] {
            picker->start();
            add->click();
            picker->stop();
        };
        site.path = kAddMembers;
    }
}

void tst_ContactsWriteActions::offlineDialog(WriteSite &site, bool edit)
{
    CimOrganInfo organ;
    // The id alone separates the two actions: 0 creates an organisation through kCreateOffline,
    // 501 changes one through kModifyOffline.
    organ.id = edit ? 501 : 0;
    auto *dialog = new AddOfflineOrgan;
    site.window.reset(dialog);
    dialog->setOnSaved([count = savedCount(site)] { ++*count; });
    // Comes before the fields are filled, because the organisation passed has nothing set but its
    // id and the typed texts have to stand at the end.
    dialog->setCimOrgan(31, organ);
    dialog->form().organNameLineEdit->setText(QStringLiteral("顺达汽配"));
    dialog->form().contactPersonLineEdit->setText(QStringLiteral("张三"));
    dialog->form().phoneNumberLineEdit->setText(QStringLiteral("027-8888"));
    // chooseArea() also shows the dialog. It stands first in the && so that it always runs, and a
    // time-out there fails the row in answers() before the save is clicked.
    site.routed = chooseArea(dialog, dialog->form().placeWidget) && site.routed;
    QPushButton *save = dialog->form().okButton;
    site.ask = [save] { save->click(); };
    site.path = edit ? kModifyOffline : kCreateOffline;
}

void tst_ContactsWriteActions::offlineList(WriteSite &site)
{
    route(site, kFriendMembers, paged(memberResult({}), 0));
    route(site, kOfflineList, paged(offlineResult({5, 6}), 2));
    auto *page = new CFriendGroupPage;
    site.window.reset(page);
    page->InitGroupPage(31, true);
    settle();
    page->show();
    reloadCount(site, kOfflineList);
    // The buttons of a row sit in column 6. Without a row or a matching button the pointer stays
    // null, and answers() then reports the missing request instead of crashing.
    QPointer<QWidget> cell = page->form().tableWidget->cellWidget(0, 6);
    QPointer<QPushButton> remove = cell ? buttonWithText(cell, QStringLiteral("删除")) : nullptr;
    site.ask = [remove] {
        if (remove)
            remove->click();
    };
    site.path = kDeleteOffline;
}

void tst_ContactsWriteActions::newFriend(WriteSite &site)
{
    auto windows = std::make_shared<KXRecordingWindows>();
    windows->chosenGroup = 31;
    site.keep = windows;
    // Status 1 is the one whose found row offers 添加, so there is a button to click.
    const QJsonObject found{{"organID", 501}, {"organName", "企业501"}, {"phone", "13912345678"}, {"status", 1}};
    route(site, kFind, ok(QJsonObject{{"list", QJsonArray{found}}}));
    auto *page = new CNewFriendPage;
    site.window.reset(page);
    page->show();
    page->searchBox()->setText(QStringLiteral("企业"));
    page->on_pushButtonSearch_clicked();
    settle();
    // sgAddFriend goes out with the success view.
    auto added = std::make_shared<QSignalSpy>(page, &CNewFriendPage::sgAddFriend);
    // The spy has its own storage, so its count can still be read after the page was destroyed in
    // the "window closed" row.
    site.effect = [added] { return added->count(); };
    QTreeWidget *tree = page->resultTree();
    QPointer<QPushButton> add = tree->topLevelItemCount() > 0
            ? tree->itemWidget(tree->topLevelItem(0), 0)->findChild<QPushButton *>()
            : nullptr;
    site.ask = [add] {
        if (add)
            add->click();
    };
    site.path = kAddFriend;
    // The only site with a text for success. For the others answers() expects no box at all after
    // a yes.
    site.successText = QStringLiteral("添加好友成功！");
}

void tst_ContactsWriteActions::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("outcome");

    // site() compares these exact strings, and answers() does the same with the outcomes. An
    // outcome it doesn't recognise would run as a plain yes.
    const QStringList actions{"new tag",
                              "tag renamed",
                              "tags assigned",
                              "tag made inline",
                              "tag deleted",
                              "member removed",
                              "members added",
                              "offline organisation saved",
                              "offline organisation edited",
                              "offline organisation deleted",
                              "friend added"};
    const QStringList outcomes{"server refused", "no answer (time-out)", "window closed before the answer",
                               "second click while out"};
    // 11 actions by 4 outcomes give 44 rows, named like "new tag, server refused", and the two
    // unread rows below make 46.
    for (const QString &action : actions) {
        for (const QString &outcome : outcomes)
            QTest::newRow(qPrintable(action + QStringLiteral(", ") + outcome)) << action << outcome;
    }
    // What was made exists on the server: a second click would make it twice.
    // The dialog ends all the same.
    for (const QString &action : {QStringLiteral("new tag"), QStringLiteral("offline organisation saved")})
        QTest::newRow(qPrintable(action + QStringLiteral(", a yes whose answer does not read")))
                << action << "unread";
}

// Each write action of the contacts area against every answer: what reached
// the client afterwards, what the user was told (exactly once), and that the
// server was asked once.
void tst_ContactsWriteActions::answers()
{
    QFETCH(QString, action);
    QFETCH(QString, outcome);
    const bool refused = outcome == QLatin1String("server refused");
    const bool timedOut = outcome == QLatin1String("no answer (time-out)");
    const bool closed = outcome == QLatin1String("window closed before the answer");
    const bool unread = outcome == QLatin1String("unread");

    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes")); // the questions before a deletion
    WriteSite write = site(action);
    // Ends the row early if a builder left something out, a route was not taken or the area could
    // not be chosen. Clicking on would only give a misleading failure later.
    QVERIFY(write.window && write.ask && write.routed);
    // Every answer waits for release(), so that nothing is told before the
    // test looks.
    const QString unreadable = ok(QJsonArray{9});
    QVERIFY(m_fake.setRoute(write.path, KXJsonApiFake::Hold,
                            refused ? KXContactsTestRig::refused(kRefusal) : unread ? unreadable : write.okReply, 60));
    // Shortened only now, after site() has made its loads with the usual limit. The guard below
    // puts the value back even when a check returns early, since the setting is shared by all
    // rows.
    const int timeout = ApiServiceBase::DefaultTimeout;
    if (timedOut)
        ApiServiceBase::DefaultTimeout = 1;
    const auto restore = qScopeGuard([timeout] { ApiServiceBase::DefaultTimeout = timeout; });

    write.ask();
    // The request must have arrived before the window is closed or clicked again, or those rows
    // would not test a write that is under way.
    QTRY_COMPARE(m_fake.requests(write.path).size(), 1);
    boxes.setAnswer(QStringLiteral("msgBox_btnOk"));
    // Drops the questions asked before a deletion, so that texts holds only what the user is told
    // about the outcome.
    boxes.texts.clear();
    if (closed)
        write.window.reset();
    else if (outcome == QLatin1String("second click while out"))
        write.ask();

    // At most one text is expected. A window closed before the answer tells nothing, even where a
    // success text is set.
    QStringList told;
    if (refused)
        told << kRefusal;
    else if (timedOut)
        told << WriteVerdict::noAnswerText();
    // Only the new tag's id is the answer's: the organisation saved is saved
    // as on any yes.
    else if (unread && action == QLatin1String("new tag"))
        told << WriteVerdict::unreadWriteText(true);
    else if (!closed && !write.successText.isEmpty())
        told << write.successText;
    // A yes reaches the client's data whatever became of the window, the view
    // only while it lives; a refusal or no answer changes nothing.
    const int effect = refused || timedOut || (closed && !write.effectOutlivesWindow) ? 0 : 1;
    // The time-out has to be reported while the answer is still held. It is released afterwards,
    // and this late yes must not change anything.
    if (timedOut)
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, told, 20000);
    QVERIFY(m_fake.release(write.path));
    // Where 0 is expected this passes at once, so the same comparison is repeated after settle()
    // to catch an effect that comes late or twice.
    QTRY_COMPARE(write.effect(), effect);
    settle();
    // Compares the whole list, so a text shown twice fails just like a missing one.
    QCOMPARE(boxes.texts, told);
    QCOMPARE(write.effect(), effect);
    QCOMPARE(m_fake.requests(write.path).size(), 1);
    // Reloaded and ended: nothing is left to click again.
    if (unread)
        QVERIFY(!write.window->isVisible());
}

// QTEST_MAIN creates the QApplication the widgets need. The class with Q_OBJECT is declared in
// this source file, so its moc output has to be included here.
QTEST_MAIN(tst_ContactsWriteActions)
#include "tst_ContactsWriteActions.moc"
