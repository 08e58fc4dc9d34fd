/*
 * Exercises the window functions that SessionPageWindows::current() hands out, using real dialogs,
 * a fake JSON API and a recording browser. A modal call blocks, so each test of a dialog first
 * queues its answer with whenModal, then makes the call, and afterwards compares the returned
 * values and what the queued step noted in SeenDialog. The room, its users, the fake server and
 * the installed functions are set up once in initTestCase and shared; init gives each test, and
 * each data row, a new page widget and a reset server.
 */
#include "business/shell/KXSessionPageWindows.h"

#include "business/chat/ChatRoomWidget.h"
#include "business/chat/ChatThemeDlg.h"
#include "business/chat/QuoteWnd.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/chat/SelQuoteUserDlg.h"
#include "business/chat/TransferOrderDlg.h"
#include "business/conversation/ChatSession.h"
#include "business/organisations/CDetailsPage.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kRoom = QStringLiteral("tev_1_windows@muc.kx.test");
const QString kColleaguesPath = QStringLiteral("/trv2/sps001");
const QString kGroupStaffPath = QStringLiteral("/trv2/gpcs009");

// Looks the functions up at every call instead of keeping a reference, so the tests see what
// install() put in place in initTestCase.
const SessionPageWindows &windows()
{
    return SessionPageWindows::current();
}

// What a modal dialog looked like once it was up.
struct SeenDialog
{
    QString className;
    // Stays null if no dialog came up, so the later comparison with m_page fails instead of
    // passing by accident.
    QWidget *parent = nullptr;
    // Read from the label named dialogbase_titleText; empty when the dialog has no such label.
    QString title;
};

// Runs answer on the next modal dialog once it is up, after noting what it is.
void whenModal(SeenDialog &seen, std::function<void(QDialog *)> answer)
{
    // The step runs when events are next processed, which is normally inside the blocking call
    // that follows whenModal. It keeps seen, and whatever answer captured, by reference, so those
    // locals must live until that call has returned.
    QTimer::singleShot(0, [&seen, answer] {
        QWidget *modal = nullptr;
        // The timer can fire before the dialog is active, so this polls, storing the widget in
        // modal as it tests it. On timeout seen stays blank, and the test's class name check then
        // fails.
        if (!QTest::qWaitFor([&modal] { return (modal = QApplication::activeModalWidget()) != nullptr; }))
            return;
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog)
            return;
        // The facts are copied before answer runs, because answering ends the modal call and the
        // dialog may be gone by the time the test compares them.
        seen.className = QString::fromLatin1(dialog->metaObject()->className());
        seen.parent = dialog->parentWidget();
        if (auto *title = dialog->findChild<QLabel *>(QStringLiteral("dialogbase_titleText")))
            seen.title = title->text();
        answer(dialog);
    });
}

// Sets only an id, a fixed theme and the present time; the other fields keep their defaults. The
// id is what tells two inquiries apart.
InquiryInfo inquiry(const QString &id)
{
    InquiryInfo info;
    info.inqUniqSN = id;
    info.theme = QStringLiteral("刹车片");
    info.recvTime = QDateTime::currentSecsSinceEpoch();
    return info;
}

} // namespace

// Qt Test runs a function named with _data first and then calls its partner once per row, so
// init() runs before every row as well.
class tst_KXSessionPageWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void organDetailsReusesItsWindow();
    void transfer_data();
    void transfer();
    void quoteUser_data();
    void quoteUser();
    void quoteWindow();
    void groupChatUsers_data();
    void groupChatUsers();
    void chatTitle_data();
    void chatTitle();
    void refreshMembers();

private:
    // Members are destroyed from the bottom up: the page goes first, then the browser runtime, the
    // fake server and the rig, and last the directory the rig was started on.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXRecordingBrowserRuntime> m_runtime;
    std::unique_ptr<QWidget> m_page;
};

void tst_KXSessionPageWindows::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // Has to follow start(), since the address comes from the running fake server.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    m_runtime = std::make_unique<KXRecordingBrowserRuntime>();
    KXChatTestRig::addUser(QStringLiteral("21"), 21, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("22"), 22, QStringLiteral("9"));
    ChatSession room;
    room.setID(kRoom);
    room.setType(KXSessionRoom);
    // refreshMembers() counts these three members, and quoteUser() picks 22 from this room, so a
    // change here changes what those tests must expect.
    for (const char *member : {"100", "21", "22"})
        room.addUser(QString::fromLatin1(member));
    // Registers the room with the context service, which lets the tests name it by kRoom alone.
    QVERIFY(KXPlatform::instance()->getContextService()->OnAddSession(room));
    KXSessionPageWindows::install();
}

void tst_KXSessionPageWindows::init()
{
    // Forgets earlier requests, so that a request found by transfer() belongs to the row being
    // run.
    QVERIFY(m_fake.reset());
    // The assignment also deletes the previous page, together with any child windows a test left
    // on it.
    m_page = std::make_unique<QWidget>();
}

void tst_KXSessionPageWindows::organDetailsReusesItsWindow()
{
    QVERIFY(windows().organDetails);
    QPointer<QWidget> first = windows().organDetails(nullptr, m_page.get(), 7);
    auto *details = qobject_cast<CDetailsPage *>(first.data());
    QVERIFY(details);
    QCOMPARE(details->parentWidget(), m_page.get());
    // m_page is never shown, so this holds only if the details page is a window of its own; a
    // plain child of a hidden widget does not count as visible.
    QVERIFY(details->isVisible());
    // Hidden on purpose: the visibility check after the second call then proves that reuse also
    // shows the window again.
    details->hide();
    // The id changes from 7 to 9 and the same pointer must still come back, so reuse depends on
    // the window handed in and not on the id.
    QCOMPARE(windows().organDetails(first, m_page.get(), 9), first.data());
    QVERIFY(details->isVisible());
    // Something else handed in as the earlier window is left alone.
    QWidget other;
    QWidget *made = windows().organDetails(&other, m_page.get(), 9);
    QVERIFY(made != &other);
    QVERIFY(qobject_cast<CDetailsPage *>(made));
}

void tst_KXSessionPageWindows::transfer_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QString>("path"); // where the targets are asked for
    QTest::addColumn<bool>("accepted");
    // The mode decides which path the dialog asks: mode 0 without a group must go to
    // kColleaguesPath, mode 2 with group 77 to kGroupStaffPath. A group of 0 also skips the grpId
    // check in transfer().
    QTest::newRow("colleague, accepted") << 0 << 0 << kColleaguesPath << true;
    QTest::newRow("group staff, cancelled") << 2 << 77 << kGroupStaffPath << false;
}

void tst_KXSessionPageWindows::transfer()
{
    QFETCH(int, mode);
    QFETCH(int, groupId);
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    TransferRequest request;
    request.mode = mode;
    request.groupId = groupId;
    request.excludedUserIds = QStringList{QStringLiteral("100")};
    request.sessionId = kRoom;
    SeenDialog seen;
    bool asked = false;
    whenModal(seen, [&](QDialog *dialog) {
        // Waits for the dialog's own request before answering, since closing it at once could end
        // the call before the request had arrived. The result is kept in asked and checked
        // outside, after the dialog is closed.
        asked = QTest::qWaitFor([&] { return !m_fake.requests(path).isEmpty(); });
        auto *transfer = qobject_cast<TransferOrderDlg *>(dialog);
        if (transfer && accepted) {
            // These accessors return references, so assigning through them sets the dialog's own
            // selection without working its lists.
            transfer->selectedUserIds() = QStringList{QStringLiteral("21")};
            transfer->selectedMessageIds() = QStringList{QStringLiteral("m1"), QStringLiteral("m2")};
            transfer->selectedKind() = 1;
            dialog->accept();
            return;
        }
        // Also reached when the dialog is of another class: it must be closed in any case, or the
        // blocking call would not return and the class name check would not be reached.
        dialog->reject();
    });
    // Starts out empty and must still be so after a cancel: no users, no messages and kind 0.
    TransferChoice choice;
    QCOMPARE(windows().chooseTransfer(m_page.get(), request, choice), accepted);
    QCOMPARE(seen.className, QStringLiteral("TransferOrderDlg"));
    QCOMPARE(seen.parent, m_page.get());
    QVERIFY(asked);
    // Looks at the first request recorded for the path; in the group row its grpId must be 77, the
    // group given in the request.
    if (groupId > 0)
        QCOMPARE(KXApiTestTools::sentParams(m_fake, path).value(0).value(QStringLiteral("grpId")).toInt(), groupId);
    QCOMPARE(choice.userIds, accepted ? QStringList{QStringLiteral("21")} : QStringList());
    QCOMPARE(choice.messageIds, accepted ? QStringList({QStringLiteral("m1"), QStringLiteral("m2")}) : QStringList());
    QCOMPARE(choice.kind, accepted ? 1 : 0);
}

void tst_KXSessionPageWindows::quoteUser_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("answer");
    QTest::newRow("one chosen") << QStringList{QStringLiteral("22")} << true << QStringLiteral("22");
    // A cancelled dialog is reported as an empty id, there being no separate flag in the result.
    QTest::newRow("cancelled") << QStringList() << false << QString();
}

void tst_KXSessionPageWindows::quoteUser()
{
    QFETCH(QStringList, chosen);
    QFETCH(bool, accepted);
    QFETCH(QString, answer);
    SeenDialog seen;
    whenModal(seen, [&](QDialog *dialog) {
        auto *picker = qobject_cast<SelQuoteUserDlg *>(dialog);
        // Calls the member slot directly, as if the entry had been ticked. With another dialog
        // class picker is null, the ticks are skipped and the dialog is still closed below.
        for (const QString &id : chosen) {
            if (picker)
                picker->OnSelMember(id, true);
        }
        if (accepted)
            dialog->accept();
        else
            dialog->reject();
    });
    QCOMPARE(windows().chooseQuoteUser(kRoom, m_page.get()), answer);
    QCOMPARE(seen.className, QStringLiteral("SelQuoteUserDlg"));
    QCOMPARE(seen.parent, m_page.get());
}

void tst_KXSessionPageWindows::quoteWindow()
{
    // The window has m_page as its parent but is owned here. Deleting a child takes it off its
    // parent's list, and this happens at the end of the test while m_page still exists, so it is
    // not deleted twice.
    std::unique_ptr<QWidget> made(windows().makeQuoteWindow(kRoom, m_page.get()));
    auto *quote = qobject_cast<QuoteWnd *>(made.get());
    QVERIFY(quote);
    QVERIFY(quote->windowFlags().testFlag(Qt::Popup));
    // The page listens by name: the window must carry that signal.
    QSignalSpy picked(quote, SIGNAL(sgSelInquiry(QString)));
    // The spy was built from the signature as text, so it is valid only if the class declares
    // sgSelInquiry(QString) spelled just so. Renaming the signal would still compile and would
    // show up here.
    QVERIFY(picked.isValid());
    // Two inquiries go in, and the list must then hold exactly two entries.
    windows().fillQuoteWindow(quote, {inquiry(QStringLiteral("q1")), inquiry(QStringLiteral("q2"))});
    auto *list = quote->findChild<QListWidget *>(QStringLiteral("listWidget"));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    // Another kind of window is left alone.
    QWidget other;
    // There is no result to compare; the step passes if the call returns normally with a widget of
    // another class.
    windows().fillQuoteWindow(&other, {inquiry(QStringLiteral("q3"))});
}

void tst_KXSessionPageWindows::groupChatUsers_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void tst_KXSessionPageWindows::groupChatUsers()
{
    QFETCH(bool, accepted);
    SeenDialog seen;
    QString address;
    whenModal(seen, [&](QDialog *dialog) {
        KXRecordingBrowserView *view = nullptr;
        // The view is asked for anew at each poll, as the dialog may make it only after it is up.
        // Waiting for the first load makes sure there is an address to check and a view to send
        // to.
        const bool loaded = QTest::qWaitFor([&] {
            view = m_runtime->lastView();
            return view && view->isCreated() && !view->loads().isEmpty();
        });
        // Fully decoded, so that the Chinese group name can be searched for as plain text and not
        // in percent-encoded form.
        if (loaded)
            address = view->loads().first().toString(QUrl::FullyDecoded);
        if (!loaded || !accepted) {
            dialog->reject();
            return;
        }
        // One user has group 0 and one group 15; both must come back, by buId only and in this
        // order: 201, 202.
        const QVariantList users{QVariantMap{{"grpId", 0}, {"buId", "201"}}, QVariantMap{{"grpId", 15}, {"buId", "202"}}};
        // Plays the page's part. Nothing here calls accept(), so this message alone must close the
        // dialog as accepted. The blanks around the title are there to show that it comes back
        // trimmed.
        const QVariantMap message{{QStringLiteral("type"), QStringLiteral("onGetSelectedUsers")},
                                  {QStringLiteral("params"), QVariantMap{{"users", users}, {"title", " 刹车片 "}}}};
        view->sendMessage(QString::fromUtf8(QJsonDocument::fromVariant(message).toJson(QJsonDocument::Compact)));
    });
    QStringList userIds;
    QString title;
    // The group number 15 and the name given here must both turn up in the address the dialog
    // loads, and that is checked for the cancelled row too.
    QCOMPARE(windows().chooseGroupChatUsers(m_page.get(), {QStringLiteral("100"), QStringLiteral("21")}, 15,
                                            QStringLiteral("甲-乙"), userIds, title),
             accepted);
    QCOMPARE(seen.className, QStringLiteral("SelectUsersDlg"));
    QCOMPARE(seen.parent, m_page.get());
    QVERIFY2(address.contains(QLatin1String("type=11")), qPrintable(address));
    QVERIFY2(address.contains(QLatin1String("grpId=15")), qPrintable(address));
    QVERIFY2(address.contains(QStringLiteral("甲-乙")), qPrintable(address));
    QCOMPARE(userIds, accepted ? QStringList({QStringLiteral("201"), QStringLiteral("202")}) : QStringList());
    QCOMPARE(title, accepted ? QStringLiteral("刹车片") : QString());
}

void tst_KXSessionPageWindows::chatTitle_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void tst_KXSessionPageWindows::chatTitle()
{
    QFETCH(bool, accepted);
    SeenDialog seen;
    QString preset;
    QString okText;
    whenModal(seen, [&](QDialog *dialog) {
        auto *theme = qobject_cast<ChatThemeDlg *>(dialog);
        if (!theme) {
            dialog->reject();
            return;
        }
        // Read before anything is typed, because the edit must open with the old title that was
        // passed in.
        preset = theme->themeEdit()->text();
        okText = theme->okButton()->text();
        if (!accepted) {
            // Clicks the real buttons instead of calling reject() or accept(), so their
            // connections are tested as well.
            theme->cancelButton()->click();
            return;
        }
        theme->themeEdit()->setText(QStringLiteral("新主题"));
        theme->okButton()->click();
    });
    QString title;
    QCOMPARE(windows().editChatTitle(m_page.get(), QStringLiteral("旧主题"), title), accepted);
    QCOMPARE(seen.className, QStringLiteral("ChatThemeDlg"));
    QCOMPARE(seen.parent, m_page.get());
    QCOMPARE(seen.title, QStringLiteral("编辑聊天主题"));
    QCOMPARE(preset, QStringLiteral("旧主题"));
    QCOMPARE(okText, QStringLiteral("确定"));
    // After a cancel the output stays empty; the old title is not handed back in its place.
    QCOMPARE(title, accepted ? QStringLiteral("新主题") : QString());
}

void tst_KXSessionPageWindows::refreshMembers()
{
    ChatRoomWidget panel;
    // Finds the first label starting with the member heading, whether or not a count follows it,
    // and gives an empty string if there is none. The same lookup thus works before and after the
    // refresh.
    auto memberTitle = [&panel] {
        for (QLabel *label : panel.findChildren<QLabel *>()) {
            if (label->text().startsWith(QStringLiteral("聊天成员")))
                return label->text();
        }
        return QString();
    };
    QCOMPARE(memberTitle(), QStringLiteral("聊天成员"));
    windows().refreshMembers(&panel, kRoom);
    // The 3 stands for members 100, 21 and 22, added to the room in initTestCase.
    QCOMPARE(memberTitle(), QStringLiteral("聊天成员(3)"));
    // Any other panel is left alone.
    QWidget other;
    windows().refreshMembers(&other, kRoom);
}

QTEST_MAIN(tst_KXSessionPageWindows)
#include "tst_KXSessionPageWindows.moc"
