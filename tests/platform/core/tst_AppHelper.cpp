/*
 * Tests the registration of one key with a text for the running process: it is taken once, refused
 * while held, read back by key and released. The state belongs to the process and not to an
 * object, so cleanup unregisters after each test to let the next one start from nothing.
 */
#include "platform/core/AppHelper.h"

#include "platform/os/KXSingleInstance.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_AppHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void registerOncePerProcess();
    void failedRegisterBlocksUntilUnregister();

private:
    QTemporaryDir m_runtimeDir;
};

void tst_AppHelper::initTestCase()
{
    // Keys live in the runtime folder; this keeps them out of the user's.
    QVERIFY(m_runtimeDir.isValid());
    // Must come before the first key is used. The folder is a member, so it lasts for all tests
    // and is removed with the test object.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeDir.path()));
}

void tst_AppHelper::cleanup()
{
    AppHelper::unregisterKeyInSharedMemory();
}

void tst_AppHelper::registerOncePerProcess()
{
    const QString key = QStringLiteral("kx-app-once");
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QVERIFY(!AppHelper::isKeyRegisterInSharedMemory(key));

    QVERIFY(AppHelper::registerKeyInSharedMemory(key, pid));
    QVERIFY(AppHelper::isKeyRegisterInSharedMemory(key));
    QCOMPARE(AppHelper::getRegisterData(key), pid);

    QVERIFY(!AppHelper::registerKeyInSharedMemory(key, QStringLiteral("other")));
    // This key is free, yet it is refused: the process has one registration at a time, and a
    // refused call leaves the first text in place.
    QVERIFY(!AppHelper::registerKeyInSharedMemory(QStringLiteral("kx-app-second"), QString()));
    QCOMPARE(AppHelper::getRegisterData(key), pid);
    QVERIFY(!AppHelper::isKeyRegisterInSharedMemory(QStringLiteral("kx-app-second")));

    AppHelper::unregisterKeyInSharedMemory();
    QVERIFY(!AppHelper::isKeyRegisterInSharedMemory(key));
    // Null means that nobody holds the key, in contrast to the empty text further down.
    QVERIFY(AppHelper::getRegisterData(key).isNull());

    // An empty text still marks the key as taken, and reads back empty.
    QVERIFY(AppHelper::registerKeyInSharedMemory(key, QString()));
    QVERIFY(AppHelper::isKeyRegisterInSharedMemory(key));
    const QString empty = AppHelper::getRegisterData(key);
    QVERIFY(empty.isEmpty() && !empty.isNull());
}

void tst_AppHelper::failedRegisterBlocksUntilUnregister()
{
    const QString key = QStringLiteral("kx-app-held");
    KXSingleInstance holder;
    // Plays the part of another running instance that already has the key.
    QVERIFY(holder.take(key, QStringLiteral("holder")));

    QVERIFY(!AppHelper::registerKeyInSharedMemory(key, QStringLiteral("mine")));
    QCOMPARE(AppHelper::getRegisterData(key), QStringLiteral("holder"));
    // The failed attempt uses up the registration as well, so even a free key is refused until
    // unregister is called.
    QVERIFY(!AppHelper::registerKeyInSharedMemory(QStringLiteral("kx-app-free"), QString()));

    AppHelper::unregisterKeyInSharedMemory();
    QVERIFY(AppHelper::registerKeyInSharedMemory(QStringLiteral("kx-app-free"), QString()));
    // Unregistering drops this process's own attempt and must not take the key from its real
    // holder.
    QVERIFY(holder.isHolding());
}

QTEST_GUILESS_MAIN(tst_AppHelper)
#include "tst_AppHelper.moc"
