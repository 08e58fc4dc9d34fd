#pragma once

#include <QObject>
#include <QString>

#include <functional>

class KxMp3Player;

// The alert sounds, files of the folder "sound" of the application
// directory. A sound that does not interrupt is skipped while another plays.
// A missing mp3 falls back to the ".wav" file of the same name, handed to the
// installed wave player.
//
// Threads: GUI thread. The first player constructed is the process's one;
// after the application is about to quit nothing plays any more.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    SoundPlayer();
    ~SoundPlayer() override;

    static SoundPlayer *instance(); // null before the first one and once it is gone

    void playMessageSound(); // does not interrupt
    void playInquirySound();
    void playQuoteSound();
    void playOrderSound();
    void play(const QString &path, bool interrupt);

    const QString &lastSound() const { return m_lastSound; } // the last one asked for

    // Plays a ".wav" file (interrupt as for play()) where this level has no
    // output for it: the client shell installs the audio page at start-up.
    // Empty (the default): such sounds are skipped. GUI thread.
    using WavePlayer = std::function<void(const QString &wave, bool interrupt)>;
    static void setWavePlayer(WavePlayer player);

private:
    KxMp3Player *player(); // null once the application is about to quit

    QString m_lastSound;
    KxMp3Player *m_player = nullptr; // made by the first sound
    bool m_quitting = false;
};
