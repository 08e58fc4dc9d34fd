#pragma once

#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

class ChatSession;
class IContextService;

// The conversation window's tests: the chat rig with three colleagues, a
// shell that can be a service staff member, the API fake and the message
// boxes answered. A test class derives from it, after QObject, and calls
// setUp(), resetCase() and finishCase() from initTestCase(), init() and
// cleanup().
class KXChatViewTestRig
{
protected:
    // The shell of a customer-service staff member when staff is set.
    class StaffShell : public KXRecordingShell
    {
    public:
        bool staff = false;
        bool isServiceStaff() const override { return staff; }
    };

    struct Room
    {
        QString id;
        QStringList admins;
        QStringList members;
        QString organId = QStringLiteral("7");
        QString unionId = QStringLiteral("15");
    };

    static const QString kDomain;

    static IContextService *context();
    static ChatSession *addRoom(const Room &room);
    // Lets the pool's calls end and the window thread take their answers.
    static void settle();
    static QString reply(const QString &code, const QJsonObject &result = QJsonObject());

    void setUp();
    void resetCase();
    void finishCase();

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    StaffShell m_shell;
    KXJsonApiFake m_fake;
    KXBoxAnswerer m_boxes; // what the user was told, in order
};
