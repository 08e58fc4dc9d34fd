/*
 * Stands in for the browser in widget tests, keeping what client code asks of a view so a test can
 * read it back. The runtime installs itself on construction, and createView() gives the caller
 * ownership while keeping a guarded pointer. A view must be created and the event loop run before
 * load() has an effect.
 */
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QTimer>
#include <QWidget>

void KXRecordingBrowserView::create(QWidget *parent)
{
    if (m_parent)
        return;
    m_parent = parent;
    // With the view as context object, the pending call is dropped if the view dies first.
    QTimer::singleShot(0, this, [this] {
        m_created = true;
        emit sgCreated();
    });
}

void KXRecordingBrowserView::load(const QUrl &url)
{
    // A load before sgCreated leaves no trace, neither in url() nor in loads().
    if (!m_created)
        return;
    m_url = url;
    m_loads << url;
}

void KXRecordingBrowserView::runScript(const QString &script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts << script;
}

QStringList KXRecordingBrowserView::scripts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scripts;
}

void KXRecordingBrowserView::navigate(const QUrl &url)
{
    m_url = url;
    emit sgNavigated(url);
}

KXRecordingBrowserRuntime::KXRecordingBrowserRuntime()
{
    install(this);
}

KXRecordingBrowserRuntime::~KXRecordingBrowserRuntime()
{
    // A runtime installed later stays current.
    if (current() == this)
        install(nullptr);
}

std::unique_ptr<KXBrowserView> KXRecordingBrowserRuntime::createView()
{
    auto view = std::make_unique<KXRecordingBrowserView>();
    m_views << view.get();
    return view;
}

QList<KXRecordingBrowserView *> KXRecordingBrowserRuntime::views() const
{
    QList<KXRecordingBrowserView *> alive;
    for (const auto &view : m_views) {
        // The QPointer turns null once its view is destroyed.
        if (view)
            alive << view.data();
    }
    return alive;
}

KXRecordingBrowserView *KXRecordingBrowserRuntime::lastView() const
{
    const auto alive = views();
    return alive.isEmpty() ? nullptr : alive.last();
}
