/*
 * Holds one login as parameters of the ValueObject base, a setter and a getter sharing each key.
 * No value is checked or combined here: turning on automatic login, for instance, leaves the
 * remember flag as it was.
 */
#include "platform/core/KXLoginInfo.h"

namespace {

const QString kPasswordKey = QStringLiteral("password");
const QString kRememberKey = QStringLiteral("remember_password");
const QString kAutoLoginKey = QStringLiteral("auto_login");
const QString kLoginModelKey = QStringLiteral("login_model");
const QString kLoginTimeKey = QStringLiteral("last_time");

} // namespace

KXLoginInfo::KXLoginInfo()
    : ValueObject(5)
{
}

void KXLoginInfo::setPassword(const QString &password) { setParam(kPasswordKey, password); }
QString KXLoginInfo::getPassword() const { return getParam(kPasswordKey).toString(); }
void KXLoginInfo::setRememberPwd(bool remember) { setParam(kRememberKey, remember); }
bool KXLoginInfo::getRememberPwd() const { return getParam(kRememberKey).toBool(); }
void KXLoginInfo::setAutoLogin(bool autoLogin) { setParam(kAutoLoginKey, autoLogin); }
bool KXLoginInfo::getAutoLogin() const { return getParam(kAutoLoginKey).toBool(); }
void KXLoginInfo::setLoginModel(unsigned model) { setParam(kLoginModelKey, model); }
unsigned KXLoginInfo::getLoginModel() const { return getParam(kLoginModelKey).toUInt(); }
void KXLoginInfo::setLoginTime(qint64 msecsSinceEpoch) { setParam(kLoginTimeKey, msecsSinceEpoch); }
// Needs the 64-bit conversion: a time such as 1,700,000,000,000 ms is far beyond 4,294,967,295,
// the largest value toUInt() can return.
qint64 KXLoginInfo::getLoginTime() const { return getParam(kLoginTimeKey).toLongLong(); }
