/*
 * Packs the demo web pages into one zip, names it by a digest of its contents, words the reply
 * that offers it, and installs it through the client's own updater. package() reads the files
 * pages() lists, adds a generated script with the demo records and settings, and returns the zip's
 * bytes along with the version. An Offer carries such a version and a download address:
 * offerReply() turns it into JSON, and install() feeds it to an updater whose look-up and download
 * steps are replaced. installedVersion() reads back the version text kept in the application
 * folder.
 */
#include "sandbox/KXSandboxPages.h"

#include "business/services/PHPUpdater.h"
#include "platform/core/KXAppPaths.h"
#include "sandbox/KXSandboxData.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXZipWriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The client's page updater with the offer given and the package fetched
// over plain HTTP from the sandbox's own store; asking, checking, unpacking,
// backing up, moving and writing the version are the client's.
class OfferedPackageUpdater : public PHPUpdater
{
public:
    explicit OfferedPackageUpdater(const KXSandboxPages::Offer &offer)
        : m_offer(offer)
    {
        Waits waits;
        waits.retryStepMs = 10;
        waits.retrySteps = 10;
        waits.settleMs = 0;
        setWaits(waits);
    }

    bool installOnce() { return runCycle(); }

protected:
    // Answers from the offer without asking the service; forcible is false to match the
    // "isforcible" 0 that offerReply() sends.
    bool getUpdateInfo(QString &version, QString &url, bool &forcible) override
    {
        version = m_offer.version;
        url = m_offer.url;
        forcible = false;
        return true;
    }

    bool downloadPackage(const QString &url, const QString &path) override
    {
        const QUrl address(url);
        QByteArray data;
        // The host must be the literal loopback address, so "localhost" is refused too. The
        // address must name its port, as QUrl::port() gives -1 otherwise.
        if (address.host() != QLatin1String("127.0.0.1")
            || !KXTestEnv::controlRequest(quint16(address.port()), "GET", address.path(QUrl::FullyEncoded),
                                          QByteArray(), &data))
            return false;
        QFile file(path);
        // A short write counts as a failed download, so a cut-off package is not reported as
        // fetched.
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

private:
    KXSandboxPages::Offer m_offer;
};

// What the pages need of the demo data, so that they name what the service
// answers: the companies by id (a company's trade pages are addressed by
// its id) and the push notices, newest first. Undated, so that the
// package's digest stays the same from one start to the next.
QJsonObject demoRecords()
{
    // JSON keys are text, so a company with id 7 is found under "7".
    QJsonObject organs;
    for (const KXSandboxData::Organ &organ : KXSandboxData::organs())
        organs.insert(QString::number(organ.id), organ.name);
    QJsonArray notices;
    for (const QByteArray &published : KXSandboxData::notices(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC))) {
        const QJsonObject notice = QJsonDocument::fromJson(published).object();
        // Prepending reverses the order of notices(), so its last notice leads the list. Only the
        // title and the content are taken over.
        notices.prepend(QJsonObject{{QStringLiteral("title"), notice.value(QStringLiteral("title"))},
                                    {QStringLiteral("content"), notice.value(QStringLiteral("content"))}});
    }
    return {{QStringLiteral("organs"), organs}, {QStringLiteral("notices"), notices}};
}

} // namespace

// The order counts: package() feeds the digest in it, so moving a name changes the version though
// no page changed. sandbox.js is not listed because it is generated, not read from the source
// folder.
QStringList KXSandboxPages::pages()
{
    return {QStringLiteral("bridge.js"), QStringLiteral("page.css"), QStringLiteral("tools.js"),
            QStringLiteral("mine.html"), QStringLiteral("news.html"), QStringLiteral("wyx.html")};
}

QByteArray KXSandboxPages::package(QString *version, QString *errorString, const QString &pictureStore)
{
    const QDir sources(QStringLiteral(KX_SANDBOX_WEB_DIR));
    const QString dist = QStringLiteral("static/%1/dist/").arg(QLatin1String(kFolder));
    QList<KXZipWriter::Entry> entries{{QStringLiteral("static/"), {}, false},
                                      {QStringLiteral("static/%1/").arg(QLatin1String(kFolder)), {}, false},
                                      {dist, {}, false}};
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString &page : pages()) {
        QFile file(sources.filePath(page));
        if (!file.open(QIODevice::ReadOnly)) {
            if (errorString)
                *errorString = QStringLiteral("cannot read the page ") + file.fileName();
            return QByteArray();
        }
        const QByteArray data = file.readAll();
        // The zero bytes mark where the name and the contents end. Without them a page "a" holding
        // "bc" and a page "ab" holding "c" would add the same bytes to the digest.
        digest.addData(page.toUtf8() + '\0' + data + '\0');
        entries.append({dist + page, data, false});
    }
    QJsonObject settings = demoRecords();
    settings.insert(QStringLiteral("pictureStore"), pictureStore);
    settings.insert(QStringLiteral("avatarUploadWaitMs"), kAvatarUploadWaitMs);
    // QJsonObject writes its keys sorted, so equal settings give equal bytes and an equal version.
    // The text starts with window.kxSandbox = {"avatarUploadWaitMs":20000, and a different
    // pictureStore yields a different version.
    const QByteArray generated = "window.kxSandbox = " + QJsonDocument(settings).toJson(QJsonDocument::Compact) + ";\n";
    digest.addData(QByteArrayLiteral("sandbox.js") + '\0' + generated + '\0');
    entries.append({dist + QStringLiteral("sandbox.js"), generated, false});
    // The folder is deleted when dir goes out of scope, so the bytes are read out before the
    // return. zip is declared after dir and is therefore closed before the folder goes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.zip"));
    QFile zip(path);
    if (!dir.isValid() || !KXZipWriter::write(path, entries) || !zip.open(QIODevice::ReadOnly)) {
        if (errorString)
            *errorString = QStringLiteral("cannot pack the pages");
        return QByteArray();
    }
    // "web-" and the first 12 hex digits make 16 characters. It is set only here, so a failed call
    // leaves the caller's version as it was.
    if (version)
        *version = QStringLiteral("web-") + QString::fromLatin1(digest.result().toHex().left(12));
    return zip.readAll();
}

// install() takes the Offer itself and does not parse this reply, so a change to the form here
// does not affect it.
QByteArray KXSandboxPages::offerReply(const Offer &offer)
{
    // The update service's own form; "isforcible" 0: the client installs the
    // pages without logging the user out.
    const QJsonObject record{{QStringLiteral("versionname"), offer.version},
                             {QStringLiteral("downloadpath"), offer.url},
                             {QStringLiteral("partdownloadpath"), QString()},
                             {QStringLiteral("description"), QStringLiteral("演示页面")},
                             {QStringLiteral("isforcible"), 0}};
    const QJsonObject reply{{QStringLiteral("c"), QStringLiteral("0")},
                            {QStringLiteral("m"), QString()},
                            {QStringLiteral("p"), record}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

bool KXSandboxPages::install(const QString &appDir, const Offer &offer)
{
    // The application folder is a setting shared through KXAppPaths. It points at appDir just for
    // the run and is put back whether or not the cycle installed anything.
    const QString previousAppDir = KXAppPaths::appDir();
    KXAppPaths::setAppDir(appDir);
    OfferedPackageUpdater updater(offer);
    const bool installed = updater.installOnce();
    KXAppPaths::setAppDir(previousAppDir);
    return installed;
}

QString KXSandboxPages::installedVersion(const QString &appDir)
{
    // The text is returned as stored, without trimming; a file that cannot be opened gives an
    // empty string.
    QFile file(QDir(appDir).filePath(QStringLiteral("static/version.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
