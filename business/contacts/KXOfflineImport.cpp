#include "business/contacts/KXOfflineImport.h"

#include "support/browser/KXScript.h"

#include <QFileInfo>
#include <QStringBuilder>

namespace KXOfflineImportLocal {

const QLatin1String kColumnKeys[] = {
    QLatin1String("organName"),    QLatin1String("linkman"),      QLatin1String("telephone"),
    QLatin1String("address"),      QLatin1String("describe"),     QLatin1String("paccountInfo"),
    QLatin1String("paccountNo"),   QLatin1String("paccountName"), QLatin1String("raccountInfo"),
    QLatin1String("raccountNo"),   QLatin1String("raccountName"),
};

// The payload is written as text: a sheet of customers makes tens of
// megabytes of JSON, which a document tree of one object per row builds
// several times slower. Strings go in as the script helper's literals,
// which are valid JSON strings too.
void appendMember(QString &out, QLatin1String key, const QString &value)
{
    out.append(QLatin1Char('"'));
    out.append(key);
    out.append(QLatin1String("\":"));
    out.append(KXScript::stringLiteral(value));
}

void appendMember(QString &out, QLatin1String key, int value)
{
    out.append(QLatin1Char('"'));
    out.append(key);
    out.append(QLatin1String("\":"));
    out.append(QString::number(value));
}

} // namespace KXOfflineImportLocal

KXOfflineImport::Result KXOfflineImport::readRecords(const QString &path, ExcelHelper::Rows &records)
{
    if (QFileInfo(path).size() > kMaxFileBytes)
        return Result::TooLarge;
    ExcelHelper::Rows rows;
    ExcelHelper::readFirstSheet(path, rows);
    if (rows.size() < 2)
        return Result::Empty;
    rows.removeFirst(); // the header, whatever it holds
    records.append(rows);
    return Result::Ok;
}

QString KXOfflineImport::payload(const Area &area, const ExcelHelper::Rows &records)
{
    using namespace KXOfflineImportLocal;
    QString out;
    out.reserve(256 + records.size() * 256);
    out.append(QLatin1Char('{'));
    appendMember(out, QLatin1String("province"), area.province);
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("city"), area.city);
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("district"), area.district);
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("provinceName"), area.provinceName);
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("cityName"), area.cityName);
    out.append(QLatin1Char(','));
    appendMember(out, QLatin1String("districtName"), area.districtName);
    out.append(QLatin1String(",\"cimImportExts\":["));
    bool firstRecord = true;
    for (const QList<QVariant> &row : records) {
        out.append(firstRecord ? QLatin1String("{") : QLatin1String(",{"));
        firstRecord = false;
        int column = 0;
        for (QLatin1String key : kColumnKeys) {
            if (column > 0)
                out.append(QLatin1Char(','));
            appendMember(out, key, column < row.size() ? row.at(column).toString() : QString());
            ++column;
        }
        out.append(QLatin1Char('}'));
    }
    out.append(QLatin1String("]}"));
    return out;
}

QString KXOfflineImport::importScript(const QString &payload)
{
    // KXScript::call would first copy the payload into a JSON value, which
    // costs seconds at this size; the literal is the same.
    return QStringLiteral("window.jsBundle.importOfflineClinet(") % KXScript::stringLiteral(payload)
           % QLatin1Char(')');
}
