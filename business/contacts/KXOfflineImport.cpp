#include "business/contacts/KXOfflineImport.h"

#include "platform/services/ExcelHelper.h"
#include "support/browser/KXScript.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace KXOfflineImportLocal {

const QString kColumnKeys[] = {
    QStringLiteral("organName"),    QStringLiteral("linkman"),      QStringLiteral("telephone"),
    QStringLiteral("address"),      QStringLiteral("describe"),     QStringLiteral("paccountInfo"),
    QStringLiteral("paccountNo"),   QStringLiteral("paccountName"), QStringLiteral("raccountInfo"),
    QStringLiteral("raccountNo"),   QStringLiteral("raccountName"),
};

} // namespace KXOfflineImportLocal

KXOfflineImport::Result KXOfflineImport::readRecords(const QString &path, QJsonArray &records)
{
    using namespace KXOfflineImportLocal;
    if (QFileInfo(path).size() > kMaxFileBytes)
        return Result::TooLarge;
    ExcelHelper::Rows rows;
    ExcelHelper::readFirstSheet(path, rows);
    if (rows.size() < 2)
        return Result::Empty;
    for (int r = 1; r < rows.size(); ++r) {
        const QList<QVariant> &row = rows.at(r);
        QJsonObject record;
        int column = 0;
        for (const QString &key : kColumnKeys) {
            record.insert(key, column < row.size() ? row.at(column).toString() : QString());
            ++column;
        }
        records.append(record);
    }
    return Result::Ok;
}

QJsonObject KXOfflineImport::payload(const Area &area, const QJsonArray &records)
{
    return QJsonObject{
        {QStringLiteral("province"), area.province},
        {QStringLiteral("city"), area.city},
        {QStringLiteral("district"), area.district},
        {QStringLiteral("provinceName"), area.provinceName},
        {QStringLiteral("cityName"), area.cityName},
        {QStringLiteral("districtName"), area.districtName},
        {QStringLiteral("cimImportExts"), records},
    };
}

QString KXOfflineImport::importScript(const QJsonObject &payload)
{
    const QString json = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return KXScript::call(QStringLiteral("window.jsBundle.importOfflineClinet"), {QJsonValue(json)});
}
