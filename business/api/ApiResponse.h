#pragma once

#include "business/api/ApiResponseBase.h"
#include "business/api/ApiResponseReporter.h"

#include <QString>
#include <QVariantMap>

#include <typeinfo>

// The outcome of one back-end call with a body of type T. The caller owns it
// and reads it after the call; it is filled once, on one thread at a time.
// setHeaders() announces the header through ApiService::setReturnMessage unless the
// caller asked for quiet with setIgnoreErrors(true).
template<typename T>
class ApiResponse : public ApiResponseBase<T>
{
public:
    ApiResponse() = default;
    ApiResponse(const ApiResponse &other) = default;
    ApiResponse &operator=(const ApiResponse &other) = default;

    int getRecordsCount() const { return recordsCount; } // -1: the reply had no "total"
    QString getReqSeq() const { return reqSeq; }
    void setIgnoreErrors(bool ignore) { ignoreErrors = ignore; }

    void setHeaders(const QVariantMap &reply) override;
    // Takes the record count and request sequence as well, but only from a
    // map-bodied response, the carrier of the single-value calls.
    void copyHeaders(const ApiResponseHeader *other) override;

private:
    int recordsCount = 0;
    QString reqSeq;
    bool ignoreErrors = false;
};

template<typename T>
void ApiResponse<T>::setHeaders(const QVariantMap &reply)
{
    this->setReturnCode(reply.value(QStringLiteral("retCode")).toString());
    this->setReturnMsg(reply.value(QStringLiteral("retMsg")).toString());
    this->setErrorMsg(reply.value(QStringLiteral("errMsg")).toString());
    this->setSuccess(this->getReturnCode() == QLatin1String("200"));
    const auto total = reply.constFind(QStringLiteral("total"));
    recordsCount = total != reply.constEnd() ? total->toInt() : -1;
    const auto seq = reply.constFind(QStringLiteral("reqSeq"));
    if (seq != reply.constEnd())
        reqSeq = seq->toString();
    if (!this->isSuccess())
        this->setReturnMsg(this->getReturnMsg() + this->getErrorMsg());
    if (!ignoreErrors)
        ApiResponseReporter::report(ApiResponseHeader(*this));
}

template<typename T>
void ApiResponse<T>::copyHeaders(const ApiResponseHeader *other)
{
    ApiResponseHeader::copyHeaders(other);
    if (other && typeid(*other) == typeid(ApiResponse<QVariantMap>)) {
        const auto *carrier = static_cast<const ApiResponse<QVariantMap> *>(other);
        recordsCount = carrier->getRecordsCount();
        reqSeq = carrier->getReqSeq();
    }
}
