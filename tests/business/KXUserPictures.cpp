/*
 * Serves users' pictures from a fake object store and controls whether the client's local file of
 * each exists too. start() must succeed before put(), because the local path depends on the own
 * user's phone set there.
 */
#include "tests/business/KXUserPictures.h"

#include "business/services/KXBusiUtils.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kBucket = QStringLiteral("pictures");

} // namespace

KXUserPictures::~KXUserPictures()
{
    // Each step is undone only if start() got that far, so a start that failed halfway is cleaned
    // up as well.
    if (m_ossUp)
        KXOssInterface::GetInstance()->UninitOss();
    if (m_self)
        m_self->setPhone(QString());
}

bool KXUserPictures::start()
{
    // The store must be running before its endpoint is handed to the client below.
    if (!m_objects.isValid() || !m_store.start(m_objects.path(), QString(), QString(), true))
        return false;
    m_ossUp = KXOssInterface::GetInstance()->InitOss(m_store.endpoint(), QString(), QString(), kBucket, QString());
    IContextService *context = KXPlatform::instance()->getContextService();
    m_self = context ? context->GetMySelf() : nullptr;
    if (m_self)
        m_self->setPhone(QStringLiteral("13800000005"));
    return m_ossUp && m_self;
}

bool KXUserPictures::put(int dbId, const QByteArray &picture, bool leftOnDisk)
{
    if (!m_store.putObject(kBucket, QStringLiteral("logo/user/%1_logo").arg(dbId), picture))
        return false;
    const QString file = fileOf(dbId);
    if (file.isEmpty())
        return false;
    // The old file goes in both cases, so an earlier test's picture cannot pass for this one.
    // Without leftOnDisk, a file that could not be removed makes the call fail.
    QFile::remove(file);
    if (!leftOnDisk)
        return !QFile::exists(file);
    QFile left(file);
    return QDir().mkpath(QFileInfo(file).absolutePath()) && left.open(QIODevice::WriteOnly)
        && left.write(picture) == picture.size();
}

QString KXUserPictures::fileOf(int dbId)
{
    return KXBusiUtils::getAvatarName(KXBusiUtils::AvatarUser, dbId);
}
