#pragma once

#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

class IContextService;

// The conversation operations' tests: the chat rig with the users "201" and
// "202", and the API fake serving the operations, which knows no user the
// tests do not file themselves. A test class derives from it, after QObject,
// and calls setUp() and resetCase() from initTestCase() and init().
class KXSessionOperationsTestRig
{
protected:
    static IContextService *context();
    static QString okReply(const QJsonObject &result);
    // A room member as the server's room details list it.
    static QJsonObject memberJson(const QString &buId, int userId, int organId);

    void setUp();
    void resetCase();

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};
