/*
 * Turns the own user's record, the configuration and plain values into file paths, INI entries,
 * object keys, page queries and display text. Work on the user's data starts from a copy of the
 * user, so a caller on a pool thread does not hold the shared one. User paths are built in two
 * steps, phone and then name, each through KXAppPaths::childPath, and an empty string means
 * refusal all the way up. Queries grow in layers: userParams writes the base and phpSuffix appends
 * the page flags to it. Between calls, uniqueSeconds keeps its last value behind a mutex.
 */
#include "business/services/KXBusiUtils.h"

#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/services/BeiJingTime.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTextCodec>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <cstdlib>
#include <mutex>

namespace {

const QString kBusiness = QStringLiteral("business");

// A copy: these helpers also serve requests made on the pool.
KXUser myself()
{
    return contextService()->MySelfCopy();
}

QString ownParam(const KXUser &self, const char *key)
{
    return self.getExtendParam(QLatin1String(key), kBusiness).toString();
}

// "<app>/rec/files/<phone>", created; empty when the phone would leave the tree.
QString userFolder(const QString &phone)
{
    const QString files = KXAppPaths::path(QStringLiteral("rec/files"));
    QDir().mkpath(files);
    const QString path = KXAppPaths::childPath(files, phone);
    if (!path.isEmpty())
        QDir().mkpath(path);
    return path;
}

// Seconds that never repeat in this process, for object keys made of a time.
quint64 uniqueSeconds()
{
    // One sequence serves all key types. The lock covers both the comparison and the store;
    // without it two threads could read the same last value and return equal seconds.
    static std::mutex mutex;
    static quint64 last = 0;
    std::lock_guard<std::mutex> locker(mutex);
    quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
    // A call in the same second, or after the clock was set back, continues from last: three calls
    // in second 1000 give 1000, 1001 and 1002, so the result can run ahead of the clock.
    if (now <= last)
        now = last + 1;
    last = now;
    return now;
}

QString randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar('0' + int(QRandomGenerator::global()->bounded(10)));
    return digits;
}

// The percent encoding is plain ASCII, so fromLatin1 loses nothing. A name such as A&B becomes
// A%26B and cannot begin a new parameter.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The result starts with '?', so it belongs right after an address that has no query yet.
QString userParams(bool withToken)
{
    const KXUser self = myself();
    QString query = QStringLiteral("?channel=PC&appCode=APP");
    const auto add = [&query](const char *name, const QString &value) {
        query += QLatin1Char('&') + QLatin1String(name) + QLatin1Char('=') + encoded(value);
    };
    add("userId", ownParam(self, "userId"));
    add("userName", self.getName());
    add("userbuid", self.getID());
    add("organId", self.getOrgId());
    add("organName", self.getOrgName());
    if (withToken)
        add("accessToken", ownParam(self, "accessToken"));
    add("isBoss", self.getIsBoss() ? QStringLiteral("1") : QStringLiteral("0"));
    // An empty group setting is left out altogether, so the page gets no such parameter instead of
    // a blank one.
    const QString single = KXConfiger::instance()->getSingleGroup();
    if (!single.isEmpty())
        add("singleGroup", single);
    const QString selfGroup = KXConfiger::instance()->getValue(QStringLiteral("SelfGroup"));
    if (!selfGroup.isEmpty())
        add("selfGroup", selfGroup);
    return query;
}

// params must already open the query with '?', because everything added here starts with '&'. A
// userType outside 0 to 2, such as -1, adds no unpUserType.
QString phpSuffix(int userType, const QString &params)
{
    QString suffix = params;
    if (userType >= 0 && userType <= 2)
        suffix += QStringLiteral("&unpUserType=%1").arg(userType);
    const KXUser self = myself();
    suffix += QStringLiteral("&showUnp=") + encoded(ownParam(self, "userRightPath"));
    suffix += QStringLiteral("&isUpay=") + encoded(ownParam(self, "userShowUpay"));
    suffix += QStringLiteral("&isInd=") + encoded(ownParam(self, "isIndustryManager"));
    if (KXConfiger::instance()->debugMode())
        suffix += QStringLiteral("&debug=1");
    return suffix;
}

// Empty when the application folder is not known; the INI functions must test for that before they
// open the file.
QString userIniPath()
{
    QString dir = KXAppPaths::appDir();
    if (dir.isEmpty())
        return QString();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + USER_INI_FILE;
}

} // namespace

QString KXBusiUtils::GetUserPath(const QString &name)
{
    return userPathOf(myself().getPhone(), name);
}

// Phone and name are checked separately, each against its own parent folder. The result ends in a
// slash so that a file name can be appended directly; test it for empty first, or the appended
// name becomes a relative path.
QString KXBusiUtils::userPathOf(const QString &phone, const QString &name)
{
    const QString user = userFolder(phone);
    if (user.isEmpty())
        return QString();
    const QString path = KXAppPaths::childPath(user, name);
    if (path.isEmpty())
        return QString();
    QDir().mkpath(path);
    return path + QLatin1Char('/');
}

QString KXBusiUtils::GetUserPath()
{
    const QString user = userFolder(myself().getPhone());
    return user.isEmpty() ? QString() : user + QLatin1Char('/');
}

// Empties the folder but keeps the folder itself. A directory stays in the list until it has no
// children, so a tree goes from its leaves up: for a file c in b in a, the first two passes add b
// and c, and the third removes c, b and a.
void KXBusiUtils::ClearDir(const QString &path)
{
    // Hidden and system entries are listed too, since rmdir refuses a folder that still holds one.
    // The dot entries are left out because ".." would lead the walk outside the folder.
    const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList work;
    for (const QFileInfo &entry : QDir(path).entryInfoList(filter))
        work << entry.absoluteFilePath();
    // A pass that removes nothing and adds nothing ends the walk, so an entry
    // that cannot be deleted does not keep it going.
    bool progress = true;
    while (!work.isEmpty() && progress) {
        progress = false;
        // Going backwards, removeAt(i) does not shift the entries still to be visited, and
        // children appended at the end wait for the next pass.
        for (int i = work.size() - 1; i >= 0; --i) {
            const QFileInfo info(work.at(i));
            // A link to a directory also answers true to isDir. It is handled as a file, so the
            // walk does not enter the folder it points to.
            if (!info.isDir() || info.isSymLink()) {
                QFile::remove(work.at(i));
                work.removeAt(i);
                progress = true;
                continue;
            }
            const QFileInfoList children = QDir(work.at(i)).entryInfoList(filter);
            if (children.isEmpty()) {
                QDir().rmdir(work.at(i));
                work.removeAt(i);
                progress = true;
                continue;
            }
            for (const QFileInfo &child : children) {
                if (!work.contains(child.absoluteFilePath())) {
                    work << child.absoluteFilePath();
                    progress = true;
                }
            }
        }
    }
}

// Without an INI location the answer is the single character U+0001, which a caller can tell from
// the empty text of a missing key.
QString KXBusiUtils::ReadUserIniFile(const QString &section, const QString &key)
{
    const QString file = userIniPath();
    if (file.isEmpty())
        return QString(QChar(1));
    QSettings settings(file, QSettings::IniFormat);
    return settings.value(QStringLiteral("%1/%2").arg(section, key)).toString();
}

// False means there is no INI location. True means the value was handed to QSettings, whose
// destructor flushes it on return.
bool KXBusiUtils::WriteUserIniFile(const QString &section, const QString &key, const QString &value)
{
    const QString file = userIniPath();
    if (file.isEmpty())
        return false;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("%1/%2").arg(section, key), value);
    return true;
}

QString KXBusiUtils::getAvatarName(int kind, int id)
{
    return getAvatarName(kind, QString::number(id));
}

QString KXBusiUtils::getAvatarName(int kind, const QString &id)
{
    QString word;
    if (kind == 0)
        word = QStringLiteral("user");
    else if (kind == 1 || kind == 4)
        word = QStringLiteral("organize");
    else if (kind == 2 || kind == 3)
        word = QStringLiteral("union");
    const QString folder = GetUserPath(QStringLiteral("avatar"));
    if (folder.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')))
        return QString();
    return KXAppPaths::childPath(folder, QStringLiteral("avatar_%1_%2@100h_100w.png").arg(word, id));
}

// Logo keys depend on the id alone, so the same id gives the same key each time. The picture and
// file keys add uniqueSeconds; the file keys also add four random digits, which make a clash with
// another process using the same id and second less likely. A value outside the enum gives an
// empty key.
QString KXBusiUtils::getAvatarUrl(TRV_URL_TYPE type, int id)
{
    switch (type) {
    case UrlUserLogo:
        return QStringLiteral("logo/user/%1_logo").arg(id);
    case UrlOrganLogo:
        return QStringLiteral("logo/organ/%1_logo").arg(id);
    case UrlUnionLogo:
        return QStringLiteral("logo/union/%1_logo").arg(id);
    case UrlOrganPicture:
        return QStringLiteral("organ/%1_%2").arg(id).arg(uniqueSeconds());
    case UrlBusinessFile:
        return QStringLiteral("business/%1_%2_%3").arg(id).arg(uniqueSeconds()).arg(randomDigits(4));
    case UrlMessageFile:
        return QStringLiteral("message/%1_%2_%3").arg(id).arg(uniqueSeconds()).arg(randomDigits(4));
    case UrlCarLogo:
        return QStringLiteral("logo/carlogo/%1.png").arg(id);
    }
    return QString();
}

// Decides whether a page's query may carry the access token. Loopback hosts pass with any scheme;
// every other host needs https and must equal the host of a configured address. Ports and paths
// are not compared, and a subdomain of an own host does not match.
bool KXBusiUtils::isServiceAddress(const QUrl &page)
{
    if (!page.isValid() || page.host().isEmpty())
        return false;
    const QString host = page.host().toLower();
    // QHostAddress parses literal addresses only, without a lookup, so a host name gives a null
    // address that is not loopback.
    if (host == QLatin1String("localhost") || QHostAddress(host).isLoopback())
        return true;
    if (page.scheme() != QLatin1String("https"))
        return false;
    KXConfiger *config = KXConfiger::instance();
    const QStringList own = {config->getApiUrl(), config->getAutoUpdateUrl(), config->getToolsHost(),
                             config->getAboutUrl(), config->getHelpUrl()};
    for (const QString &address : own) {
        const QString ownHost = QUrl(address).host().toLower();
        if (!ownHost.isEmpty() && ownHost == host)
            return true;
    }
    return false;
}

QString KXBusiUtils::getUserParamsForUrl()
{
    return userParams(false);
}

QString KXBusiUtils::getUserParamsForUrl(const QUrl &page)
{
    return userParams(isServiceAddress(page));
}

QString KXBusiUtils::getCommonPhpUrlSuffix(int userType)
{
    return phpSuffix(userType, getUserParamsForUrl());
}

QString KXBusiUtils::getCommonPhpUrlSuffix(int userType, const QUrl &page)
{
    return phpSuffix(userType, getUserParamsForUrl(page));
}

// Counts calendar days in China, not spans of 24 hours: a time of 23:50 read at 00:10 is already
// "yesterday". Today's times and future ones, where days is zero or negative, fall through to the
// clock time.
QString KXBusiUtils::getTimeDesc(const QDateTime &time)
{
    const QDateTime shown = BeiJingTime::fromInstant(time);
    const qint64 days = shown.date().daysTo(BeiJingTime::today());
    if (days == 1)
        return QStringLiteral("昨天");
    if (days == 2)
        return QStringLiteral("前天");
    if (days > 2)
        return shown.toString(QStringLiteral("MM-dd"));
    return shown.toString(QStringLiteral("HH:mm"));
}

// Cutting the decimal text serves both units without a test: 1700000000123 and 1700000000 both
// give 1700000000 seconds. This relies on the seconds having ten digits.
QDateTime KXBusiUtils::fromTenDigits(quint64 msecs)
{
    const qint64 seconds = QString::number(msecs).left(10).toLongLong();
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The shift by eight hours is put into a value still marked UTC, so date() and time() read as
// China time but the instant is eight hours late. Don't pass the result to getTimeDesc, which
// would add the offset again.
QDateTime KXBusiUtils::toBeiJingTime(quint64 msecs)
{
    return fromTenDigits(msecs).addSecs(28800);
}

// Units are powers of 1024 and the unit is chosen before rounding: 1536 gives 1.50 KB, while
// 1048575 is still below the MB limit and gives 1024.00 KB.
QString KXBusiUtils::getFileSizeStr(qint64 size)
{
    const double value = double(size);
    if (size >= 1073741824)
        return QCoreApplication::translate("KXBusiUtils", "%1 GB").arg(value / 1073741824.0, 0, 'f', 2);
    if (size >= 1048576)
        return QCoreApplication::translate("KXBusiUtils", "%1 MB").arg(value / 1048576.0, 0, 'f', 2);
    if (size >= 1024)
        return QCoreApplication::translate("KXBusiUtils", "%1 KB").arg(value / 1024.0, 0, 'f', 2);
    return QCoreApplication::translate("KXBusiUtils", "%1 B").arg(value, 0, 'f', 2);
}

// The first matching list wins, so the order of the tests decides for a suffix found in two lists.
// Give the suffix without its dot, since "pdf" is compared whole.
KXBusiUtils::FileType KXBusiUtils::getFileType(const QString &ext)
{
    if (WORD_SUFFIXES.contains(ext, Qt::CaseInsensitive))
        return FileWord;
    if (PICTURE_SUFFIXES.contains(ext, Qt::CaseInsensitive))
        return FileImage;
    if (EXCEL_SUFFIXES.contains(ext, Qt::CaseInsensitive))
        return FileExcel;
    if (AUDIO_SUFFIXES.contains(ext, Qt::CaseInsensitive) || VIDEO_SUFFIXES.contains(ext, Qt::CaseInsensitive))
        return FileMedia;
    if (ext.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return FilePdf;
    return FileOther;
}

// Each character is encoded alone in GBK: one byte is its own code, and two bytes join as high *
// 256 + low. The bytes 0xB0 0xA1 give 176 * 256 + 161 = 45217, the first code of 'A'. Characters
// without an initial are left out, so the result can be shorter than the text.
QString KXBusiUtils::GetFirstLetters(const QString &text)
{
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QString letters;
    for (const QChar ch : text) {
        if (gbk && !gbk->canEncode(ch))
            continue; // would come out as "?"
        const QByteArray bytes = gbk ? gbk->fromUnicode(QString(ch)) : QString(ch).toLatin1();
        int code = -1;
        if (bytes.size() == 1)
            code = uchar(bytes.at(0));
        else if (bytes.size() == 2)
            code = uchar(bytes.at(0)) * 256 + uchar(bytes.at(1));
        const char letter = code >= 0 ? Convert(code) : 0;
        if (letter)
            letters += QLatin1Char(letter);
    }
    return letters;
}

// ASCII comes back unchanged, digits and lower case included. The table works because the first
// level of GB2312 is sorted by pinyin, so each initial covers one run of codes. No syllable starts
// with I, U or V, hence no rows for them.
char KXBusiUtils::Convert(int code)
{
    if (code >= 0 && code <= 127)
        return char(code);
    struct Range
    {
        ushort low;
        ushort high;
        char letter;
    };
    static const Range ranges[] = {
        {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'},
        {46826, 47009, 'E'}, {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'},
        {48119, 49061, 'J'}, {49062, 49323, 'K'}, {49324, 49895, 'L'}, {49896, 50370, 'M'},
        {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'}, {50906, 51386, 'Q'},
        {51387, 51445, 'R'}, {51446, 52208, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
        {52980, 53688, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
    };
    // This must come before the cast to ushort, which would wrap: 110753 would turn into 45217 and
    // read as 'A'.
    if (code < 0 || code > 0xffff)
        return 0;
    for (const Range &range : ranges) {
        if (In(range.low, range.high, ushort(code)))
            return range.letter;
    }
    return 0;
}

bool KXBusiUtils::In(ushort low, ushort high, ushort value)
{
    return low <= value && value <= high;
}

// The index is the position in FACE_CODES, so reordering that list changes what a stored index
// means. A -1 from GetFaceChatIndex becomes a huge unsigned value here and gives an empty string.
QString KXBusiUtils::GetFaceChat(unsigned index)
{
    return index < unsigned(FACE_CODES.size()) ? FACE_CODES.at(int(index)) : QString();
}

int KXBusiUtils::GetFaceChatIndex(const QString &code)
{
    return FACE_CODES.indexOf(code);
}

// Accepts a 1 followed by ten ASCII digits; a country prefix, spaces or dashes make it fail.
bool KXBusiUtils::IsValidCellPhoneNumber(const QString &text)
{
    static const QRegularExpression rule(QStringLiteral("(^[1][0-9]{10}$)"));
    return rule.match(text).hasMatch();
}

// Sleeps for each digit, so the calling thread is held for at least count milliseconds.
QString KXBusiUtils::getRandomString(int count)
{
    std::srand(unsigned(QDateTime::currentSecsSinceEpoch()));
    QString digits;
    for (int i = 0; i < count; ++i) {
        QThread::msleep(1);
        digits += QChar('0' + std::rand() % 10);
    }
    return digits;
}

QString KXBusiUtils::getHostIpAddress()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address != QHostAddress::LocalHost && address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString KXBusiUtils::getFileVertion()
{
    // The host sets the application version from its build-time file version.
    return QCoreApplication::applicationVersion();
}

QString KXBusiUtils::getWindowVersion()
{
    return QString(); // only Windows versions have names here
}

void KXBusiUtils::getLoginInfo(LoginInfo &info)
{
    // One description for the login requests and for every other caller.
    info = LoginInfo::current();
}
