#pragma once

#include <QMetaType>
#include <QString>

// The header of every back-end reply: outcome, codes and messages, and the
// texts of the exchange (post and response texts arrive with credentials
// masked). A copyable value that travels through queued signals.
//
// The destructor is deliberately not virtual: the typed responses derived from
// this class are kept and passed as values, never deleted through a pointer to
// this base.
class ApiResponseHeader
{
public:
    ApiResponseHeader();
    ApiResponseHeader(const ApiResponseHeader &other) = default;
    ApiResponseHeader &operator=(const ApiResponseHeader &other) = default;

    virtual bool isSuccess() const;
    // The stored message, with a failed connection or a time-out turned into
    // a short text for the user. The stored text stays as it is.
    virtual QString getReturnMsg() const;
    virtual QString getReturnCode() const;
    virtual QString getErrorMsg() const;
    virtual const QString &getUrl() const;
    virtual const QString &getPost() const;
    virtual const QString &getResp() const;
    virtual void setSuccess(bool success);
    virtual void setReturnMsg(const QString &message);
    virtual void setReturnCode(const QString &code);
    virtual void setErrorMsg(const QString &message);
    virtual void setPost(const QString &post);
    virtual void setResp(const QString &response);
    virtual void setUrl(const QString &url);
    // The action that made the request tells the user of its failure
    // itself: the application-wide report of error replies leaves it out.
    bool isToldByAction() const { return m_toldByAction; }
    void setToldByAction(bool told) { m_toldByAction = told; }
    // Copies everything but the URL through the virtual accessors, so that
    // overrides on either side apply; the return message as getReturnMsg()
    // of other gives it.
    virtual void copyHeaders(const ApiResponseHeader *other);

private:
    bool m_success = false;
    bool m_toldByAction = false;
    QString m_returnCode;
    QString m_returnMsg;
    QString m_errorMsg;
    QString m_url;
    QString m_post;
    QString m_resp;
};

Q_DECLARE_METATYPE(ApiResponseHeader)
