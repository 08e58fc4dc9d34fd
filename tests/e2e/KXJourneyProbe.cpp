#include "tests/e2e/KXJourneyProbe.h"

#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/KXBrowserFrame.h"
#include "tests/e2e/KXBlankCheck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <mutex>

namespace {

constexpr int kPollMs = 100;
// Web pages paint a little after they report that they are loaded: the
// picture is taken once every condition has held this long.
constexpr int kSettleMs = 700;
constexpr int kPauseBetweenStepsMs = 300;

// What Qt and the client say when a picture or resource is missing: a null
// pixmap scaled or painted, a resource file that cannot be opened.
const char *const kMissingResourceMarks[] = {"QPixmap::", "null pixmap", "QImage::", "Cannot open file ':",
                                             "Could not create pixmap", "QIcon::", "libpng"};

std::mutex g_logMutex;
QStringList g_caught;
// Read by the IM and pool threads that log while the main thread installs
// the catcher.
std::atomic<QtMessageHandler> g_previousHandler{nullptr};

void catchMissingResources(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    for (const char *mark : kMissingResourceMarks) {
        if (message.contains(QLatin1String(mark))) {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_caught.append(message.simplified());
            break;
        }
    }
    if (QtMessageHandler previous = g_previousHandler.load())
        previous(type, context, message);
}

QStringList takeCaught()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    QStringList caught;
    caught.swap(g_caught);
    return caught;
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

KXJourneyProbe::KXJourneyProbe(const Settings &settings, const QList<Step> &steps, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_steps(steps)
{
    m_out.setFileName(m_settings.outFile);
    if (!m_out.fileName().isEmpty())
        m_out.open(QIODevice::WriteOnly | QIODevice::Append);
    QDir().mkpath(m_settings.screensDir);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &KXJourneyProbe::waitForGo);
    m_poll.start();
}

KXJourneyProbe::~KXJourneyProbe()
{
    if (QtMessageHandler previous = g_previousHandler.load())
        qInstallMessageHandler(previous);
}

void KXJourneyProbe::print(const QString &line)
{
    if (!m_out.isOpen())
        return;
    m_out.write((line + QLatin1Char('\n')).toUtf8());
    m_out.flush();
}

void KXJourneyProbe::waitForGo()
{
    if (!QFileInfo::exists(m_settings.goFile))
        return;
    m_poll.disconnect(this);
    connect(&m_poll, &QTimer::timeout, this, &KXJourneyProbe::poll);
    // Installed now, when the client's own logging is set up: every message
    // still reaches it.
    // The client's handler is taken first, so that the catcher forwards from
    // its first message on; what is logged in between goes to Qt's default.
    g_previousHandler.store(qInstallMessageHandler(nullptr));
    qInstallMessageHandler(catchMissingResources);
    m_monitor.start();
    print(QStringLiteral("journey-begin %1").arg(m_steps.size()));
    begin(0);
}

void KXJourneyProbe::begin(int index)
{
    m_index = index;
    if (m_index >= m_steps.size()) {
        m_poll.stop();
        m_monitor.stop();
        print(QStringLiteral("journey-stall %1 %2").arg(m_monitor.longestGapMs()).arg(m_monitor.ticks()));
        print(QStringLiteral("journey-end"));
        return;
    }
    m_stepStart = m_monitor.elapsedMs();
    m_readySince = -1;
    m_awaited = QStringLiteral("the step to start");
    const Step &step = m_steps.at(m_index);
    print(QStringLiteral("step-begin %1").arg(step.name));
    // From the event loop: an act that opens a modal loop returns only when
    // a later step's leave() closes it, and the polling goes on inside it.
    if (step.act)
        QTimer::singleShot(0, this, step.act);
}

QString KXJourneyProbe::blockingWebPage(QWidget *window, bool *failed) const
{
    *failed = false;
    const QList<KXBrowserFrame *> frames = window->findChildren<KXBrowserFrame *>();
    for (KXBrowserFrame *frame : frames) {
        if (!frame->isVisible())
            continue;
        const QString name = QString::fromLatin1(frame->metaObject()->className()) + QLatin1Char('#')
                + frame->objectName();
        if (frame->errorView() && frame->errorView()->isVisible()) {
            *failed = true;
            return QStringLiteral("error view shown in %1 (%2)").arg(name, frame->currentUrl());
        }
        if (!frame->isPageReady())
            return QStringLiteral("page not reported loaded: %1 (%2)").arg(name, frame->currentUrl());
    }
    return QString();
}

void KXJourneyProbe::poll()
{
    if (m_index < 0 || m_index >= m_steps.size())
        return;
    const Step &step = m_steps.at(m_index);
    const qint64 now = m_monitor.elapsedMs();
    if (step.failed) {
        const QString reason = step.failed();
        if (!reason.isEmpty()) {
            finishStep(false, reason);
            return;
        }
    }
    QWidget *window = step.window ? step.window() : nullptr;
    QString awaited;
    bool failed = false;
    if (!window || !window->isVisible() || window->isMinimized())
        awaited = QStringLiteral("the window to be shown");
    if (awaited.isEmpty())
        awaited = blockingWebPage(window, &failed);
    if (failed) {
        finishStep(false, awaited);
        return;
    }
    if (awaited.isEmpty() && step.pending)
        awaited = step.pending();
    if (awaited.isEmpty() && m_unread) {
        int shown = 0;
        int sum = 0;
        if (m_unread(&shown, &sum) && shown != sum)
            awaited = QStringLiteral("unread total shown %1, sessions' counts sum to %2").arg(shown).arg(sum);
    }
    if (!awaited.isEmpty()) {
        m_awaited = awaited;
        m_readySince = -1;
        if (now - m_stepStart > m_settings.stepWaitMs)
            finishStep(false, QStringLiteral("still waiting for: ") + m_awaited);
        return;
    }
    if (m_readySince < 0) {
        m_readySince = now;
        return;
    }
    if (now - m_readySince < kSettleMs)
        return;

    QRect shot;
    const QImage taken = grab(window, &shot);
    // A page or pane may paint a little later: a blank one is given the
    // step's time before it fails.
    const QString blank = taken.isNull() ? QString() : KXBlankCheck::firstBlank(window, taken, shot.topLeft());
    if (!blank.isEmpty()) {
        m_awaited = QStringLiteral("something shown in the blank ") + blank;
        m_readySince = -1;
        if (now - m_stepStart > m_settings.stepWaitMs)
            finishStep(false, m_awaited);
        return;
    }
    const QString picture = save(taken);
    const QRect available = window->screen() ? window->screen()->availableGeometry() : QRect();
    if (!available.contains(window->frameGeometry())) {
        finishStep(false, QStringLiteral("window %1 outside the screen's %2")
                                  .arg(rectText(window->frameGeometry()), rectText(available)));
        return;
    }
    finishStep(true, QStringLiteral("%1 %2 %3").arg(picture, QString::fromLatin1(window->metaObject()->className()),
                                                     rectText(window->frameGeometry())));
}

QImage KXJourneyProbe::grab(QWidget *window, QRect *shot) const
{
    // From the screen, as the user sees it: the web pages are drawn by the
    // browser, not by the widget, and a popup menu stands beside its window.
    *shot = window->frameGeometry();
    if (QWidget *popup = QApplication::activePopupWidget(); popup && popup != window)
        *shot = shot->united(popup->frameGeometry());
    if (window->windowType() == Qt::Popup && window->parentWidget())
        *shot = shot->united(window->parentWidget()->window()->frameGeometry());
    const Step &step = m_steps.at(m_index);
    if (QWidget *other = step.alongside ? step.alongside() : nullptr; other && other->isVisible())
        *shot = shot->united(other->frameGeometry());
    QScreen *screen = window->screen();
    if (!screen)
        return QImage();
    *shot = shot->intersected(screen->geometry());
    return screen->grabWindow(0, shot->x(), shot->y(), shot->width(), shot->height()).toImage();
}

QString KXJourneyProbe::save(const QImage &picture) const
{
    const QString name = QStringLiteral("%1-%2.png")
                                 .arg(m_index + m_settings.firstPicture, 2, 10, QLatin1Char('0'))
                                 .arg(m_steps.at(m_index).name);
    const QString path = QDir(m_settings.screensDir).filePath(name);
    return !picture.isNull() && picture.save(path) ? path : QStringLiteral("-");
}

void KXJourneyProbe::finishStep(bool ok, const QString &detail)
{
    const Step &step = m_steps.at(m_index);
    // Where the longest stall so far happened: the step it grew in.
    if (m_monitor.longestGapMs() > m_stallSoFar) {
        m_stallSoFar = m_monitor.longestGapMs();
        print(QStringLiteral("stall-in %1 %2").arg(step.name).arg(m_stallSoFar));
    }
    const QStringList caught = takeCaught();
    for (const QString &line : caught)
        print(QStringLiteral("log %1 %2").arg(step.name, line));
    if (!ok) {
        // A picture of what was there, to see why.
        if (QWidget *window = step.window ? step.window() : nullptr; window && window->isVisible()) {
            QRect shot;
            save(grab(window, &shot));
        } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // The step's window is gone (say, closed by what the step did): the whole screen.
            save(screen->grabWindow(0).toImage());
        }
    }
    if (ok && !caught.isEmpty())
        print(QStringLiteral("step %1 fail missing picture or resource: %2").arg(step.name, caught.first()));
    else
        print(QStringLiteral("step %1 %2 %3").arg(step.name, ok ? QStringLiteral("ok") : QStringLiteral("fail"), detail));
    m_readySince = -1;
    m_index = -(m_index + 2); // no polling until the next step begins
    if (step.leave)
        step.leave();
    // A popup left open would take the next step's clicks.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    QTimer::singleShot(kPauseBetweenStepsMs, this, &KXJourneyProbe::next);
}

void KXJourneyProbe::next()
{
    begin(-m_index - 1);
}
