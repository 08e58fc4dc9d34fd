#pragma once

#include "business/api/ApiService.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

// The golden table of the back-end operations: one row per call, each family
// in its own source file (ApiGoldenRows*.cpp) that adds its rows at start-up:
//
//     static const ApiGoldenTable::Add rows{
//         {"getAppMenus", "/trv2/sys108", "{}", "{}",
//          [] { ApiResponse<AppMenuRoot> r; api()->getAppMenus(&r); return summary(r, "ok"); }, "ok"},
//     };
//
// tst_ApiServiceOperations drives every row through the real service against
// the recording fake (api/operations*.json) while logged in as kMyUserId of
// organisation kMyOrganId, and compares what was sent and what came back.
struct ApiGoldenRow
{
    static constexpr int kMyUserId = 10231;
    static constexpr int kMyOrganId = 5120;
    static constexpr const char *kSingleGroupId = "7";

    QString name;   // unique; the row's name in the test output
    QString path;   // the request path the fake saw
    // "param" as compact JSON with keys sorted at every level. A "logInfo"
    // object stands as "<client>" ("<client type=N>" with its "type"), and
    // "<today>" for today's date as yyyy-MM-dd.
    QString param;
    // Top-level members beyond accessToken, reqSeq, channel, organId,
    // userId and param, as compact sorted JSON ("grpId" in the single-group
    // edition, the paging keys).
    QString extras;
    std::function<QString()> call; // runs the operation, returns its outcome
    QString outcome;               // what call() must return
    bool singleGroup = false;      // run in the single-group edition
    int userId = kMyUserId;        // the envelope's top-level "userId"
};

class ApiGoldenTable
{
public:
    static QList<ApiGoldenRow> &rows();

    struct Add
    {
        Add(std::initializer_list<ApiGoldenRow> rows);
    };
};

inline ApiService *api()
{
    return ApiService::instance();
}

// text when the response succeeded, else "failed: " and its return message.
inline QString summary(const ApiResponseHeader &response, const QString &text)
{
    return response.isSuccess() ? text : QStringLiteral("failed: ") + response.getReturnMsg();
}
