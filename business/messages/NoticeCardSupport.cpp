#include "business/messages/NoticeCardSupport.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/PushMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssInterface.h"
#include "ui/KXUiUtils.h"

#include <QCryptographicHash>
#include <QFont>

namespace NoticeCardSupportLocal {

const QString kBusiness = QStringLiteral("business");
const QString kLogoSuffix = QStringLiteral("@100h_100w.png");
const QChar kEllipsis(0x2026);

} // namespace NoticeCardSupportLocal

QString NoticeCardSupport::elided(const QString &text, int width)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    return GetElidedText(text, font, width);
}

bool NoticeCardSupport::isElided(const QString &text)
{
    return text.endsWith(NoticeCardSupportLocal::kEllipsis);
}

KXMessage *NoticeCardSupport::storedNotice(const PushMessage &notice)
{
    IContextService *context = contextService();
    if (KXMessage *stored = context->GetNotifyMessage(notice.seq))
        return stored;
    ChatSession *session = getPushSession(notice.noticeType, false);
    if (KXMessage *filed = session ? session->getMessage(notice.seq) : nullptr)
        return filed;
    // A notice that replaced an older one keeps the older one's seq in its
    // data: its own pointer is used, once it is known to be still held and
    // to carry that seq (the address of a freed notice may have been reused).
    KXMessage *own = notice.sourceMessage;
    if (!own)
        return nullptr;
    const bool held = context->GetAllNotifyMessage().values().contains(own)
            || (session && session->getSortedMessages().contains(own));
    if (!held)
        return nullptr;
    const QVariantMap map = own->getExtendParam(QStringLiteral("msg_map"), NoticeCardSupportLocal::kBusiness).toMap();
    return map.value(QStringLiteral("seq")).toString() == notice.seq ? own : nullptr;
}

bool NoticeCardSupport::markDeleted(const PushMessage &notice)
{
    KXMessage *stored = storedNotice(notice);
    if (!stored)
        return false;
    const QString seq = stored->getID();
    stored->setExtendParam(QStringLiteral("isDeleted"), 1, NoticeCardSupportLocal::kBusiness);
    IContextService *context = contextService();
    if (context->GetNotifyMessage(seq) == stored) {
        context->OnUpdateNotifyMessage(*stored);
    } else if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence()) {
        // A notice filed in its push conversation: the context's notice list
        // does not hold it, so it is saved directly.
        store->SaveMessage(*stored);
    }
    return true;
}

KXFileInfo NoticeCardSupport::iconDownload(const PushMessage &notice)
{
    using namespace NoticeCardSupportLocal;
    KXFileInfo file;
    const QString value = notice.icon.mid(4);
    QString local;
    if (notice.icon.contains(QLatin1String("ORG")) || notice.icon.contains(QLatin1String("UNI"))) {
        const bool organ = notice.icon.contains(QLatin1String("ORG"));
        const int id = value.toInt();
        file.m_url = KXBusiUtils::getAvatarUrl(organ ? KXBusiUtils::UrlOrganLogo : KXBusiUtils::UrlUnionLogo, id)
                + kLogoSuffix;
        local = KXBusiUtils::getAvatarName(organ ? KXBusiUtils::AvatarOrganize : KXBusiUtils::AvatarUnion, id);
    } else if (notice.icon.contains(QLatin1String("URL")) && !value.isEmpty()) {
        const QString folder = KXBusiUtils::GetUserPath(QStringLiteral("avatar"));
        const QString digest =
                QString::fromLatin1(QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256).toHex());
        if (!folder.isEmpty())
            local = KXAppPaths::childPath(folder, QStringLiteral("notice_") + digest + QStringLiteral(".png"));
        file.m_url = value;
    }
    if (local.isEmpty())
        return KXFileInfo();
    file.setFile(local);
    file.m_override = true;
    return file;
}

void downloadNoticeIcon(const PushMessage &notice)
{
    const KXFileInfo file = NoticeCardSupport::iconDownload(notice);
    if (!file.m_url.isEmpty())
        KXOssInterface::GetInstance()->AddTask(file, TaskDownload, TaskPriorNormal);
}
