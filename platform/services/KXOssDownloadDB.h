#pragma once

#include "platform/services/SqliteDB.h"

class KXFileInfo;

// The table of downloaded objects, "localdb/downloadfile.db", kept across
// restarts and shared by every user of the machine. The recorded path is
// returned as stored; callers check that the file still exists.
class KXOssDownloadDB : public SqliteDB
{
public:
    KXOssDownloadDB();

    QString queryLocalPath(const QString &url); // null when there is no row
    void saveRecord(const KXFileInfo &file);

protected:
    void registerTables() override;
};
