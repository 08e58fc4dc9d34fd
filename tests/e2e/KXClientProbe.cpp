#include "tests/e2e/KXClientProbe.h"

#include "business/shell/EventMessageReceiver.h"
#include "business/shell/TRVStart.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

KXClientProbe::KXClientProbe(QCoreApplication *app)
    : QObject(app)
{
    m_out.setFileName(QString::fromLocal8Bit(qgetenv("KX_PROBE_OUT")));
    if (!m_out.fileName().isEmpty())
        m_out.open(QIODevice::WriteOnly | QIODevice::Append);
    m_monitor.start();
    app->installEventFilter(this);
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this, &KXClientProbe::onEvent);
}

void KXClientProbe::print(const QString &line)
{
    if (!m_out.isOpen())
        return;
    m_out.write((line + QLatin1Char('\n')).toUtf8());
    m_out.flush();
}

bool KXClientProbe::eventFilter(QObject *watched, QEvent *event)
{
    // Which windows came when, to place the longest stall among them.
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow() && m_windowsShown < kWindowsReported) {
        ++m_windowsShown;
        print(QStringLiteral("shown %1 %2").arg(QString::fromLatin1(watched->metaObject()->className()))
                  .arg(m_monitor.elapsedMs()));
    }
    if (!m_mainWindowSeen && event->type() == QEvent::Show
        && watched == static_cast<QObject *>(TRV::getMainWindow())) {
        m_mainWindowSeen = true;
        // After the show has been handled: what the window does on showing
        // belongs to reaching it.
        QTimer::singleShot(0, this, &KXClientProbe::reportMainWindow);
    }
    return QObject::eventFilter(watched, event);
}

void KXClientProbe::reportMainWindow()
{
    m_monitor.stop();
    print(QStringLiteral("main-window"));
    print(QStringLiteral("stall %1").arg(m_monitor.longestGapMs()));
    // When it ended and when the window came, to tell the window's own
    // making from the rest.
    print(QStringLiteral("stall-end %1").arg(m_monitor.longestGapEndMs()));
    print(QStringLiteral("window-at %1").arg(m_monitor.elapsedMs()));
    print(QStringLiteral("ticks %1").arg(m_monitor.ticks()));
}

void KXClientProbe::onEvent(uint type, const KXEventMessage &event)
{
    switch (type) {
    case KXPlatformEvent::ImConnected:
        if (const auto im = KXPlatform::instance()->getImAccountService();
            im && !qEnvironmentVariableIsEmpty("KX_PROBE_ROOM"))
            im->JoinRoom(QString::fromLocal8Bit(qgetenv("KX_PROBE_ROOM")));
        print(QStringLiteral("event %1").arg(type));
        break;
    case KXPlatformEvent::LoginSucceeded:
        print(QStringLiteral("login-at %1").arg(m_monitor.elapsedMs()));
        print(QStringLiteral("event %1").arg(type));
        break;
    case KXPlatformEvent::LoginFailed:
    case KXPlatformEvent::ImReconnected:
    case KXPlatformEvent::ImDisconnected:
        print(QStringLiteral("event %1").arg(type));
        break;
    case KXPlatformEvent::MessageAdded:
        print(QStringLiteral("message %1 %2").arg(event.getID(), event.getInfoString()));
        break;
    default:
        break;
    }
}
