#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The outcome of one store operation. On failure code, message and requestId
// come from the store's error document, or name the client-side cause
// ("RequestAborted", "ConnectionError", "ClientError"). Never holds a secret.
struct KXOssResult
{
    bool ok = false;
    long status = 0;   // HTTP status, 0 when no answer arrived
    int curlCode = 0;  // libcurl's code, 0 when the exchange itself worked
    QString code;
    QString message;
    QString requestId;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;                      // only for bodies read into memory

    static KXOssResult failure(const QString &code, const QString &message)
    {
        KXOssResult result;
        result.code = code;
        result.message = message;
        return result;
    }
};
