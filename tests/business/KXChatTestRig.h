#pragma once

#include "business/conversation/IChatShell.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXMessage.h"
#include "tests/fixtures/KXStubImAccountService.h"

#include <QDate>
#include <QList>
#include <QPair>

#include <atomic>
#include <memory>
#include <mutex>

class KXUser;
class MsgPhoneWnd;

// The IM account as the chat layer sees it: records what is sent and files
// created sessions with the context, as the real account does once the room
// is up.
class KXRecordingIm : public KXStubImAccountService
{
public:
    void SendIMMessage(const QString &sessionId, KXMessage message) override;
    void CreateSession(const KXSession &session) override;
    bool IsActive() override { return active; }
    QList<QPair<QString, KXMessage>> sent() const;
    void clearSent();
    bool fileCreatedSessions = true;
    std::atomic<bool> active{false}; // what IsActive() answers

private:
    mutable std::mutex m_sentMutex;
    QList<QPair<QString, KXMessage>> m_sent;
};

// The client shell as the chat layer sees it: records UI events.
class KXRecordingShell : public IChatShell
{
public:
    ChatOwnUser own;
    int workStatus = 0;
    QString phone;                            // what servicePhone() answers
    bool serviceStaff = false;                // what isServiceStaff() answers
    QList<QPair<QString, QDate>> histories;   // history windows asked for

    ChatOwnUser myself() const override { return own; }
    bool isServiceStaff() const override { return serviceStaff; }
    QString servicePhone() const override { return phone; }
    void setWorkStatus(int state) override { workStatus = state; }
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override;
    QWidget *mainWindow() const override { return nullptr; }
    void showHistoryRecord(const QString &sessionId, const QDate &day, const QString &) override
    {
        histories.append({sessionId, day});
    }

    QList<QPair<unsigned, QString>> events() const; // code, id
    void clear();

private:
    mutable std::mutex m_mutex;
    QList<QPair<unsigned, QString>> m_events;
};

// Logs the platform in as user "100" (database id 5, organisation 12) with a
// recording IM account and shell; the application folder is appDir.
class KXChatTestRig
{
public:
    bool start(const QString &appDir);
    // Files a complete user ("nick<id>", abbreviation "org<orgId>") with the
    // context; needs only an initialised platform.
    static KXUser *addUser(const QString &id, int dbId, const QString &orgId);
    // The phone window a chat's phone button shows; null when none is shown.
    static MsgPhoneWnd *shownPhoneWindow();
    std::shared_ptr<KXRecordingIm> im;
    KXRecordingShell shell;
};
