/*
 * Plays a web page against the client's operation table and records what comes back. The
 * constructor installs the table, openPage() builds a frame and brings it to the ready state, and
 * send() passes a command to the runtime's latest view. The readers then search the scripts that
 * view recorded, so openPage() has to come first. The shell keeps its events and history requests
 * under one mutex, so they can be recorded on one thread and read on another.
 */
#include "tests/business/cef3/KXPageRig.h"

#include "platform/core/KXEventMessage.h"

#include <QDate>
#include <QJsonDocument>
#include <QtTest>

KXPageRig::KXPageRig()
{
    KXOriginPolicy policy;
    policy.addOrigin(QLatin1String(kOwnOrigin));
    m_runtime.setTrustedOrigins(policy);
    m_table = std::make_unique<JsOperations>(JsOperations::clientOperations(), 1, &JsOperations::isOwnPage);
    IJsOperationTable::install(m_table.get());
}

KXPageRig::~KXPageRig()
{
    // Another rig may have installed its own table since; that one has to stay.
    if (IJsOperationTable::current() == m_table.get())
        IJsOperationTable::install(nullptr);
    // The frame goes while the table still exists; m_runtime, declared first, outlives both.
    m_frame.reset();
    m_table.reset();
}

KXBrowserFrame *KXPageRig::openPage(const QString &origin)
{
    m_frame = std::make_unique<KXBrowserFrame>();
    KXRecordingBrowserView *page = view();
    m_frame->loadUrl(origin + QStringLiteral("/static/page.html"));
    if (!QTest::qWaitFor([page] { return page->isCreated(); }))
        return nullptr;
    // Sent only once the browser exists. A timeout in the wait before or after it gives a null
    // frame.
    page->sendMessage(QStringLiteral("{\"type\":\"removeloading\"}"));
    KXBrowserFrame *frame = m_frame.get();
    if (!QTest::qWaitFor([frame] { return frame->isPageReady(); }))
        return nullptr;
    return frame;
}

void KXPageRig::closePage()
{
    m_frame.reset();
}

void KXPageRig::send(const QString &type, const QVariantMap &params)
{
    const QVariantMap command{{QStringLiteral("type"), type}, {QStringLiteral("params"), params}};
    view()->sendMessage(QString::fromUtf8(QJsonDocument::fromVariant(command).toJson(QJsonDocument::Compact)));
}

QList<QStringList> KXPageRig::answers(const QString &callback) const
{
    // An answer is callback(<JSON string literal>, ...): its arguments read
    // as a JSON array.
    QList<QStringList> found;
    const QString start = callback + QLatin1Char('(');
    for (const QString &script : view()->scripts()) {
        if (!script.startsWith(start) || !script.endsWith(QLatin1Char(')')))
            continue;
        // For callback cb and the script cb("a","b"), 11 characters long, the inner part starts at
        // 3 and takes 11 - 3 - 1 = 7 characters: "a","b". Text that does not parse as JSON gives
        // an empty argument list, which still counts as an answer.
        const QString inner = script.mid(start.size(), script.size() - start.size() - 1);
        const QVariantList args = QJsonDocument::fromJson((QLatin1Char('[') + inner + QLatin1Char(']')).toUtf8())
                                          .toVariant()
                                          .toList();
        QStringList texts;
        for (const QVariant &arg : args)
            texts << arg.toString();
        found << texts;
    }
    return found;
}

QString KXPageRig::lastAnswer(const QString &callback) const
{
    const QList<QStringList> all = answers(callback);
    // value(0) gives an empty string for an answer without arguments, which keeps that case apart
    // from no answer at all.
    return all.isEmpty() ? QStringLiteral("<none>") : all.last().value(0);
}

bool KXPageRig::echoed(const QString &text) const
{
    for (const QString &script : view()->scripts()) {
        if (script.contains(QLatin1String("console.log")) && script.contains(text))
            return true;
    }
    return false;
}

void KXPageShell::notifyUIEvent(unsigned code, const KXEventMessage &message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.append({code, message.getID(), message.getInfoString()});
}

void KXPageShell::showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_histories << QStringLiteral("%1|%2|%3").arg(sessionId, day.toString(Qt::ISODate), title);
}

QList<KXPageShell::Event> KXPageShell::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

QStringList KXPageShell::histories() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_histories;
}

void KXPageShell::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
    m_histories.clear();
}
