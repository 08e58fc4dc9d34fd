#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>

class QWidget;

// One embedded page: a browser widget inside a parent widget, and the page's
// end of the bridge. The page function window.cpp.JS_COMMUNICATION(text)
// exists only in pages (and same-origin sub-frames) of the runtime's trusted
// origins; its calls arrive here as sgMessage, in the order the page made
// them, calls made before the bridge was connected included.
//
// A GUI-thread object, except runScript(), which any thread may call.
// Signals are emitted on the GUI thread.
class KXBrowserView : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~KXBrowserView() override = default;

    // Starts making the browser widget as a child of parent (which must
    // outlive it or take it down with itself). sgCreated follows from the
    // event loop, never from inside this call. A second call does nothing.
    virtual void create(QWidget *parent) = 0;
    virtual bool isCreated() const = 0;

    // Navigates the main frame. Does nothing before sgCreated.
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual QUrl url() const = 0;

    // Runs the script in the main frame of the current page. Callable from
    // any thread: it is passed to the GUI thread and runs there in call
    // order. Dropped while no page exists. The text must come from the
    // script builder, never from a page.
    virtual void runScript(const QString &script) = 0;

    // Places the browser widget inside its parent (parent coordinates).
    virtual void setGeometry(const QRect &rect) = 0;

    // A top-level window with the developer tools of this page, titled
    // title, owned by window (may be null).
    virtual void showDevTools(const QString &title, QWidget *window) = 0;
    // The print dialog, then printing of the page.
    virtual void print() = 0;

signals:
    void sgCreated();
    // A call of the page function from a trusted page.
    void sgMessage(const QString &text);
    // The page navigated its main frame by itself (link, form, script);
    // the client's own load() and reload() and redirects do not count.
    void sgNavigated(const QUrl &url);
    // The main frame finished loading. ok is false for a network error and
    // for an HTTP error status (4xx, 5xx), whatever body the server sent:
    // the page then shows the server's text, not a page of the client.
    void sgLoadFinished(bool ok);
    // The user asked for a context menu at globalPos.
    void sgContextMenuRequested(const QPoint &globalPos);
    // A key press the page did not consume (key-down only). modifiers holds
    // Qt::KeyboardModifiers, key a Qt::Key.
    void sgKeyPressed(int key, int modifiers);
};
