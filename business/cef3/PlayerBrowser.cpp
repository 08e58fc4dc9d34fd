/*
 * Plays sounds by writing a small HTML page to disk, loading it and calling its playMessage
 * function. The page answers with "onPlay" and "onEnd", which onJsMessage turns into m_playing. A
 * request made before the browser exists waits in a nested event loop, so other events, even
 * another playMessage, can run inside that call. One global pointer holds the shared instance:
 * createInstance sets it and the destructor clears it.
 */
#include "business/cef3/PlayerBrowser.h"

#include "support/browser/KXScript.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "kx.business.cef3")

PlayerBrowser *g_playerBrowserInstance = nullptr;

constexpr int kEventSliceMs = 100;

// Setting src is enough to start a sound, because the element has autoplay. Browsers fire the
// pause event at a sound's natural end as well as on a pause, so one handler reports both.
const char kPlayerPage[] = R"html(<!DOCTYPE html>
<html>
<head><meta charset="utf-8"><title>player</title></head>
<body>
<audio id="audio_message" autoplay onplay="onPlay()" onpause="onEnd()"></audio>
<script>
function playMessage(url) {
    document.getElementById('audio_message').src = url;
}
function report(type) {
    if (window.cpp && window.cpp.JS_COMMUNICATION)
        window.cpp.JS_COMMUNICATION(JSON.stringify({type: type}));
}
function onPlay() { report('onPlay'); }
function onEnd() { report('onEnd'); }
</script>
</body>
</html>
)html";

} // namespace

PlayerBrowser *PlayerBrowser::createInstance(QWidget *parent)
{
    // The parent counts only when the instance is created; later calls ignore it.
    if (!g_playerBrowserInstance)
        g_playerBrowserInstance = new PlayerBrowser(parent);
    return g_playerBrowserInstance;
}

PlayerBrowser *PlayerBrowser::instance()
{
    return g_playerBrowserInstance;
}

QString PlayerBrowser::pagePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/player.html");
}

PlayerBrowser::PlayerBrowser(QWidget *parent) : KXBrowserFrame(parent)
{
    QFile page(pagePath());
    // Truncating replaces the page left by an earlier run. The file is closed before loadUrl, so
    // that the browser finds it complete.
    if (page.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        page.write(kPlayerPage);
        page.close();
    } else {
        qCWarning(lcPlayer) << "cannot write the player page" << page.fileName();
    }
    loadUrl(QUrl::fromLocalFile(pagePath()).toString(), false);
}

PlayerBrowser::~PlayerBrowser()
{
    // The constructor is public, so an instance made without createInstance can exist; its end
    // must not clear the shared pointer.
    if (g_playerBrowserInstance == this)
        g_playerBrowserInstance = nullptr;
}

void PlayerBrowser::doReload()
{
}

void PlayerBrowser::onBrowserCreated()
{
    // The page never reports "removeloading": it counts as ready as soon as
    // the browser exists, so that scripts run at once.
    onJsCommand(QStringLiteral("{\"type\":\"removeloading\"}"));
}

bool PlayerBrowser::playMessage(const QString &file)
{
    const QDeadlineTimer deadline(m_browserWaitMs);
    while (!m_browserCreated && !deadline.hasExpired()) {
        // Sleeps in the event loop, so that the creation report can arrive.
        QEventLoop slice;
        // A slice lasts 100 ms, or the remaining time when that is shorter: with 40 ms left it is
        // 40. The lower bound of 1 ms covers a deadline that passes just before this line.
        QTimer::singleShot(qBound(qint64(1), deadline.remainingTime(), qint64(kEventSliceMs)), &slice,
                           &QEventLoop::quit);
        slice.exec();
    }
    if (!m_browserCreated) {
        qCWarning(lcPlayer) << "the player page did not come up; sound dropped";
        QApplication::beep();
        return false;
    }
    // Stays 0 until the page reports "onPlay", so true from this method means the script was
    // handed over, not that the sound is already heard.
    m_playing = 0;
    executeJavaScript(KXScript::call(QStringLiteral("playMessage"), {QUrl::fromLocalFile(file).toString()}));
    return true;
}

void PlayerBrowser::onJsMessage(const QString &type, const QVariantMap &params)
{
    if (type == QLatin1String("onPlay"))
        m_playing = 1;
    else if (type == QLatin1String("onEnd"))
        m_playing = 0;
    else
        logUnhandledCommand(type);
}
