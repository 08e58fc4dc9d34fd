#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include <log4cxx/appenderskeleton.h>

class QDebug;

// A log4cxx appender beside the log file that picks the API exchanges
// (logger "api") and the XMPP message stanzas (logger "gloox") out of the
// log and hands them on as dataChanged, for the log viewer of DevTools.
//
// log4cxx owns the appender through shared pointers once it is added to a
// logger; the QObject has no parent. append() runs on whichever thread logs
// and only emits: connect receivers with Qt::QueuedConnection, so that they
// run on their own thread, one delivery after another, even for lines logged
// on that same thread. The texts are the logged messages as they are;
// LoggerView masks what it shows.
class ClassLogInfo : public QObject,
                     public log4cxx::AppenderSkeleton,
                     public std::enable_shared_from_this<ClassLogInfo>
{
    Q_OBJECT
public:
    // The kind codes carried by dataChanged.
    enum Kind { Api = 0, Chat = 1, Notify = 2 };

    // pubsubAddress: the XMPP server's publish-subscribe service, whose
    // message stanzas are notifications rather than chat.
    ClassLogInfo(const log4cxx::LayoutPtr &layout, const QString &pubsubAddress);
    ~ClassLogInfo() override;

    // The kind of a logged message, or -1 when it is not one of interest.
    // Logger names are compared exactly.
    static int classify(const QString &loggerName, const QString &message, const QString &pubsubAddress);

    // Adds an appender to the root logger when the root logger writes a log
    // file: it takes the layout of the (last) file appender, and the file
    // appenders stop flushing after every event. Returns null, changing
    // nothing, when there is no file appender.
    static std::shared_ptr<ClassLogInfo> attachToRootLogger(const QString &pubsubAddress);

    bool requiresLayout() const override;
    void close() override;
    void activateOptions(log4cxx::helpers::Pool &pool) override;

    // Writes a one-line description of the appender's state.
    QDebug &debug(QDebug &stream) const;

signals:
    // text: the message followed by a line feed; type: a Kind.
    void dataChanged(QString text, int type);

protected:
    void append(const log4cxx::spi::LoggingEventPtr &event, log4cxx::helpers::Pool &pool) override;

private:
    const QString m_pubsubAddress;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_closed{false};
};
