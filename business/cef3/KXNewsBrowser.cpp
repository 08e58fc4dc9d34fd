/*
 * Loads the news page as soon as the frame is constructed; later refreshes run a script function
 * inside the loaded page and do not load the address again.
 */
#include "business/cef3/KXNewsBrowser.h"

#include "business/cef3/KXPageAddress.h"
#include "support/browser/KXScript.h"

KXNewsBrowser::KXNewsBrowser(QWidget *parent) : KXBrowserFrame(parent)
{
    loadUrl(pageAddress(), false);
}

QString KXNewsBrowser::pageAddress()
{
    return KXPageAddress::base() + KXPageAddress::localPrefix(QStringLiteral("news.html#"))
        + QStringLiteral("/news/view/index") + KXPageAddress::userQuery();
}

void KXNewsBrowser::reloadNews()
{
    m_app.executeJavaScript(KXScript::call(QStringLiteral("window.jsBundle.newsReload"), {1}));
}
