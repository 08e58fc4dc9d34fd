#pragma once

#include "support/browser/KXBrowserView.h"
#include "support/browser/KXOriginPolicy.h"

#include <QPointer>

#include <functional>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// A page of the Qt WebEngine runtime. The bridge is a QWebChannel in an
// isolated script world, which the page's own scripts cannot reach; a
// document-creation script gives trusted pages window.cpp, whose calls are
// handed to the isolated world through DOM events and from there, in
// batches, over the channel together with the sending page's address. The
// address is checked here again: messages of a foreign page are dropped.
// Pop-ups load into this same view. Nothing can be dropped on a page: a
// dropped file would reach the page (or replace it), whatever its origin.
class KXWebEngineView : public KXBrowserView
{
    Q_OBJECT
public:
    // The profile is asked for when the page is built (after create()), so
    // that making a view does not start the engine.
    KXWebEngineView(std::function<QWebEngineProfile *()> profile, const KXOriginPolicy &policy,
                    QObject *parent = nullptr);
    ~KXWebEngineView() override;

    void create(QWidget *parent) override;
    bool isCreated() const override;
    void load(const QUrl &url) override;
    void reload() override;
    QUrl url() const override;
    void runScript(const QString &script) override;
    void setGeometry(const QRect &rect) override;
    void showDevTools(const QString &title, QWidget *window) override;
    void print() override;

    // Null before sgCreated.
    QWebEngineView *widget() const;
    QWebEnginePage *page() const;

    // The isolated world the channel lives in; benchmarks run their baseline
    // there, beside the page's own scripts.
    static int channelWorld();

    // Called by the channel object with one batch of page calls.
    void deliver(const QString &pageAddress, const QStringList &texts);
    // Called by the page when it navigates by itself or opens a pop-up.
    void pageNavigated(const QUrl &url, bool intoThisView);
    bool takeClientLoad();

private:
    void build(QWidget *parent);
    static void buildNext(); // the view first in line, if any

    std::function<QWebEngineProfile *()> m_profile;
    KXOriginPolicy m_policy;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEngineView> m_devTools;
    bool m_creating = false;
    bool m_clientLoad = false;
    bool m_warnedForeign = false;
};
