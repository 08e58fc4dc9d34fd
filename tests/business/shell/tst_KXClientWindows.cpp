/*
 * Checks that the windows installed for the client are the ones the contacts, notice and
 * organisation areas really get through their interfaces. pages() compares the class of each
 * created page, and dialogs() triggers an action and compares the names of the dialogs that the
 * box answerer recorded. initTestCase starts the rig with the fake server, sets the answers for
 * boxes and dialogs and installs the windows, all of which has to be done before a test asks for a
 * window.
 */
#include "business/contacts/IContactsWindows.h"
#include "business/messages/DealMsgItemWidget.h"
#include "business/messages/INoticeWindows.h"
#include "business/organisations/CFriendAlliancePage.h"
#include "business/organisations/COrganizationPage.h"
#include "business/services/PushMessage.h"
#include "business/shell/KXClientMainWindowParts.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The client hands each area the windows of the others: the pages and
// dialogs that one area opens are the real ones of the area that owns them.
class tst_KXClientWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void dialogs_data();
    void dialogs();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Owned by this test object through its parent; there is nothing to delete.
    KXBoxAnswerer *m_boxes = nullptr;
};

void tst_KXClientWindows::initTestCase()
{
    KXContactsTestRig::start(m_dir, m_fake);
    KXContactsTestRig::setLogin(QStringLiteral("4"), 1, QString());
    m_boxes = new KXBoxAnswerer(this);
    // The answers are given by button name. Without them a modal dialog would wait for a click and
    // the test would not get past exec().
    m_boxes->setAnswer(QStringLiteral("msgBox_btnYes"));
    m_boxes->setDialogAnswer(QStringLiteral("dialogbase_btnClose"));
    KXClientMainWindowParts::installWindows();
}

void tst_KXClientWindows::pages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");

    // Both group pages have the same class, so only the title tells them apart.
    QTest::newRow("managed groups") << int(IContactsWindows::Page::ManagedGroups) << "CFriendAlliancePage"
                                    << "我管理的群";
    QTest::newRow("joined groups") << int(IContactsWindows::Page::JoinedGroups) << "CFriendAlliancePage"
                                   << "我加入的群";
    // The empty title is not compared: this page is not a CFriendAlliancePage, and the title check
    // is skipped.
    QTest::newRow("organisation") << int(IContactsWindows::Page::Organisation) << "COrganizationPage" << "";
}

void tst_KXClientWindows::pages()
{
    QFETCH(int, page);
    QFETCH(QString, className);
    QFETCH(QString, title);
    // The page is made without a parent, so the smart pointer is what deletes it.
    std::unique_ptr<QWidget> made(IContactsWindows::current()->createPage(IContactsWindows::Page(page)));
    // The class name comes from the object itself, so a different widget behind the same interface
    // would fail here.
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), className);
    if (auto *groups = qobject_cast<CFriendAlliancePage *>(made.get())) {
        groups->InitBusinessGroupPage(); // the title tells the page's kind
        QCOMPARE(groups->title()->text(), title);
        KXContactsTestRig::settle();
    }
}

// The action picks the branch in dialogs(). A name that matches no branch opens nothing and fails
// at the last comparison, because the recorded list stays empty.
void tst_KXClientWindows::dialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("contacts: organisation details") << "contactsDetails" << "CDetailsPage";
    // The same dialog as in the row before, but asked for through the notice interface, so both
    // areas have to lead to it.
    QTest::newRow("notice: organisation details") << "noticeDetails" << "CDetailsPage";
    QTest::newRow("notice: business group") << "busiGroup" << "BusiGroupDlg";
    QTest::newRow("contacts: staff") << "staff" << "CChooseobjecterPage";
    QTest::newRow("contacts: payment accounts") << "payAccounts" << "PayAccountDlg";
    QTest::newRow("organisation: move group") << "moveGroup" << "FriendTypePage";
    QTest::newRow("organisation: tags") << "tags" << "CTagPage";
    QTest::newRow("trade card: apply to join") << "applyJoin" << "ApplyJoinChatDlg";
}

// Each window is closed by its close button as it comes up; the
// confirmation before moving a friend is answered yes.
void tst_KXClientWindows::dialogs()
{
    QFETCH(QString, action);
    QFETCH(QString, dialog);
    // Declared before the pages and cards that take it as parent. They are destroyed first and
    // leave its child list, so it does not delete them again.
    QWidget parent;
    // The answerer is shared by all rows and would still hold the previous row's dialog.
    m_boxes->dialogs.clear();
    if (action == QLatin1String("contactsDetails")) {
        IContactsWindows::showOrganDetails(&parent, 12);
    } else if (action == QLatin1String("noticeDetails")) {
        INoticeWindows::current()->showOrganDetails(12, &parent);
    } else if (action == QLatin1String("busiGroup")) {
        PushMessage notice;
        notice.noticeType = 200;
        // Held by a smart pointer although a parent is passed as well: the dialog ends with this
        // block, while the parent still exists.
        std::unique_ptr<IBusiGroupDialog> made =
                INoticeWindows::current()->makeBusiGroupDialog(notice, INoticeWindows::BusiGroupAgreement, false, &parent);
        QVERIFY(made);
        made->setAgreementId(3);
        QCOMPARE(made->exec(), int(QDialog::Rejected));
        // Closing the dialog chooses no role, which reads as 0.
        QCOMPARE(made->getSelectedRole(), 0);
    } else if (action == QLatin1String("staff")) {
        QCOMPARE(IContactsWindows::current()->chooseStaff(&parent, QStringLiteral("12")), int(QDialog::Rejected));
    } else if (action == QLatin1String("payAccounts")) {
        QCOMPARE(IContactsWindows::current()->showPayAccounts(&parent, 12), int(QDialog::Rejected));
    } else if (action == QLatin1String("moveGroup") || action == QLatin1String("tags")) {
        COrganizationPage page(7, &parent);
        // The slots are called by name as if the button had been clicked. A name that no longer
        // exists makes invokeMethod return false. The call is direct in this thread, so the slot
        // has finished before the page goes.
        QVERIFY(QMetaObject::invokeMethod(&page, action == QLatin1String("tags") ? "onModifyLabelClicked"
                                                                                : "on_pushButtonMove_clicked"));
    } else if (action == QLatin1String("applyJoin")) {
        // The route must be in place before the click, which sends the request. With both values 0
        // in the answer, the card goes on to offer the application dialog.
        QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms012"), KXJsonApiFake::Json,
                                KXApiTestTools::reply("200", QJsonObject{{"exist", 0}, {"applay", 0}})));
        PushMessage notice;
        notice.noticeType = 100;
        notice.params.insert(QStringLiteral("roomId"), QStringLiteral("room-1@muc.example"));
        DealMsgItemWidget card(&parent);
        card.setPushMessage(notice);
        card.pushButtonJoin()->click();
        // The check runs in the background and the prompt follows its answer,
        // while the card still stands; closed without applying, only the
        // check went out.
        QTRY_COMPARE(m_boxes->dialogs, QStringList{dialog});
        QCOMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms012")).size(), 1);
    }
    KXContactsTestRig::settle();
    // The list must hold exactly one name, so a second dialog fails the test just as a missing one
    // does.
    QCOMPARE(m_boxes->dialogs, QStringList{dialog});
}

QTEST_MAIN(tst_KXClientWindows)
#include "tst_KXClientWindows.moc"
