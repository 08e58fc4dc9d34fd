#pragma once

#include <QString>

// Sets up logging: log4cxx configured from a log4j properties file, with every
// Qt message routed to the log4cxx logger named after its category ("api",
// "sqlite", ...; messages without a category go to the root logger). Appenders
// that name no encoding write UTF-8, whatever the locale.
class LoggerHelper
{
public:
    // Reads the configuration file; without a readable file, logs go to the
    // console. Installs the Qt message handler. May be called again.
    static bool initialize(const QString &configPath);

    // Renames the target of every file appender (of the root logger and of
    // every named logger): the suffix is put before the file's extension
    // ("kx.log" -> "kx_alice.log"); an empty suffix restores the names.
    // Characters that could change the folder are replaced by "_".
    static void setLogFileSuffix(const QString &suffix);

    // The current file of the root logger's first file appender, or empty.
    static QString currentLogFile();
};
