/*
 * Keeps login records in one table of the "login" database. registerTables() describes the columns
 * to SqliteDB, and the other methods pass that table's name to its generic calls.
 */
#include "business/stores/LoginInfoDB.h"

namespace {

const QString kTable = QStringLiteral("kx_login_info");

} // namespace

LoginInfoDB::LoginInfoDB()
    : SqliteDB(QStringLiteral("login"), false)
{
}

void LoginInfoDB::registerTables()
{
    // A prototype with every column set, so each gets its type from a value.
    KXLoginInfo prototype;
    prototype.setID(QStringLiteral("0"));
    prototype.setPassword(QStringLiteral("0"));
    prototype.setRememberPwd(true);
    prototype.setAutoLogin(true);
    prototype.setLoginTime(0);
    prototype.setLoginModel(0);
    prototype.setExtendParam(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("business"));
    registeTable(kTable, QStringLiteral("id"), KxProperties(prototype.toMap()));
}

bool LoginInfoDB::save(const KXLoginInfo &info)
{
    return replace(kTable, info);
}

QList<KXLoginInfo> LoginInfoDB::loadAll()
{
    QList<KXLoginInfo> rows;
    // SQL cannot bind a table name, so it is quoted and put into the text; no values are bound,
    // and the condition matches every row.
    queryList(QStringLiteral("select * from %1 where 1=1").arg(quoteIdentifier(kTable)), {}, rows);
    return rows;
}

bool LoginInfoDB::removeLogin(const QString &id)
{
    return remove(kTable, id);
}
