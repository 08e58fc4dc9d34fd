#pragma once

#include "business/cef3/JsOperations.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/conversation/IChatShell.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>

// The client's operation table behind a page of the recording browser: the
// test plays the page (commands as JSON texts) and reads the answers it gets.
// Pages of http://127.0.0.1:9999 are the client's own, every other one is
// foreign.
class KXPageRig
{
public:
    static constexpr const char *kOwnOrigin = "http://127.0.0.1:9999";
    static constexpr const char *kForeignOrigin = "http://127.0.0.1:9998";

    KXPageRig(); // installs the table; queued operations pass every millisecond
    ~KXPageRig();

    // A frame whose page (a path under the origin) has reported ready.
    KXBrowserFrame *openPage(const QString &origin = QLatin1String(kOwnOrigin));
    KXRecordingBrowserView *view() const { return m_runtime.lastView(); }
    void closePage(); // the frame goes, as when its dialog is closed

    // Sends {"type": type, "params": params} from the page.
    void send(const QString &type, const QVariantMap &params);
    // The arguments of every answer the page got through callback, in order.
    QList<QStringList> answers(const QString &callback) const;
    // The only argument of the last answer; "<none>" without an answer.
    QString lastAnswer(const QString &callback) const;
    // Whether the script text appears in the page's console echoes.
    bool echoed(const QString &text) const;

    JsOperations &table() { return *m_table; }

private:
    KXRecordingBrowserRuntime m_runtime;
    std::unique_ptr<JsOperations> m_table;
    std::unique_ptr<KXBrowserFrame> m_frame;
};

// The client shell as pages reach it: UI events with their info strings,
// history windows asked for, and a main window when one is set.
class KXPageShell : public IChatShell
{
public:
    struct Event
    {
        unsigned code;
        QString id;
        QString info;
    };
    ChatOwnUser own;
    QWidget *window = nullptr;

    ChatOwnUser myself() const override { return own; }
    bool isServiceStaff() const override { return false; }
    void setWorkStatus(int) override {}
    void notifyUIEvent(unsigned code, const KXEventMessage &message) override;
    QWidget *mainWindow() const override { return window; }
    void showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title) override;

    QList<Event> events() const;
    QStringList histories() const; // "id|yyyy-MM-dd|title"
    void clear();

private:
    mutable std::mutex m_mutex;
    QList<Event> m_events;
    QStringList m_histories;
};
