/*
 * Tests the two pickers used for quoting: a popup that lists inquiries, and a dialog that shows a
 * room's members as a tree by organisation and lets the user choose one. initTestCase() files one
 * room and its members in the shared context, and init() gives the fake server its default answers
 * before each test. The dialog asks the server as soon as it is built, so a test that needs other
 * answers sets them before it creates the dialog, and then waits for the tree to change.
 */
#include "business/api/records/InquiryInfo.h"
#include "business/chat/InquiryItemWidget.h"
#include "business/chat/QuoteUserItemWidget.h"
#include "business/chat/QuoteWnd.h"
#include "business/chat/SelQuoteUserDlg.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/conversation/ChatSession.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString kRoom = QStringLiteral("tev_1_quote@muc.kx.test");
// The first path names the provider's user, who is left out of the tree; the second is asked for a
// member whom the context does not know.
const QString kProviderPath = QStringLiteral("/oc2/iqm012");
const QString kUserPath = QStringLiteral("/trv2/oum114");

// The age is taken off the current time in seconds, so 0 means received just now.
InquiryInfo inquiry(const QString &id, const QString &theme, qint64 ageSeconds = 0)
{
    InquiryInfo info;
    info.inqUniqSN = id;
    info.theme = theme;
    info.recvTime = QDateTime::currentSecsSinceEpoch() - ageSeconds;
    return info;
}

// Gives the row widgets from top to bottom, so tests can address them by position.
QList<InquiryItemWidget *> rows(QuoteWnd &picker)
{
    auto *list = picker.findChild<QListWidget *>(QStringLiteral("listWidget"));
    QList<InquiryItemWidget *> result;
    for (int i = 0; i < list->count(); ++i)
        result << qobject_cast<InquiryItemWidget *>(list->itemWidget(list->item(i)));
    return result;
}

// The id has to be a number written as text, since toInt() also makes the numeric id from it.
// Without a nick the one from addUser() stays, and the search for "NICK24" relies on that.
void addMember(const QString &id, const QString &orgId, const QString &orgName, const QString &nick = QString())
{
    KXUser *user = KXChatTestRig::addUser(id, id.toInt(), orgId);
    user->setOrgName(orgName);
    if (!nick.isEmpty())
        user->setNick(nick);
}

QTreeWidget *tree(SelQuoteUserDlg &dialog)
{
    return dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidgetQuoteUserList"));
}

// The tree as text: "organisation: user, user | organisation: ...".
QString treeText(SelQuoteUserDlg &dialog)
{
    QTreeWidget *list = tree(dialog);
    QStringList groups;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *organ = list->topLevelItem(i);
        auto *header = qobject_cast<QLabel *>(list->itemWidget(organ, 0));
        QStringList people;
        for (int j = 0; j < organ->childCount(); ++j) {
            auto *row = qobject_cast<QuoteUserItemWidget *>(list->itemWidget(organ->child(j), 0));
            // A row without the expected widget becomes "?", so the comparison fails with a
            // readable text instead of a crash.
            people << (row ? row->userId() : QStringLiteral("?"));
        }
        groups << (header ? header->text() : QStringLiteral("?")) + QStringLiteral(": ") + people.join(QStringLiteral(", "));
    }
    return groups.join(QStringLiteral(" | "));
}

// Goes through organisation rows too, but their widget is a plain label, so the cast gives null
// and they are passed over. Returns null for a user who is not listed, which lets tests wait for
// one to appear. Look the item up again after a search, because that rebuilds the tree.
QTreeWidgetItem *itemOf(SelQuoteUserDlg &dialog, const QString &userId)
{
    QTreeWidget *list = tree(dialog);
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        auto *row = qobject_cast<QuoteUserItemWidget *>(list->itemWidget(*it, 0));
        if (row && row->userId() == userId)
            return *it;
    }
    return nullptr;
}

// Also false for a user who is not in the tree at all.
bool ticked(SelQuoteUserDlg &dialog, const QString &userId)
{
    QTreeWidgetItem *item = itemOf(dialog, userId);
    return item && qobject_cast<QuoteUserItemWidget *>(tree(dialog)->itemWidget(item, 0))->isTicked();
}

QString providerReply(const QString &spBuid)
{
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("spBUID"), spBuid}});
}

} // namespace

// All tests use the same room and context, so whatever one adds there is seen by those after it;
// the slots run in the order in which they are declared.
class tst_QuotePickers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ages_data();
    void ages();
    void inquiryRowsReportTheirNumber();
    void inquiryTitles_data();
    void inquiryTitles();
    void refillingShowsOnlyNewInquiries();
    void recipientsOfOtherOrganisations();
    void search_data();
    void search();
    void choosingKeepsOnePerson();
    void okNeedsAChoice();
    void beforeTheProviderAnswers();
    void refusedProviderExcludesNobody();
    void unknownMemberDoesNotHoldTheWindow(); // last: it files the member nobody knew

private:
    // Declared before the rig so that the directory outlives it; members are destroyed in reverse
    // order.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_QuotePickers::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // Shares the current user's organisation, so this member counts as a colleague and must never
    // be offered.
    addMember(QStringLiteral("101"), QStringLiteral("12"), QStringLiteral("东方"));
    addMember(QStringLiteral("21"), QStringLiteral("7"), QStringLiteral("宁波顺达"));
    addMember(QStringLiteral("22"), QStringLiteral("7"), QStringLiteral("宁波顺达"));
    addMember(QStringLiteral("23"), QStringLiteral("9"), QStringLiteral("东方配件"));
    // Same initials as "宁波顺达" (NBSD), a larger id as text.
    addMember(QStringLiteral("24"), QStringLiteral("8"), QStringLiteral("南北商店"));
    addMember(QStringLiteral("25"), QStringLiteral("9"), QStringLiteral("东方配件"), QStringLiteral("<b>Zed</b>"));
    // The order in which members are added below matters: within an organisation the tree keeps
    // it, which is why 22 is expected before 21.
    ChatSession room;
    room.setID(kRoom);
    room.setType(KXSessionRoom);
    // "26" is a member the server does not know.
    for (const char *member : {"100", "101", "22", "26", "24", "21", "23", "25"})
        room.addUser(QString::fromLatin1(member));
    QVERIFY(KXPlatform::instance()->getContextService()->OnAddSession(room));
}

// By default the server does not know member 26 and names 23 as the provider's user, so 25 is the
// only one left of organisation 9.
void tst_QuotePickers::init()
{
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
    QVERIFY(m_fake.setRoute(kProviderPath, KXJsonApiFake::Json, providerReply(QStringLiteral("23"))));
}

void tst_QuotePickers::ages_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("age");

    QTest::newRow("now") << qint64(0) << QStringLiteral("0分钟前");
    QTest::newRow("30 s") << qint64(30) << QStringLiteral("1分钟前");
    QTest::newRow("60 s") << qint64(60) << QStringLiteral("1分钟前");
    QTest::newRow("61 s") << qint64(61) << QStringLiteral("2分钟前");
    QTest::newRow("59 min 1 s") << qint64(3541) << QStringLiteral("60分钟前");
    QTest::newRow("3599 s") << qint64(3599) << QStringLiteral("60分钟前");
    QTest::newRow("one hour") << qint64(3600) << QStringLiteral("1小时0分钟前");
    QTest::newRow("2 h 5 min 10 s") << qint64(7510) << QStringLiteral("2小时6分钟前");
    QTest::newRow("25 h 1 min 1 s") << qint64(90061) << QStringLiteral("25小时2分钟前");
    QTest::newRow("in the future") << qint64(-300) << QStringLiteral("0分钟前");
}

void tst_QuotePickers::ages()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, age);
    // A fixed time passed in for "now" keeps the result independent of the clock.
    const qint64 now = 1700000000;
    QCOMPARE(QuoteWnd::ageText(now - seconds, now), age);
}

void tst_QuotePickers::inquiryRowsReportTheirNumber()
{
    QuoteWnd picker(kRoom, nullptr);
    QVERIFY(picker.windowFlags() & Qt::Popup);
    picker.setInquiries({inquiry(QStringLiteral("INQ-1"), QStringLiteral("刹车片")),
                         inquiry(QStringLiteral("INQ-2"), QStringLiteral("机油滤芯"), 3600)});
    QCOMPARE(rows(picker).size(), 2);
    QCOMPARE(rows(picker).at(1)->findChild<QLabel *>(QStringLiteral("labelAge"))->text(),
             QStringLiteral("1小时0分钟前"));

    // The row's button and the picker's own button emit the same signal. A row sends its inquiry
    // number, the picker's button an empty string, so a receiver has to handle the empty one as no
    // inquiry.
    QSignalSpy chosen(&picker, &QuoteWnd::sgSelInquiry);
    rows(picker).at(1)->findChild<QPushButton *>()->click();
    picker.findChild<QPushButton *>(QStringLiteral("btnQuote"))->click();
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("INQ-2"));
    QCOMPARE(chosen.at(1).at(0).toString(), QString());
}

// An inquiry without a theme shows its number instead. Only a title too wide for the label is cut,
// and only then does a tool tip carry the full text.
void tst_QuotePickers::inquiryTitles_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("full");
    QTest::addColumn<bool>("elided");

    QTest::newRow("short title") << QStringLiteral("刹车片") << QStringLiteral("刹车片") << false;
    QTest::newRow("no title: the number") << QString() << QStringLiteral("INQ-7") << false;
    QTest::newRow("markup stays text") << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>") << false;
    const QString wide = QStringLiteral("前后刹车片、机油滤芯、空气滤芯、火花塞与雨刮器总成询价");
    QTest::newRow("wider than 220 px") << wide << wide << true;
}

void tst_QuotePickers::inquiryTitles()
{
    QFETCH(QString, theme);
    QFETCH(QString, full);
    QFETCH(bool, elided);

    InquiryItemWidget row(QStringLiteral("INQ-7"), theme, QStringLiteral("0分钟前"), nullptr);
    auto *title = row.findChild<QLabel *>(QStringLiteral("labelTitle"));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    // U+2026 is the ellipsis that ends a shortened title.
    QCOMPARE(title->text().endsWith(QChar(0x2026)), elided);
    QCOMPARE(shownToolTip(title->toolTip()), elided ? full : QString());
    // Measured in the label's own font, because the width of the text depends on it.
    if (elided)
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= InquiryItemWidget::kTitleWidth);
    else
        QCOMPARE(title->text(), full);
}

// A second call to setInquiries() must replace the rows, not add to them: after five and then one,
// a single row is left.
void tst_QuotePickers::refillingShowsOnlyNewInquiries()
{
    QuoteWnd picker(kRoom, nullptr);
    QList<InquiryInfo> five;
    for (int i = 1; i <= 5; ++i)
        five << inquiry(QStringLiteral("INQ-%1").arg(i), QStringLiteral("询价%1").arg(i));
    picker.setInquiries(five);
    picker.show();
    auto *list = picker.findChild<QListWidget *>(QStringLiteral("listWidget"));
    // The list keeps this height whatever the number of rows, and longer lists scroll.
    QCOMPARE(list->height(), 149);
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0); // five rows do not fit

    picker.setInquiries({inquiry(QStringLiteral("INQ-9"), QStringLiteral("新询价"))});
    QCOMPARE(rows(picker).size(), 1);
    QCOMPARE(rows(picker).at(0)->inquiryId(), QStringLiteral("INQ-9"));
}

// Of the eight members four drop out: 100 is the current user, 101 a colleague, 23 belongs to the
// provider and 26 is unknown. The organisations are ordered by initials, and the two that share
// theirs by id, 7 before 8.
void tst_QuotePickers::recipientsOfOtherOrganisations()
{
    SelQuoteUserDlg dialog(kRoom, nullptr);
    // Without the current user, colleagues, the provider's user and the
    // member nobody knows.
    QTRY_COMPARE(treeText(dialog), QStringLiteral("东方配件: 25 | 宁波顺达: 22, 21 | 南北商店: 24"));
    QCOMPARE(dialog.serviceProvider().spBUID, QStringLiteral("23"));
    const QList<QVariantMap> asked = KXApiTestTools::sentParams(m_fake, kProviderPath);
    // Building the dialog asks for the provider once, and with the room's id.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).value(QStringLiteral("roomid")).toString(), kRoom);

    auto *row = qobject_cast<QuoteUserItemWidget *>(tree(dialog)->itemWidget(itemOf(dialog, QStringLiteral("25")), 0));
    QLabel *name = nullptr;
    for (QLabel *label : row->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // KXAvatar is itself a kind of QLabel, so it has to be skipped to find the label with the
        // name.
        if (!qobject_cast<KXAvatar *>(label))
            name = label;
    }
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("<b>Zed</b>"));
    // The nick contains markup, which has to appear as typed.
    QCOMPARE(name->textFormat(), Qt::PlainText);
}

// The text is looked for in organisation names and in nicks, without regard to case. An
// organisation with no one left to show gets no row, so a search without a match gives an empty
// tree.
void tst_QuotePickers::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");

    QTest::newRow("part of an organisation name") << QStringLiteral("顺达") << QStringLiteral("宁波顺达: 22, 21");
    QTest::newRow("nick, other case") << QStringLiteral("NICK24") << QStringLiteral("南北商店: 24");
    QTest::newRow("provider stays out") << QStringLiteral("东方配件") << QStringLiteral("东方配件: 25");
    QTest::newRow("no match") << QStringLiteral("无此人") << QString();
}

void tst_QuotePickers::search()
{
    QFETCH(QString, text);
    // Hides the helper function tree() within this test; treeText() is not affected.
    QFETCH(QString, tree);

    SelQuoteUserDlg dialog(kRoom, nullptr);
    // Until the provider is known the search would still list user 23, so the answer has to be in
    // before the text is set.
    QTRY_VERIFY(!dialog.serviceProvider().spBUID.isEmpty());
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"))->setText(text);
    QCOMPARE(treeText(dialog), tree);
}

// Making a row current is what chooses it. At most one person is chosen: moving from 21 to 24
// unticks 21.
void tst_QuotePickers::choosingKeepsOnePerson()
{
    SelQuoteUserDlg dialog(kRoom, nullptr);
    QTRY_VERIFY(itemOf(dialog, QStringLiteral("21")));
    QTreeWidget *list = tree(dialog);

    list->setCurrentItem(itemOf(dialog, QStringLiteral("21")));
    QCOMPARE(dialog.selectedUserIds(), QStringList{QStringLiteral("21")});
    list->setCurrentItem(itemOf(dialog, QStringLiteral("24")));
    QCOMPARE(dialog.selectedUserIds(), QStringList{QStringLiteral("24")});
    QVERIFY(ticked(dialog, QStringLiteral("24")));
    QVERIFY(!ticked(dialog, QStringLiteral("21")));

    // An organisation row only drops the choice.
    list->setCurrentItem(list->topLevelItem(0));
    QCOMPARE(dialog.selectedUserIds(), QStringList());
    QVERIFY(!ticked(dialog, QStringLiteral("24")));

    dialog.show();
    list->setCurrentItem(itemOf(dialog, QStringLiteral("22")));
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The choice can still be read after the dialog was accepted, which is when a caller needs it.
    QCOMPARE(dialog.selectedUserIds(), QStringList{QStringLiteral("22")});
}

void tst_QuotePickers::okNeedsAChoice()
{
    // Takes the message box that the OK button brings up and keeps its text and title for the
    // checks.
    KXBoxAnswerer boxes;
    SelQuoteUserDlg dialog(kRoom, nullptr);
    dialog.show();
    QTRY_VERIFY(itemOf(dialog, QStringLiteral("21")));
    tree(dialog)->setCurrentItem(itemOf(dialog, QStringLiteral("21")));
    // A new search rebuilds the list, which drops the choice.
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"))->setText(QStringLiteral("宁波"));
    QCOMPARE(dialog.selectedUserIds(), QStringList());
    // Without a choice OK shows the message and leaves the dialog open, so it can't be accepted
    // with an empty selection.
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("请选择报价对象")});
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("提示")});
    QVERIFY(dialog.isVisible());

    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// The tree stays empty until the provider's answer arrives, but a search fills it earlier. At that
// point nobody is known to be the provider, so 23 is listed as well.
void tst_QuotePickers::beforeTheProviderAnswers()
{
    QVERIFY(m_fake.setRoute(kProviderPath, KXJsonApiFake::Hang, providerReply(QStringLiteral("23")), 2));
    SelQuoteUserDlg dialog(kRoom, nullptr);
    QCOMPARE(tree(dialog)->topLevelItemCount(), 0);
    // Searching already lists, without leaving out the provider.
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"))->setText(QStringLiteral("东方配件"));
    QCOMPARE(treeText(dialog), QStringLiteral("东方配件: 23, 25"));
    // When the answer comes, the tree is built again with the search text still applied, and 23
    // disappears.
    QTRY_COMPARE(treeText(dialog), QStringLiteral("东方配件: 25"));
}

// When the provider can't be read, the members are listed all the same, with 23 among them.
void tst_QuotePickers::refusedProviderExcludesNobody()
{
    QVERIFY(m_fake.setRoute(kProviderPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    SelQuoteUserDlg dialog(kRoom, nullptr);
    QTRY_COMPARE(treeText(dialog), QStringLiteral("东方配件: 23, 25 | 宁波顺达: 22, 21 | 南北商店: 24"));
    // ... and says that the provider could not be read.
    auto *line = dialog.findChild<CReadFailedLine *>();
    // The dialog is never shown here, so isVisible() would be false in either case; isHidden()
    // tells whether the line itself was hidden.
    QVERIFY(line && !line->isHidden());
    QCOMPARE(line->text(), QStringLiteral("服务商加载失败：失败"));
}

// The member the context lacks is fetched while the others are listed; the
// list is shown again with it once the server answered.
void tst_QuotePickers::unknownMemberDoesNotHoldTheWindow()
{
    // Replaces the default 404 with a record for user 26 that is held back until release().
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Hold,
                            KXApiTestTools::reply(QStringLiteral("200"), KXApiTestTools::userRecord(QStringLiteral("26"), 46)),
                            20));
    SelQuoteUserDlg dialog(kRoom, nullptr);
    // The request has to be under way before the tree is checked, so that the others are seen to
    // be listed while it is pending.
    QTRY_VERIFY(!m_fake.requests(kUserPath).isEmpty());
    QTRY_COMPARE(treeText(dialog), QStringLiteral("东方配件: 25 | 宁波顺达: 22, 21 | 南北商店: 24"));

    QVERIFY(m_fake.release(kUserPath));
    // Only the new group is looked for, because where it is placed among the others is not the
    // point here.
    QTRY_VERIFY2(treeText(dialog).contains(QStringLiteral("宁波顺达汽车配件: 26")), qPrintable(treeText(dialog)));
}

// The moc file has to follow the class, which is declared in this source file and not in a header.
QTEST_MAIN(tst_QuotePickers)
#include "tst_QuotePickers.moc"
