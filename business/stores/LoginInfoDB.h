#pragma once

#include "platform/core/KXLoginInfo.h"
#include "platform/services/SqliteDB.h"

#include <QList>

// The remembered logins of every account: table "kx_login_info" in
// localdb/login.db, one row per account id. Stores rows as they are given;
// sealing the password is the caller's business.
//
// Threads: any thread (SqliteDB serialises the statements).
class LoginInfoDB : public SqliteDB
{
public:
    LoginInfoDB();

    bool save(const KXLoginInfo &info);
    QList<KXLoginInfo> loadAll();
    bool removeLogin(const QString &id);

protected:
    void registerTables() override;
};
