#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

enum PlayState { Stopped = 0, Playing = 1 };

enum MediaStatus {
    StatusUnknown = 0,   // the decoder did not start, no audio output, or no memory
    StatusNoMedia = 1,   // the file did not open
    StatusLoading = 2,
    StatusLoaded = 3,
    StatusStalled = 4,
    StatusBuffering = 5, // the first buffers are being filled
    StatusBuffered = 6,  // playback running
    StatusEnded = 7,     // playback ended or was stopped, the file closed
    StatusInvalid = 8    // the stream's format is not supported
};

Q_DECLARE_METATYPE(PlayState)
Q_DECLARE_METATYPE(MediaStatus)

// Plays one mp3 file at a time: libmpg123 decodes into 16-bit PCM and OpenAL
// plays it from a small queue of buffers that a worker thread of the player
// refills. play() returns at once; the status signals are emitted on that
// worker thread, so receivers elsewhere get them queued. Players share one
// audio output, opened by the first and closed by the last.
class KxMp3Player : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStopWaitMs = 6000;

    KxMp3Player();
    ~KxMp3Player() override; // stops and waits for the worker

    // The local form of a path written with backslashes, doubled separators
    // or both ("C:\\a//b.mp3" style paths arrive from stored messages).
    static QString normalizePath(const QString &path);

    const QString &mediaFile() const { return m_mediaFile; }
    MediaStatus mediaStatus() const;
    PlayState state() const;

public slots:
    // Stops what plays and plays the file; a missing file is ignored. Call
    // from the player's thread.
    void play(const QString &path);
    // Ends the playback and waits for its worker (at most kStopWaitMs), then
    // reports Stopped. Safe from any thread.
    void stop();
    void setVolume(int volume); // 0..100, applies at once and to later playbacks

signals:
    void stateChanged(PlayState state);
    void mediaStatusChanged(MediaStatus status);

private slots:
    void changeState(PlayState state);
    void changeMediaStatus(MediaStatus status);

private:
    void innerPlay(const QString &path, quint64 generation);
    bool loadMediaFile(const QByteArray &path, quint64 generation);

    class Private;
    std::unique_ptr<Private> d;
    QString m_mediaFile;
};
