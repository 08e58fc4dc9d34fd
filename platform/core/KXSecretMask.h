#pragma once

#include <QString>

// Hides credentials (passwords, tokens, verification codes, storage keys, bank
// account numbers and bank codes) in texts bound for a log line or a debug
// view. Thread-safe; pure functions.
class KXSecretMask
{
public:
    static QString mask(); // "******"

    // Whether a member or parameter name names a credential ("passWord",
    // "accessToken", "smsCode", "vcode", "accessKeySecret", "accountNo",
    // "bankcode", ...). Case-insensitive.
    static bool isSecretName(const QString &name);

    // The text with the value of every credential member replaced by the mask
    // in quotes. Works on any text, valid JSON or not, and also finds members
    // of JSON carried as an escaped string (\"passWord\":\"x\"). Empty
    // strings, null, true and false are left as they are.
    static QString maskJson(const QString &text);

    // The URL with the values of credential query items masked.
    static QString maskUrl(const QString &url);

    // Free text such as a log line or a reply: maskJson, then maskUrl on every
    // address found in it (scheme://... up to a space, quote, angle bracket
    // or backslash).
    static QString maskText(const QString &text);
};
