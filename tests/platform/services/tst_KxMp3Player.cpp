/*
 * Plays small generated MP3 files and checks the states and statuses that the player reports. The
 * files are written once, before the first test, and shared by the tests, while each test has a
 * player of its own. Recorders are attached before play() or stop() so that the first report is
 * not missed. Reports come from another thread, so the tests poll with the QTRY macros where a
 * result may arrive later, and compare at once where the call itself must have done the work.
 */
#include "platform/services/KxMp3Player.h"

#include "tests/fixtures/KXSignalRecord.h"

#include <QtTest>

namespace {

// MPEG-1 Layer III, 64 kbit/s, 48 kHz, mono: 192-byte frames of 24 ms. With
// all side information zero every granule decodes to silence.
QByteArray silentMp3(int frames)
{
    // The size follows from the format: 144 * 64000 / 48000 = 192 bytes, so a following header
    // starts exactly where the decoder expects it.
    QByteArray frame(192, '\0');
    // The four header bytes: sync bits with MPEG-1 Layer III and no CRC, then 0x54 for bit rate
    // index 5 (64 kbit/s) and rate index 1 (48 kHz) without padding, then 0xC0 for mono.
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x54);
    frame[3] = char(0xC0);
    return frame.repeated(frames);
}

// Returns an empty string if the file cannot be opened. The file is closed, and so flushed, when
// the function returns, before a player reads it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return file.fileName();
}

// Takes the first argument of each recorded signal, in order of arrival, as a plain int so that
// whole sequences can be compared.
QList<int> statuses(const KXSignalRecord &record)
{
    QList<int> out;
    for (const QVariantList &arguments : record.all())
        out.append(arguments.at(0).value<MediaStatus>());
    return out;
}

} // namespace

// The player reports on its worker thread: the reports are recorded with
// KXSignalRecord, which the thread sanitizer sees ordered.

class tst_KxMp3Player : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void playsToTheEnd();
    void stopEndsAPlayback();
    void newFileReplacesThePlayingOne();
    void doubledSeparatorsPlayTheSameFile();
    void brokenFileIsInvalid();
    void missingFileIsIgnored();
    void stopWithNothingPlaying();

private:
    QTemporaryDir m_dir;
    QString m_short;
    QString m_long;
};

void tst_KxMp3Player::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 12 frames of 24 ms are 288 ms.
    m_short = writeFile(m_dir, QStringLiteral("short.mp3"), silentMp3(12)); // under 0.3 s: fewer than 4 buffers
    // 400 frames are 9.6 s, longer than the 5 s that QTRY macros wait by default.
    m_long = writeFile(m_dir, QStringLiteral("long.mp3"), silentMp3(400)); // about 10 s
    QVERIFY(!m_short.isEmpty() && !m_long.isEmpty());
}

void tst_KxMp3Player::playsToTheEnd()
{
    KxMp3Player player;
    KXSignalRecord status(&player, &KxMp3Player::mediaStatusChanged);
    KXSignalRecord state(&player, &KxMp3Player::stateChanged);
    player.play(m_short);
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 10000);
    QCOMPARE(state.at(0).at(0).value<PlayState>(), Playing);
    QCOMPARE(state.at(1).at(0).value<PlayState>(), Stopped);
    // Read as soon as the second state report is in, so StatusEnded has to be reported before
    // Stopped.
    QCOMPARE(statuses(status), (QList<int> {StatusBuffering, StatusBuffered, StatusEnded}));
    QCOMPARE(player.state(), Stopped);
    QCOMPARE(player.mediaStatus(), StatusEnded);
    QCOMPARE(player.mediaFile(), m_short);
}

void tst_KxMp3Player::stopEndsAPlayback()
{
    KxMp3Player player;
    KXSignalRecord status(&player, &KxMp3Player::mediaStatusChanged);
    player.setVolume(50);
    player.play(m_long);
    // Wait for real playback first; otherwise stop() could come before the worker has started
    // playing.
    QTRY_COMPARE(player.state(), Playing);
    player.stop();
    QCOMPARE(player.state(), Stopped);
    // The state changes within stop(), but the status may follow later. The wait ends before the
    // 9.6 s file could finish by itself, so the report must come from stop().
    QTRY_VERIFY(statuses(status).contains(StatusEnded));
}

void tst_KxMp3Player::newFileReplacesThePlayingOne()
{
    KxMp3Player player;
    KXSignalRecord status(&player, &KxMp3Player::mediaStatusChanged);
    player.play(m_long);
    QTRY_COMPARE(player.state(), Playing);
    player.play(m_short);
    QCOMPARE(player.mediaFile(), m_short);
    // One StatusEnded belongs to the replaced file and one to the short file that plays to its
    // end.
    QTRY_COMPARE_WITH_TIMEOUT(statuses(status).count(StatusEnded), 2, 10000);
    QTRY_COMPARE(player.state(), Stopped);
}

void tst_KxMp3Player::doubledSeparatorsPlayTheSameFile()
{
    KxMp3Player player;
    KXSignalRecord status(&player, &KxMp3Player::mediaStatusChanged);
    QString odd = m_short;
    odd.replace(QLatin1Char('/'), QStringLiteral("\\\\"));
    // Leaves both kinds of doubled separator in one path: "/d/short.mp3" first becomes
    // "\\d\\short.mp3", then the last pair is changed, which gives "\\d//short.mp3".
    odd.replace(odd.lastIndexOf(QStringLiteral("\\\\")), 2, QStringLiteral("//"));
    player.play(odd);
    // The player must report the cleaned path, with single forward slashes, and not the text it
    // was given.
    QCOMPARE(player.mediaFile(), m_short);
    QTRY_COMPARE_WITH_TIMEOUT(statuses(status).count(StatusEnded), 1, 10000);
}

void tst_KxMp3Player::brokenFileIsInvalid()
{
    // The byte 'x' is never 0xFF, so the decoder finds no frame sync anywhere.
    const QString broken = writeFile(m_dir, QStringLiteral("broken.mp3"), QByteArray(4096, 'x'));
    KxMp3Player player;
    KXSignalRecord status(&player, &KxMp3Player::mediaStatusChanged);
    KXSignalRecord state(&player, &KxMp3Player::stateChanged);
    player.play(broken);
    // A single report: Stopped arrives without a Playing before it, and the status goes straight
    // to StatusInvalid with no StatusEnded.
    QTRY_COMPARE(state.count(), 1);
    QCOMPARE(state.at(0).at(0).value<PlayState>(), Stopped);
    QCOMPARE(statuses(status), QList<int> {StatusInvalid});
}

void tst_KxMp3Player::missingFileIsIgnored()
{
    KxMp3Player player;
    KXSignalRecord state(&player, &KxMp3Player::stateChanged);
    player.play(m_dir.filePath(QStringLiteral("absent.mp3")));
    // The check happens before any worker starts: nothing runs, nothing is reported.
    QVERIFY(player.mediaFile().isEmpty());
    QCOMPARE(state.count(), 0);
}

void tst_KxMp3Player::stopWithNothingPlaying()
{
    KxMp3Player player;
    KXSignalRecord state(&player, &KxMp3Player::stateChanged);
    player.stop();
    // No waiting here: stop() has to report Stopped before it returns, even though the state did
    // not change from playing.
    QCOMPARE(state.count(), 1);
    QCOMPARE(state.at(0).at(0).value<PlayState>(), Stopped);
}

QTEST_GUILESS_MAIN(tst_KxMp3Player)
#include "tst_KxMp3Player.moc"
