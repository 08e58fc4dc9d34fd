#pragma once

#include "business/api/ApiResponses.h"

#include <QString>
#include <QStringList>

#include <memory>

// The start-up question to the back end whether a newer client exists, and
// what the login dialog does with the answer.
//
// Two ways to ask: the back end's version operation (when no update address
// is configured) or the update service at the configured address. Either
// reply offers an update only when it names a package address.
class LoginUpdateCheck
{
public:
    struct Offer
    {
        bool offered = false;
        bool forced = false;
        QString version;
        QString url;
        QString description;
    };

    // One of the two replies, whichever was asked for.
    struct Reply
    {
        std::unique_ptr<ApiResponse<AppVersionBody>> version;
        std::unique_ptr<ApiResponse<AppUpdateInfo>> update;
    };

    LoginUpdateCheck() = delete;

    // Blocks for the whole exchange: run it on a pool thread.
    static Reply *request(const QString &localVersion);

    static Offer offerFrom(const Reply &reply, int localVersionCode);
    static Offer offerFrom(const ApiResponse<AppVersionBody> &reply, int localVersionCode);
    static Offer offerFrom(const ApiResponse<AppUpdateInfo> &reply);

    // The updater's one argument: compact JSON with "appName", "appPath",
    // "desc", "title" and "url".
    static QString updaterArgument(const Offer &offer, const QString &appPath, const QString &appName,
                                   const QString &slogan);
    // The updater program beside the client.
    static QString updaterPath();
};
