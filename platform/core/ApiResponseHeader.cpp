/*
 * Carries the outcome of a request together with its URL, posted data and response text. The
 * getters return what was set, except getReturnMsg, which rewords two kinds of connection failure
 * for display.
 */
#include "platform/core/ApiResponseHeader.h"

ApiResponseHeader::ApiResponseHeader() = default;

bool ApiResponseHeader::isSuccess() const
{
    return m_success;
}

QString ApiResponseHeader::getReturnMsg() const
{
    // Both tests look for a phrase anywhere in the text, and the first match wins: "请求超时" contains
    // 超时 and becomes the second message. m_returnMsg itself keeps the original wording.
    if (m_returnMsg.contains(QStringLiteral("接口请求出错,连接服务器失败")))
        return QStringLiteral("网络异常，请检查网络!");
    if (m_returnMsg.contains(QStringLiteral("超时")))
        return QStringLiteral("连接服务器失败!");
    return m_returnMsg;
}

QString ApiResponseHeader::getReturnCode() const
{
    return m_returnCode;
}

QString ApiResponseHeader::getErrorMsg() const
{
    return m_errorMsg;
}

// The reference points at the member, so it must not outlive this object and shows later setUrl
// calls.
const QString &ApiResponseHeader::getUrl() const
{
    return m_url;
}

const QString &ApiResponseHeader::getPost() const
{
    return m_post;
}

const QString &ApiResponseHeader::getResp() const
{
    return m_resp;
}

void ApiResponseHeader::setSuccess(bool success)
{
    m_success = success;
}

void ApiResponseHeader::setReturnMsg(const QString &message)
{
    m_returnMsg = message;
}

void ApiResponseHeader::setReturnCode(const QString &code)
{
    m_returnCode = code;
}

void ApiResponseHeader::setErrorMsg(const QString &message)
{
    m_errorMsg = message;
}

void ApiResponseHeader::setPost(const QString &post)
{
    m_post = post;
}

void ApiResponseHeader::setResp(const QString &response)
{
    m_resp = response;
}

void ApiResponseHeader::setUrl(const QString &url)
{
    m_url = url;
}

void ApiResponseHeader::copyHeaders(const ApiResponseHeader *other)
{
    if (!other)
        return;
    setSuccess(other->isSuccess());
    setReturnCode(other->getReturnCode());
    // Copies the reworded message, not the stored one. Copying on again changes nothing more,
    // since neither replacement contains a searched phrase.
    setReturnMsg(other->getReturnMsg());
    setErrorMsg(other->getErrorMsg());
    setResp(other->getResp());
    setPost(other->getPost());
    setToldByAction(other->isToldByAction());
}
