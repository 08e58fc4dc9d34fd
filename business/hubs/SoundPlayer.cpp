/*
 * The four named sounds all end in play(), which picks the output: an existing file goes to the
 * mp3 player, a missing one to the installed wave function. The mp3 player is created on demand by
 * player() and given up when the application quits.
 */
#include "business/hubs/SoundPlayer.h"

#include "platform/core/KXAppPaths.h"
#include "platform/services/KxMp3Player.h"

#include <QCoreApplication>
#include <QFile>

namespace {

SoundPlayer *g_instance = nullptr;
SoundPlayer::WavePlayer g_wavePlayer;

QString soundPath(const char *file)
{
    return KXAppPaths::path(QStringLiteral("sound/") + QLatin1String(file));
}

} // namespace

SoundPlayer::SoundPlayer()
{
    // A second player can exist, but instance() keeps returning the first.
    if (!g_instance)
        g_instance = this;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_player)
                m_player->deleteLater();
            // Cleared because deleteLater() now owns the deletion; the destructor then deletes
            // null. m_quitting keeps player() from making a new one.
            m_player = nullptr;
            m_quitting = true;
        });
    }
}

KxMp3Player *SoundPlayer::player()
{
    // Made with the first sound: opening the audio output takes about a
    // tenth of a second, which start-up need not wait for.
    if (!m_player && !m_quitting)
        m_player = new KxMp3Player;
    return m_player;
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

void SoundPlayer::setWavePlayer(WavePlayer player)
{
    g_wavePlayer = std::move(player);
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
        KxMp3Player *output = player();
        // While something plays, only an interrupting sound gets through; the message sound is
        // dropped, not queued.
        if (output && (interrupt || output->state() == Stopped))
            output->play(path);
    } else {
        // For example "tev_msg.mp3" becomes "tev_msg.wav".
        QString wave = path;
        wave.replace(QStringLiteral(".mp3"), QStringLiteral(".wav"));
        if (g_wavePlayer)
            g_wavePlayer(wave, interrupt);
    }
    m_lastSound = path;
}
