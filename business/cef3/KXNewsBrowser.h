#pragma once

#include "business/cef3/KXBrowserFrame.h"

// The news page of the message page.
class KXNewsBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    explicit KXNewsBrowser(QWidget *parent = nullptr);

    // Asks the page to reload the news, at once (the message page calls it
    // each time the user opens the news page).
    void reloadNews();

    static QString pageAddress();

signals:
    void sgLatestNews(int count);

protected:
    // The latest-news check that its messages feed is not started, so they
    // are logged as not handled.
    void onJsMessage(const QString &type, const QVariantMap &) override { logUnhandledCommand(type); }
};
