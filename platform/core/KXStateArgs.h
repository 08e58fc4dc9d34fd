#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// A progress or final report of a background job. The platform sets only
// `completed` (on the final report, after the job has returned) and copies
// every other field unchanged; their meaning belongs to the job.
struct KXStateArgs
{
    bool completed = false;
    bool ok = false;
    int code = 0;
    QString text;
    QString detail;
    int progress = 0;
    QString extra;
    QVariant value;
};

Q_DECLARE_METATYPE(KXStateArgs)
