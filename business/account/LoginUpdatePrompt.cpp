/*
 * Runs the start-up update check and tells the login how to go on. start() fetches the answer in
 * the background, onReply() asks the user and starts the updater, and sgFinished closes each path
 * through it once. True goes out when the updater was started or a required update could not be
 * started, false when the login may go on with this client.
 */
#include "business/account/LoginUpdatePrompt.h"

#include "business/services/ReadAnswer.h"
#include "platform/core/KXAppPaths.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>

namespace LoginUpdatePromptLocal {

Q_LOGGING_CATEGORY(lcCheckVersion, "check version")
Q_LOGGING_CATEGORY(lcAccount, "kx.business.account")

const QString kTitle = QStringLiteral("更新提示");

// The check's replies and whether the one asked read.
struct Checked
{
    // Reply holds unique_ptrs and cannot be copied; the shared pointer lets Checked be copied and
    // deletes the Reply that request() hands over.
    std::shared_ptr<LoginUpdateCheck::Reply> reply;
    // Stays "no answer" when the Reply has neither pointer set.
    WriteVerdict verdict = WriteVerdict::noAnswer();
};

} // namespace LoginUpdatePromptLocal

LoginUpdatePrompt::LoginUpdatePrompt(MessageBox messageBox, UpdaterStarter starter, QObject *parent)
    : QObject(parent)
    , m_messageBox(std::move(messageBox))
    , m_starter(std::move(starter))
{
}

void LoginUpdatePrompt::start()
{
    // This version text is for the update service; the numeric code that the other route compares
    // comes from KXConfiger in onReply().
    const QString localVersion = QCoreApplication::applicationVersion();
    qCDebug(LoginUpdatePromptLocal::lcCheckVersion).noquote() << QStringLiteral("本地版本：") << localVersion;
    using LoginUpdatePromptLocal::Checked;
    // Without an answer the login goes on with the version at hand; the next
    // start asks again.
    ReadAnswer::quiet(this, "the login goes on with the version at hand")
            .onFailure([prompt = QPointer<LoginUpdatePrompt>(this)](const WriteVerdict &) {
                // The failure may arrive after the prompt is gone; the QPointer is null then and
                // no signal is sent.
                if (prompt)
                    emit prompt->sgFinished(false);
            })
            .fetch(
                    [localVersion] {
                        // localVersion is captured by value and this is left out, so the blocking
                        // request does not touch the prompt.
                        Checked checked;
                        checked.reply.reset(LoginUpdateCheck::request(localVersion));
                        if (checked.reply->version)
                            checked.verdict = WriteVerdict::of(*checked.reply->version);
                        else if (checked.reply->update)
                            checked.verdict = WriteVerdict::of(*checked.reply->update);
                        return checked;
                    },
                    [this](const Checked &checked) { onReply(checked.reply.get()); });
}

void LoginUpdatePrompt::onReply(const LoginUpdateCheck::Reply *reply)
{
    using LoginUpdatePromptLocal::kTitle;
    const LoginUpdateCheck::Offer offer =
        reply ? LoginUpdateCheck::offerFrom(*reply, KXConfiger::instance()->getVersionCode())
              : LoginUpdateCheck::Offer();
    if (!offer.offered) {
        emit sgFinished(false);
        return;
    }
    // A forced update skips the question; for an optional one, an answer other than Yes counts as
    // a refusal.
    if (!offer.forced
        && showMessage(true, kTitle, QStringLiteral("发现新的版本%1,是否更新？").arg(offer.version),
                       CKXMessageBox::Yes | CKXMessageBox::Cancel)
               != CKXMessageBox::Yes) {
        emit sgFinished(false);
        return;
    }
    const QString argument = LoginUpdateCheck::updaterArgument(
        offer, QCoreApplication::applicationFilePath(), QGuiApplication::applicationDisplayName(),
        KXConfiger::instance()->getAppSlogan());
    QString error;
    // With no starter set this takes the failure path too, with error still empty.
    if (m_starter && m_starter(LoginUpdateCheck::updaterPath(), {argument}, &error)) {
        emit sgFinished(true);
        return;
    }
    // The old client stays usable unless the new version is required.
    qCWarning(LoginUpdatePromptLocal::lcAccount).noquote() << "updater not started:" << error;
    if (offer.forced) {
        showMessage(false, kTitle,
                    QStringLiteral("更新程序启动失败：%1。必须更新到新版本才能继续使用，程序将退出。").arg(error),
                    CKXMessageBox::Ok);
        emit sgFinished(true);
        return;
    }
    showMessage(false, kTitle, QStringLiteral("更新程序启动失败：%1").arg(error), CKXMessageBox::Ok);
    emit sgFinished(false);
}

// Without a message box nothing is shown and the answer is 0.
int LoginUpdatePrompt::showMessage(bool question, const QString &title, const QString &text, int buttons)
{
    return m_messageBox ? m_messageBox(question, title, text, buttons) : 0;
}

// Each check fills error, which must not be null, with its own text for the user. True means only
// that the process was launched, not that the update succeeded.
bool LoginUpdatePrompt::startDetached(const QString &program, const QStringList &arguments, QString *error)
{
    const QFileInfo info(program);
    if (!info.isFile()) {
        *error = QStringLiteral("找不到更新程序%1").arg(QDir::toNativeSeparators(program));
        return false;
    }
    if (!info.isExecutable()) {
        *error = QStringLiteral("更新程序%1不可执行").arg(QDir::toNativeSeparators(program));
        return false;
    }
    if (!QProcess::startDetached(program, arguments, KXAppPaths::appDir())) {
        *error = QStringLiteral("更新程序%1无法启动").arg(QDir::toNativeSeparators(program));
        return false;
    }
    return true;
}
