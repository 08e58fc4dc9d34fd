/*
 * Turns a page's "openOrderDialog" message into a separate window with the order's detail page.
 * The two values of the message go through openOrderDialog to orderAddress, which adds the own
 * user's identity from the platform context. An empty address stops the chain before a window is
 * created. The new window holds a plain KXBrowserFrame, so messages of the detail page do not
 * arrive at this class's onJsMessage.
 */
#include "business/cef3/KXOrganizeOrderBrowser.h"

#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXPageAddress.h"
#include "business/context/ContextService.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"

#include <QUrl>

namespace {

const QString kOrderPageBusiness = QStringLiteral("business");

QString encoded(const QString &value)
{
    // The encoded form is pure ASCII, so fromLatin1 loses nothing: "A&B" becomes "A%26B", and
    // other characters become their UTF-8 bytes in percent form.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

KXOrganizeOrderBrowser::KXOrganizeOrderBrowser(QWidget *parent)
    : KXBrowserFrame(parent), m_context(contextService())
{
}

QString KXOrganizeOrderBrowser::orderAddress(const QString &type, const QString &orderuniqsn) const
{
    // setContextService accepts a null context; that case and a missing own user both end in the
    // empty address.
    KXUser *me = m_context ? m_context->GetMySelf() : nullptr;
    if (!me || KXConfiger::instance()->getToolsHost().isEmpty())
        return QString();
    // Values are percent-encoded: a name with "&" or "#" stays one value, and
    // the access token travels intact.
    const QString query = QStringLiteral("?channel=PC&appCode=APP")
        + QStringLiteral("&userId=") + encoded(me->getExtendParam(QStringLiteral("userId"), kOrderPageBusiness).toString())
        + QStringLiteral("&userName=") + encoded(me->getName()) + QStringLiteral("&userbuid=") + encoded(me->getID())
        + QStringLiteral("&organId=") + encoded(me->getOrgId()) + QStringLiteral("&organName=")
        + encoded(me->getOrgName()) + QStringLiteral("&accessToken=")
        + encoded(me->getExtendParam(QStringLiteral("accessToken"), kOrderPageBusiness).toString())
        + QStringLiteral("&isDialog=1");
    // While the local server runs, the prefix ends in "#", so the route and the whole query become
    // part of the URL fragment, which the page's own script reads.
    return KXPageAddress::base() + KXPageAddress::localPrefix(QStringLiteral("wyx.html#"))
        + QStringLiteral("/account/view/orderdetail") + query + QStringLiteral("&orderuniqsn=") + encoded(orderuniqsn)
        + QStringLiteral("&type=") + encoded(type);
}

CPhpDialog *KXOrganizeOrderBrowser::openOrderDialog(const QString &type, const QString &orderuniqsn)
{
    const QString address = orderAddress(type, orderuniqsn);
    if (address.isEmpty())
        return nullptr;
    // Non-modal, so the order list stays usable and further orders can be opened beside this one.
    CPhpDialog *dialog = CPhpDialog::create(1124, 700, nullptr, Qt::NonModal);
    dialog->setTitle(QStringLiteral("订单"));
    auto *frame = new KXBrowserFrame;
    dialog->setContentWidget(frame);
    frame->loadUrl(address, false);
    dialog->show();
    return dialog;
}

void KXOrganizeOrderBrowser::onJsMessage(const QString &type, const QVariantMap &params)
{
    if (type == QLatin1String("openOrderDialog")) {
        openOrderDialog(params.value(QStringLiteral("type")).toString(),
                        params.value(QStringLiteral("orderuniqsn")).toString());
    } else {
        logUnhandledCommand(type);
    }
}
