/*
 * Holds the shared texts, the avatar masks and the download list, and fills the masks on the first
 * call of loadAvatarMasks().
 */
#include "business/constants/KXBusiStatics.h"

const QStringList NOTICE_DISPLAY_NAMES = {
    QStringLiteral("all"), QStringLiteral("own"), QStringLiteral("other"), QStringLiteral("none"),
};

const QString UI_FONT_FAMILY = QStringLiteral("微软雅黑");

const QString ALLIANCE_BIG_AVATAR = QStringLiteral(":/Resources/alliance_bigdefaultavater.png");
const QString ALLIANCE_SMALL_AVATAR = QStringLiteral(":/Resources/alliance_smalldefaultavater.png");
const QString ORGANIZATION_BIG_AVATAR = QStringLiteral(":/Resources/organization_bigdefaultavater.png");
const QString ORGANIZATION_SMALL_AVATAR = QStringLiteral(":/Resources/organization_smalldefaultavater.png");
const QString PERSON_SMALL_AVATAR = QStringLiteral(":/Resources/person_smalldefaultavater.png");

QImage MASK_30;
QImage MASK_40;
QImage MASK_50;

void loadAvatarMasks()
{
    // A plain flag without a lock, so calls belong on the GUI thread.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    MASK_30.load(QStringLiteral(":/Resources/mask30.png"));
    MASK_50.load(QStringLiteral(":/Resources/mask50.png"));
    // Derived from MASK_50, so this has to follow that load; scaling a null image would leave
    // MASK_40 null.
    MASK_40 = MASK_50.scaled(40, 40, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QStringList DOWNLOADING_URLS;
std::mutex DOWNLOADING_MUTEX;
