#pragma once

#include "business/cef3/KXBrowserFrame.h"

// Plays sound files through the browser's audio support: one frame per
// process showing a generated page ("player.html" in the application
// directory) with one audio element. The page reports when a sound starts and
// stops. GUI thread only.
class PlayerBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    // The longest playMessage waits for the browser to come up.
    static constexpr int kBrowserWaitMs = 5000;

    // Creates the instance with parent when none exists; returns it.
    static PlayerBrowser *createInstance(QWidget *parent);
    static PlayerBrowser *instance(); // null before createInstance and once destroyed

    explicit PlayerBrowser(QWidget *parent = nullptr);
    ~PlayerBrowser() override;

    // Replaces whatever plays with the local file. Waits, processing events,
    // until the browser exists, at most the browser wait; when it does not
    // come up the sound is dropped (logged) and the desktop beeps instead.
    // False then.
    bool playMessage(const QString &file);
    int isPlaying() const { return m_playing; }
    void setBrowserWait(int ms) { m_browserWaitMs = ms; }

    static QString pagePath();

public slots:
    void doReload() override;

protected:
    void onJsMessage(const QString &type, const QVariantMap &params) override;
    void onBrowserCreated() override;

private:
    int m_playing = 0;
    int m_browserWaitMs = kBrowserWaitMs;
};
