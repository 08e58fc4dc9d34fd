/*
 * Supplies the wording and the outlets that ReadAnswer::settle() uses once a read has failed: a
 * text for the verdict, then a box over the window or a log line.
 */
#include "business/services/ReadAnswer.h"

#include "business/services/WriteAnswer.h"

#include <QLoggingCategory>

namespace ReadAnswerLocal {
Q_LOGGING_CATEGORY(lcReads, "kx.business.services")
} // namespace ReadAnswerLocal

QString ReadAnswer::failureText(const QString &what, const WriteVerdict &verdict)
{
    const QString failed = what + QStringLiteral("加载失败");
    switch (verdict.kind()) {
    case WriteVerdict::Kind::NoAnswer:
        return failed + QStringLiteral("：服务器没有应答，请检查网络。");
    case WriteVerdict::Kind::AgreedUnread:
        return failed + QStringLiteral("：") + WriteVerdict::unreadText();
    case WriteVerdict::Kind::Refused:
        // With "报价" and no server message this gives "报价加载失败。"; with the message "X" it gives
        // "报价加载失败：X".
        return verdict.message().isEmpty() ? failed + QStringLiteral("。")
                                           : failed + QStringLiteral("：") + verdict.message();
    case WriteVerdict::Kind::Agreed:
        break;
    }
    // An agreed verdict has no failure to describe and ends here with a null string.
    return QString();
}

// settle() asks this before running the failure effects, which may themselves change what the
// window shows.
bool ReadAnswer::isShownNow() const
{
    return isCurrent() && WriteAnswer::isShown(m_state->receiver);
}

// shown is the caller's earlier finding and is not asked again here; it decides whether the
// subject leads the text.
void ReadAnswer::tellOver(QObject *receiver, const QString &subject, bool shown, const QString &text)
{
    WriteAnswer::tell(receiver, WriteAnswer::namedText(subject, shown, text));
}

void ReadAnswer::logQuiet(const QString &why, const WriteVerdict &verdict)
{
    // The server's message may quote what was asked, never a secret: reads carry none.
    qCInfo(ReadAnswerLocal::lcReads).noquote()
            << "read failed, kept quiet (" + why + "):" << int(verdict.kind()) << verdict.message();
}
