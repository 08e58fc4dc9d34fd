#include "support/kx_base/LoggerHelper.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <mutex>
#include <vector>

#include <log4cxx/basicconfigurator.h>
#include <log4cxx/fileappender.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/propertyconfigurator.h>
#include <log4cxx/writerappender.h>

namespace {

std::mutex g_mutex;
// Original file of each file appender, so that a second suffix replaces the
// first instead of piling up.
QHash<QString, QString> g_originalFiles;

// Texts reach log4cxx as wide strings: its narrow-string path decodes by the
// C locale and would turn every non-ASCII character into "?" under "C".
log4cxx::LoggerPtr loggerFor(const char *category)
{
    if (!category || !*category || qstrcmp(category, "default") == 0)
        return log4cxx::Logger::getRootLogger();
    return log4cxx::Logger::getLogger(QString::fromUtf8(category).toStdWString());
}

void routeQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const log4cxx::LoggerPtr logger = loggerFor(context.category);
    const std::wstring text = message.toStdWString();
    switch (type) {
    case QtDebugMsg:
        LOG4CXX_DEBUG(logger, text);
        break;
    case QtInfoMsg:
        LOG4CXX_INFO(logger, text);
        break;
    case QtWarningMsg:
        LOG4CXX_WARN(logger, text);
        break;
    case QtCriticalMsg:
        LOG4CXX_ERROR(logger, text);
        break;
    case QtFatalMsg:
        LOG4CXX_FATAL(logger, text);
        break;
    }
}

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// The browser engine's and the web channel's own categories, and the one
// the engine writes the pages' console to: their debug and info lines carry
// page addresses with the session token in them, so no rule turns them on.
bool isBrowserCategory(const char *name)
{
    const QLatin1String category(name ? name : "");
    return category == QLatin1String("js") || category.startsWith(QLatin1String("qt.webengine"))
           || category.startsWith(QLatin1String("qt.webchannel"));
}

// A category's debug and info levels follow its logger: what log4cxx would
// drop anyway is not formatted first (the category macros test the level
// before they build a line). The rules Qt already applies (QT_LOGGING_RULES,
// qt.* off) come first and are only narrowed here.
void followLoggerLevels(QLoggingCategory *category)
{
    if (g_previousFilter)
        g_previousFilter(category);
    if (isBrowserCategory(category->categoryName())) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
        return;
    }
    const bool debugOn = category->isDebugEnabled();
    const bool infoOn = category->isInfoEnabled();
    if (!debugOn && !infoOn)
        return;
    const log4cxx::LoggerPtr logger = loggerFor(category->categoryName());
    if (debugOn && !logger->isDebugEnabled())
        category->setEnabled(QtDebugMsg, false);
    if (infoOn && !logger->isInfoEnabled())
        category->setEnabled(QtInfoMsg, false);
}

// Every appender of the root logger and of every named logger, each once.
std::vector<log4cxx::AppenderPtr> allAppenders()
{
    std::vector<log4cxx::AppenderPtr> result;
    log4cxx::LoggerList loggers = log4cxx::LogManager::getCurrentLoggers();
    loggers.insert(loggers.begin(), log4cxx::Logger::getRootLogger());
    for (const log4cxx::LoggerPtr &logger : loggers) {
        for (const log4cxx::AppenderPtr &appender : logger->getAllAppenders()) {
            if (std::find(result.begin(), result.end(), appender) == result.end())
                result.push_back(appender);
        }
    }
    return result;
}

// Appenders without an explicit encoding would follow the C locale; the
// log files are UTF-8 whatever the environment says.
void defaultToUtf8()
{
    log4cxx::helpers::Pool pool;
    for (const log4cxx::AppenderPtr &appender : allAppenders()) {
        auto writer = log4cxx::cast<log4cxx::WriterAppender>(appender);
        if (!writer || !writer->getEncoding().empty())
            continue;
        writer->setEncoding(LOG4CXX_STR("UTF-8"));
        writer->activateOptions(pool);
    }
}

QString safeSuffix(const QString &suffix)
{
    QString result;
    for (const QChar c : suffix) {
        if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            result += QLatin1Char('_');
        else
            result += c;
    }
    result.replace(QStringLiteral(".."), QStringLiteral("__"));
    return result;
}

QString withSuffix(const QString &file, const QString &suffix)
{
    const QFileInfo info(file);
    const QString dir = file.left(file.size() - info.fileName().size());
    const QString base = info.completeBaseName();
    const QString ext = info.suffix();
    QString name = base + QLatin1Char('_') + suffix;
    if (!ext.isEmpty())
        name += QLatin1Char('.') + ext;
    return dir + name;
}

} // namespace

bool LoggerHelper::initialize(const QString &configPath)
{
    std::lock_guard<std::mutex> locker(g_mutex);
    g_originalFiles.clear();
    log4cxx::LogManager::resetConfiguration();
    bool configured = false;
    if (!configPath.isEmpty() && QFileInfo(configPath).isReadable()) {
        log4cxx::PropertyConfigurator::configure(log4cxx::File(configPath.toStdWString()));
        configured = true;
    } else {
        log4cxx::BasicConfigurator::configure();
    }
    defaultToUtf8();
    qInstallMessageHandler(&routeQtMessage);
    // Installing (again) makes every category read the new logger levels.
    const QLoggingCategory::CategoryFilter previous = QLoggingCategory::installFilter(&followLoggerLevels);
    if (previous != &followLoggerLevels)
        g_previousFilter = previous;
    return configured;
}

void LoggerHelper::setLogFileSuffix(const QString &suffix)
{
    std::lock_guard<std::mutex> locker(g_mutex);
    const QString clean = safeSuffix(suffix);
    for (const log4cxx::AppenderPtr &appender : allAppenders()) {
        auto file = log4cxx::cast<log4cxx::FileAppender>(appender);
        if (!file)
            continue;
        const QString name = QString::fromStdString(appender->getName());
        if (!g_originalFiles.contains(name))
            g_originalFiles.insert(name, QString::fromStdString(file->getFile()));
        const QString target = clean.isEmpty() ? g_originalFiles.value(name)
                                               : withSuffix(g_originalFiles.value(name), clean);
        log4cxx::helpers::Pool pool;
        file->setFile(target.toStdString());
        file->activateOptions(pool);
    }
}

QString LoggerHelper::currentLogFile()
{
    std::lock_guard<std::mutex> locker(g_mutex);
    const log4cxx::AppenderList appenders = log4cxx::Logger::getRootLogger()->getAllAppenders();
    for (const log4cxx::AppenderPtr &appender : appenders) {
        if (auto file = log4cxx::cast<log4cxx::FileAppender>(appender))
            return QString::fromStdString(file->getFile());
    }
    return QString();
}
