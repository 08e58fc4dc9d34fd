/*
 * Tests the dialog behind the group notices in its three modes: 0 is an invitation to a group, 1
 * an agreement to accept, 2 an announcement. Apart from the last test, they build the dialog
 * directly, answer its requests from the fake and watch when OK is on, which agreement is offered
 * and what is asked of the server. The last one takes the whole way: openBusinessGroupNotice()
 * gets the real dialog from the installed RealDialogs, wrapped so that OK is pressed by itself,
 * and acceptance and join follow. init() restores one agreement text and empties the shared
 * records; other replies are set by the tests that need them.
 */
#include "business/organisations/BusiGroupDlg.h"

#include "business/messages/BusiGroupNoticeActions.h"
#include "business/messages/INoticeWindows.h"
#include "business/organisations/GroupYellowPage.h"
#include "business/services/PushMessage.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CSanitizedTextView.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace KXContactsTestRig;

namespace {

const QString kDetail = QStringLiteral("/trv2/gis001");
const QString kLatest = QStringLiteral("/trv2/grpagree006");
const QString kAgreement = QStringLiteral("/trv2/grpagree003");
// Has no route in these tests; it is here to check that the dialog does not ask for the
// announcement itself.
const QString kAnnouncement = QStringLiteral("/trv2/grpad307");
const QString kAccept = QStringLiteral("/trv2/grpagree007");
const QString kJoin = QStringLiteral("/trv2/gis016");

// Scripts, event handlers, a frame, a picture and a link: none may do anything.
const QString kHostile = QStringLiteral(
        "<script>document.title='x'</script><p onclick=\"steal()\">欢迎<img src=x onerror=\"steal()\"></p>"
        "<iframe src=\"http://127.0.0.1:1/\">框</iframe><a href=\"javascript:steal()\">入群</a>");

QString ok(const QJsonValue &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// The record is that of group 4, the one notice() names. The type decides about roles and
// agreements, and the introduction ends up in the yellow page of an invitation.
QString detail(int type, const QString &introduction = QString())
{
    return ok(QJsonObject{{QStringLiteral("grpInfo"), QJsonObject{{QStringLiteral("id"), 4},
                                                                  {QStringLiteral("grpName"), QStringLiteral("群4")},
                                                                  {QStringLiteral("type"), type},
                                                                  {QStringLiteral("introduction"), introduction}}}});
}

// Title and text carry the id, so a test can see which agreement is on view: 9 gives 协议9 and 条款9.
// Type 1 is for buyers, 2 for sellers and 0 for all members.
QJsonObject agreement(int id, int type)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), QStringLiteral("协议%1").arg(id)},
            {QStringLiteral("type"), type},
            {QStringLiteral("content"), QStringLiteral("<p>条款%1</p>").arg(id)}};
}

// The dialog builds its own texts from these values: title and organName make the heading 汽配联盟-顺达
// 邀请你加入该群, and the title alone makes the link 《汽配联盟成员协议》.
PushMessage notice()
{
    PushMessage message;
    message.title = QStringLiteral("汽配联盟");
    message.params = {{QStringLiteral("grpId"), 4},
                      {QStringLiteral("organName"), QStringLiteral("顺达")},
                      {QStringLiteral("noticeId"), 12}};
    return message;
}

// Presses OK once the dialog's own loop runs; the result of exec().
int pressOk(BusiGroupDlg &dialog)
{
    // Has to be queued before exec(), which blocks until the dialog closes. OK must be enabled by
    // then: a click on a disabled button does nothing, and exec() would not return.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.pushButtonOk->click(); });
    return dialog.exec();
}

// Measured against the whole dialog, which need not be on screen. A widget on a page of the stack
// that is not the current one counts as hidden.
bool shown(QWidget *widget, BusiGroupDlg &dialog)
{
    return widget->isVisibleTo(&dialog);
}

// The first check shows that the readable text survived, the word list that the markup has left
// the document and is not merely out of sight. A failed check ends only this helper; the calling
// test goes on, with the failure counted.
void checkInert(CSanitizedTextView *view, const QString &text)
{
    QCOMPARE(view->toPlainText(), text);
    const QString html = view->toHtml();
    for (const char *word : {"script", "iframe", "onerror", "onclick", "steal", "<img", "href"})
        QVERIFY2(!html.contains(QLatin1String(word), Qt::CaseInsensitive), word);
}

// The real dialog as the notice actions drive it, with OK pressed once it
// is on (and, when awaited, once the agreement is offered).
class PressedDialog : public IBusiGroupDialog
{
public:
    // The dialog is built right here, so an invitation starts its reads before exec() is called.
    PressedDialog(const PushMessage &notice, int mode, bool handled, bool awaitAgreement)
        : m_dialog(notice, mode, handled)
        , m_awaitAgreement(awaitAgreement)
    {
    }
    // Everything but exec() is passed straight on, so the caller gets the real role and the real
    // state of the agreement row after OK.
    void setAgreementId(int id) override { m_dialog.setAgreementId(id); }
    void loadAgreement() override { m_dialog.loadAgreement(); }
    void showAnnouncement(const BusiGroupAd &announcement) override { m_dialog.showAnnouncement(announcement); }
    int getSelectedRole() const override { return m_dialog.getSelectedRole(); }
    bool agreementRowShown() const override { return m_dialog.agreementRowShown(); }
    int exec() override
    {
        // Looks every 10 ms whether OK can be pressed, since the answers it depends on come in
        // while exec() is running. The timer ends with this function. If OK stays off, or an
        // awaited agreement is not offered, exec() does not return, so awaitAgreement may be true
        // only for a group that offers one.
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, &m_dialog, [this] {
            if (m_dialog.pushButtonOk->isEnabled() && (!m_awaitAgreement || m_dialog.agreementRowShown()))
                m_dialog.pushButtonOk->click();
        });
        press.start(10);
        return m_dialog.exec();
    }

private:
    BusiGroupDlg m_dialog;
    bool m_awaitAgreement;
};

// Hands out a PressedDialog wherever a notice asks for its dialog. It is installed for exactly as
// long as it lives, and its destructor clears the installation, so there should be one at a time
// and it has to outlive the handling of the notice.
class RealDialogs : public INoticeWindows
{
public:
    explicit RealDialogs(bool awaitAgreement)
        : m_awaitAgreement(awaitAgreement)
    {
        INoticeWindows::install(this);
    }
    ~RealDialogs() override { INoticeWindows::install(nullptr); }
    // The caller owns the dialog. The parent passed in is not used, so the unique_ptr alone
    // decides when it is deleted.
    std::unique_ptr<IBusiGroupDialog> makeBusiGroupDialog(const PushMessage &notice, int mode, bool handled,
                                                          QWidget *) override
    {
        return std::make_unique<PressedDialog>(notice, mode, handled, m_awaitAgreement);
    }

private:
    // The same for each dialog made here, so one RealDialogs fits either groups that offer an
    // agreement or groups that do not.
    bool m_awaitAgreement;
};

} // namespace

class tst_BusiGroupDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void invitation_data();
    void invitation();
    void agreementLink();
    void agreementNotice();
    void deletedAgreement();
    void failedAgreementsHoldOk_data();
    void failedAgreementsHoldOk();
    void announcement();
    void hostileTextsAreInert();
    void invitationAgreementBeforeTheJoin_data();
    void invitationAgreementBeforeTheJoin();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Collects the texts of message boxes for all tests, which is why init() clears them.
    KXBoxAnswerer *m_boxes = nullptr;
};

void tst_BusiGroupDlg::initTestCase()
{
    start(m_dir, m_fake);
    setLogin(QStringLiteral("4"), 1, QString());
    m_boxes = new KXBoxAnswerer(this);
}

void tst_BusiGroupDlg::init()
{
    m_boxes->texts.clear();
    // The only reply common to all tests. Routes for the details and the agreement list keep what
    // an earlier test set, so a test whose dialog reads them has to set its own.
    QVERIFY(m_fake.setRoute(kAgreement, KXJsonApiFake::Json,
                            ok(QJsonObject{{QStringLiteral("grpAgreement"), agreement(9, 1)}})));
    QVERIFY(m_fake.reset());
}

void tst_BusiGroupDlg::invitation_data()
{
    QTest::addColumn<int>("groupType");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("role"); // 0: none chosen
    QTest::addColumn<QJsonArray>("agreements");
    QTest::addColumn<bool>("roleRow");
    QTest::addColumn<int>("offered"); // agreement behind the link, 0: no link
    QTest::addColumn<bool>("okEnabled");

    const QJsonArray buyerOnly{agreement(5, 1)};
    // In a group with roles OK needs a role first, whether or not there is an agreement for it.
    QTest::newRow("roles, nothing chosen") << 0 << false << 0 << buyerOnly << true << 0 << false;
    QTest::newRow("roles, buyer with its agreement") << 0 << false << 1 << buyerOnly << true << 5 << true;
    QTest::newRow("roles, seller without one") << 0 << false << 2 << buyerOnly << true << 0 << true;
    // Stricter than the search dialog, which offers an all-member agreement to a buyer too: here a
    // role gets only an agreement of its own type. OK works all the same, with nothing to accept.
    QTest::newRow("roles, an all-member agreement is not a role's")
            << 0 << false << 1 << QJsonArray{agreement(6, 0)} << true << 0 << true;
    // A handled invitation can still be read, with role and agreement link in place, but OK stays
    // off.
    QTest::newRow("already handled") << 0 << true << 1 << buyerOnly << true << 5 << false;
    // The first of the list counts, so 8 is offered although its type is that of a seller's
    // agreement.
    QTest::newRow("one agreement for all") << 1 << false << 0 << QJsonArray{agreement(8, 2), agreement(5, 1)}
                                           << false << 8 << true;
    QTest::newRow("no roles, no agreement") << 2 << false << 0 << buyerOnly << false << 0 << true;
}

void tst_BusiGroupDlg::invitation()
{
    QFETCH(int, groupType);
    QFETCH(bool, handled);
    QFETCH(int, role);
    QFETCH(QJsonArray, agreements);
    QFETCH(bool, roleRow);
    QFETCH(int, offered);
    QFETCH(bool, okEnabled);
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(groupType)));
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Json,
                            ok(QJsonObject{{QStringLiteral("grpAgreements"), agreements}})));

    BusiGroupDlg dialog(notice(), 0, handled);
    // No answer is in yet, so OK is off, while the heading and the window title already stand
    // because they come from the notice.
    QVERIFY(!dialog.pushButtonOk->isEnabled());
    QCOMPARE(dialog.labelTitle->text(), QStringLiteral("汽配联盟-顺达 邀请你加入该群"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("dialogbase_titleText"))->text(), QStringLiteral("汽配联盟"));
    settle();
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDetail).first().value("grpId").toInt(), 4);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kLatest).first().value("grpId").toInt(), 4);
    // The role is chosen after the agreements have arrived; agreementLink() covers the other
    // order.
    if (role != 0)
        (role == 1 ? dialog.radioButtonBuyer : dialog.radioButtonSeller)->click();

    QCOMPARE(shown(dialog.widgetRole, dialog), roleRow);
    QCOMPARE(shown(dialog.widgetAgreement, dialog), offered != 0);
    QCOMPARE(dialog.pushButtonOk->isEnabled(), okEnabled);
    QCOMPARE(dialog.pushButtonOk->text(), handled ? QStringLiteral("已同意") : QStringLiteral("同意"));
    QCOMPARE(dialog.pushButtonAgreement->text(), QStringLiteral("《汽配联盟成员协议》"));

    if (offered != 0) {
        dialog.pushButtonAgreement->click();
        settle();
        // The sent id tells which agreement is behind the link, since the reply is agreement 9
        // whatever is asked for.
        QCOMPARE(KXApiTestTools::sentParams(m_fake, kAgreement).last(), QVariantMap({{"grpId", 4}, {"id", offered}}));
        QCOMPARE(dialog.stackedWidget->currentIndex(), 1);
        // While the text is on view OK and the line are hidden. The way back must show OK again in
        // the state it had before.
        QVERIFY(!shown(dialog.pushButtonOk, dialog));
        QVERIFY(!shown(dialog.line, dialog));
        dialog.pushButtonBack->click();
        QCOMPARE(dialog.stackedWidget->currentIndex(), 0);
        QVERIFY(shown(dialog.pushButtonOk, dialog));
        QCOMPARE(dialog.pushButtonOk->isEnabled(), okEnabled);
    }
    // pressOk() would wait forever on a disabled OK, so the rows without it stop here.
    if (okEnabled) {
        QCOMPARE(pressOk(dialog), int(QDialog::Accepted));
        // Role and agreement row must still be readable once exec() has closed the dialog. Without
        // a choice of role the result is 0.
        QCOMPARE(dialog.getSelectedRole(), role);
        QCOMPARE(dialog.agreementRowShown(), offered != 0);
    }
}

void tst_BusiGroupDlg::agreementLink()
{
    // A role picked before the agreements arrived: the link waits for the
    // next change of role.
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(0)));
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Hang,
                            ok(QJsonObject{{QStringLiteral("grpAgreements"), QJsonArray{agreement(5, 1)}}}), 1));
    BusiGroupDlg dialog(notice(), 0, false);
    // The click has to fall between the request and its answer, so this waits for the request
    // alone.
    QTRY_COMPARE(m_fake.requests(kLatest).size(), 1);
    dialog.radioButtonBuyer->click();
    settle();
    QVERIFY(!shown(dialog.widgetAgreement, dialog));
    // Buyer is already chosen, so a change of role needs the detour over seller, for whom there is
    // no agreement here.
    dialog.radioButtonSeller->click();
    dialog.radioButtonBuyer->click();
    QVERIFY(shown(dialog.widgetAgreement, dialog));
}

void tst_BusiGroupDlg::agreementNotice()
{
    for (const bool handled : {false, true}) {
        BusiGroupDlg dialog(notice(), 1, handled);
        // The id must be set before loadAgreement(), which sends it along with the grpId of the
        // notice.
        dialog.setAgreementId(9);
        dialog.loadAgreement();
        settle();
        QCOMPARE(KXApiTestTools::sentParams(m_fake, kAgreement).last(), QVariantMap({{"grpId", 4}, {"id", 9}}));
        QCOMPARE(dialog.stackedWidget->currentIndex(), 1);
        // In this mode no invitation lies behind the text, so there is nothing to go back to.
        QVERIFY(!shown(dialog.pushButtonBack, dialog));
        QCOMPARE(dialog.labelAgreementTitle->text(), QStringLiteral("协议9"));
        QCOMPARE(dialog.frameAgreementContent->toPlainText(), QStringLiteral("条款9"));
        QCOMPARE(dialog.pushButtonOk->isEnabled(), !handled);
        // A handled agreement has its OK off, so only the other one can be closed through
        // pressOk().
        if (!handled)
            QCOMPARE(pressOk(dialog), int(QDialog::Accepted));
        else
            QCOMPARE(dialog.pushButtonOk->text(), QStringLiteral("已同意"));
    }
    // Holds for both rounds together, as the record is not emptied between them: this mode needs
    // the text of the agreement and not the group.
    QVERIFY(m_fake.requests(kDetail).isEmpty());
}

void tst_BusiGroupDlg::deletedAgreement()
{
    // Only a read that worked and brought no agreement says it is gone.
    QVERIFY(m_fake.setRoute(kAgreement, KXJsonApiFake::Json,
                            ok(QJsonObject{{QStringLiteral("grpAgreement"), QJsonObject()}})));
    BusiGroupDlg dialog(notice(), 1, false);
    dialog.setAgreementId(9);
    dialog.loadAgreement();
    settle();
    QCOMPARE(m_boxes->texts, QStringList({"协议已被删除！"}));
    // With no text there is nothing to accept, so OK stays off after the box.
    QVERIFY(!dialog.pushButtonOk->isEnabled());
    QVERIFY(dialog.frameAgreementContent->toPlainText().isEmpty());
}

void tst_BusiGroupDlg::failedAgreementsHoldOk_data()
{
    QTest::addColumn<int>("mode"); // 0: invitation (the group's agreements), 1: an agreement's text
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    const QString failed = QStringLiteral("成员协议加载失败：");
    const QString silent = QStringLiteral("服务器没有应答，请检查网络。");
    QTest::newRow("invitation, no answer") << 0 << KXJsonApiFake::Hang << QString() << failed + silent;
    QTest::newRow("invitation, refused") << 0 << KXJsonApiFake::Json << refused(QStringLiteral("系统繁忙"))
                                         << failed + QStringLiteral("系统繁忙");
    QTest::newRow("agreement, no answer") << 1 << KXJsonApiFake::Hang << QString() << failed + silent;
    QTest::newRow("agreement, refused") << 1 << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("404"))
                                        << failed + QStringLiteral("失败");
}

// OK accepts an agreement: it is off while what it accepts is read, and a
// read that failed says so in the dialog and keeps it off until a read works.
void tst_BusiGroupDlg::failedAgreementsHoldOk()
{
    QFETCH(int, mode);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);
    const KXApiTestTools::OneAttempt quick(true);
    // The read that OK depends on differs by mode: the group's list of agreements for an
    // invitation, the text itself for an agreement notice. That is the one made to fail.
    const QString path = mode == 0 ? kLatest : kAgreement;
    // Type 1, so that a list which does arrive offers its agreement without a choice of role. Only
    // mode 0 reads this.
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(1)));
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    BusiGroupDlg dialog(notice(), mode, false);
    if (mode == 1) {
        dialog.setAgreementId(9);
        dialog.loadAgreement();
    }
    // The request is out but has not failed yet; OK must be off already at this point.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(!dialog.pushButtonOk->isEnabled());
    CReadFailedLine *line = nullptr;
    // The dialog can hold several such lines, as the yellow page has one of its own. The lambda
    // picks the one that is visible and is called again until the failure has come in.
    QTRY_VERIFY((line = [&dialog]() -> CReadFailedLine * {
                     for (CReadFailedLine *each : dialog.findChildren<CReadFailedLine *>())
                         if (each->isVisibleTo(&dialog))
                             return each;
                     return nullptr;
                 }()));
    QCOMPARE(line->text(), text);
    QVERIFY(!dialog.pushButtonOk->isEnabled());
    QVERIFY(!dialog.agreementRowShown());
    QCOMPARE(m_boxes->texts, QStringList());

    // The good reply has to be in place before the retry button is clicked, as the click asks the
    // same path again.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            mode == 0 ? ok(QJsonObject{{QStringLiteral("grpAgreements"), QJsonArray{agreement(5, 1)}}})
                                      : ok(QJsonObject{{QStringLiteral("grpAgreement"), agreement(9, 1)}})));
    line->retryButton()->click();
    QTRY_VERIFY(dialog.pushButtonOk->isEnabled());
    QVERIFY(!line->isVisibleTo(&dialog));
    // After the retry an invitation shows its agreement link, and an agreement notice shows the
    // text itself.
    if (mode == 0)
        QVERIFY(dialog.agreementRowShown());
    else
        QCOMPARE(dialog.frameAgreementContent->toPlainText(), QStringLiteral("条款9"));
}

// The notice actions fetch the announcement and hand it in: the dialog shows
// it without asking the server.
void tst_BusiGroupDlg::announcement()
{
    BusiGroupDlg dialog(notice(), 2, false);
    // Page and button text follow from the mode alone and are there before any announcement has
    // been handed in.
    QCOMPARE(dialog.stackedWidget->currentIndex(), 2);
    QCOMPARE(dialog.pushButtonOk->text(), QStringLiteral("关闭"));
    QVERIFY(dialog.labelAnnouncementTitle->text().isEmpty());
    BusiGroupAd fetched;
    fetched.title = QStringLiteral("春节公告");
    fetched.content = QStringLiteral("<b>放假</b>");
    dialog.showAnnouncement(fetched);
    QCOMPARE(dialog.labelAnnouncementTitle->text(), QStringLiteral("春节公告"));
    QCOMPARE(dialog.frameAnnouncementContent->toPlainText(), QStringLiteral("放假"));
    QVERIFY(m_fake.requests(kAnnouncement).isEmpty());
}

// Texts written by other companies are shown as text: nothing runs, nothing
// is fetched, nothing is linked.
void tst_BusiGroupDlg::hostileTextsAreInert()
{
    // The same text is put through the three places that show such content: the group's
    // introduction, an announcement and an agreement.
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(1, kHostile)));
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Json,
                            ok(QJsonObject{{QStringLiteral("grpAgreements"), QJsonArray()}})));
    QVERIFY(m_fake.setRoute(kAgreement, KXJsonApiFake::Json,
                            ok(QJsonObject{{QStringLiteral("grpAgreement"),
                                            QJsonObject{{QStringLiteral("content"), kHostile}}}})));
    // What may be left is the words of the paragraph and of the link. The body of the script, the
    // picture and the 框 inside the frame have to be gone.
    const QString visible = QStringLiteral("欢迎\n入群");

    BusiGroupDlg invitation(notice(), 0, false);
    settle();
    checkInert(invitation.widgetGroupYP->introductionView(), visible);

    BusiGroupDlg announcement(notice(), 2, false);
    BusiGroupAd hostile;
    hostile.content = kHostile;
    announcement.showAnnouncement(hostile);
    checkInert(announcement.frameAnnouncementContent, visible);

    BusiGroupDlg agreementNotice(notice(), 1, false);
    // No id is set and the reply holds nothing but a content. That still counts as an agreement to
    // show, whereas an empty object is taken as a deleted one.
    agreementNotice.loadAgreement();
    settle();
    checkInert(agreementNotice.frameAgreementContent, visible);
    // Only the back end was asked for anything.
    for (const KXJsonApiFake::Request &request : m_fake.requests())
        QVERIFY2(request.path.startsWith(QLatin1String("/trv2/")), qPrintable(request.path));
}

void tst_BusiGroupDlg::invitationAgreementBeforeTheJoin_data()
{
    QTest::addColumn<bool>("agreementShown");
    QTest::addColumn<QString>("agreementReply");
    // accepts and joins are the numbers of requests that reach the server, told the texts of the
    // boxes in order.
    QTest::addColumn<int>("accepts");
    QTest::addColumn<int>("joins");
    QTest::addColumn<QStringList>("told");
    const QString refused = KXApiTestTools::reply(QStringLiteral("500"));
    QTest::newRow("agreement taken, then joined") << true << KXApiTestTools::reply(QStringLiteral("200")) << 1 << 1
                                                  << QStringList({"加入汽配联盟成功！"});
    // A join on terms the server did not take is never sent, and not shown as one.
    QTest::newRow("agreement refused: no join") << true << refused << 1 << 0
                                                << QStringList({"同意成员协议失败，未提交加群申请"});
    // OK accepted no agreement: the join goes alone, whatever the agreement
    // call would have answered.
    QTest::newRow("no agreement shown: the join alone") << false << refused << 0 << 1
                                                        << QStringList({"加入汽配联盟成功！"});
}

// OK on an invitation that showed the group's agreement accepts it and
// joins: in that order, the join only once the server took the agreement.
void tst_BusiGroupDlg::invitationAgreementBeforeTheJoin()
{
    QFETCH(bool, agreementShown);
    QFETCH(QString, agreementReply);
    QFETCH(int, accepts);
    QFETCH(int, joins);
    QFETCH(QStringList, told);
    // A group of type 1 offers its first agreement; one of type 2 none.
    QVERIFY(m_fake.setRoute(kDetail, KXJsonApiFake::Json, detail(agreementShown ? 1 : 2)));
    // The list fits the type set above: agreement 5 for the group that offers one, and an empty
    // list for the group that does not.
    QVERIFY(m_fake.setRoute(kLatest, KXJsonApiFake::Json,
                            ok(QJsonObject{{QStringLiteral("grpAgreements"),
                                            agreementShown ? QJsonArray{agreement(5, 1)} : QJsonArray()}})));
    QVERIFY(m_fake.setRoute(kAccept, KXJsonApiFake::Json, agreementReply));
    QVERIFY(m_fake.setRoute(kJoin, KXJsonApiFake::Json, ok(QJsonObject{{QStringLiteral("status"), 1}})));
    // Must be installed before the notice is opened. It waits for an agreement only in the rows
    // that offer one; otherwise the dialog would not close.
    RealDialogs dialogs(agreementShown);
    PushMessage invitation = notice();
    // The name of the data row makes the seq different in each row, so no two rows open the same
    // notice.
    invitation.seq = QStringLiteral("seq-invitation-") + QLatin1String(QTest::currentDataTag());
    invitation.busiType = QStringLiteral("8002");
    invitation.noticeType = 200;
    openBusinessGroupNotice(invitation, nullptr);
    // Waits for the expected box, then lets things settle and compares again, so that a second box
    // coming later would be noticed.
    QTRY_COMPARE(m_boxes->texts, told);
    settle();
    QCOMPARE(m_boxes->texts, told);
    QCOMPARE(m_fake.requests(kAccept).size(), accepts);
    QCOMPARE(m_fake.requests(kJoin).size(), joins);
    // Only the first row gets here. Its counts were just checked to be 1 each, so both positions
    // are found, neither stays at -1, and the comparison really tells the order.
    if (accepts && joins) {
        const QList<KXJsonApiFake::Request> sent = m_fake.requests();
        int accept = -1;
        int join = -1;
        for (int i = 0; i < sent.size(); ++i) {
            if (sent.at(i).path == kAccept)
                accept = i;
            else if (sent.at(i).path == kJoin)
                join = i;
        }
        QVERIFY(accept < join);
    }
}

// Brings its own main(), so these tests run as a separate program and share no state with those of
// the search dialog.
QTEST_MAIN(tst_BusiGroupDlg)
#include "tst_BusiGroupDlg.moc"
