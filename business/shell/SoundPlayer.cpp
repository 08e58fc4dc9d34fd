/*
 * Plays the notification sounds, through the MP3 player when the file exists and otherwise as a
 * WAV through the player page. Message sounds wait their turn, while the other three cut in on
 * what is playing.
 */
#include "business/shell/SoundPlayer.h"

#include "business/cef3/PlayerBrowser.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KxMp3Player.h"

#include <QCoreApplication>
#include <QFile>

namespace {

SoundPlayer *g_instance = nullptr;

QString soundPath(const char *file)
{
    return KXAppPaths::path(QStringLiteral("sound/") + QLatin1String(file));
}

} // namespace

SoundPlayer::SoundPlayer()
    : m_player(new KxMp3Player)
{
    // The first player made stays the shared one; later ones do not replace it.
    if (!g_instance)
        g_instance = this;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // The player is let go while the application still exists. The pointer is cleared, so a
        // later play() skips it and the destructor deletes null.
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_player)
                m_player->deleteLater();
            m_player = nullptr;
        });
    }
}

SoundPlayer::~SoundPlayer()
{
    delete m_player;
    if (g_instance == this)
        g_instance = nullptr;
}

SoundPlayer *SoundPlayer::instance()
{
    return g_instance;
}

void SoundPlayer::playMessageSound()
{
    static const QString path = soundPath("tev_msg.mp3");
    play(path, false);
}

void SoundPlayer::playInquirySound()
{
    static const QString path = soundPath("tev_inquiry.mp3");
    play(path, true);
}

void SoundPlayer::playQuoteSound()
{
    static const QString path = soundPath("tev_quote.mp3");
    play(path, true);
}

void SoundPlayer::playOrderSound()
{
    static const QString path = soundPath("tev_order.mp3");
    play(path, true);
}

void SoundPlayer::play(const QString &path, bool interrupt)
{
    if (QFile::exists(path)) {
        // A message sound that finds the player busy is dropped, not queued.
        if (m_player && (interrupt || m_player->state() == Stopped))
            m_player->play(path);
    } else {
        QString wave = path;
        wave.replace(QStringLiteral(".mp3"), QStringLiteral(".wav"));
        PlayerBrowser *page = PlayerBrowser::instance();
        if (page && (interrupt || !page->isPlaying()))
            page->playMessage(wave);
    }
    // Noted even when nothing was played, and with the MP3 name even if the WAV was used.
    m_lastSound = path;
}
