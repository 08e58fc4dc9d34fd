#pragma once

#include "business/cef3/KXBrowserFrame.h"

// The tools start page that the message page shows in place of its empty
// start page when the page reports content for the user ("ads").
class KXAdsBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    // waitForAds gives up after this many slices of this length.
    static constexpr int kWaitPasses = 50;
    static constexpr int kWaitSliceMs = 300;

    explicit KXAdsBrowser(QWidget *parent = nullptr);

    // Whether the page reported content; waits, processing events, until the
    // page has answered or the passes are used up (false then).
    bool waitForAds();
    void setWaitSlice(int ms) { m_waitSliceMs = ms; }

    static QString pageAddress();

signals:
    void loadFinished();

protected:
    void onJsMessage(const QString &type, const QVariantMap &params) override;

private:
    bool m_adsReceived = false;
    bool m_hasAds = false;
    int m_waitSliceMs = kWaitSliceMs;
};
