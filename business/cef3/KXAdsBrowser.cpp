/*
 * Loads the tools start page and lets the caller wait, with events still processed, until the page
 * says whether it has content. The constructor starts the load; onJsMessage records the "ads"
 * answer and emits loadFinished, which ends the running wait slice in waitForAds early.
 */
#include "business/cef3/KXAdsBrowser.h"

#include "business/cef3/KXPageAddress.h"
#include "business/context/RunConfig.h"

#include <QEventLoop>
#include <QTimer>

KXAdsBrowser::KXAdsBrowser(QWidget *parent) : KXBrowserFrame(parent)
{
    loadUrl(pageAddress(), false);
}

QString KXAdsBrowser::pageAddress()
{
    const QString page = TRV::RunConfig::instance()->webPackagePath() == QLatin1String("vop")
        ? QStringLiteral("vopindex")
        : QStringLiteral("index");
    return KXPageAddress::base() + KXPageAddress::localPrefix(QStringLiteral("wyx.html#"))
        + QStringLiteral("/tools/common/%1").arg(page) + KXPageAddress::userQuery()
        + QStringLiteral("&isDialog=1");
}

bool KXAdsBrowser::waitForAds()
{
    // With the default limits the wait ends after at most about 50 x 300 ms = 15 s; an answer that
    // is already in skips the loop.
    for (int pass = 0; pass < kWaitPasses && !m_adsReceived; ++pass) {
        // The wait sits in the event loop, so the window stays live and the
        // page's answer can arrive.
        QEventLoop slice;
        QTimer::singleShot(m_waitSliceMs, &slice, &QEventLoop::quit);
        connect(this, &KXAdsBrowser::loadFinished, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return m_hasAds;
}

void KXAdsBrowser::onJsMessage(const QString &type, const QVariantMap &params)
{
    if (type != QLatin1String("ads")) {
        logUnhandledCommand(type);
        return;
    }
    m_adsReceived = true;
    // A missing, zero or non-numeric amount still counts as an answer, but without content.
    if (params.value(QStringLiteral("amount")).toInt() > 0)
        m_hasAds = true;
    emit loadFinished();
}
