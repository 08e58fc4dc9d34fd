/*
 * Prepares the session operation tests: a started chat rig with two extra users, and an API fake
 * to which the configured URL points. setUp() runs once for this, while resetCase() clears what a
 * single test left behind. The two JSON helpers build the replies and members that a test hands to
 * the fake.
 */
#include "tests/business/conversation/KXSessionOperationsTestRig.h"

#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"

#include <QtTest>

IContextService *KXSessionOperationsTestRig::context()
{
    return KXPlatform::instance()->getContextService();
}

QString KXSessionOperationsTestRig::okReply(const QJsonObject &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// For "201", 30 and 7 the nickname is "nick201" and the abbreviation "org7", so a test can work
// out the expected texts from the ids.
QJsonObject KXSessionOperationsTestRig::memberJson(const QString &buId, int userId, int organId)
{
    return {{QStringLiteral("buId"), buId},           {QStringLiteral("userId"), userId},
            {QStringLiteral("organId"), organId},     {QStringLiteral("nickName"), QStringLiteral("nick") + buId},
            {QStringLiteral("organAbbr"), QStringLiteral("org%1").arg(organId)},
            {QStringLiteral("isDomains"), 0},         {QStringLiteral("mode"), 0}};
}

void KXSessionOperationsTestRig::setUp()
{
    QVERIFY(m_rig.start(m_dir.path()));
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("12"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // The server knows no user the tests do not file themselves.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

// Drops what the shell and the IM side recorded and turns session filing back on in case a test
// switched it off. The users and the API URL from setUp() are not touched here.
void KXSessionOperationsTestRig::resetCase()
{
    m_rig.shell.clear();
    m_rig.im->clearSent();
    m_rig.im->fileCreatedSessions = true;
    // Comes last because a failing check returns at once and would skip any reset after it.
    QVERIFY(m_fake.reset());
}
