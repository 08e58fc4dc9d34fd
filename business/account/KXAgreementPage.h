#pragma once

#include "business/services/Written.h"

#include <QString>

// The user agreement as a local page: the service's HTML fragment wrapped in
// a page that declares gb2312, written encoded as GBK to match, into a folder
// only the current system user can read and write.
class KXAgreementPage
{
public:
    static QString fileName(); // "用户协议.html"
    // The folder the page is written to: the user's own application data.
    static QString folder();
    // Writes the page, replacing an earlier one; the file's path, empty when
    // it cannot be written.
    static QString write(const QString &bodyHtml);
    static QByteArray render(const QString &bodyHtml); // the bytes write() stores
    // Asks the service for the agreement and writes it: the file's path,
    // with the service's verdict, or a refusal saying the page could not be
    // written. Blocks for the request: run it on the pool.
    static Written<QString> fetch();
};
