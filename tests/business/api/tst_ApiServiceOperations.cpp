/*
 * Runs each row of the golden table through the real API service against a fake server and
 * compares the one request sent, and the outcome read from the reply, with the recorded texts. A
 * second set of rows replaces the fake's reply to see how single-value operations treat missing
 * keys, failed replies and numbers where text is expected. The token, user and organisation set in
 * initTestCase are shared by all rows and reappear in the expected envelopes. The edition is
 * global state as well, so operations() sets it per row and cleanup() puts it back.
 */
#include "tests/business/api/ApiGoldenTable.h"

#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char kToken[] = "golden-token";
const QStringList kEnvelopeMembers{QStringLiteral("accessToken"), QStringLiteral("reqSeq"),
                                   QStringLiteral("channel"), QStringLiteral("organId"),
                                   QStringLiteral("userId"), QStringLiteral("param")};

// QJsonObject keeps its keys sorted, so the text does not depend on the order in which the service
// filled the map and can be compared with a literal.
QString compact(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// The client description differs between machines: its keys are checked and
// it stands as a placeholder in the table.
QString describeClient(const QVariantMap &info)
{
    QSet<QString> keys{QStringLiteral("appCode"), QStringLiteral("appVersion"), QStringLiteral("oSType"),
                       QStringLiteral("oSVersion"), QStringLiteral("ip")};
    QString placeholder = QStringLiteral("<client>");
    // The type is optional in the description. When present it joins the expected keys and its
    // number stays visible, so type 2 gives "<client type=2>" and a changed type still fails the
    // row.
    if (info.contains(QStringLiteral("type"))) {
        keys << QStringLiteral("type");
        placeholder = QStringLiteral("<client type=%1>").arg(info.value(QStringLiteral("type")).toInt());
    }
    const QStringList infoKeys = info.keys();
    // Compared as whole sets, so a missing key and an additional one are both reported. The text
    // returned then holds the full description and cannot equal a placeholder.
    if (QSet<QString>(infoKeys.begin(), infoKeys.end()) != keys
        || info.value(QStringLiteral("appCode")).toString() != QLatin1String("PC"))
        return QStringLiteral("<bad client description %1>").arg(compact(info));
    return placeholder;
}

} // namespace

class tst_ApiServiceOperations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void rowNamesAreUnique();
    void operations_data();
    void operations();
    void scalarReplies_data();
    void scalarReplies();

private:
    void useEdition(bool singleGroup);

    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_ApiServiceOperations::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    const QString ini = m_dir.filePath(QStringLiteral("config/kx.ini"));
    // The temporary settings object is destroyed at the end of this statement and writes the file
    // then, so the edition is in place when init() reads it.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("edition"), QStringLiteral("3"));
    KXConfiger::instance()->init(ini);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));

    DataContext::setAccessToken(QLatin1String(kToken));
    UserInfo myself;
    myself.id = ApiGoldenRow::kMyUserId;
    myself.organID = ApiGoldenRow::kMyOrganId;
    myself.buID = QStringLiteral("u10231");
    DataContext::setMyself(myself);
    // The platform layer holds a user object of its own beside DataContext; both get the same id
    // so that operations reading either one agree.
    KXPlatform::instance()->getContextService()->GetMySelf()->setID(QStringLiteral("u10231"));
}

// Runs after every row, so a single-group row does not leave its edition to scalarReplies(), which
// never sets one.
void tst_ApiServiceOperations::cleanup()
{
    useEdition(false);
}

// The edition is spread over two singletons, a flag in RunConfig and both flag and id in the
// configuration's group text, which is empty outside the single-group edition. They have to change
// together.
void tst_ApiServiceOperations::useEdition(bool singleGroup)
{
    TRV::RunConfig::instance()->setSingleGroup(singleGroup);
    KXConfiger::instance()->setSingleGroup(singleGroup ? QLatin1String(ApiGoldenRow::kSingleGroupId) : QString());
}

void tst_ApiServiceOperations::rowNamesAreUnique()
{
    QSet<QString> names;
    for (const ApiGoldenRow &row : qAsConst(ApiGoldenTable::rows())) {
        QVERIFY2(!names.contains(row.name), qPrintable(row.name));
        names.insert(row.name);
    }
    // An empty table would let the loop above pass without checking anything.
    QVERIFY(!names.isEmpty());
}

void tst_ApiServiceOperations::operations_data()
{
    // Just the index goes through the data table; operations() fetches the row itself, with its
    // callable, from ApiGoldenTable.
    QTest::addColumn<int>("index");
    const QList<ApiGoldenRow> &rows = ApiGoldenTable::rows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(qPrintable(rows.at(i).name)) << i;
}

void tst_ApiServiceOperations::operations()
{
    QFETCH(int, index);
    const ApiGoldenRow &row = ApiGoldenTable::rows().at(index);
    useEdition(row.singleGroup);
    // Clears the requests recorded so far, so the count of one below belongs to this row's call
    // alone.
    QVERIFY(m_fake.reset());

    const QString outcome = row.call();

    const QList<KXJsonApiFake::Request> sent = m_fake.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QStringLiteral("POST"));
    QVariantMap envelope = QJsonDocument::fromJson(sent.first().body.toUtf8()).object().toVariantMap();
    // take() removes each member once it is checked. What remains at the end is compared with the
    // row's extras, so an unexpected envelope member fails the row.
    QCOMPARE(envelope.take(QStringLiteral("accessToken")).toString(), QLatin1String(kToken));
    // The sequence differs from call to call, so its leading letter is all that can be compared.
    QVERIFY(envelope.take(QStringLiteral("reqSeq")).toString().startsWith(QLatin1Char('S')));
    QCOMPARE(envelope.take(QStringLiteral("channel")).toString(), QStringLiteral("PC"));
    QCOMPARE(envelope.take(QStringLiteral("organId")).toInt(), int(ApiGoldenRow::kMyOrganId));
    // Kept aside for the row's own expected value instead of being compared with the logged-in
    // user here.
    const int userId = envelope.take(QStringLiteral("userId")).toInt();
    QVariantMap param = envelope.take(QStringLiteral("param")).toMap();
    // A logInfo that is not an object is left as sent and so shows up in the comparison of the
    // parameters.
    if (param.value(QStringLiteral("logInfo")).type() == QVariant::Map)
        param[QStringLiteral("logInfo")] = describeClient(param.value(QStringLiteral("logInfo")).toMap());
    QString expectedParam = row.param;
    expectedParam.replace(QLatin1String("<today>"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // Printed ahead of the comparisons, so a row that is about to fail still shows its actual
    // values, in a form to copy into the table.
    if (qEnvironmentVariableIsSet("KX_GOLDEN_PRINT")) {
        qInfo().noquote() << "ROW" << row.name << sent.first().path << compact(param) << compact(envelope)
                          << userId << outcome;
    }
    QCOMPARE(sent.first().path, row.path);
    QCOMPARE(compact(param), expectedParam);
    QCOMPARE(compact(envelope), row.extras);
    QCOMPARE(userId, row.userId);
    QCOMPARE(outcome, row.outcome);
}

void tst_ApiServiceOperations::scalarReplies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("body");

    // The placeholder takes the key each operation reads: arg("labelID") yields a result of
    // {"labelID":9} under code 500. The 9 differs from the default of 0, which shows whether a
    // failed reply's value was taken.
    const QString failed = QStringLiteral(R"({"retCode":"500","retMsg":"失败","result":{"%1":9}})");
    const QString noKey = QStringLiteral(R"({"retCode":"200","result":{}})");
    QTest::newRow("label id missing") << "AddOrganLabel" << noKey << true << "0";
    QTest::newRow("label id of a failed reply is taken") << "AddOrganLabel" << failed.arg("labelID") << false << "9";
    QTest::newRow("dialog flag missing") << "sendFriendRequest" << noKey << true << "0";
    QTest::newRow("project id of a failed reply is not taken")
            << "newMsgCollectProject" << failed.arg("projectID") << false << "0";
    QTest::newRow("agreement without content") << "getAgreement" << noKey << true << "";
    QTest::newRow("agreement of a failed reply is not taken")
            << "getAgreement" << failed.arg("content") << false << "";
    // The number does not fit into 32 bits and has to arrive as text with all eleven digits.
    QTest::newRow("phone that is a number") << "getTradeUserPhone"
                                            << R"({"retCode":"200","result":{"telephone":57188886666}})" << true
                                            << "57188886666";
}

void tst_ApiServiceOperations::scalarReplies()
{
    QFETCH(QString, operation);
    QFETCH(QString, reply);
    QFETCH(bool, success);
    QFETCH(QString, body);
    // A new operation needs an entry here and a branch below, because the last else of each chain
    // takes any name that was not matched before it.
    const QMap<QString, QString> paths{{QStringLiteral("AddOrganLabel"), QStringLiteral("/trv2/lab009")},
                                       {QStringLiteral("sendFriendRequest"), QStringLiteral("/trv2/ofm004")},
                                       {QStringLiteral("newMsgCollectProject"), QStringLiteral("/trv2/ops009")},
                                       {QStringLiteral("getAgreement"), QStringLiteral("/trv2/sys101")},
                                       {QStringLiteral("getTradeUserPhone"), QStringLiteral("/trv2/oum117")}};
    QVERIFY(m_fake.setRoute(paths.value(operation), KXJsonApiFake::Json, reply));

    QString actual;
    bool succeeded = false;
    if (operation == QLatin1String("getAgreement") || operation == QLatin1String("getTradeUserPhone")) {
        ApiResponse<QString> response;
        response.setIgnoreErrors(true); // the carrier reports anyway
        if (operation == QLatin1String("getAgreement"))
            api()->getAgreement(1, &response);
        else
            api()->getTradeUserPhone(QStringLiteral("u1"), &response);
        actual = response.getBody();
        succeeded = response.isSuccess();
    } else {
        ApiResponse<int> response;
        if (operation == QLatin1String("AddOrganLabel"))
            api()->AddOrganLabel(QStringLiteral("老客户"), 1, &response);
        else if (operation == QLatin1String("sendFriendRequest"))
            api()->sendFriendRequest(6001, 1, 0, &response);
        else
            api()->newMsgCollectProject(QStringLiteral("报价"), &response);
        // Turned into text so that one body column serves the integer and the text operations; a
        // missing integer reads "0".
        actual = QString::number(response.getBody());
        succeeded = response.isSuccess();
    }
    QCOMPARE(succeeded, success);
    QCOMPARE(actual, body);
}

QTEST_GUILESS_MAIN(tst_ApiServiceOperations)
#include "tst_ApiServiceOperations.moc"
