/*
 * Drives the dialog that hands an order over to someone else, against a fake JSON service and a
 * real context filled by the rig. The first constructor argument is the mode and decides which
 * lists are read: 0 reads colleagues, 1 reads purchasing organisations and service staff side by
 * side, and 2 reads the service staff of a group. The replies arrive from background work, so the
 * tests poll the tree before they choose a row. From a choice the path runs on to the marked
 * messages in the transcript and to the send button, whose result is read from the dialog. The
 * routes are set anew before each data row, and one test calls init itself to bring the service
 * back.
 */
#include "business/chat/TransferOrderDlg.h"

#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/TOItemWidget.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/TextMessage.h"
#include "business/services/BeiJingTime.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "ui/CKXChatViewItem.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The two sessions are kept apart because tests count the messages shown. The messages added for
// the day test would otherwise raise the 13 that the choice test expects in this session.
const QString kSession = QStringLiteral("tev_0_transfer@muc.kx.test");
const QString kDaySession = QStringLiteral("tev_0_days@muc.kx.test");
const QString kColleaguesPath = QStringLiteral("/trv2/sps001");
const QString kOrgansPath = QStringLiteral("/trv2/ofm033");
const QString kStaffPath = QStringLiteral("/trv2/cs009");
const QString kGroupStaffPath = QStringLiteral("/trv2/gpcs009");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

QString ok(const QJsonValue &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// The nick in the reply is "n" plus the id, while the context knows the user as "nick" plus the
// id. The expected rows show nick201 and not n201, which proves that a colleague's name is taken
// from the context.
QString employees(const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(QJsonObject{{QStringLiteral("buId"), id}, {QStringLiteral("nickName"), QStringLiteral("n") + id}});
    return ok(QJsonObject{{QStringLiteral("employeeList"), list}});
}

QString organs(const QList<QPair<int, QString>> &list)
{
    QJsonArray array;
    for (const auto &organ : list)
        array.append(QJsonObject{{QStringLiteral("id"), organ.first}, {QStringLiteral("organAbbr"), organ.second}});
    return ok(QJsonObject{{QStringLiteral("organs"), array}});
}

// The two staff services name the person under different keys, nickName and staffName, so the key
// is a parameter. The ids are numbers here but strings in the list of employees.
QString staff(const QString &nameKey, const QList<QPair<int, QString>> &list)
{
    QJsonArray array;
    for (const auto &member : list)
        array.append(QJsonObject{{QStringLiteral("userId"), member.first},
                                 {nameKey, member.second},
                                 {QStringLiteral("organId"), 9}});
    return ok(QJsonObject{{QStringLiteral("list"), array}});
}

// The tree as "H:<header>" and "<kind>:<id>:<text>[:checked][:disabled]" lines.
QStringList treeRows(TransferOrderDlg &dialog)
{
    auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("colleagueTreeWidget"));
    QStringList rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        auto *row = qobject_cast<TOItemWidget *>(tree->itemWidget(*it, 0));
        // A row without a TOItemWidget is a header. This difference is the only mark of a header,
        // both here and in rowItem.
        if (!row) {
            rows << QStringLiteral("H:") + (*it)->text(0);
            continue;
        }
        // The id and the text are filled in by one call, so a percent sign followed by a digit
        // inside a name is not taken for another placeholder.
        QString line = QStringLiteral("%1:%2:%3").arg(row->type()).arg(row->id(), row->text());
        if (row->isChecked())
            line += QStringLiteral(":checked");
        if (!row->isEnabled())
            line += QStringLiteral(":disabled");
        rows << line;
    }
    return rows;
}

// An empty id stands for the first header row. A null result means that the row is not there yet,
// which lets the tests poll this function until a reply has arrived.
QTreeWidgetItem *rowItem(TransferOrderDlg &dialog, const QString &id)
{
    auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("colleagueTreeWidget"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        auto *row = qobject_cast<TOItemWidget *>(tree->itemWidget(*it, 0));
        if (id.isEmpty() ? !row : row && row->id() == id)
            return *it;
    }
    return nullptr;
}

// Making the row current is enough for the dialog to take it as the choice. A failed QVERIFY in
// here marks the test as failed but leaves only this helper, so the calling test runs on.
void choose(TransferOrderDlg &dialog, const QString &id)
{
    QTreeWidgetItem *item = rowItem(dialog, id);
    QVERIFY(item);
    dialog.findChild<QTreeWidget *>(QStringLiteral("colleagueTreeWidget"))->setCurrentItem(item);
}

QStringList selectedInTranscript(TransferOrderDlg &dialog)
{
    return dialog.findChild<CTRVGraphicsView *>(QStringLiteral("graphicsViewChatAll"))->selectedItems();
}

QStringList shownMessages(TransferOrderDlg &dialog)
{
    auto *view = dialog.findChild<CTRVGraphicsView *>(QStringLiteral("graphicsViewChatAll"));
    QStringList ids;
    for (int i = 0; i < view->getCount(); ++i)
        ids << view->getItem(i)->getMsgID();
    return ids;
}

void addSession(const QString &id)
{
    KXSession session;
    session.setID(id);
    session.setType(KXSessionRoom);
    context()->OnAddSession(session);
}

// The time is stored as milliseconds since the epoch and so names a moment independent of any time
// zone. The day test relies on this.
void addText(const QString &sessionId, const QString &id, const QDateTime &time)
{
    TextMessage message;
    message.setID(id);
    message.setSessionId(sessionId);
    message.setSenderId(QStringLiteral("201"));
    message.setText(QStringLiteral("text ") + id);
    message.setTime(quint64(time.toMSecsSinceEpoch()));
    context()->OnAddMessage(message, false);
}

} // namespace

class tst_TransferOrderDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void targetsPerMode_data();
    void targetsPerMode();
    void choiceMarksNewestTen_data();
    void choiceMarksNewestTen();
    void sendNeedsOneTarget();
    void lateAndOverlappingReplies();
    void dayReplacesTranscript();
    void failedTargetsReadSaysSoInPlace_data();
    void failedTargetsReadSaysSoInPlace();

private:
    // Members are destroyed in reverse order: the fake service goes first, then the rig, and the
    // directory the rig was started in goes last.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_TransferOrderDlg::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // Failed requests are repeated without a pause, which keeps the tests short.
    ApiServiceBase::RetryInterval = 0;
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("12"));
    // User 202 has a status text but is not set online, while 203 gets both. The rows show the
    // first in grey and the second in green, so the colour follows the status and not the text.
    KXUser *away = KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("12"));
    away->setStatusSdec(QStringLiteral("离开"));
    KXUser *odd = KXChatTestRig::addUser(QStringLiteral("203"), 32, QStringLiteral("12"));
    odd->setNick(QStringLiteral("<b>Li</b>"));
    odd->setStatus(true);
    odd->setStatusSdec(QStringLiteral("忙&碌"));
    // A user the context knows fully keeps its record when listed as staff.
    KXChatTestRig::addUser(QStringLiteral("302"), 40, QStringLiteral("15"));

    addSession(kSession);
    // Twelve texts follow one another at intervals of a second, from m01 to m12, and the notice
    // comes 20 seconds after the start. The notice is thus the newest entry shown and yet must not
    // count among the ten marked messages.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    for (int i = 1; i <= 12; ++i)
        addText(kSession, QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), start.addSecs(i));
    NoticeMessage notice;
    notice.setID(QStringLiteral("notice"));
    notice.setSessionId(kSession);
    notice.setText(QStringLiteral("阿明 加入聊天"));
    notice.setIsShow(true);
    notice.setTime(quint64(start.addSecs(20).toMSecsSinceEpoch()));
    context()->OnAddMessage(notice, false);
}

// Besides running before each data row, this is called by the test of failed reads to make the
// service answer again. All four routes must therefore be set here to a good reply.
void tst_TransferOrderDlg::init()
{
    QVERIFY(m_fake.reset());
    // The list holds the own user 100 and the user 999, whom the context does not know, so that
    // the dialog has something to leave out.
    QVERIFY(m_fake.setRoute(kColleaguesPath, KXJsonApiFake::Json,
                            employees({QStringLiteral("100"), QStringLiteral("201"), QStringLiteral("202"),
                                       QStringLiteral("203"), QStringLiteral("999")})));
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, organs({{7, QStringLiteral("代购<A>")}})));
    QVERIFY(m_fake.setRoute(kStaffPath, KXJsonApiFake::Json,
                            staff(QStringLiteral("nickName"), {{301, QStringLiteral("客服甲")},
                                                               {302, QStringLiteral("客服乙")},
                                                               {100, QStringLiteral("阿明")}})));
    QVERIFY(m_fake.setRoute(kGroupStaffPath, KXJsonApiFake::Json,
                            staff(QStringLiteral("staffName"), {{401, QStringLiteral("群客服")}})));
}

void tst_TransferOrderDlg::targetsPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("showExcluded");
    QTest::addColumn<QStringList>("rows");

    const QString green = QStringLiteral("<font color=#57A64A >【%1】</font>");
    const QString grey = QStringLiteral("<font color=#999999 >【%1】</font>");
    // The own user and users the context does not know are never listed;
    // nicks and status texts are escaped.
    QTest::newRow("colleagues") << 0 << false
                                << QStringList{QStringLiteral("H:选择一个同事"),
                                               QStringLiteral("0:201:nick201") + grey.arg(QString()),
                                               QStringLiteral("0:203:&lt;b&gt;Li&lt;/b&gt;") + green.arg(QStringLiteral("忙&amp;碌"))};
    QTest::newRow("colleagues, excluded shown")
            << 0 << true
            << QStringList{QStringLiteral("H:选择一个同事"), QStringLiteral("0:201:nick201") + grey.arg(QString()),
                           QStringLiteral("0:202:nick202") + grey.arg(QStringLiteral("离开")) + QStringLiteral(":checked:disabled"),
                           QStringLiteral("0:203:&lt;b&gt;Li&lt;/b&gt;") + green.arg(QStringLiteral("忙&amp;碌"))};
    QTest::newRow("service staff")
            << 1 << false
            << QStringList{QStringLiteral("H:选择一个代购企业"), QStringLiteral("1:7:代购&lt;A&gt;"),
                           QStringLiteral("H:选择一个同事"), QStringLiteral("0:301:客服甲"), QStringLiteral("0:302:客服乙")};
    // Unlike in the list of colleagues, user 100 does appear here once excluded people are shown,
    // checked and disabled so that nobody can choose it.
    QTest::newRow("service staff, excluded shown")
            << 1 << true
            << QStringList{QStringLiteral("H:选择一个代购企业"), QStringLiteral("1:7:代购&lt;A&gt;"),
                           QStringLiteral("H:选择一个同事"), QStringLiteral("0:301:客服甲"), QStringLiteral("0:302:客服乙"),
                           QStringLiteral("0:100:阿明:checked:disabled")};
    QTest::newRow("group service") << 2 << false
                                   << QStringList{QStringLiteral("H:选择一个生意群客服"), QStringLiteral("0:401:群客服")};
}

void tst_TransferOrderDlg::targetsPerMode()
{
    QFETCH(int, mode);
    QFETCH(bool, showExcluded);
    QFETCH(QStringList, rows);

    // The excluded ids and the group have to be set before loadTargets. The group id goes out with
    // the request, and the excluded ids decide which rows are built.
    TransferOrderDlg dialog(mode, true, showExcluded, nullptr);
    dialog.setExcludedUserIds({QStringLiteral("100"), QStringLiteral("202")});
    dialog.setGroupId(77);
    dialog.loadTargets();
    QTRY_COMPARE(treeRows(dialog), rows);

    // value(0) yields an empty entry when no request was made, so the comparison then fails with 0
    // against 77 instead of reading past the end.
    if (mode == 2)
        QCOMPARE(KXApiTestTools::sentParams(m_fake, kGroupStaffPath).value(0).value(QStringLiteral("grpId")).toInt(), 77);
    if (mode == 1) {
        // Staff the context did not know are entered into it from the reply, with the number 9
        // becoming the organisation "9". User 302 was known before: its row shows the name from
        // the reply, but its record keeps nick302.
        const KXUser *filed = context()->GetUser(QStringLiteral("301"));
        QVERIFY(filed);
        QCOMPARE(filed->getNick(), QStringLiteral("客服甲"));
        QCOMPARE(filed->getOrgId(), QStringLiteral("9"));
        QCOMPARE(context()->GetUser(QStringLiteral("302"))->getNick(), QStringLiteral("nick302"));
    }
}

void tst_TransferOrderDlg::choiceMarksNewestTen_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("marks");

    // Choosing a target marks the newest ten messages, except for a colleague among the service
    // staff in mode 1. The kind is 1 only for an organisation, and the number 7 is then an
    // organisation's id and not a user's.
    QTest::newRow("colleague") << 0 << "201" << 0 << true;
    QTest::newRow("purchasing agent") << 1 << "7" << 1 << true;
    QTest::newRow("service colleague") << 1 << "301" << 0 << false;
    QTest::newRow("group service") << 2 << "401" << 0 << true;
}

void tst_TransferOrderDlg::choiceMarksNewestTen()
{
    QFETCH(int, mode);
    QFETCH(QString, target);
    QFETCH(int, kind);
    QFETCH(bool, marks);

    TransferOrderDlg dialog(mode, true, false, nullptr);
    dialog.setExcludedUserIds({QStringLiteral("100")});
    dialog.loadTargets();
    dialog.setSessionId(kSession);
    // The transcript shows the 12 texts and the notice.
    QCOMPARE(shownMessages(dialog).size(), 13);
    QTRY_VERIFY(rowItem(dialog, target));
    // Mode 1 is filled by two independent reads. Waiting for a row of each makes sure that the
    // choice is made on a complete tree.
    if (mode == 1)
        QTRY_VERIFY(rowItem(dialog, QStringLiteral("7")) && rowItem(dialog, QStringLiteral("301")));

    choose(dialog, target);
    // Of the twelve texts the newest ten are m03 to m12, and they are expected in the order in
    // which the transcript shows them.
    QStringList newestTen;
    for (int i = 3; i <= 12; ++i)
        newestTen << QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(selectedInTranscript(dialog), marks ? newestTen : QStringList());

    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonSend"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedUserIds(), QStringList{target});
    QCOMPARE(dialog.selectedKind(), kind);
    QCOMPARE(dialog.selectedMessageIds(), marks ? newestTen : QStringList());
}

void tst_TransferOrderDlg::sendNeedsOneTarget()
{
    TransferOrderDlg dialog(0, true, false, nullptr);
    dialog.loadTargets();
    dialog.setSessionId(kSession);
    QTRY_VERIFY(rowItem(dialog, QStringLiteral("203")));
    auto *send = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonSend"));

    KXBoxAnswerer boxes;
    send->click();
    // A header can be made current like any other row but is no target. Sending then has to ask
    // for one again, just as with no choice at all.
    choose(dialog, QString()); // the header row
    send->click();
    // Rejected is also the result of a dialog that has not been closed, so the result alone would
    // not show the refusal. The two texts show that each click was answered.
    QCOMPARE(boxes.texts, (QStringList{QStringLiteral("请选择转单对象"), QStringLiteral("请选择转单对象")}));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // A second choice replaces the first.
    choose(dialog, QStringLiteral("201"));
    choose(dialog, QStringLiteral("203"));
    QCOMPARE(dialog.selectedUserIds(), QStringList{QStringLiteral("203")});
    QVERIFY(!treeRows(dialog).filter(QStringLiteral("0:201:")).first().endsWith(QStringLiteral(":checked")));
    QVERIFY(treeRows(dialog).filter(QStringLiteral("0:203:")).first().endsWith(QStringLiteral(":checked")));

    // Ids handed in beyond the single choice are refused.
    dialog.selectedUserIds() << QStringLiteral("201");
    send->click();
    QCOMPARE(boxes.titles.last() + QLatin1Char(':') + boxes.texts.last(), QStringLiteral("人数错误:选择人数不能超过1人"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_TransferOrderDlg::lateAndOverlappingReplies()
{
    // The organisations of a first load answer late, after a second load.
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Hang, organs({{5, QStringLiteral("旧")}}), 1));
    TransferOrderDlg dialog(1, true, false, nullptr);
    dialog.loadTargets();
    // The first request must have reached the service before the route changes below. Otherwise it
    // would receive the new reply, and there would be no late one to test.
    QTRY_COMPARE(m_fake.requests(kOrgansPath).size(), 1);
    QTRY_VERIFY(rowItem(dialog, QStringLiteral("301")));

    // The second load: organisations at once, staff only after the choice.
    QVERIFY(m_fake.setRoute(kOrgansPath, KXJsonApiFake::Json, organs({{7, QStringLiteral("新")}})));
    QVERIFY(m_fake.setRoute(kStaffPath, KXJsonApiFake::Hang,
                            staff(QStringLiteral("nickName"), {{301, QStringLiteral("客服甲")}}), 3));
    dialog.loadTargets();
    QTRY_VERIFY(rowItem(dialog, QStringLiteral("7")));
    // The row 301 of the first load is gone, so a new load starts from an emptied tree, and the
    // 301 awaited further down can only belong to the second load.
    QVERIFY(!rowItem(dialog, QStringLiteral("301")));
    // The choice is made while the staff are still being read. Their arrival must add rows without
    // dropping the check mark on 7.
    choose(dialog, QStringLiteral("7"));

    QTRY_VERIFY(rowItem(dialog, QStringLiteral("301")));
    // Waiting for the pool lets the late reply of the first load come in, and processEvents
    // delivers what was queued for the dialog. The organisation 5 must still not appear, because
    // its load has been replaced by a newer one.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(treeRows(dialog), (QStringList{QStringLiteral("H:选择一个代购企业"), QStringLiteral("1:7:新:checked"),
                                            QStringLiteral("H:选择一个同事"), QStringLiteral("0:301:客服甲")}));
    QCOMPARE(dialog.selectedUserIds(), QStringList{QStringLiteral("7")});
    QCOMPARE(dialog.selectedKind(), 1);
}

void tst_TransferOrderDlg::dayReplacesTranscript()
{
    addSession(kDaySession);
    // Days are China's, whatever the computer's zone.
    const QDate today = BeiJingTime::today();
    // Yesterday is used, so that messages exist on both sides of the day's end without any of them
    // needing a later day than today.
    const QDate day = today.addDays(-1);
    const QDateTime midnight = BeiJingTime::at(day);
    addText(kDaySession, QStringLiteral("at-midnight"), midnight);
    addText(kDaySession, QStringLiteral("in-day"), midnight.addSecs(1));
    // A day has 86400 seconds, so 86399 after midnight is its last full second. The next message
    // lies one second later and already belongs to today.
    addText(kDaySession, QStringLiteral("day-end"), midnight.addSecs(86399));
    addText(kDaySession, QStringLiteral("next-midnight"), BeiJingTime::at(today));
    addText(kDaySession, QStringLiteral("today"), BeiJingTime::at(today).addSecs(1));

    TransferOrderDlg dialog(0, true, false, nullptr);
    dialog.loadTargets();
    dialog.setSessionId(kDaySession);
    QCOMPARE(dialog.calendar()->minimumDate(), QDate(2017, 1, 1));
    QCOMPARE(dialog.calendar()->maximumDate(), today);
    // Before a day is picked the transcript is not limited by date and shows all five messages.
    QCOMPARE(shownMessages(dialog).size(), 5);

    // Emitting the calendar's signal stands in for a click on the day and runs the dialog's
    // handler before the next line.
    emit dialog.calendar()->clicked(day);
    // The day runs from its midnight, included, to the next, excluded.
    QCOMPARE(shownMessages(dialog), (QStringList{QStringLiteral("at-midnight"), QStringLiteral("in-day"),
                                                 QStringLiteral("day-end")}));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelCalendarVal"))->text(), day.toString(Qt::ISODate));
    // Picking a day marks nothing by itself.
    QVERIFY(selectedInTranscript(dialog).isEmpty());
}

void tst_TransferOrderDlg::failedTargetsReadSaysSoInPlace_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path");      // the read that fails
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");  // what the tree shows meanwhile

    // This sentence is expected whenever no usable answer came, be it silence, a reset connection
    // or a reply cut off in the middle. A reply that can be read but carries the code 500 ends in
    // a different text.
    const QString silent = QStringLiteral("转单对象加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("colleagues, no answer") << 0 << kColleaguesPath << KXJsonApiFake::Hang << employees({})
                                           << silent << QStringList();
    // In mode 1 the two reads fail independently. The list that was read stays usable, and the
    // other keeps its header with no rows below it.
    QTest::newRow("organisations refused, staff shown")
            << 1 << kOrgansPath << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500"))
            << QStringLiteral("转单对象加载失败：失败")
            << QStringList{QStringLiteral("H:选择一个代购企业"), QStringLiteral("H:选择一个同事"),
                           QStringLiteral("0:301:客服甲"), QStringLiteral("0:302:客服乙")};
    // The code 200 stands in the text, but the JSON breaks off after the opening bracket. It must
    // not pass for a success with an empty list.
    QTest::newRow("staff does not read, organisations shown")
            << 1 << kStaffPath << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":\"200\",\"result\":[")
            << QStringLiteral("转单对象加载失败：服务器没有应答，请检查网络。")
            << QStringList{QStringLiteral("H:选择一个代购企业"), QStringLiteral("1:7:代购&lt;A&gt;"),
                           QStringLiteral("H:选择一个同事")};
    QTest::newRow("group service, connection reset")
            << 2 << kGroupStaffPath << KXJsonApiFake::Refuse << QString() << silent << QStringList();
}

// With the service not answering (or answering what does not read), the
// dialog said nothing and offered an empty list of targets; now it says in
// place of the list that the targets could not be read, over no other
// window, and its link reads them again.
void tst_TransferOrderDlg::failedTargetsReadSaysSoInPlace()
{
    QFETCH(int, mode);
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    // The boxes are caught from the start, so that the empty lists below prove that the failure
    // was told only inside the dialog.
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    TransferOrderDlg dialog(mode, true, false, nullptr);
    dialog.setExcludedUserIds({QStringLiteral("100")});
    dialog.setGroupId(77);
    // A widget counts as visible only if its window is shown, so without this the check of the
    // line could not succeed.
    dialog.show();
    dialog.loadTargets();
    auto *line = dialog.findChild<CReadFailedLine *>(QStringLiteral("targetsReadFailed"));
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), text);
    // The line can appear while the other read of mode 1 is still running. The tree is compared
    // only after that one has been delivered too.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(treeRows(dialog), rows);
    QCOMPARE(boxes.texts, QStringList());

    init(); // the service answers again
    // The count is taken after init, so the comparison holds whether or not the reset clears the
    // recorded requests.
    const int asked = m_fake.requests(path).size();
    line->retryButton()->click();
    // The line disappears with the click and not only with the reply, so an old failure is not
    // shown while a new read is running.
    QVERIFY(!line->isVisible());
    QTRY_COMPARE(m_fake.requests(path).size(), asked + 1);
    // Each mode is recognised by a row that only a successful read can bring. In mode 1 both lists
    // have to be there again.
    if (mode == 0)
        QTRY_VERIFY(rowItem(dialog, QStringLiteral("201")));
    else if (mode == 1)
        QTRY_VERIFY(rowItem(dialog, QStringLiteral("7")) && rowItem(dialog, QStringLiteral("301")));
    else
        QTRY_VERIFY(rowItem(dialog, QStringLiteral("401")));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // Checked again once the replies are in, because a failure of the second read would bring the
    // line back.
    QVERIFY(!line->isVisible());
    QCOMPARE(boxes.texts, QStringList());
}

// The test needs widgets, and QTEST_MAIN creates the application object before the class is built.
// The moc output is included below because the class is declared in this .cpp file.
QTEST_MAIN(tst_TransferOrderDlg)
#include "tst_TransferOrderDlg.moc"
