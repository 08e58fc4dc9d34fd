#pragma once

#include <QString>

// The parts of the addresses of the service's business pages.
class KXPageAddress
{
public:
    // The business base address of the configuration.
    static QString base();
    // "/static/<web-page folder>/dist/<page>" while the local server runs
    // (the pages then come from the local package), else empty.
    static QString localPrefix(const QString &page);
    // The user query for pages under the business base address; it carries
    // the access token only when that address is one of the service's own.
    static QString userQuery();
};
