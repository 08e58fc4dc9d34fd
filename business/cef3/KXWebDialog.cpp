/*
 * Hosts one web page in a fixed-size dialog and can cover it with a loading window. The
 * constructor builds the frame, sets the size by type and then calls InitWebPage, which raises the
 * cover if needed and loads the address. The loading window's sg_webReload leads back to
 * InitWebPage, so a retry takes the same path as the first load. The frame's sgReload ends the
 * dialog as accepted.
 */
#include "business/cef3/KXWebDialog.h"

#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/KXWebDlgBrowser.h"
#include "business/services/KXBusiUtils.h"
#include "platform/services/KXConfiger.h"

#include <QUrl>
#include <QVBoxLayout>

KXWebDialog::KXWebDialog(int type, QWidget *parent) : CTRVDialogTemplate(parent), m_type(type)
{
    QWidget *form = getParent();
    m_layout = new QVBoxLayout(form);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_webFrame = new KXWebDlgBrowser(form);
    m_webFrame->setObjectName(QStringLiteral("webFrame"));
    m_webFrame->setFrameShape(QFrame::StyledPanel);
    m_webFrame->setFrameShadow(QFrame::Raised);
    m_layout->addWidget(m_webFrame);
    connect(m_webFrame, &KXWebDlgBrowser::sgReload, this, &QDialog::accept);

    if (type == CompanyInfo) {
        setTitle(QStringLiteral("完善企业信息"));
        setFixedSize(860, 760);
    } else {
        setFixedSize(800, 560);
    }
    InitWebPage();
}

KXWebDialog::~KXWebDialog() = default;

QString KXWebDialog::pageAddress(int type)
{
    // No local-server prefix: the dialog opens from the registration window,
    // before the local server runs.
    const QString base = KXConfiger::instance()->getBusinessBaseUrl();
    QString address = base;
    if (type == CompanyInfo)
        address += QStringLiteral("/mine/view/companymessage") + KXBusiUtils::getUserParamsForUrl(QUrl(base));
    return address + QStringLiteral("&isDialog=1");
}

void KXWebDialog::InitWebPage()
{
    // A page that is already ready is loaded again without the cover.
    if (!m_webFrame->isPageReady())
        ShowLoading();
    m_webFrame->loadUrl(pageAddress(m_type), false);
}

void KXWebDialog::ShowLoading()
{
    // Created on first need and then reused, so sg_webReload is connected once; a second
    // connection would load the page twice for each signal.
    if (!m_loading) {
        m_loading = new CLoadingWnd(0, m_webFrame);
        connect(m_loading, &CLoadingWnd::sg_webReload, this, &KXWebDialog::InitWebPage);
    }
    m_loading->raise();
    // The cover is in no layout here, so it takes the frame's current size anew at each call.
    m_loading->setGeometry(0, 0, m_webFrame->width(), m_webFrame->height());
    m_loading->setLoadingState(1);
    m_loading->show();
}

void KXWebDialog::HideLoading()
{
    if (!m_loading)
        return;
    m_loading->setLoadingState(2);
    m_loading->hide();
}
