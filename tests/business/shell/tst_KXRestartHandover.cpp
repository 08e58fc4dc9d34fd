/*
 * Checks how a restarting client passes its login to the next process without showing it on the
 * command line. write() stores the content in a file and returns an argument that names it; take()
 * finds that argument, reads the content and removes the file, so it works once. For the test
 * across processes this program starts itself: main() sees an environment variable and acts as the
 * new instance instead of running the tests.
 */
#include "business/shell/KXRestartHandover.h"
#include "business/shell/StartupLogin.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// Its presence selects the child's role in main(), and its value is the folder in which the child
// looks for the hand-over.
const char kChildVariable[] = "KX_HANDOVER_CHILD_FOLDER";
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c2Vzc2lvbi0xMDIzMQ.3f9a");

// The new instance: reads the hand-over named on its command line and prints
// the token, then its own command line as the system shows it to others.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    KXRestartHandover::Content content;
    if (!KXRestartHandover::take(QCoreApplication::arguments(), &content,
                                 qEnvironmentVariable(kChildVariable)))
        return 3;
    // Linux lists a process's arguments here, separated by null bytes. These become spaces below,
    // since printf would stop at the first one. The different exit codes tell the parent which
    // step failed.
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return 4;
    std::printf("%s\n%s", qPrintable(content.token), cmdline.readAll().replace('\0', ' ').constData());
    return 0;
}

// Hidden files count too, so a leftover under a dotted name would not go unnoticed.
QStringList files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class tst_KXRestartHandover : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newProcessGetsTokenNotOnItsCommandLine();
    void readOnceAndRemoved_data();
    void readOnceAndRemoved();
    void refusesFilesOthersCouldRead();
    void restartArguments_data();
    void restartArguments();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Each test gets a new folder that only its owner can enter; replacing the pointer deletes the
// previous one with its contents.
void tst_KXRestartHandover::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void tst_KXRestartHandover::newProcessGetsTokenNotOnItsCommandLine()
{
    KXRestartHandover::Content content;
    content.token = kToken;
    const QString argument = KXRestartHandover::write(content, m_dir->path());
    // An empty argument means that nothing was written.
    QVERIFY(!argument.isEmpty());
    QVERIFY(argument.startsWith(QStringLiteral("restart")));
    QVERIFY(!argument.contains(QLatin1Char('|')));
    QVERIFY(!argument.contains(kToken));

    QProcess child;
    // The child keeps the whole environment and gets one more variable; a bare environment could
    // lack what it needs to start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), m_dir->path());
    child.setProcessEnvironment(environment);
    // The hand-over is not the first argument, so take() must search for it rather than rely on
    // its position.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("skip_update"), argument});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The child prints the token, one line break and its command line, with none at the end, which
    // makes exactly two parts.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), kToken);
    QVERIFY(lines.at(1).contains(argument));
    QVERIFY(!lines.at(1).contains(kToken));
    // The child removed the file in its own process, so nothing is left for the parent to tidy up.
    QVERIFY(files(m_dir->path()).isEmpty());
}

void tst_KXRestartHandover::readOnceAndRemoved_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");

    QTest::newRow("token")                << kToken << QString() << QString();
    // The bar and the quote in the password would break a format that joins the fields without
    // escaping them.
    QTest::newRow("account and password") << QString() << QStringLiteral("13800138000") << QStringLiteral("a|b\"c");
}

void tst_KXRestartHandover::readOnceAndRemoved()
{
    QFETCH(QString, token);
    QFETCH(QString, account);
    QFETCH(QString, password);

    const QString argument = KXRestartHandover::write({token, account, password}, m_dir->path());
    const QStringList written = files(m_dir->path());
    QCOMPARE(written.size(), 1);
    // Only the bits for group and others are compared: not one of them may be set.
    QCOMPARE(QFile::permissions(m_dir->filePath(written.first()))
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());

    KXRestartHandover::Content read;
    QVERIFY(KXRestartHandover::take({QStringLiteral("/bin/kxclient"), argument}, &read, m_dir->path()));
    QCOMPARE(read.token, token);
    QCOMPARE(read.account, account);
    QCOMPARE(read.password, password);
    QVERIFY(files(m_dir->path()).isEmpty());
    // The same argument again finds nothing, as the first take() removed the file.
    QVERIFY(!KXRestartHandover::take({argument}, &read, m_dir->path()));
}

void tst_KXRestartHandover::refusesFilesOthersCouldRead()
{
    const QString argument = KXRestartHandover::write({kToken, {}, {}}, m_dir->path());
    const QString file = m_dir->filePath(files(m_dir->path()).first());
    // Adds a single bit to the file's own permissions; being readable by others is enough to have
    // it refused.
    QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadOther));

    KXRestartHandover::Content read;
    QVERIFY(!KXRestartHandover::take({argument}, &read, m_dir->path()));
    QVERIFY(read.isEmpty());
    // A refused file is removed as well, and the content stays empty, so it cannot be taken later.
    QVERIFY(!QFile::exists(file));

    // Names that would reach outside the folder are not hand-overs at all.
    QVERIFY(!KXRestartHandover::isHandoverArgument(QStringLiteral("restart-handover:../../etc/passwd")));
    QVERIFY(!KXRestartHandover::isHandoverArgument(QStringLiteral("restart|") + kToken));
}

void tst_KXRestartHandover::restartArguments_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("last");

    QTest::newRow("restart with token") << kToken << QStringLiteral("restart-handover:");
    QTest::newRow("logout")             << QString() << QStringLiteral("logout");
}

void tst_KXRestartHandover::restartArguments()
{
    QFETCH(QString, token);
    QFETCH(QString, last);

    // The running client was itself started with a hand-over. That old argument must not be passed
    // on, which is why exactly three arguments are expected.
    const QStringList own{QStringLiteral("/opt/kx/kxclient"), QStringLiteral("restart-handover:AbCdEf123456")};
    const QStringList arguments = StartupLogin::restartArguments(own, token);
    QCOMPARE(arguments.mid(0, 2), (QStringList{QStringLiteral("/opt/kx/kxclient"), QStringLiteral("skip_update")}));
    QCOMPARE(arguments.size(), 3);
    QVERIFY(arguments.last().startsWith(last));
    QVERIFY(!arguments.join(QLatin1Char(' ')).contains(kToken));
    KXRestartHandover::Content read;
    // No folder is given, so this uses the default one. After a logout there is no hand-over to
    // take, and the token stays empty as the row expects.
    QCOMPARE(KXRestartHandover::take(arguments, &read), !token.isEmpty());
    QCOMPARE(read.token, token);
}

int main(int argc, char **argv)
{
    // Decided before an application object exists, because runChild() creates its own and a
    // process may have only one.
    if (qEnvironmentVariableIsSet(kChildVariable))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    // Points the writable QStandardPaths locations at test folders, away from the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    tst_KXRestartHandover test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KXRestartHandover.moc"
