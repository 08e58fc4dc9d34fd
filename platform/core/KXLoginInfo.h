#pragma once

#include "platform/core/ValueObject.h"

#include <QString>

// One remembered login; the account is the id. The password is a secret:
// whoever writes this record to disk encrypts the "password" entry, and it
// never goes to a log.
class KXLoginInfo : public ValueObject
{
public:
    KXLoginInfo();

    void setPassword(const QString &password);
    QString getPassword() const;
    void setRememberPwd(bool remember);
    bool getRememberPwd() const;
    void setAutoLogin(bool autoLogin);
    bool getAutoLogin() const;
    void setLoginModel(unsigned model);
    unsigned getLoginModel() const;
    void setLoginTime(qint64 msecsSinceEpoch);
    qint64 getLoginTime() const;
};
