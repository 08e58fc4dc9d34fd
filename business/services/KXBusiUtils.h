#pragma once

#include "business/api/records/LoginInfo.h"

#include <QDateTime>
#include <QString>

class QUrl;

// Static helpers of the client: the user's file tree and INI file, avatar
// names and object keys, page query strings, times as the user reads them,
// sizes and file kinds, pinyin initials, emoticon codes and the phone rule.
// Any thread; no state of their own.
class KXBusiUtils
{
public:
    enum TRV_URL_TYPE {
        UrlUserLogo = 0,
        UrlOrganLogo = 1,
        UrlUnionLogo = 2,
        UrlOrganPicture = 3,
        UrlBusinessFile = 4,
        UrlMessageFile = 5,
        UrlCarLogo = 6,
    };
    enum FileType {
        FileImage = 0,
        FileMedia = 1,
        FileWord = 3,
        FileExcel = 4,
        FileOther = 5,
        FilePdf = 6,
    };
    enum AvatarKind {
        AvatarUser = 0,
        AvatarOrganize = 1,
        AvatarUnion = 2,
    };

    // "<app>/rec/files/<phone>/<name>/", created; empty when the phone or the
    // name would leave the user tree.
    static QString GetUserPath(const QString &name);
    static QString GetUserPath();
    // GetUserPath(name) of the user with that phone, for a thread that holds
    // the own user's phone as a value.
    static QString userPathOf(const QString &phone, const QString &name);
    static void ClearDir(const QString &path);
    static QString ReadUserIniFile(const QString &section, const QString &key);
    static bool WriteUserIniFile(const QString &section, const QString &key, const QString &value);

    // Empty when the id would make a name outside the avatar folder.
    static QString getAvatarName(int kind, int id);
    static QString getAvatarName(int kind, const QString &id);
    // Kinds 3 to 5 get keys that never repeat in this process.
    static QString getAvatarUrl(TRV_URL_TYPE type, int id);

    // Values are percent-encoded. The access token is included only by the
    // form that is given the page address, and only for the service's own
    // hosts and the local server.
    static QString getUserParamsForUrl();
    static QString getUserParamsForUrl(const QUrl &page);
    static QString getCommonPhpUrlSuffix(int userType);
    static QString getCommonPhpUrlSuffix(int userType, const QUrl &page);
    static bool isServiceAddress(const QUrl &page);

    // In China time, whatever the computer's zone (BeiJingTime).
    static QString getTimeDesc(const QDateTime &time);
    // A stamp's first ten digits as seconds since the epoch, UTC: stamps come
    // in seconds or in milliseconds.
    static QDateTime fromTenDigits(quint64 msecs);
    static QDateTime toBeiJingTime(quint64 msecs);
    static QString getFileSizeStr(qint64 size);
    static FileType getFileType(const QString &ext);

    static QString GetFirstLetters(const QString &text);
    static char Convert(int code); // 0 when the code has no initial
    static bool In(ushort low, ushort high, ushort value);

    static QString GetFaceChat(unsigned index);
    static int GetFaceChatIndex(const QString &code);
    static bool IsValidCellPhoneNumber(const QString &text);
    static QString getRandomString(int count);

    static QString getHostIpAddress();
    static QString getFileVertion();
    static QString getWindowVersion();
    static void getLoginInfo(LoginInfo &info); // LoginInfo::current()
};
