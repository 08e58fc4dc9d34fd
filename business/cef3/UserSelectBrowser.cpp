/*
 * Builds the picking page's address from title, type and group, and turns the page's
 * "onGetSelectedUsers" message into stored results. Each entry becomes one target, in the page's
 * order. Entries without a room also put their buId in the plain user list, so that list can be
 * shorter than the target list and the two must not be matched by index.
 */
#include "business/cef3/UserSelectBrowser.h"

#include "business/cef3/KXPageAddress.h"

#include <QUrl>

UserSelectBrowser::UserSelectBrowser(QWidget *parent) : KXBrowserFrame(parent)
{
}

QString UserSelectBrowser::pageAddress(const QString &defaultTitle, int type, int grpId)
{
    QString address = KXPageAddress::base() + KXPageAddress::localPrefix(QStringLiteral("wyx.html#"))
        + QStringLiteral("/tools/dialog/selectuser") + KXPageAddress::userQuery()
        + QStringLiteral("&isDialog=1&type=") + QString::number(type);
    // The title is encoded so that a "&" or "#" in it stays part of it.
    if (defaultTitle.isEmpty()) {
        address += QStringLiteral("&isShowTitle=0");
    } else {
        address += QStringLiteral("&isShowTitle=1&defaultTitle=")
            + QString::fromLatin1(QUrl::toPercentEncoding(defaultTitle));
    }
    // A group id of 0 or below means no group and is left out.
    if (grpId > 0)
        address += QStringLiteral("&grpId=") + QString::number(grpId);
    return address;
}

void UserSelectBrowser::loadPage(const QString &defaultTitle, int type, int grpId)
{
    loadUrl(pageAddress(defaultTitle, type, grpId), false);
}

void UserSelectBrowser::onJsMessage(const QString &type, const QVariantMap &params)
{
    if (type != QLatin1String("onGetSelectedUsers")) {
        logUnhandledCommand(type);
        return;
    }
    // Clearing first means that an answer without "users" leaves both lists empty and not with the
    // previous choice.
    m_selectedUsers.clear();
    m_selectedTargets.clear();
    const QVariantList users = params.value(QStringLiteral("users")).toList();
    for (const QVariant &value : users) {
        const QVariantMap entry = value.toMap();
        ForwardTarget target;
        const QString roomId = entry.value(QStringLiteral("roomId")).toString();
        // A room id takes precedence over the other ids. Without one, grpId 5 gives GroupUser,
        // while a missing or unreadable grpId converts to 0 and gives User.
        if (!roomId.isEmpty()) {
            target.kind = ForwardTarget::Room;
            target.roomId = roomId;
        } else {
            target.grpId = entry.value(QStringLiteral("grpId")).toInt();
            target.kind = target.grpId > 0 ? ForwardTarget::GroupUser : ForwardTarget::User;
            target.buId = entry.value(QStringLiteral("buId")).toString();
            m_selectedUsers.append(target.buId);
        }
        m_selectedTargets.append(target);
    }
    m_title = params.value(QStringLiteral("title")).toString();
    // Emitted last, because a directly connected slot reads the lists and the title during this
    // call.
    emit closeBrowser();
}
