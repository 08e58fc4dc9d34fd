#pragma once

#include "platform/core/ApiResponseHeader.h"

#include <QObject>

// Announces the header of every reply that a typed response reads, to the
// windows that show failures and remote-login notices. Emitted on the thread
// that ran the call; connect with the automatic type to receive it queued on
// the GUI thread. The API service relays this signal as its own.
class ApiResponseReporter : public QObject
{
    Q_OBJECT
public:
    static ApiResponseReporter *instance(); // lives until the library unloads

    void report(const ApiResponseHeader &header);

signals:
    void setReturnMessage(ApiResponseHeader header);

private:
    ApiResponseReporter();
};
