/*
 * Builds the JSON replies that tests load into the API fake, and parses the request bodies the
 * fake recorded so that tests can check what was sent. For tests of failing writes it also
 * supplies the data rows, and a guard object that cuts requests to one attempt while it lives. The
 * guard changes process-wide defaults, so it affects each service that reads them, not just the
 * one under test.
 */
#include "tests/business/KXApiTestTools.h"

#include "business/services/WriteVerdict.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

QString KXApiTestTools::reply(const QString &retCode, const QJsonValue &result)
{
    QJsonObject reply{{QStringLiteral("retCode"), retCode},
                      {QStringLiteral("retMsg"), retCode == QLatin1String("200") ? QStringLiteral("成功")
                                                                                 : QStringLiteral("失败")}};
    // An undefined result leaves the member out altogether, whereas a null value is written as
    // "result":null.
    if (!result.isUndefined())
        reply.insert(QStringLiteral("result"), result);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QJsonObject KXApiTestTools::userRecord(const QString &buId, int userId, int organId)
{
    return QJsonObject{{QStringLiteral("buId"), buId},
                       {QStringLiteral("userId"), userId},
                       {QStringLiteral("organId"), organId},
                       {QStringLiteral("organName"), QStringLiteral("宁波顺达汽车配件")},
                       {QStringLiteral("organAbbr"), QStringLiteral("顺达")},
                       {QStringLiteral("staffName"), QStringLiteral("李敏")},
                       {QStringLiteral("nickName"), QStringLiteral("小李")},
                       {QStringLiteral("isMain"), 1},
                       {QStringLiteral("mode"), 0}};
}

QString KXApiTestTools::pageReply(const QString &listKey, const QJsonArray &list, int total)
{
    // total is taken as given and not checked against the list, so a test can serve one page of 20
    // entries out of a total of 45.
    QJsonObject reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                      {QStringLiteral("total"), total},
                      {QStringLiteral("result"), QJsonObject{{listKey, list}}}};
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QList<int> KXApiTestTools::sentPages(KXJsonApiFake &fake, const QString &path)
{
    QList<int> pages;
    // A body without a numeric "pageno" counts as 0, so the result still has one entry per request
    // and its length tells how many were sent.
    for (const KXJsonApiFake::Request &request : fake.requests(path))
        pages << QJsonDocument::fromJson(request.body.toUtf8()).object().value(QStringLiteral("pageno")).toInt();
    return pages;
}

QList<QVariantMap> KXApiTestTools::sentParams(KXJsonApiFake &fake, const QString &path)
{
    QList<QVariantMap> params;
    for (const KXJsonApiFake::Request &request : fake.requests(path)) {
        const QJsonObject body = QJsonDocument::fromJson(request.body.toUtf8()).object();
        // A request without a "param" object adds an empty map, which keeps positions in step with
        // the recorded requests.
        params << body.value(QStringLiteral("param")).toObject().toVariantMap();
    }
    return params;
}

// The old values are saved in the initialisers, before the body changes them. Guards that overlap
// must end in reverse order, as nested scopes do; otherwise a later one puts back the shortened
// values.
KXApiTestTools::OneAttempt::OneAttempt(bool timeOut)
    : m_timeout(ApiServiceBase::DefaultTimeout)
    , m_attempts(ApiServiceBase::DefaultAttempts)
{
    ApiServiceBase::DefaultAttempts = 1;
    if (timeOut)
        ApiServiceBase::DefaultTimeout = 1;
}

KXApiTestTools::OneAttempt::~OneAttempt()
{
    ApiServiceBase::DefaultTimeout = m_timeout;
    ApiServiceBase::DefaultAttempts = m_attempts;
}

// The caller must have added the five columns first. kept needs four values even when closable is
// false, because the last row still reads index 3.
void KXApiTestTools::addWriteActionRows(const char *name, const QString &path, const QString &refusal,
                                        const QStringList &toldClosed, const QStringList &toldTwice,
                                        const QList<int> &kept, bool closable, const QString &subject)
{
    // With subject "A" and refusal "b" the told text is "A：b"; without a subject it is just "b".
    // toldClosed and toldTwice are used as passed, so a subject they need must already be in them.
    const QString lead = subject.isEmpty() ? QString() : subject + QStringLiteral("：");
    // Plain C strings enter a test row as QString, so the columns "action", "path" and "answer"
    // must have that type.
    QTest::addRow("%s: server refused", name) << name << path << "refused" << QStringList{lead + refusal} << kept.at(0);
    QTest::addRow("%s: no answer (time-out)", name)
            << name << path << "none" << QStringList{lead + WriteVerdict::noAnswerText()} << kept.at(1);
    if (closable) {
        QTest::addRow("%s: window closed before the answer", name)
                << name << path << "closed" << toldClosed << kept.at(2);
    }
    QTest::addRow("%s: second click while out", name) << name << path << "twice" << toldTwice << kept.at(3);
}
