#pragma once

#include "tests/e2e/KXLagMonitor.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Walks the running client through its windows for the journey test, inside
// the client, one step after another. A step starts what a user would (a
// click on a named button, a row of a list), waits until its window is
// shown, every web page in it has reported through the bridge that it is
// loaded and the step's own condition holds, then photographs the window
// into the screens folder. A step whose window shows an error view, or a
// blank web page or pane (KXBlankCheck) where it is photographed, fails. It
// reports on its output file:
//   "step <name> ok <picture> <window class> <x,y wxh>"
// or "step <name> fail <reason>", with "log <name> <line>" before it for
// each warning of a missing picture or resource caught meanwhile. The walk
// begins once the go file exists and ends with "journey-stall <ms> <ticks>"
// (the window thread's longest stall during the walk) and "journey-end";
// "stall-in <name> <ms>" names each step in which that stall grew.
// Waits are generous bounds, not measurements.
//
// Threads: made on the GUI thread; everything runs there.
class KXJourneyProbe : public QObject
{
    Q_OBJECT
public:
    struct Step
    {
        QString name;
        std::function<void()> act;           // run from the event loop: it may open a modal loop
        std::function<QWidget *()> window;   // the window to check and photograph; null while not there
        std::function<QString()> pending;    // empty once the step's own condition holds, else what is awaited
        std::function<void()> leave;         // closes what the step opened
        // Non-empty once the step cannot succeed any more (say, a window it
        // needs closed): the step fails at once with it.
        std::function<QString()> failed = nullptr;
        // Another window photographed with the step's own (say, the window
        // it is placed beside); null: none.
        std::function<QWidget *()> alongside = nullptr;
    };

    struct Settings
    {
        QString outFile;
        QString goFile;
        QString screensDir;
        int stepWaitMs = 45000;
        int firstPicture = 1; // the number of the first step's picture
    };

    KXJourneyProbe(const Settings &settings, const QList<Step> &steps, QObject *parent = nullptr);
    ~KXJourneyProbe() override;

    // The unread total the client shows and the sum of its sessions' counts,
    // as the journey's steps read them; installed by the step list.
    using UnreadReader = std::function<bool(int *shown, int *sum)>;
    void setUnreadReader(const UnreadReader &reader) { m_unread = reader; }

private:
    void waitForGo();
    void begin(int index);
    void poll();
    void finishStep(bool ok, const QString &detail);
    void next();
    QString blockingWebPage(QWidget *window, bool *failed) const;
    QImage grab(QWidget *window, QRect *shot) const;
    QString save(const QImage &picture) const;
    void print(const QString &line);

    Settings m_settings;
    QList<Step> m_steps;
    UnreadReader m_unread;
    QFile m_out;
    QTimer m_poll;
    KXLagMonitor m_monitor;
    int m_index = -1;
    qint64 m_stepStart = 0;
    qint64 m_readySince = -1;
    qint64 m_stallSoFar = 0;
    QString m_awaited;
};
