#pragma once

#include "platform/core/ApiResponseHeader.h"
#include "platform/core/IMapConvertible.h"
#include "platform/core/KXLogCategories.h"
#include "platform/core/KXSecretMask.h"
#include "platform/core/QVariantHelper.h"

#include <QLoggingCategory>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <exception>
#include <type_traits>

// The typed body of a reply and the caller's own data for the time of the
// call. Abstract: ApiResponse<T> reads the header.
//
// Filling the body from a reply never throws: a "result" of a kind that
// does not fit T (a flag, a number or a text where a record is expected, a
// list anywhere) leaves the body untouched and turns the response into a
// failure whose messages name the problem.
template<typename T>
class ApiResponseBase : public ApiResponseHeader
{
public:
    ApiResponseBase() = default;
    ApiResponseBase(const ApiResponseBase &other) = default;
    ApiResponseBase &operator=(const ApiResponseBase &other) = default;

    const T &getBody() const { return body; }
    QVariantMap &getUserMap() { return userMap; }

    // Request and reply texts are kept for display: credentials are masked
    // whoever hands them in.
    void setPost(const QString &post) override { ApiResponseHeader::setPost(KXSecretMask::maskJson(post)); }
    void setResp(const QString &response) override
    {
        ApiResponseHeader::setResp(KXSecretMask::maskJson(response));
    }

    virtual void setHeaders(const QVariantMap &reply) = 0;
    virtual void setBody(T value) { body = value; }
    // The whole map when key is empty, else its value under key; a missing
    // key changes nothing, and a pointer body is never filled from a reply.
    virtual void setBody(const QVariantMap &map, const QString &key);

protected:
    T body{};
    QVariantMap userMap;

private:
    static bool fits(const QVariant &value);
    void failBody(const QString &error);
};

template<typename T>
void ApiResponseBase<T>::setBody(const QVariantMap &map, const QString &key)
{
    const QVariant value = key.isEmpty() ? QVariant(map) : map.value(key);
    if (!value.isValid())
        return;
    if constexpr (std::is_pointer_v<T>) {
        return;
    } else {
        const int type = static_cast<int>(value.type());
        const bool convertible = type == QVariant::Int || type == QVariant::LongLong
                || type == QVariant::Double || type == QVariant::String
                || type == QVariant::List || type == QVariant::Map;
        if (convertible && !fits(value)) {
            // The plain store would put a value of the reply's own type into
            // the body; refuse before it can write across types.
            failBody(QStringLiteral("QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！"));
            return;
        }
        try {
            QVariantHelper::convert<T>(value, &body);
        } catch (const QString &error) {
            failBody(error);
        } catch (const std::exception &error) {
            failBody(QString::fromUtf8(error.what()));
        }
    }
}

template<typename T>
bool ApiResponseBase<T>::fits(const QVariant &value)
{
    const int type = static_cast<int>(value.type());
    if constexpr (std::is_base_of_v<IMapConvertible, T> || std::is_same_v<T, QVariantMap>)
        return type == QVariant::Map;
    else if constexpr (std::is_same_v<T, int>)
        return type == QVariant::Int;
    else if constexpr (std::is_same_v<T, QString>)
        return type == QVariant::String;
    else
        return false;
}

template<typename T>
void ApiResponseBase<T>::failBody(const QString &error)
{
    qCWarning(lcApi).noquote() << "reply body does not fit" << getUrl() << error;
    setSuccess(false);
    setErrorMsg(error);
    setReturnMsg(error);
}
