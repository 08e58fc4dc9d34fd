#pragma once

#include "business/cef3/KXBrowserFrame.h"

class CPhpDialog;
class IContextService;

// The order-history tab of the organisation page; its owner points it at
// the page. On the page's request it opens an order's detail window.
class KXOrganizeOrderBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    explicit KXOrganizeOrderBrowser(QWidget *parent = nullptr);

    // A new 1124 x 700 window "订单" showing the order; null (nothing shown)
    // without an own user or a tools host.
    CPhpDialog *openOrderDialog(const QString &type, const QString &orderuniqsn);
    // Not owned; the platform's by default.
    void setContextService(IContextService *context) { m_context = context; }

    // The detail page's address for the own user; empty without one.
    QString orderAddress(const QString &type, const QString &orderuniqsn) const;

protected:
    void onJsMessage(const QString &type, const QVariantMap &params) override;

private:
    IContextService *m_context = nullptr;
};
