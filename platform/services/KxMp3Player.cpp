#include "platform/services/KxMp3Player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QtDebug>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include <AL/al.h>
#include <AL/alc.h>
#include <mpg123.h>

namespace {

constexpr int kBufferCount = 4;
constexpr unsigned long kPollMs = 20;

// The audio output shared by every player.
std::mutex g_outputMutex;
ALCdevice *g_device = nullptr;
ALCcontext *g_context = nullptr;
unsigned g_playerCount = 0;

bool hasOutput()
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_context != nullptr;
}

// Everything a playback made, released on every way out of it.
struct Playback
{
    ALuint source = 0;
    ALuint buffers[kBufferCount] = {};
    mpg123_handle *decoder = nullptr;
    bool opened = false;
    unsigned char *block = nullptr;

    ~Playback()
    {
        if (source) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
        }
        alDeleteBuffers(kBufferCount, buffers);
        delete[] block;
        if (decoder) {
            if (opened)
                mpg123_close(decoder);
            mpg123_delete(decoder);
        }
    }
};

} // namespace

class KxMp3Player::Private
{
public:
    QThreadPool pool;
    // One playback runs at a time: the running one is marked here, and a
    // newer one or stop() waits on the condition for it to end. A plain
    // mutex with a condition rather than a timed mutex: the thread sanitizer
    // does not see a timed mutex's lock taken with a timeout.
    std::mutex runMutex;
    std::condition_variable runEnded;
    bool running = false;
    std::thread::id runner; // the running playback's thread
    std::atomic<quint64> generation {0};    // a playback runs while its generation is current
    std::atomic<ALuint> source {0};
    std::atomic<int> volume {100};
    std::atomic<int> state {Stopped};
    std::atomic<int> mediaStatus {StatusUnknown};
};

KxMp3Player::KxMp3Player() : d(std::make_unique<Private>())
{
    qRegisterMetaType<PlayState>("PlayState");
    qRegisterMetaType<MediaStatus>("MediaStatus");
    // A newer play() may have to wait for the running one to end.
    d->pool.setMaxThreadCount(2);

    std::lock_guard<std::mutex> lock(g_outputMutex);
    if (!g_context) {
        g_device = alcOpenDevice(nullptr);
        if (g_device) {
            g_context = alcCreateContext(g_device, nullptr);
            if (g_context) {
                alcMakeContextCurrent(g_context);
            } else {
                alcCloseDevice(g_device);
                g_device = nullptr;
            }
        }
        if (!g_context)
            qWarning() << "no audio output for mp3 playback";
    }
    ++g_playerCount;
}

KxMp3Player::~KxMp3Player()
{
    stop();
    d->pool.waitForDone();

    std::lock_guard<std::mutex> lock(g_outputMutex);
    if (--g_playerCount == 0 && g_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_context);
        alcCloseDevice(g_device);
        g_context = nullptr;
        g_device = nullptr;
    }
}

QString KxMp3Player::normalizePath(const QString &path)
{
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(local);
}

MediaStatus KxMp3Player::mediaStatus() const
{
    return MediaStatus(d->mediaStatus.load());
}

PlayState KxMp3Player::state() const
{
    return PlayState(d->state.load());
}

void KxMp3Player::play(const QString &path)
{
    const QString local = normalizePath(path);
    if (!QFileInfo(local).isFile())
        return;
    if (local != m_mediaFile)
        m_mediaFile = local;
    const quint64 generation = ++d->generation;
    d->pool.start([this, local, generation] { innerPlay(local, generation); });
}

void KxMp3Player::stop()
{
    ++d->generation;
    if (const ALuint source = d->source.load())
        alSourceStop(source);
    if (state() == Playing) {
        // The playback sees the newer generation within one poll and ends.
        // Called on the playback's own thread (by a receiver connected
        // directly), there is nothing to wait for.
        std::unique_lock<std::mutex> lock(d->runMutex);
        if (d->runner != std::this_thread::get_id())
            d->runEnded.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [this] { return !d->running; });
    }
    d->state = Stopped;
    emit stateChanged(Stopped);
}

void KxMp3Player::setVolume(int volume)
{
    d->volume = qBound(0, volume, 100);
    if (const ALuint source = d->source.load())
        alSourcef(source, AL_GAIN, float(d->volume.load()) / 100.0f);
}

void KxMp3Player::changeState(PlayState state)
{
    d->state = state;
    emit stateChanged(state);
}

void KxMp3Player::changeMediaStatus(MediaStatus status)
{
    d->mediaStatus = status;
    emit mediaStatusChanged(status);
}

void KxMp3Player::innerPlay(const QString &path, quint64 generation)
{
    // Waits for the playback this one replaces; it has seen the newer
    // generation and ends within one poll.
    {
        std::unique_lock<std::mutex> lock(d->runMutex);
        d->runEnded.wait(lock, [this] { return !d->running; });
        if (generation != d->generation)
            return; // stopped or replaced before it began
        d->running = true;
        d->runner = std::this_thread::get_id();
    }
    loadMediaFile(QFile::encodeName(path), generation);
    changeState(Stopped);
    {
        std::lock_guard<std::mutex> lock(d->runMutex);
        d->running = false;
        d->runner = std::thread::id();
    }
    d->runEnded.notify_all();
}

bool KxMp3Player::loadMediaFile(const QByteArray &path, quint64 generation)
{
    if (!hasOutput()) {
        changeMediaStatus(StatusUnknown);
        qCritical() << "no audio output to play" << path;
        return false;
    }

    Playback playback;
    alGenBuffers(kBufferCount, playback.buffers);
    alGenSources(1, &playback.source);

    int error = mpg123_init();
    if (error != MPG123_OK) {
        changeMediaStatus(StatusUnknown);
        qCritical() << "failed to init mpg123 error:" << error;
        return false;
    }
    const char **decoders = mpg123_decoders();
    playback.decoder = mpg123_new(decoders && decoders[0] ? decoders[0] : nullptr, &error);
    playback.opened = playback.decoder && mpg123_open(playback.decoder, path.constData()) == MPG123_OK;
    if (!playback.opened) {
        changeMediaStatus(StatusNoMedia);
        qCritical() << "failed to open " << path;
        return false;
    }

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(playback.decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0
        || mpg123_format_support(playback.decoder, rate, MPG123_ENC_SIGNED_16) == 0) {
        changeMediaStatus(StatusInvalid);
        return false;
    }
    // OpenAL takes 16-bit samples only: have the decoder produce them.
    mpg123_format_none(playback.decoder);
    mpg123_format(playback.decoder, rate, channels, MPG123_ENC_SIGNED_16);

    const ALenum format = alGetEnumValue(channels == 2 ? "AL_FORMAT_STEREO16" : "AL_FORMAT_MONO16");
    if (format == 0) {
        changeMediaStatus(StatusInvalid);
        qCritical() << "Unknown Audio Buffer format";
        return false;
    }

    // About a quarter of a second of 16-bit stereo, a whole number of frames.
    const size_t blockSize = size_t(rate - rate % 4);
    playback.block = new (std::nothrow) unsigned char[blockSize];
    if (!playback.block) {
        changeMediaStatus(StatusUnknown);
        qCritical() << "Out of memory";
        return false;
    }

    changeMediaStatus(StatusBuffering);
    auto fill = [&](ALuint buffer) {
        size_t done = 0;
        const int result = mpg123_read(playback.decoder, playback.block, blockSize, &done);
        if ((result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT) || done == 0)
            return false;
        alBufferData(buffer, format, playback.block, ALsizei(done), ALsizei(rate));
        alSourceQueueBuffers(playback.source, 1, &buffer);
        return true;
    };
    for (ALuint buffer : playback.buffers)
        fill(buffer);

    d->source = playback.source;
    changeMediaStatus(StatusBuffered);
    changeState(Playing);
    alSourcef(playback.source, AL_GAIN, float(d->volume.load()) / 100.0f);
    alSourcePlay(playback.source);

    while (generation == d->generation) {
        QThread::msleep(kPollMs);
        ALint processed = 0;
        alGetSourcei(playback.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && generation == d->generation) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(playback.source, 1, &buffer);
            fill(buffer);
        }
        ALint sourceState = AL_STOPPED;
        alGetSourcei(playback.source, AL_SOURCE_STATE, &sourceState);
        if (sourceState != AL_PLAYING && generation == d->generation) {
            ALint queued = 0;
            alGetSourcei(playback.source, AL_BUFFERS_QUEUED, &queued);
            if (queued == 0)
                break; // the file has ended
            alSourcePlay(playback.source); // it ran dry before a refill
        }
    }

    d->source = 0;
    const ALuint source = playback.source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &playback.source);
    playback.source = 0;
    changeMediaStatus(StatusEnded);
    qDebug() << "stopped " << source;
    return true;
}
