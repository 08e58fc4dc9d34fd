/*
 * Checks how KXFileInfo takes a file's name, suffix and size from disk and how it becomes a map
 * and is read back from one. Facts from an existing local file win over facts set or loaded;
 * without such a file the stored ones stay. The tests that touch the disk share one temporary
 * directory and tell their files apart by name.
 */
#include "platform/core/KXFileInfo.h"

#include <QtTest>

class tst_KXFileInfo : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void setFileOnMissingPathKeepsFacts();
    void setFileOnExistingFile();
    void loadMapTakesActualFileFacts();
    void loadEmptyMapResets();
    void roundTripWithoutLocalFile();

private:
    // Shared by the tests, so missing.png and absent.mp3 must not be created by another one; Qt
    // removes the directory with the test object.
    QTemporaryDir m_dir;
};

void tst_KXFileInfo::defaults()
{
    const KXFileInfo info(QStringLiteral("/tmp/x.png"));
    QCOMPARE(info.filePath(), QStringLiteral("/tmp/x.png"));
    QVERIFY(info.m_localPath.isEmpty());
    QCOMPARE(info.m_size, qint64(0));
    QVERIFY(!info.m_override);
    // The map lists its keys in sorted order, so a key added to toMap() belongs here at its
    // alphabetical place.
    QCOMPARE(info.toMap().keys(),
             (QStringList{"audio_length", "busiType", "height", "key_id", "local_path", "msg_id", "name",
                          "override", "size", "suffix", "url", "width"}));
}

void tst_KXFileInfo::setFileOnMissingPathKeepsFacts()
{
    KXFileInfo info;
    info.m_name = QStringLiteral("keep.txt");
    info.m_suffix = QStringLiteral("txt");
    info.m_size = 9;
    const QString missing = m_dir.filePath(QStringLiteral("missing.png"));
    info.setFile(missing);
    QCOMPARE(info.m_localPath, missing);
    QCOMPARE(info.filePath(), missing);
    QCOMPARE(info.m_name, QStringLiteral("keep.txt"));
    QCOMPARE(info.m_suffix, QStringLiteral("txt"));
    QCOMPARE(info.m_size, qint64(9));
}

void tst_KXFileInfo::setFileOnExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("a.b.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12345");
    // Closing writes out the buffered bytes; before that, setFile() could find a size of 0 instead
    // of 5.
    file.close();

    KXFileInfo info;
    info.setFile(path);
    QCOMPARE(info.m_name, QStringLiteral("a.b.png"));
    QCOMPARE(info.m_suffix, QStringLiteral("png"));
    QCOMPARE(info.m_size, qint64(5));
}

void tst_KXFileInfo::loadMapTakesActualFileFacts()
{
    const QString path = m_dir.filePath(QStringLiteral("real.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();

    KXFileInfo info;
    // The map claims 999 bytes and other.gif, but local_path leads to a real file, so its 3 bytes
    // and real.jpg are kept.
    info.loadMap({{QStringLiteral("local_path"), path},
                  {QStringLiteral("size"), 999},
                  {QStringLiteral("name"), QStringLiteral("other.gif")}});
    QCOMPARE(info.m_size, qint64(3));
    QCOMPARE(info.m_name, QStringLiteral("real.jpg"));
    QCOMPARE(info.m_suffix, QStringLiteral("jpg"));
}

void tst_KXFileInfo::loadEmptyMapResets()
{
    KXFileInfo info;
    info.m_url = QStringLiteral("u");
    info.m_width = 3;
    info.m_override = true;
    info.loadMap({});
    QVERIFY(info.m_url.isEmpty());
    QCOMPARE(info.m_width, qint64(0));
    QVERIFY(!info.m_override);
    QVERIFY(info.filePath().isEmpty());
}

void tst_KXFileInfo::roundTripWithoutLocalFile()
{
    KXFileInfo info;
    info.m_name = QStringLiteral("n.mp3");
    info.m_suffix = QStringLiteral("mp3");
    info.m_msgId = QStringLiteral("m");
    info.m_keyId = QStringLiteral("k/1");
    // Had this file existed, loadMap() would take name, suffix and size from it and the comparison
    // below would fail.
    info.m_localPath = m_dir.filePath(QStringLiteral("absent.mp3"));
    info.m_url = QStringLiteral("https://store.example/k/1");
    info.m_height = 2000000000;
    info.m_width = 640;
    // Needs more than 32 bits, so passing it through an int would show up.
    info.m_size = 5000000000;
    info.m_audioLength = 12;
    info.m_busiType = 3;
    info.m_override = true;

    KXFileInfo loaded;
    loaded.loadMap(info.toMap());
    QCOMPARE(loaded.toMap(), info.toMap());
    QCOMPARE(loaded.filePath(), info.m_localPath);

    // Travels in queued signals.
    const QVariant wrapped = QVariant::fromValue(info);
    QCOMPARE(wrapped.value<KXFileInfo>().m_keyId, QStringLiteral("k/1"));
}

QTEST_GUILESS_MAIN(tst_KXFileInfo)
#include "tst_KXFileInfo.moc"
