/*
 * Drives the notice card widgets against a fake JSON server and an in-memory store, and checks
 * what the user would see, what was sent and what was stored. The tests build a PushMessage with
 * notice(), file it in the context where a stored notice matters, hand it to a card and read the
 * buttons back as short strings through state(). One rig, one fake server and one scripted
 * application prompt are set up at the start and shared; init() clears their records and the
 * stored notices before each row. Answers arrive asynchronously, so the tests that click wait with
 * QTRY_ checks, and some make the fake hold a reply until release() to examine the card in
 * between.
 */
#include "business/messages/DAKMsgItemWidget.h"
#include "business/conversation/ChatSession.h"
#include "business/messages/DealMsgItemWidget.h"
#include "business/messages/NoticeCardSupport.h"
#include "business/messages/SystemMsgItemWidget.h"
#include "business/messages/ZIBMsgItemWidget.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Second key for "Handled": file() writes under it and storedHandled() reads under it, so the two
// must agree.
const QString kBusiness = QStringLiteral("business");
// Agreeing to and refusing an invitation both send to this route; the "status" parameter tells
// them apart.
const QString kStorePath = QStringLiteral("/trv2/odss007");
// Serves both steps of joining a room: "check" is 1 for the membership question and 3 for the
// application.
const QString kJoinPath = QStringLiteral("/trv2/rms012");
const QString kLong = QString(80, QChar(0x4E2D)); // far wider than any card's content
// Shown whole on the cards; the tests compare content with this constant to know whether the More
// button should be hidden.
const QString kShort = QStringLiteral("已发货");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// Builds a notice in memory only; file() is what stores it. The creation time is fixed so that the
// cards' time labels can be compared with literal text.
PushMessage notice(const QString &busiType, int noticeType, const QString &content, const QVariantMap &params = {})
{
    PushMessage n;
    // Derived from the code alone, so two notices with the same code share a seq. Tests that file
    // several under one code append something to keep them apart.
    n.seq = QStringLiteral("seq-") + busiType;
    n.busiType = busiType;
    // A code that isn't purely a number gives 0 here: "1203" becomes 1203, "INQ_S_001" becomes 0.
    n.busiTypeNo = busiType.toInt();
    n.noticeType = noticeType;
    n.title = QStringLiteral("通知");
    n.content = content;
    n.params = params;
    n.createTime = QDateTime(QDate(2026, 3, 10), QTime(14, 5));
    return n;
}

// Files the notice in the context, with "Handled" when handled >= 0.
void file(PushMessage &n, int handled)
{
    // The seq is the key under which the message is stored and found again, so any change to n.seq
    // must come before this call.
    KXMessage message;
    message.setID(n.seq);
    message.setType(23);
    // Written for 1 (agreed) and 2 (refused); with 0 the field stays absent, which storedHandled()
    // reads as 0, an open invitation.
    if (handled > 0)
        message.setExtendParam(QStringLiteral("Handled"), handled, kBusiness);
    context()->OnAddNotifyMessage(message);
    // Ties the notice to its stored message, which is why n is taken by reference. It has to
    // follow the adding, or there would be nothing to look up.
    n.sourceMessage = context()->GetNotifyMessage(n.seq);
}

// Sums up a button in one string: "-" when hidden, its text when usable, the text plus " (off)"
// when disabled. It asks isHidden() and not isVisible(), because the cards are never shown on
// screen and isVisible() would be false for every button.
QString state(const QPushButton *button)
{
    if (button->isHidden())
        return QStringLiteral("-");
    return button->text() + (button->isEnabled() ? QString() : QStringLiteral(" (off)"));
}

// Reads the answer from the persistence rows and not from the message object in the context, so a
// change made only in memory doesn't count. The cast relies on the rig having installed
// KXMemoryPersistence.
int storedHandled(const QString &seq)
{
    auto *store = static_cast<KXMemoryPersistence *>(KXPlatform::instance()->getDataPersistence());
    KXMessage stored;
    stored.loadMap(store->messageRows().value(seq));
    return stored.getExtendParam(QStringLiteral("Handled"), kBusiness).toInt();
}

} // namespace

// QtTest runs the private slots as tests in the order declared and takes the rows for a slot from
// its namesake ending in _data. shownRoom() is a plain member, so it isn't run as a test.
class tst_NoticeCards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void systemCard_data();
    void systemCard();
    void foldedWidthsFollowTheAnswer();
    void invitationAnswer_data();
    void invitationAnswer();
    void invitationAnswerHeld_data();
    void invitationAnswerHeld();
    void familyAndPaymentCards_data();
    void familyAndPaymentCards();
    void serverTextIsShownAsText();
    void tradeCardButtons_data();
    void tradeCardButtons();
    void tradeCardJoin_data();
    void tradeCardJoin();
    void tradeCardJoinDoesNotWaitForTheServer();
    void tradeCardJoinWithoutOwnAccount();
    void tradeCardJoinAnswerAfterRebind_data();
    void tradeCardJoinAnswerAfterRebind();
    void tradeCardGoneWhilePhoneShown();
    void iconDownloads_data();
    void iconDownloads();

private:
    bool shownRoom(const QString &room) const;

    // Declared before the rig that works in it: members are destroyed in reverse order, so the
    // folder outlasts the rig.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
    // The alreadyApplied flag of each prompt, in the order they came up; an empty list means that
    // nobody was asked.
    QList<bool> m_prompts;
    // What the prompt returns. init() doesn't reset it, so a test that depends on the answer must
    // set it before clicking.
    bool m_promptAnswer = false;
    QString m_applyReply; // the application's reply, routed once the prompt is answered
};

// Looks through the events recorded by the shell since init() cleared them, so a room opened by an
// earlier row isn't found.
bool tst_NoticeCards::shownRoom(const QString &room) const
{
    for (const auto &event : m_rig.shell.events()) {
        if (event.first == IChatShell::ShowSession && event.second == room)
            return true;
    }
    return false;
}

void tst_NoticeCards::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    context()->GetMySelf()->setPhone(QStringLiteral("13800000000")); // names the user's file folder
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // Comes after start(), since the address is taken from the running fake.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // Replaces the card's question whether to apply, so no window opens: the flag is recorded and
    // the preset answer returned. The hook is static and captures this, so it serves every trade
    // card made during the run.
    DealMsgItemWidget::setApplyPrompt([this](QWidget *, bool alreadyApplied) {
        m_prompts << alreadyApplied;
        // Check and application use the same route, so its reply is swapped here, after the check
        // was answered and before the application goes out. Setting it earlier would feed the
        // application's reply to the check.
        if (m_promptAnswer)
            m_fake.setRoute(kJoinPath, KXJsonApiFake::Json, m_applyReply);
        return m_promptAnswer;
    });
}

void tst_NoticeCards::init()
{
    // The tests expect exact request counts for a route, which hold only if the requests of the
    // previous row are forgotten.
    QVERIFY(m_fake.reset());
    m_rig.shell.clear();
    m_prompts.clear();
    KXConfiger::instance()->setSingleGroup(QString());
    // A notice left in the context would still be found under its seq by a later row using the
    // same code.
    for (KXMessage *stored : context()->GetAllNotifyMessage())
        context()->OnDelNotifyMessage(stored);
}

// The width column is the pixel width to which the folded text is cut: 340 beside a detail button,
// 380 for the short text beside one, 400 without buttons and 290 for invitations.
void tst_NoticeCards::systemCard_data()
{
    QTest::addColumn<QString>("busiType");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<int>("handled"); // -1: no stored notice
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("agree");
    QTest::addColumn<QString>("refuse");
    QTest::addColumn<bool>("toolTip");

    const QVariantMap url{{"url", "aHR0cHM6Ly9leGFtcGxlLmNvbQ=="}};
    QTest::newRow("web page") << "1203" << url << 0 << kLong << "查看详情" << 340 << "-" << "-" << true;
    // Same code as the row above, but without the "url" parameter there is nothing to open: the
    // detail button goes and the text gets 400 px instead of 340.
    QTest::newRow("web page without address") << "1203" << QVariantMap() << 0 << kLong << "-" << 400 << "-" << "-"
                                              << false;
    QTest::newRow("contacts") << "4001" << QVariantMap() << 0 << kLong << "查看详情" << 340 << "-" << "-" << true;
    QTest::newRow("logistics") << "JSB_LW_002" << QVariantMap() << 0 << kLong << "查看详情" << 340 << "-" << "-"
                               << true;
    QTest::newRow("order") << "YXS_005" << QVariantMap() << 0 << kLong << "查看详情" << 340 << "-" << "-" << true;
    QTest::newRow("short with detail") << "4002" << QVariantMap() << 0 << kShort << "查看详情" << 380 << "-" << "-"
                                       << true;
    QTest::newRow("invitation open") << "11001" << QVariantMap() << 0 << kLong << "-" << 290 << "同意" << "拒绝"
                                     << true;
    // A card built for an invitation already answered still uses 290 px. The 340 px checked in
    // foldedWidthsFollowTheAnswer() apply once the answer is given on the card itself.
    QTest::newRow("invitation agreed") << "11001" << QVariantMap() << 1 << kLong << "-" << 290 << "已同意 (off)"
                                       << "-" << true;
    QTest::newRow("invitation refused") << "11001" << QVariantMap() << 2 << kLong << "-" << 290 << "-"
                                        << "已拒绝 (off)" << true;
    // Never filed, so there is no stored message to record an answer on: neither button is
    // offered, yet the width stays that of an invitation.
    QTest::newRow("invitation not stored") << "11001" << QVariantMap() << -1 << kLong << "-" << 290 << "-" << "-"
                                           << true;
    QTest::newRow("no detail page") << "9001" << QVariantMap() << 0 << kLong << "-" << 400 << "-" << "-" << false;
    QTest::newRow("no detail, short") << "9001" << QVariantMap() << 0 << kShort << "-" << 400 << "-" << "-" << false;
}

void tst_NoticeCards::systemCard()
{
    QFETCH(QString, busiType);
    QFETCH(QVariantMap, params);
    QFETCH(int, handled);
    QFETCH(QString, content);
    QFETCH(QString, detail);
    QFETCH(int, width);
    QFETCH(QString, agree);
    QFETCH(QString, refuse);
    QFETCH(bool, toolTip);

    PushMessage n = notice(busiType, 300, content, params);
    // Filing precedes the card's construction, because the card takes its first button states from
    // the stored notice.
    if (handled >= 0)
        file(n, handled);
    SystemMsgItemWidget card(n);
    QCOMPARE(state(card.pushButtonDetail()), detail);
    QCOMPARE(state(card.pushButtonAgree()), agree);
    QCOMPARE(state(card.pushButtonRefuse()), refuse);
    // The expected text comes from the same helper with the row's width, so this checks which
    // width the card picked, not how the cutting is done.
    QCOMPARE(card.labelContent()->text(), NoticeCardSupport::elided(content, width));
    QCOMPARE(card.pushButtonMore()->isHidden(), content == kShort);
    QCOMPARE(card.labelContent()->toolTip().isEmpty(), !toolTip);
    QCOMPARE(card.labelTime()->text(), QStringLiteral("14:05"));
    QCOMPARE(card.labelTitle()->text(), QStringLiteral("通知"));
    // Height limit of a folded card; unfolding raises it to 200.
    QCOMPARE(card.maximumHeight(), 60);
    QVERIFY(card.pushButtonClose()->isHidden());
}

// Follows one invitation through fold, unfold and answer. The text width, the fold state and the
// height limit don't all change at the same moment, and the checks pin down which moves when.
void tst_NoticeCards::foldedWidthsFollowTheAnswer()
{
    QVERIFY(m_fake.setRoute(kStorePath, KXJsonApiFake::Json, KXApiTestTools::reply("200", QJsonObject())));
    PushMessage n = notice(QStringLiteral("11001"), 300, kLong);
    file(n, 0);
    SystemMsgItemWidget card(n);
    QSignalSpy resized(&card, SIGNAL(sgResize(QWidget *)));
    QPushButton *more = card.pushButtonMore();
    more->click();
    QCOMPARE(more->text(), QStringLiteral("收起<"));
    QCOMPARE(card.labelContent()->text(), kLong);
    QCOMPARE(card.maximumHeight(), 200);
    more->click();
    QCOMPARE(more->text(), QStringLiteral("展开>"));
    QCOMPARE(card.labelContent()->text(), NoticeCardSupport::elided(kLong, 290));
    QCOMPARE(card.maximumHeight(), 60);

    // Agreeing while unfolded shortens the text at once but keeps the fold
    // state until the next press; answered, the card folds to 340 px.
    more->click();
    card.pushButtonAgree()->click();
    // Waits, because the text is cut again only when the server's answer has come back.
    QTRY_COMPARE(card.labelContent()->text(), NoticeCardSupport::elided(kLong, 340));
    QCOMPARE(more->text(), QStringLiteral("收起<"));
    QCOMPARE(card.maximumHeight(), 200);
    more->click();
    QCOMPARE(card.labelContent()->text(), NoticeCardSupport::elided(kLong, 340));
    // One signal for each of the four presses of More; the agreement changes the text without
    // asking for a new size.
    QCOMPARE(resized.count(), 4);
}

// An empty retCode stands for a refused connection. The status sent is 100 for agreeing and 90 for
// refusing, while the stored value is 1 or 2, or 0 when the answer didn't go through.
void tst_NoticeCards::invitationAnswer_data()
{
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("retCode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("agreeState");
    QTest::addColumn<QString>("refuseState");
    QTest::addColumn<int>("handled");

    // Message box texts in the order shown; an empty list demands that no box appears at all.
    QTest::addColumn<QStringList>("told");

    QTest::newRow("agreed") << true << "200" << 100 << "已同意 (off)" << "-" << 1 << QStringList();
    QTest::newRow("refused") << false << "200" << 90 << "-" << "已拒绝 (off)" << 2 << QStringList();
    QTest::newRow("server refuses") << true << "500" << 100 << "同意" << "拒绝" << 0 << QStringList({"失败"});
    QTest::newRow("no connection") << false << "" << 90 << "同意" << "拒绝" << 0
                                   << QStringList({WriteVerdict::noAnswerText()});
}

void tst_NoticeCards::invitationAnswer()
{
    QFETCH(bool, agree);
    QFETCH(QString, retCode);
    QFETCH(int, status);
    QFETCH(QString, agreeState);
    QFETCH(QString, refuseState);
    QFETCH(int, handled);
    QFETCH(QStringList, told);

    // Created before the click so that no box is missed.
    KXBoxAnswerer boxes;
    if (retCode.isEmpty())
        QVERIFY(m_fake.setRoute(kStorePath, KXJsonApiFake::Refuse));
    else
        QVERIFY(m_fake.setRoute(kStorePath, KXJsonApiFake::Json, KXApiTestTools::reply(retCode, QJsonObject())));
    PushMessage n = notice(QStringLiteral("11001"), 300, kShort, {{"id", "77"}});
    // Gives each row its own stored notice: "agreed" ends in 100200, "refused" in 90200, "server
    // refuses" in 100500 and "no connection" in 90. It must precede file(), which stores under the
    // seq.
    n.seq += QString::number(status) + retCode;
    file(n, 0);
    {
        SystemMsgItemWidget card(n);
        (agree ? card.pushButtonAgree() : card.pushButtonRefuse())->click();
        QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kStorePath).size(), 1);
        // In the failing rows this text is also the one from before the click. Since both buttons
        // go off while the answer is out, seeing it without " (off)" means that the failure has
        // been dealt with and the user can try again.
        QTRY_COMPARE(state(card.pushButtonAgree()), agreeState);
        QTRY_COMPARE(state(card.pushButtonRefuse()), refuseState);
        const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kStorePath);
        // Counted again now that the outcome shows: a failed answer must not have been sent a
        // second time.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value("id").toInt(), 77);
        QCOMPARE(sent.first().value("status").toInt(), status);
        QTRY_COMPARE(boxes.texts, told);
    }
    // Read after the card is destroyed, so the value can't depend on the widget still being there.
    QCOMPARE(storedHandled(n.seq), handled);
    // A card made later for the same stored notice starts in that state.
    SystemMsgItemWidget later(n);
    QCOMPARE(state(later.pushButtonAgree()), agreeState);
    QCOMPARE(state(later.pushButtonRefuse()), refuseState);
}

void tst_NoticeCards::invitationAnswerHeld_data()
{
    QTest::addColumn<bool>("dropCard");
    QTest::newRow("second click while out") << false;
    QTest::newRow("card gone before the answer") << true;
}

// The server holds the answer: the click returns, the window's loop turns,
// both buttons are off so a double click answers once, and the card shows
// the answer only after the server accepted it. What the server accepted is
// recorded on the stored notice even when the card is gone by then.
void tst_NoticeCards::invitationAnswerHeld()
{
    QFETCH(bool, dropCard);
    // Hold keeps the reply back until release(), which gives the test time to look at the card
    // while its request is out.
    QVERIFY(m_fake.setRoute(kStorePath, KXJsonApiFake::Hold, KXApiTestTools::reply("200", QJsonObject()), 20));
    PushMessage n = notice(QStringLiteral("11001"), 300, kShort, {{"id", "78"}});
    // Rows get separate stored notices, ending in -held-0 and -held-1.
    n.seq += QStringLiteral("-held-") + QString::number(dropCard);
    file(n, 0);
    // Owned through a pointer so that one row can destroy the card in mid-request.
    auto card = std::make_unique<SystemMsgItemWidget>(n);
    card->pushButtonAgree()->click();
    // click() does nothing on a disabled button, so this press and the refusal after it are lost
    // only if the first click turned both buttons off before returning.
    card->pushButtonAgree()->click();
    card->pushButtonRefuse()->click();
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kStorePath).size(), 1);
    // Shows that the event loop still runs while the server is silent, meaning the click didn't
    // block the window.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(state(card->pushButtonAgree()), QStringLiteral("同意 (off)"));
    QCOMPARE(state(card->pushButtonRefuse()), QStringLiteral("拒绝 (off)"));
    // Nothing may be recorded before the server has accepted: a refusal would otherwise leave a
    // false answer behind.
    QCOMPARE(storedHandled(n.seq), 0);
    if (dropCard)
        card.reset();

    QVERIFY(m_fake.release(kStorePath));
    // Checked in both rows; with the card gone, the store is the one place where the outcome can
    // be seen.
    QTRY_COMPARE(storedHandled(n.seq), 1);
    if (card) {
        QTRY_COMPARE(state(card->pushButtonAgree()), QStringLiteral("已同意 (off)"));
        QCOMPARE(state(card->pushButtonRefuse()), QStringLiteral("-"));
    }
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kStorePath).size(), 1);
}

// Notice type 600 builds the family card and 500 the payment card. The family card offers details
// even for the code "XYZ". The payment card cuts at 500 px, or at 450 when a detail button takes
// up room.
void tst_NoticeCards::familyAndPaymentCards_data()
{
    QTest::addColumn<int>("noticeType");
    QTest::addColumn<QString>("busiType");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("toolTip");

    QTest::newRow("family, long") << 600 << "PRO_S_002" << kLong << "查看详情>>" << 320 << true;
    QTest::newRow("family, unknown code") << 600 << "XYZ" << kShort << "查看详情>>" << 380 << true;
    QTest::newRow("payment, long") << 500 << "ORD_DAK_001" << kLong << "-" << 500 << true;
    QTest::newRow("payment, short") << 500 << "ORD_DAK_016" << kShort << "-" << 500 << false;
    QTest::newRow("payment with detail") << 500 << "8001" << kLong << "查看" << 450 << true;
}

void tst_NoticeCards::familyAndPaymentCards()
{
    QFETCH(int, noticeType);
    QFETCH(QString, busiType);
    QFETCH(QString, content);
    QFETCH(QString, detail);
    QFETCH(int, width);
    QFETCH(bool, toolTip);

    const PushMessage n = notice(busiType, noticeType, content);
    std::unique_ptr<NoticeCardBase> card;
    if (noticeType == 600)
        card.reset(new ZIBMsgItemWidget(n));
    else
        card.reset(new DAKMsgItemWidget(n));
    QCOMPARE(state(card->pushButtonDetail()), detail);
    QCOMPARE(card->labelContent()->text(), NoticeCardSupport::elided(content, width));
    QCOMPARE(card->labelContent()->toolTip().isEmpty(), !toolTip);
    QCOMPARE(card->labelTime()->text(), QStringLiteral("14:05"));
    if (noticeType == 600) {
        QCOMPARE(card->pushButtonMore()->isHidden(), content == kShort);
        QCOMPARE(card->maximumHeight(), 60);
    } else {
        // The payment card returns null for the More button and the icon label, so code working
        // through NoticeCardBase has to test both before using them.
        QVERIFY(!card->pushButtonMore() && !card->labelIcon());
    }
}

// Titles and contents come from the server, so markup in them must appear as typed: no bold, no
// image loaded, no link. Labels ensure this through their text format, tooltips through escaping.
void tst_NoticeCards::serverTextIsShownAsText()
{
    const QString markup = QStringLiteral("<b>粗</b><img src='file:///etc/passwd'> & <a href='x'>链接</a>");
    // The long tail forces the text to be cut, so that the card sets a tooltip.
    PushMessage n = notice(QStringLiteral("4001"), 300, markup + kLong);
    n.title = markup;
    SystemMsgItemWidget system(n);
    DAKMsgItemWidget payment(notice(QStringLiteral("8001"), 500, markup + kLong));
    PushMessage trade = notice(QStringLiteral("INQ_S_001"), 100, markup);
    trade.title = markup;
    DealMsgItemWidget deal;
    deal.setPushMessage(trade);
    for (QLabel *label : {system.labelTitle(), system.labelContent(), payment.labelContent(), deal.labelTitle(),
                          deal.labelContent()})
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(system.labelTitle()->text(), markup);
    // A Qt tooltip has no text format to set and renders anything that looks like rich text, so
    // its text has to be escaped: "<b>" must arrive as "&lt;b&gt;".
    for (const QString &tip : {system.labelContent()->toolTip(), payment.labelContent()->toolTip()}) {
        QVERIFY2(tip.contains(QStringLiteral("&lt;b&gt;粗&lt;/b&gt;&lt;img")), qPrintable(tip));
        QVERIFY(!tip.contains(QStringLiteral("<b>")));
    }
}

void tst_NoticeCards::tradeCardButtons_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("roomId");
    QTest::addColumn<int>("grpId");
    // Six fields joined by "|", with "-" for a hidden one. "room" stands for the record and join
    // buttons together, which must appear or vanish as a pair.
    QTest::addColumn<QString>("buttons"); // detail, buyer, seller, record+join, complain, line

    // The phone buttons depend on the code's prefix and its middle letter together: INQ_S gives
    // the buyer, QUO_P the seller, INQ_M both, while ORD_P gives neither.
    QTest::newRow("inquiry, seller side") << "INQ_S_001" << "r1" << 5 << "详情|买家|-|room|-|line";
    QTest::newRow("quote, buyer side") << "QUO_P_001" << "r1" << 5 << "详情|-|卖家|room|-|line";
    QTest::newRow("order, seller side") << "ORD_S_002" << "r1" << 5 << "详情|买家|-|room|-|line";
    // Has a roomId like its neighbours, yet shows no room buttons; the detail button carries a
    // different text too.
    QTest::newRow("order list") << "ORD_S_004" << "r1" << 5 << "订单列表|买家|-|-|-|line";
    QTest::newRow("inquiry, role M") << "INQ_M_001" << "r1" << 5 << "详情|买家|卖家|room|-|line";
    QTest::newRow("quote, role D") << "QUO_D_001" << "r1" << 5 << "详情|-|卖家|room|-|line";
    QTest::newRow("inquiry, role W") << "INQ_W_001" << "r1" << 5 << "详情|买家|-|room|-|line";
    QTest::newRow("order, role P") << "ORD_P_001" << "r1" << 5 << "详情|-|-|room|-|line";
    QTest::newRow("return") << "REP_S_001" << "r1" << 5 << "-|-|-|-|-|-";
    QTest::newRow("complaint") << "1019" << "r1" << 5 << "详情|-|-|-|投诉|line";
    // With a grpId of 0 the complaint button disappears and the rest of the card stays as in the
    // row above.
    QTest::newRow("complaint without group") << "1019" << "r1" << 0 << "详情|-|-|-|-|line";
    QTest::newRow("both phones") << "1020" << "r1" << 5 << "详情|买家|卖家|-|-|line";
    QTest::newRow("no room") << "INQ_S_001" << "" << 5 << "详情|买家|-|-|-|line";
}

void tst_NoticeCards::tradeCardButtons()
{
    QFETCH(QString, code);
    QFETCH(QString, roomId);
    QFETCH(int, grpId);
    QFETCH(QString, buttons);

    // grpId is passed in every row, even as 0, whereas an empty roomId is left out altogether.
    QVariantMap params{{"grpId", grpId}};
    if (!roomId.isEmpty())
        params.insert("roomId", roomId);
    DealMsgItemWidget card;
    // The same card shows another reminder first: nothing of it may remain.
    card.setPushMessage(notice(QStringLiteral("1020"), 100, kLong, {{"roomId", "x"}, {"grpId", 9}}));
    card.setPushMessage(notice(code, 100, kShort, params));
    // Detail and complaint are compared with text and enabled state, the phones by visibility
    // alone. If just one of record and join is hidden the field reads "mixed", which matches no
    // row.
    const QStringList shown{state(card.pushButtonDetail()),
                            card.pushButtonBuyer()->isHidden() ? QStringLiteral("-") : QStringLiteral("买家"),
                            card.pushButtonSeller()->isHidden() ? QStringLiteral("-") : QStringLiteral("卖家"),
                            card.pushButtonMsgRecord()->isHidden() == card.pushButtonJoin()->isHidden()
                                    ? (card.pushButtonJoin()->isHidden() ? QStringLiteral("-") : QStringLiteral("room"))
                                    : QStringLiteral("mixed"),
                            state(card.pushButtonComplain()),
                            card.line()->isHidden() ? QStringLiteral("-") : QStringLiteral("line")};
    QCOMPARE(shown.join(QLatin1Char('|')), buttons);
    // The trade card shows the full date, where the other cards show only 14:05.
    QCOMPARE(card.labelTime()->text(), QStringLiteral("2026-03-10 14:05"));
    QCOMPARE(card.labelContent()->text(), kShort);
    QVERIFY(card.pushButtonClose()->isHidden());
}

// The rows follow the join as it branches: a member goes straight in, anyone else is prompted, and
// only a yes sends the application. The checks column lists the "check" values sent, in order, so
// {1, 3} means asked and then applied.
void tst_NoticeCards::tradeCardJoin_data()
{
    QTest::addColumn<QString>("checkReply");
    QTest::addColumn<bool>("applyAnswer");
    QTest::addColumn<QString>("applyReply");
    QTest::addColumn<QList<int>>("checks");
    QTest::addColumn<QList<bool>>("prompts");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("opened");

    // exist 1 means already a member of the room; applay 1 means an application was made before,
    // which reaches the prompt as true.
    const auto answer = [](int exist, int applay) {
        return KXApiTestTools::reply("200", QJsonObject{{"exist", exist}, {"applay", applay}});
    };
    const QString failed = KXApiTestTools::reply("500");
    QTest::newRow("member enters") << answer(1, 0) << false << "" << QList<int>{1} << QList<bool>{} << "" << true;
    // A failed check or application is told once: the server's message, else the card's own text.
    QTest::newRow("check fails") << failed << true << "" << QList<int>{1} << QList<bool>{} << "失败" << false;
    // The prompt comes up with true and is answered no, so the membership check remains the only
    // request.
    QTest::newRow("applied before, cancels") << answer(0, 1) << false << "" << QList<int>{1} << QList<bool>{true}
                                             << "" << false;
    QTest::newRow("applies") << answer(0, 0) << true << answer(0, 0) << QList<int>{1, 3} << QList<bool>{false}
                             << "发送申请成功，等待同意！" << false;
    QTest::newRow("application fails") << answer(0, 0) << true << failed << QList<int>{1, 3} << QList<bool>{false}
                                       << "失败" << false;
    // With an empty retMsg there is nothing from the server to show, so the card falls back on its
    // own text.
    QTest::newRow("application fails without a word")
            << answer(0, 0) << true << R"({"retCode":"500","retMsg":""})" << QList<int>{1, 3} << QList<bool>{false}
            << "发送申请失败！" << false;
}

void tst_NoticeCards::tradeCardJoin()
{
    QFETCH(QString, checkReply);
    QFETCH(bool, applyAnswer);
    QFETCH(QString, applyReply);
    QFETCH(QList<int>, checks);
    QFETCH(QList<bool>, prompts);
    QFETCH(QString, box);
    QFETCH(bool, opened);

    m_promptAnswer = applyAnswer;
    m_applyReply = applyReply;
    const QString room = QStringLiteral("room-%1@muc.example").arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .replace(QLatin1Char(' '), QLatin1Char('-'));
    QVERIFY(m_fake.setRoute(kJoinPath, KXJsonApiFake::Json, checkReply));
    PushMessage n = notice(QStringLiteral("INQ_S_001"), 100, kShort);
    n.params.insert(QStringLiteral("roomId"), room);
    DealMsgItemWidget card;
    card.setPushMessage(n);
    KXBoxAnswerer boxes;
    card.pushButtonJoin()->click();

    // The server is asked on the pool and its answers are taken up later.
    const auto sentChecks = [this, room] {
        // Returns the "check" values in sending order and adds -1 after any request with the wrong
        // room or jid, so a bad parameter fails the same comparison as a wrong sequence.
        QList<int> found;
        for (const QVariantMap &sent : KXApiTestTools::sentParams(m_fake, kJoinPath)) {
            found << sent.value("check").toInt();
            if (sent.value("roomId").toString() != room
                || sent.value("jid").toString() != QStringLiteral("100") + KXConfiger::instance()->getDomain())
                found << -1;
        }
        return found;
    };
    QTRY_COMPARE(sentChecks(), checks);
    QTRY_COMPARE(m_prompts, prompts);
    QTRY_COMPARE(boxes.texts, box.isEmpty() ? QStringList() : QStringList{box});
    QTRY_COMPARE(shownRoom(room), opened);
    // The button is off while the join runs and has to come back however it ended, failures
    // included.
    QTRY_VERIFY(card.pushButtonJoin()->isEnabled());
    // Repeated at the end to catch a request sent after the first comparison had passed.
    QCOMPARE(sentChecks(), checks);
}

// The membership check keeps the window running while the server is silent.
void tst_NoticeCards::tradeCardJoinDoesNotWaitForTheServer()
{
    const QString room = QStringLiteral("room-held@muc.example");
    QVERIFY(m_fake.setRoute(kJoinPath, KXJsonApiFake::Hold,
                            KXApiTestTools::reply("200", QJsonObject{{"exist", 1}, {"applay", 0}}), 5));
    PushMessage n = notice(QStringLiteral("INQ_S_001"), 100, kShort);
    n.params.insert(QStringLiteral("roomId"), room);
    DealMsgItemWidget card;
    card.setPushMessage(n);
    card.pushButtonJoin()->click();
    card.pushButtonJoin()->click(); // off while the join runs: a double click joins once

    // From here to the release the reply is held: the request is out, the loop turns, the room
    // isn't open and the button is off. Only the release may change the last two.
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kJoinPath).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!shownRoom(room));
    QVERIFY(!card.pushButtonJoin()->isEnabled());

    QVERIFY(m_fake.release(kJoinPath));
    QTRY_VERIFY(shownRoom(room));
    QTRY_VERIFY(card.pushButtonJoin()->isEnabled());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kJoinPath).size(), 1);
}

void tst_NoticeCards::tradeCardJoinWithoutOwnAccount()
{
    // A context before login: the own user has no id yet.
    KXUser *self = context()->GetMySelf();
    // The context hands out its own user object, so that object is emptied in place and has to be
    // filled again from this copy.
    KXUser saved;
    saved.copy(*self);
    self->copy(KXUser());
    QVERIFY(self->getID().isEmpty());
    PushMessage n = notice(QStringLiteral("INQ_S_001"), 100, kShort);
    n.params.insert(QStringLiteral("roomId"), QStringLiteral("room-logged-out@muc.example"));
    DealMsgItemWidget card;
    card.setPushMessage(n);
    KXBoxAnswerer boxes;
    card.pushButtonJoin()->click();
    // Put back before the remaining checks, since a failing QVERIFY leaves the function at once
    // and later tests need the user's id.
    self->copy(saved);
    // Nothing is asked in nobody's name.
    QVERIFY(KXApiTestTools::sentParams(m_fake, kJoinPath).isEmpty());
    QVERIFY(m_prompts.isEmpty());
    QVERIFY(boxes.texts.isEmpty());
}

// Crosses membership with what happens to the card. Only exist decides whether the room opens; no
// row may bring up a prompt.
void tst_NoticeCards::tradeCardJoinAnswerAfterRebind_data()
{
    QTest::addColumn<int>("exist");
    QTest::addColumn<bool>("deleteCard"); // else the card is bound to another reminder
    QTest::newRow("another reminder bound before the answer") << 0 << false;
    QTest::newRow("member, another reminder bound before the answer") << 1 << false;
    QTest::newRow("card gone before the answer") << 0 << true;
    QTest::newRow("member, card gone before the answer") << 1 << true;
}

// The join's answer belongs to the reminder it was asked for: a card bound
// to another one meanwhile shows no prompt for the first and has its join
// button on; entering a member's room happens whatever became of the card.
void tst_NoticeCards::tradeCardJoinAnswerAfterRebind()
{
    QFETCH(int, exist);
    QFETCH(bool, deleteCard);
    // With a no, an unexpected prompt would show up in m_prompts without also changing the route.
    m_promptAnswer = false;
    QString tag = QString::fromLatin1(QTest::currentDataTag());
    tag.replace(QLatin1Char(' '), QLatin1Char('-')).replace(QLatin1Char(','), QLatin1Char('-'));
    const QString room = QStringLiteral("room-first-%1@muc.example").arg(tag);
    QVERIFY(m_fake.setRoute(kJoinPath, KXJsonApiFake::Hold,
                            KXApiTestTools::reply("200", QJsonObject{{"exist", exist}, {"applay", 0}}), 20));
    PushMessage first = notice(QStringLiteral("INQ_S_001"), 100, kShort);
    first.params.insert(QStringLiteral("roomId"), room);
    PushMessage second = notice(QStringLiteral("QUO_P_001"), 100, kShort);
    second.params.insert(QStringLiteral("roomId"), QStringLiteral("room-second@muc.example"));
    // Owned here, so that a failed row leaves no card for the next one's answers.
    auto owned = std::make_unique<DealMsgItemWidget>();
    // Becomes null when the card is destroyed, which is how the last check knows whether there is
    // still a card to look at.
    const QPointer<DealMsgItemWidget> card(owned.get());
    card->setPushMessage(first);
    KXBoxAnswerer boxes;
    card->pushButtonJoin()->click();
    // The request has to be out before the card is rebound or destroyed; otherwise the row
    // wouldn't exercise a late answer.
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kJoinPath).size(), 1);
    QVERIFY(!card->pushButtonJoin()->isEnabled());

    if (deleteCard) {
        owned.reset();
    } else {
        card->setPushMessage(second);
        // On at once, although the first reminder's request is still unanswered: the button's
        // state belongs to the reminder now bound.
        QVERIFY(card->pushButtonJoin()->isEnabled());
    }
    QVERIFY(m_fake.release(kJoinPath));
    // Most of what follows checks that something did not happen, which would pass too early. So
    // the pool must run dry first, and the events it queued are then delivered.
    QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QCoreApplication::processEvents();
    QTRY_COMPARE(shownRoom(room), exist != 0);
    QVERIFY(m_prompts.isEmpty());
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kJoinPath).size(), 1);
    if (card)
        QVERIFY(card->pushButtonJoin()->isEnabled());
}

void tst_NoticeCards::tradeCardGoneWhilePhoneShown()
{
    // A reload of the notice list deletes the card while its phone dialog waits.
    QPointer<DealMsgItemWidget> card = new DealMsgItemWidget;
    card->setPushMessage(notice(QStringLiteral("INQ_S_001"), 100, kShort, {{"buyerUserId", "7"}}));
    bool shown = false;
    // Queued before the click and run by the dialog's own event loop, while click() is still on
    // the stack. It notes whether a modal window is up and then deletes the card beneath it.
    QTimer::singleShot(0, [card, &shown] {
        shown = QApplication::activeModalWidget() != nullptr;
        delete card.data();
    });
    card->pushButtonBuyer()->click();
    // Reaching this line at all means that click() came back although its card was deleted during
    // the call. A false value means that no dialog was open when the timer fired.
    QVERIFY(shown);
    QVERIFY(card.isNull());
}

// The part of the icon before "_" selects the kind: ORG and UNI carry a number from which a logo
// path is built, URL carries a whole address.
void tst_NoticeCards::iconDownloads_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("file");

    // Lies in the user's own folder, so it depends on the phone number set in initTestCase().
    const QString avatars = KXBusiUtils::GetUserPath(QStringLiteral("avatar"));
    // The "../" steps and the query are deliberate: the local name comes from a digest of the
    // address, so none of its characters can steer where the file lands.
    const QString address = QStringLiteral("https://img.example.com/../../../etc/x.png?a=1");
    // Taken over the address without its "URL_" prefix. In hex it has 64 characters from 0-9 and
    // a-f, which any file system accepts in a name.
    const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex());
    QTest::newRow("organisation") << "ORG_123" << "logo/organ/123_logo@100h_100w.png"
                                  << KXBusiUtils::getAvatarName(KXBusiUtils::AvatarOrganize, 123);
    QTest::newRow("union") << "UNI_7" << "logo/union/7_logo@100h_100w.png"
                           << KXBusiUtils::getAvatarName(KXBusiUtils::AvatarUnion, 7);
    // "../x" doesn't parse as a number and counts as 0, so it never gets into the request path or
    // the file name.
    QTest::newRow("organisation, not a number") << "ORG_../x" << "logo/organ/0_logo@100h_100w.png"
                                                << KXBusiUtils::getAvatarName(KXBusiUtils::AvatarOrganize, 0);
    QTest::newRow("address") << "URL_" + address << address << avatars + "notice_" + digest + ".png";
    // An unknown kind gives an empty request, which iconDownloads() also expects to leave the
    // override flag off.
    QTest::newRow("no kind") << "XYZ_5" << "" << "";
}

void tst_NoticeCards::iconDownloads()
{
    QFETCH(QString, icon);
    QFETCH(QString, url);
    QFETCH(QString, file);

    PushMessage n = notice(QStringLiteral("9001"), 300, kShort);
    n.icon = icon;
    const KXFileInfo download = NoticeCardSupport::iconDownload(n);
    QCOMPARE(download.m_url, url);
    QCOMPARE(download.m_localPath, file);
    QCOMPARE(download.m_override, !url.isEmpty());
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included
// afterwards because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_NoticeCards)
#include "tst_NoticeCards.moc"
