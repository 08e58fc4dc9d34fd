/*
 * Exercises the KXBusiUtils helpers: user folders, the ini file, upload keys, page queries, and
 * the formatting and checking of text. initTestCase fills the platform singletons with one
 * logged-in user and a temporary app folder, and the other tests read their expected values from
 * that setup. A test that changes the shared user has to put it back, since the same object serves
 * the tests after it. Table-driven tests take their rows from the matching _data function.
 */
#include "business/services/KXBusiUtils.h"

#include "business/constants/KXBusiConstants.h"
#include "business/conversation/KXCodecImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QtTest>


namespace {

const QString kBusiness = QStringLiteral("business");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

} // namespace

class tst_KXBusiUtils : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void userPaths();
    void hostileNames_data();
    void hostileNames();
    void clearDir();
    void userIni();
    void objectKeys_data();
    void objectKeys();
    void uploadKeysNeverRepeat();
    void pageQueries();
    void timeDesc();
    void fileSize_data();
    void fileSize();
    void fileType_data();
    void fileType();
    void pinyinInitials_data();
    void pinyinInitials();
    void phoneRule_data();
    void phoneRule();
    void faces();
    void randomDigitsRepeatWithinSecond();

private:
    // Holds the files the tests create; QTemporaryDir deletes the folder when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    KXCodecImpl m_codec;
};

void tst_KXBusiUtils::initTestCase()
{
    // Moves the app folder into the temporary directory, where userPaths and userIni expect to
    // find their files.
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("kx.ini")));
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    // pageQueries depends on this address: both its host and its https scheme decide whether the
    // access token is added to a query.
    KXConfiger::instance()->setApiUrl(QStringLiteral("https://api.kx.test/"));
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    KXUser *self = context()->GetMySelf();
    self->setPhone(QStringLiteral("13800000000"));
    // The blank and the ampersand are deliberate test data: unescaped, the ampersand would end
    // userName early in a query string. The token below holds & and = for the same purpose.
    self->setName(QStringLiteral("阿 明&"));
    self->setOrgId(QStringLiteral("12"));
    self->setOrgName(QStringLiteral("东方"));
    self->setIsBoss(true);
    self->setExtendParam(QStringLiteral("userId"), 7, kBusiness);
    self->setExtendParam(QStringLiteral("accessToken"), QStringLiteral("t0k&en=1"), kBusiness);
    self->setExtendParam(QStringLiteral("userRightPath"), QStringLiteral("p"), kBusiness);
}

// The user's folder is named after the phone number, and returned folders end with a slash so that
// file names can be appended directly. Asking for a subfolder also has to leave it existing on
// disk.
void tst_KXBusiUtils::userPaths()
{
    const QString root = m_dir.path() + QStringLiteral("/rec/files/13800000000/");
    QCOMPARE(KXBusiUtils::GetUserPath(), root);
    QCOMPARE(KXBusiUtils::GetUserPath(QStringLiteral("avatar")), root + QStringLiteral("avatar/"));
    QVERIFY(QFileInfo(root + QStringLiteral("avatar")).isDir());
    QCOMPARE(KXBusiUtils::getAvatarName(0, 5), root + QStringLiteral("avatar/avatar_user_5@100h_100w.png"));
    // The type numbers here are not those of getAvatarUrl: an organisation is 4 and a union 3,
    // whereas the upload keys use 1 and 2. The id may be given as text or as a number.
    QCOMPARE(KXBusiUtils::getAvatarName(4, QStringLiteral("9")), root + QStringLiteral("avatar/avatar_organize_9@100h_100w.png"));
    QCOMPARE(KXBusiUtils::getAvatarName(3, 9), root + QStringLiteral("avatar/avatar_union_9@100h_100w.png"));
}

void tst_KXBusiUtils::hostileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << QStringLiteral("../../x");
    QTest::newRow("absolute") << QStringLiteral("/etc");
    // Starts with an ordinary folder but resolves to ../b, so looking only at the beginning of the
    // name would not be enough.
    QTest::newRow("inner parent") << QStringLiteral("a/../../b");
}

// A name can reach the path in two ways, as an argument or through the user's phone number. Both
// must give an empty string, not a path outside the user's folder.
void tst_KXBusiUtils::hostileNames()
{
    QFETCH(QString, name);
    QCOMPARE(KXBusiUtils::GetUserPath(name), QString());
    QCOMPARE(KXBusiUtils::getAvatarName(0, name), QString());
    KXUser *self = context()->GetMySelf();
    self->setPhone(name);
    QCOMPARE(KXBusiUtils::GetUserPath(), QString());
    QCOMPARE(KXBusiUtils::getAvatarName(0, 1), QString());
    // Without this, the next row would start with a bad phone number, and its first checks would
    // pass because of the phone instead of the name under test.
    self->setPhone(QStringLiteral("13800000000"));
}

// Clearing removes nested folders, hidden files and links but keeps the folder itself. A link must
// be removed without following it, which the file in the outside folder proves by surviving.
void tst_KXBusiUtils::clearDir()
{
    const QString folder = m_dir.filePath(QStringLiteral("clear"));
    QDir().mkpath(folder + QStringLiteral("/a/b"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(folder + QStringLiteral("/a/b/f.txt")).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("/.hidden")).open(QIODevice::WriteOnly);
    QDir().mkpath(m_dir.filePath(QStringLiteral("outside")));
    QFile(m_dir.filePath(QStringLiteral("outside/keep"))).open(QIODevice::WriteOnly);
    QFile::link(m_dir.filePath(QStringLiteral("outside")), folder + QStringLiteral("/link"));
    KXBusiUtils::ClearDir(folder);
    QVERIFY(QFileInfo(folder).isDir());
    // entryList leaves out hidden files unless asked, so without the Hidden flag a leftover
    // .hidden would go unnoticed.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("outside/keep"))));
}

void tst_KXBusiUtils::userIni()
{
    // A key that was never written reads as an empty string. This relies on the fresh temporary
    // folder, so it has to come before the write.
    QCOMPARE(KXBusiUtils::ReadUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain")), QString());
    QVERIFY(KXBusiUtils::WriteUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain"), QStringLiteral("0")));
    QCOMPARE(KXBusiUtils::ReadUserIniFile(QStringLiteral("EXIT"), QStringLiteral("exitAskAgain")), QStringLiteral("0"));
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("config.ini"))));
}

void tst_KXBusiUtils::objectKeys_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("user logo") << 0 << QStringLiteral("^logo/user/42_logo$");
    QTest::newRow("organ logo") << 1 << QStringLiteral("^logo/organ/42_logo$");
    QTest::newRow("union logo") << 2 << QStringLiteral("^logo/union/42_logo$");
    // Types 3 to 5 end in digits that differ between calls, so only their shape is matched. The
    // logo keys are fixed for an id, so a new logo gets the same key as the old one.
    QTest::newRow("organ picture") << 3 << QStringLiteral("^organ/42_\\d{10}$");
    QTest::newRow("business file") << 4 << QStringLiteral("^business/42_\\d{10}_\\d{4}$");
    QTest::newRow("message file") << 5 << QStringLiteral("^message/42_\\d{10}_\\d{4}$");
    QTest::newRow("car logo") << 6 << QStringLiteral("^logo/carlogo/42.png$");
    // An unknown type yields an empty key, which is what this pattern matches.
    QTest::newRow("unknown") << 9 << QStringLiteral("^$");
}

void tst_KXBusiUtils::objectKeys()
{
    QFETCH(int, type);
    QFETCH(QString, pattern);
    const QString key = KXBusiUtils::getAvatarUrl(KXBusiUtils::TRV_URL_TYPE(type), 42);
    QVERIFY2(QRegularExpression(pattern).match(key).hasMatch(), qPrintable(key));
}

// The set drops duplicates, so 20 entries mean that all 20 keys differ. The calls follow each
// other quickly, so a tail made from the current second alone would repeat. Four digits from
// getRandomString would not help, as they repeat within a second too.
void tst_KXBusiUtils::uploadKeysNeverRepeat()
{
    for (int type : {3, 4, 5}) {
        QSet<QString> keys;
        for (int i = 0; i < 20; ++i)
            keys.insert(KXBusiUtils::getAvatarUrl(KXBusiUtils::TRV_URL_TYPE(type), 42));
        QCOMPARE(keys.size(), 20);
    }
}

void tst_KXBusiUtils::pageQueries()
{
    const QString plain = KXBusiUtils::getUserParamsForUrl();
    // The name is percent-encoded as UTF-8: the blank becomes %20 and the ampersand %26. The 7 is
    // the stored userId and the 100 is the login ID.
    QVERIFY(plain.startsWith(QStringLiteral("?channel=PC&appCode=APP&userId=7&userName=%E9%98%BF%20%E6%98%8E%26&userbuid=100")));
    // With no target page given, the token is left out.
    QVERIFY2(!plain.contains(QStringLiteral("accessToken")), qPrintable(plain));

    const QString own = KXBusiUtils::getUserParamsForUrl(QUrl(QStringLiteral("https://api.kx.test/page")));
    QVERIFY(own.contains(QStringLiteral("&organName=%E4%B8%9C%E6%96%B9&accessToken=t0k%26en%3D1&isBoss=1")));
    // The loopback address gets the token even over plain http and on another port.
    QVERIFY(KXBusiUtils::getUserParamsForUrl(QUrl(QStringLiteral("http://127.0.0.1:9999/static/a.html"))).contains(QStringLiteral("accessToken")));
    QVERIFY(!KXBusiUtils::getUserParamsForUrl(QUrl(QStringLiteral("https://evil.example/"))).contains(QStringLiteral("accessToken")));
    // The right host is not enough: over http instead of https the token is withheld.
    QVERIFY(!KXBusiUtils::getUserParamsForUrl(QUrl(QStringLiteral("http://api.kx.test/"))).contains(QStringLiteral("accessToken")));

    QVERIFY(!KXBusiUtils::getCommonPhpUrlSuffix(3).contains(QStringLiteral("unpUserType")));
    // The p is the stored userRightPath. Fields that initTestCase leaves unset stay in the query
    // with empty values.
    QVERIFY(KXBusiUtils::getCommonPhpUrlSuffix(0).contains(QStringLiteral("&isBoss=1&unpUserType=0&showUnp=p&isUpay=&isInd=")));
    QVERIFY(!KXBusiUtils::getCommonPhpUrlSuffix(0).contains(QStringLiteral("debug")));
}

// Days are counted on China's calendar, 28800 seconds ahead of UTC. Today shows the clock time,
// the two days before it have their own words, and older days show month and day. A future time
// shows only its clock time, even two days ahead.
void tst_KXBusiUtils::timeDesc()
{
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();
    const QDateTime shownNow = nowUtc.addSecs(28800);
    QCOMPARE(KXBusiUtils::getTimeDesc(nowUtc), shownNow.toString(QStringLiteral("HH:mm")));
    QCOMPARE(KXBusiUtils::getTimeDesc(nowUtc.addDays(-1)), QStringLiteral("昨天"));
    QCOMPARE(KXBusiUtils::getTimeDesc(nowUtc.addDays(-2)), QStringLiteral("前天"));
    QCOMPARE(KXBusiUtils::getTimeDesc(nowUtc.addDays(-3)), shownNow.addDays(-3).toString(QStringLiteral("MM-dd")));
    QCOMPARE(KXBusiUtils::getTimeDesc(nowUtc.addDays(2)), shownNow.addDays(2).toString(QStringLiteral("HH:mm")));

    // Takes milliseconds and returns whole seconds, dropping the 123. The result is itself moved
    // by eight hours, so it is no longer the same instant, unlike BeiJingTime::fromMSecs;
    // converting it again would add the offset twice.
    QCOMPARE(KXBusiUtils::toBeiJingTime(1000000000123ull), QDateTime::fromSecsSinceEpoch(1000000000 + 28800, Qt::UTC));
}

// The unit changes exactly at each power of 1024: 1023 is still bytes, 1024 is 1.00 KB, and 1536 /
// 1024 gives 1.50 KB. Negative sizes stay in bytes.
void tst_KXBusiUtils::fileSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("1023") << qint64(1023) << QStringLiteral("1023.00 B");
    QTest::newRow("1024") << qint64(1024) << QStringLiteral("1.00 KB");
    QTest::newRow("1536") << qint64(1536) << QStringLiteral("1.50 KB");
    QTest::newRow("1 MiB") << qint64(1048576) << QStringLiteral("1.00 MB");
    QTest::newRow("1 GiB") << qint64(1073741824) << QStringLiteral("1.00 GB");
    QTest::newRow("negative") << qint64(-5) << QStringLiteral("-5.00 B");
}

void tst_KXBusiUtils::fileSize()
{
    QFETCH(qint64, size);
    QFETCH(QString, text);
    QCOMPARE(KXBusiUtils::getFileSizeStr(size), text);
}

// Extensions are passed without a dot, some in capitals and some in small letters. Video and sound
// share type 1.
void tst_KXBusiUtils::fileType_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("type");
    QTest::newRow("PNG") << QStringLiteral("PNG") << 0;
    QTest::newRow("PDF") << QStringLiteral("PDF") << 6;
    QTest::newRow("txt") << QStringLiteral("txt") << 5;
    QTest::newRow("csv") << QStringLiteral("csv") << 4;
    QTest::newRow("docx") << QStringLiteral("docx") << 3;
    QTest::newRow("mp4") << QStringLiteral("mp4") << 1;
    QTest::newRow("wav") << QStringLiteral("wav") << 1;
}

void tst_KXBusiUtils::fileType()
{
    QFETCH(QString, ext);
    QFETCH(int, type);
    QCOMPARE(int(KXBusiUtils::getFileType(ext)), type);
}

// A Chinese character becomes the capital first letter of its pinyin, while ASCII digits and
// letters pass through with their case kept, so 3号abc仓 gives 3HabcC. Characters with no known
// initial vanish, so the result can be shorter than the text.
void tst_KXBusiUtils::pinyinInitials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::newRow("chinese") << QStringLiteral("东方配件") << QStringLiteral("DFPJ");
    QTest::newRow("mixed") << QStringLiteral("3号abc仓") << QStringLiteral("3HabcC");
    QTest::newRow("second level dropped") << QStringLiteral("亍A") << QStringLiteral("A");
    // The emoji takes two UTF-16 units, and both have to be dropped.
    QTest::newRow("outside GBK dropped") << QStringLiteral("é🙂z") << QStringLiteral("z");
}

void tst_KXBusiUtils::pinyinInitials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QCOMPARE(KXBusiUtils::GetFirstLetters(text), initials);
}

// A valid number is exactly eleven digits starting with 1. Blanks are not trimmed, so callers must
// strip them first.
void tst_KXBusiUtils::phoneRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("eleven digits") << QStringLiteral("13800000000") << true;
    QTest::newRow("leading blank") << QStringLiteral(" 13800000000") << false;
    QTest::newRow("trailing blank") << QStringLiteral("13800000000 ") << false;
    QTest::newRow("first digit 2") << QStringLiteral("23800000000") << false;
    QTest::newRow("twelve digits") << QStringLiteral("138000000001") << false;
    QTest::newRow("letter") << QStringLiteral("1380000000a") << false;
}

void tst_KXBusiUtils::phoneRule()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(KXBusiUtils::IsValidCellPhoneNumber(text), valid);
}

void tst_KXBusiUtils::faces()
{
    QVERIFY(!KXBusiUtils::GetFaceChat(0).isEmpty());
    // The size of the table is the first index past its end, and it gives an empty string.
    QCOMPARE(KXBusiUtils::GetFaceChat(unsigned(FACE_CODES.size())), QString());
    // Index to code and back must return the same index.
    QCOMPARE(KXBusiUtils::GetFaceChatIndex(KXBusiUtils::GetFaceChat(3)), 3);
    QCOMPARE(KXBusiUtils::GetFaceChatIndex(QStringLiteral("[nope]")), -1);
}

// getRandomString gives the same digits for two calls within one second, so its result alone must
// not be used as a unique name.
void tst_KXBusiUtils::randomDigitsRepeatWithinSecond()
{
    QString a;
    QString b;
    qint64 second = 0;
    // Both calls must fall in the same second for the comparison to hold. If the clock has moved
    // on by the end of the pass, that pair is thrown away and the loop tries again.
    do {
        second = QDateTime::currentSecsSinceEpoch();
        a = KXBusiUtils::getRandomString(4);
        b = KXBusiUtils::getRandomString(4);
    } while (QDateTime::currentSecsSinceEpoch() != second);
    QCOMPARE(a.size(), 4);
    QCOMPARE(a, b);
}

QTEST_GUILESS_MAIN(tst_KXBusiUtils)
#include "tst_KXBusiUtils.moc"
