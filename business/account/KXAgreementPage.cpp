/*
 * Fetches the user agreement and stores it as a local HTML file. fetch asks the service and passes
 * the body to write, which has render build the bytes and puts them in folder() under fileName().
 * Failure travels as an empty path, which fetch turns into a refusal.
 */
#include "business/account/KXAgreementPage.h"

#include "business/api/ApiService.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextCodec>

QString KXAgreementPage::fileName()
{
    return QStringLiteral("用户协议.html");
}

QString KXAgreementPage::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QByteArray KXAgreementPage::render(const QString &bodyHtml)
{
    // GBK contains all of gb2312, so characters beyond the smaller set still get through; those
    // GBK lacks are replaced.
    const QString page = QStringLiteral("<html xmlns=\"http://www.w3.org/TR/REC-html40\">"
                                        "<head>"
                                        "<meta http-equiv=Content-Type content=\"text/html; charset=gb2312\">"
                                        "</head>"
                                        "<body lang=ZH-CN style='tab-interval:21.0pt;text-justify-trim:punctuation'>"
                                        "<div class=WordSection1 style='layout-grid:21.15pt'>")
            + bodyHtml + QStringLiteral("</div></body></html>");
    // The page says gb2312, so its bytes must be GBK whatever the locale.
    return QTextCodec::codecForName("GBK")->fromUnicode(page);
}

QString KXAgreementPage::write(const QString &bodyHtml)
{
    const QString dir = folder();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return QString();
    // The execute right is what lets the owner enter the folder under Unix permissions.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir(dir).filePath(fileName());
    // QSaveFile writes to a temporary file and renames it on commit, so an earlier page stays
    // whole if this write fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(render(bodyHtml));
    // commit also fails after a failed write, which is why the result of write above needs no
    // check.
    return file.commit() ? path : QString();
}

Written<QString> KXAgreementPage::fetch()
{
    ApiResponse<QString> response;
    ApiService::instance()->getAgreement(1, &response);
    Written<QString> page{WriteVerdict::of(response), QString()};
    // Without the service's agreement nothing is written, and a page stored earlier stays.
    if (!page.verdict.isAgreed())
        return page;
    page.value = write(response.getBody());
    // A page that cannot be written is a failure too: an empty viewer would
    // look like an empty agreement.
    if (page.value.isEmpty())
        page.verdict = WriteVerdict::refused(QStringLiteral("协议页面无法保存。"));
    return page;
}
