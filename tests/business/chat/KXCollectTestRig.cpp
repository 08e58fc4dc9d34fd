/*
 * Fills one room with five messages and gives the API fake the successful answers that the
 * collecting dialogs expect. start() runs once and reports failure by its result, so the caller
 * has to check it; reset() restores the answers before each case. A test overrides single routes
 * with pages built by projects() and collected(), or with failed(), and then calls drainReplies()
 * before looking at a dialog. The messages are filed once and shared by the cases.
 */
#include "tests/business/chat/KXCollectTestRig.h"

#include "business/chat/CollectMsgDlg.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/TextMessage.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTableWidget>
#include <QThreadPool>

const QString KXCollectTestRig::kRoom = QStringLiteral("tev_1_collect@muc.kx.test");
const QString KXCollectTestRig::kProjectsPath = QStringLiteral("/trv2/ops001");
const QString KXCollectTestRig::kNewProjectPath = QStringLiteral("/trv2/ops009");
const QString KXCollectTestRig::kCollectPath = QStringLiteral("/trv2/ops011");
const QString KXCollectTestRig::kOrgansPath = QStringLiteral("/trv2/orgcoll002");
const QString KXCollectTestRig::kCancelPath = QStringLiteral("/trv2/orgcoll003");

// Stops at the first part that fails, so on false the room may have no messages. The fake must run
// before its address is configured.
bool KXCollectTestRig::start()
{
    if (!m_dir.isValid() || !chat.start(m_dir.path()))
        return false;
    if (!fake.start(QString(), false, KXJsonApiFake::Serve::Operations)) {
        qWarning().noquote() << fake.errorString();
        return false;
    }
    KXConfiger::instance()->setApiUrl(fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // Of the senders below, 201 is filed here and 100 is the user. 888 is not filed, which makes
    // "t2" a stranger's message.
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
    // A bare KXMessage with just a type: it has neither text nor file data.
    KXMessage face;
    face.setType(4);
    addMessage(face, QStringLiteral("e1"), QStringLiteral("201"));
    TextMessage stranger;
    stranger.setText(QStringLiteral("陌生人"));
    addMessage(stranger, QStringLiteral("t2"), QStringLiteral("888"));
    TextMessage own;
    own.setText(QStringLiteral("好的"));
    addMessage(own, QStringLiteral("t3"), QStringLiteral("100"));
    return true;
}

// The parameter is a KXMessage by value, so a TextMessage or FileMessage is cut down to its base
// part. Only what that base holds reaches the context.
void KXCollectTestRig::addMessage(KXMessage message, const QString &id, const QString &sender)
{
    message.setID(id);
    message.setSessionId(kRoom);
    message.setSenderId(sender);
    KXPlatform::instance()->getContextService()->OnAddMessage(message, false);
}

// The chain stops at the first route that cannot be set, and false then means the later routes
// were not touched.
bool KXCollectTestRig::reset()
{
    chat.shell.clear();
    return fake.reset() && fake.setRoute(kProjectsPath, KXJsonApiFake::Json, projects(1, 5, 12))
           && fake.setRoute(kNewProjectPath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("projectID"), 88}}))
           && fake.setRoute(kCollectPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200")))
           && fake.setRoute(kOrgansPath, KXJsonApiFake::Json, collected(3, 3))
           && fake.setRoute(kCancelPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200")));
}

// total is sent as given and may exceed count, which is how a page says that more follow. With
// pages of five and a total of 12, the calls are projects(1, 5, 12), projects(6, 5, 12) and
// projects(11, 2, 12), the last holding P11 and P12.
QString KXCollectTestRig::projects(int first, int count, int total)
{
    QJsonArray list;
    for (int id = first; id < first + count; ++id)
        list.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("projectNo"), QStringLiteral("P%1").arg(id)},
                                {QStringLiteral("remarks"), QStringLiteral("组%1").arg(id)}});
    return KXApiTestTools::pageReply(QStringLiteral("projects"), list, total);
}

// collected(3, 3) yields entries 501 to 503 for organisations 61 to 63. The two ranges lie apart,
// so a test notices when one id is sent in place of the other.
QString KXCollectTestRig::collected(int count, int total)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{QStringLiteral("id"), 500 + i},
                                {QStringLiteral("collectOrgId"), 60 + i},
                                {QStringLiteral("organName"), QStringLiteral("商家%1").arg(i)}});
    return KXApiTestTools::pageReply(QStringLiteral("organCollectList"), list, total);
}

QString KXCollectTestRig::failed()
{
    return KXApiTestTools::reply(QStringLiteral("500"));
}

// Reads column 1 and needs an item in that cell of every row, because item() gives null for a cell
// that was not filled.
QStringList KXCollectTestRig::tableNumbers(CollectMsgDlg &dialog)
{
    auto *table = child<QTableWidget>(dialog, "tableWidgetProjects");
    QStringList numbers;
    for (int row = 0; row < table->rowCount(); ++row)
        numbers << table->item(row, 1)->text();
    return numbers;
}

// The order matters: the tasks must have ended before the events are processed, or a late reply
// would stay in the queue. Tasks started by those replies need another call.
void KXCollectTestRig::drainReplies()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}
