/*
 * Sorts a server reply into one of four verdicts and picks the words the user reads for it.
 * Success is tested first and the return code after it, so a reply counts as refused only when it
 * carries some other non-empty code. The message kept with a refusal then takes precedence over
 * the action's own text and the stock one.
 */
#include "business/services/WriteVerdict.h"

#include "platform/core/ApiResponseHeader.h"

WriteVerdict WriteVerdict::of(const ApiResponseHeader &response)
{
    if (response.isSuccess())
        return agreed();
    const QString code = response.getReturnCode();
    // A failed exchange leaves the code empty; a body that does not fit its
    // record fails a reply that said 200, after the server made the change.
    if (code.isEmpty())
        return noAnswer();
    if (code == QLatin1String("200"))
        return agreedUnread();
    // A message of blanks alone is trimmed to empty, so text() falls through to the action's text
    // or refusedText().
    WriteVerdict verdict = refused(response.getReturnMsg().trimmed());
    // Code 300 still yields Refused with its message; only isToBeTold() turns false.
    verdict.m_toldElsewhere = code == QLatin1String("300");
    return verdict;
}

QString WriteVerdict::text(const QString &actionText) const
{
    switch (m_kind) {
    case Kind::Agreed:
        return QString();
    case Kind::AgreedUnread:
        return unreadText();
    case Kind::NoAnswer:
        return noAnswerText();
    case Kind::Refused:
        break;
    }
    if (!m_message.isEmpty())
        return m_message;
    return actionText.isEmpty() ? refusedText() : actionText;
}

QString WriteVerdict::noAnswerText()
{
    return QStringLiteral("服务器没有应答，操作未完成，请检查网络后重试。");
}

QString WriteVerdict::refusedText()
{
    return QStringLiteral("服务器未同意此操作，请稍后重试。");
}

QString WriteVerdict::unreadText()
{
    return QStringLiteral("未能读取服务器的答复。");
}

QString WriteVerdict::unreadWriteText(bool reloaded)
{
    return reloaded ? QStringLiteral("操作已提交，但未能读取服务器的答复，已重新加载。")
                    : QStringLiteral("操作已提交，但未能读取服务器的答复。");
}
