#include "support/browser/KXScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

QString KXScript::literal(const QJsonValue &value)
{
    // A JSON array of one element, unwrapped: QJsonDocument takes no scalar
    // at the top level.
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    QString text = QString::fromUtf8(json.mid(1, json.size() - 2));
    // Valid in JSON, but line terminators inside a JavaScript string literal
    // in older engines.
    text.replace(QChar(0x2028), QLatin1String("\\u2028"));
    text.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return text;
}

QString KXScript::call(const QString &function, std::initializer_list<QJsonValue> arguments)
{
    if (!isFunctionPath(function))
        return QString();
    QStringList parts;
    for (const QJsonValue &argument : arguments)
        parts << literal(argument);
    return function + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool KXScript::isIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const ushort c = name.at(i).unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

bool KXScript::isFunctionPath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        if (!isIdentifier(part))
            return false;
    }
    return true;
}
