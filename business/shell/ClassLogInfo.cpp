/*
 * Taps the root logger and turns selected log events into Qt signals. attachToRootLogger() puts an
 * instance beside an existing file appender; log4cxx then passes events to append(), which
 * converts the text, asks classify() for a kind and emits dataChanged() for kinds of 0 and above.
 * The borrowed layout plays no part in the emitted text and shows up only in debug().
 */
#include "business/shell/ClassLogInfo.h"

#include <QDebug>

#include <log4cxx/fileappender.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

namespace {

QLatin1String apiLogger() { return QLatin1String("api"); }
QLatin1String glooxLogger() { return QLatin1String("gloox"); }

} // namespace

ClassLogInfo::ClassLogInfo(const log4cxx::LayoutPtr &layout, const QString &pubsubAddress)
    : QObject(nullptr)
    , m_pubsubAddress(pubsubAddress)
{
    setLayout(layout);
    m_active = true;
}

ClassLogInfo::~ClassLogInfo() = default;

int ClassLogInfo::classify(const QString &loggerName, const QString &message, const QString &pubsubAddress)
{
    if (loggerName == apiLogger())
        return Api;
    if (loggerName != glooxLogger())
        return -1;
    // A debug stream quotes a stanza unless told not to; the IM layer writes
    // them unquoted. Either way it is the same stanza.
    const int start = message.startsWith(QLatin1Char('"')) ? 1 : 0;
    // With a leading quote start is 1, so the comparison begins at the "<"; other stanzas, such as
    // <presence or <iq, give -1.
    if (!message.midRef(start).startsWith(QLatin1String("<message")))
        return -1;
    // The closing quote is part of the pattern, so a sender that merely begins with the address,
    // say with a resource after it, stays Chat. The search covers the whole text, not just the
    // opening tag.
    const QString sender = QStringLiteral("from='%1'").arg(pubsubAddress);
    return message.contains(sender) ? Notify : Chat;
}

std::shared_ptr<ClassLogInfo> ClassLogInfo::attachToRootLogger(const QString &pubsubAddress)
{
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    std::shared_ptr<log4cxx::FileAppender> fileAppender;
    for (const log4cxx::AppenderPtr &appender : root->getAllAppenders()) {
        if (auto file = std::dynamic_pointer_cast<log4cxx::FileAppender>(appender)) {
            file->setImmediateFlush(false);
            fileAppender = file;
        }
    }
    if (!fileAppender)
        return nullptr;
    auto result = std::make_shared<ClassLogInfo>(fileAppender->getLayout(), pubsubAddress);
    // Events of the child loggers "api" and "gloox" reach root appenders through log4cxx's
    // additivity. The root keeps its own reference besides the returned one.
    root->addAppender(result);
    return result;
}

bool ClassLogInfo::requiresLayout() const
{
    return true;
}

void ClassLogInfo::close()
{
    m_closed = true;
    m_active = false;
}

void ClassLogInfo::activateOptions(log4cxx::helpers::Pool &)
{
    m_active = true;
}

QDebug &ClassLogInfo::debug(QDebug &stream) const
{
    const log4cxx::LayoutPtr layout = getLayout();
    const log4cxx::LogString layoutName = layout ? layout->getClass().getName() : log4cxx::LogString();
    const log4cxx::LevelPtr threshold = getThreshold();
    log4cxx::LogString thresholdText;
    if (threshold)
        threshold->toString(thresholdText);
    // use_count() on a weak pointer adds no reference of its own, and reads 0 when no shared
    // pointer owns the object.
    stream.nospace() << "ClassLogInfo(" << "name:" << getName().c_str()
                     << " filter:" << static_cast<const void *>(getFirstFilter().get())
                     << " isactive:" << m_active.load() << " isclosed:" << m_closed.load()
                     << " layout:" << layoutName.c_str()
                     << " referencecount:" << weak_from_this().use_count()
                     << " threshold:" << thresholdText.c_str() << ")";
    return stream.space();
}

void ClassLogInfo::append(const log4cxx::spi::LoggingEventPtr &event, log4cxx::helpers::Pool &)
{
    // log4cxx is built with UTF-8 log strings here.
    const QString loggerName = QString::fromStdString(event->getLoggerName());
    if (loggerName.isEmpty())
        return;
    const QString message = QString::fromStdString(event->getMessage());
    const int kind = classify(loggerName, message, m_pubsubAddress);
    if (kind < 0)
        return;
    emit dataChanged(message + QLatin1Char('\n'), kind);
}
