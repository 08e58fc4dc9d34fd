#pragma once

#include "support/browser/KXBrowserRuntime.h"
#include "support/browser/KXBrowserView.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <mutex>

// A browser view without a browser, for headless widget tests: it records
// what the client asks of it, and the test plays the page's part (messages,
// navigation, key presses, the context-menu request). Creation is reported
// from the event loop, as the real runtime does.
class KXRecordingBrowserView : public KXBrowserView
{
    Q_OBJECT
public:
    using KXBrowserView::KXBrowserView;

    void create(QWidget *parent) override;
    bool isCreated() const override { return m_created; }
    void load(const QUrl &url) override;
    void reload() override { ++m_reloads; }
    QUrl url() const override { return m_url; }
    void runScript(const QString &script) override; // any thread
    void setGeometry(const QRect &rect) override { m_geometry = rect; }
    void showDevTools(const QString &title, QWidget *window) override { m_devToolsTitles << title; }
    void print() override { ++m_prints; }

    // What was asked.
    QWidget *parentWidget() const { return m_parent; }
    QList<QUrl> loads() const { return m_loads; }
    QStringList scripts() const;
    QRect geometry() const { return m_geometry; }
    int reloads() const { return m_reloads; }
    int prints() const { return m_prints; }
    QStringList devToolsTitles() const { return m_devToolsTitles; }

    // The page's part.
    void sendMessage(const QString &text) { emit sgMessage(text); }
    void navigate(const QUrl &url); // the page navigates by itself
    void finishLoad(bool ok) { emit sgLoadFinished(ok); }
    void pressKey(int key, Qt::KeyboardModifiers modifiers) { emit sgKeyPressed(key, int(modifiers)); }
    void requestContextMenu(const QPoint &globalPos) { emit sgContextMenuRequested(globalPos); }

private:
    QPointer<QWidget> m_parent;
    bool m_created = false;
    QUrl m_url;
    QList<QUrl> m_loads;
    mutable std::mutex m_mutex;
    QStringList m_scripts;
    QRect m_geometry;
    int m_reloads = 0;
    int m_prints = 0;
    QStringList m_devToolsTitles;
};

// Hands out recording views and keeps track of them. install() makes it the
// current runtime; the destructor uninstalls it.
class KXRecordingBrowserRuntime : public KXBrowserRuntime
{
public:
    KXRecordingBrowserRuntime();
    ~KXRecordingBrowserRuntime() override;

    std::unique_ptr<KXBrowserView> createView() override;

    QList<KXRecordingBrowserView *> views() const; // alive ones, oldest first
    KXRecordingBrowserView *lastView() const;

private:
    QList<QPointer<KXRecordingBrowserView>> m_views;
};
