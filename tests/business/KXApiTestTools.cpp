#include "tests/business/KXApiTestTools.h"

#include "tests/fixtures/KXJsonApiFake.h"

#include <QJsonDocument>
#include <QJsonObject>

QString KXApiTestTools::reply(const QString &retCode, const QJsonValue &result)
{
    QJsonObject reply{{QStringLiteral("retCode"), retCode},
                      {QStringLiteral("retMsg"), retCode == QLatin1String("200") ? QStringLiteral("成功")
                                                                                 : QStringLiteral("失败")}};
    if (!result.isUndefined())
        reply.insert(QStringLiteral("result"), result);
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

QList<QVariantMap> KXApiTestTools::sentParams(KXJsonApiFake &fake, const QString &path)
{
    QList<QVariantMap> params;
    for (const KXJsonApiFake::Request &request : fake.requests(path)) {
        const QJsonObject body = QJsonDocument::fromJson(request.body.toUtf8()).object();
        params << body.value(QStringLiteral("param")).toObject().toVariantMap();
    }
    return params;
}
