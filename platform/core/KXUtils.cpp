#include "platform/core/KXUtils.h"

#include "platform/core/KXFileInfo.h"
#include "support/kx_base/KXWindowThreadWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <dlfcn.h>

namespace {

const QString kRoomMarker = QStringLiteral("@muc.");
const QString kRandAlphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");

// The text before the first marker, when the marker follows at least one
// character; otherwise the whole text.
QString textBefore(const QString &text, const QString &marker)
{
    const int pos = marker.isEmpty() ? -1 : text.indexOf(marker);
    return pos > 0 ? text.left(pos) : text;
}

// The name of the exported function holding code address, for a log line;
// the address itself when the dynamic symbols do not name it.
QString functionAt(void *address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname)
        return QStringLiteral("0x%1").arg(quintptr(address), 0, 16);
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> readable(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromLatin1(status == 0 && readable ? readable.get() : info.dli_sname);
}

} // namespace

QString KXUtils::getJidString(const QString &id, const QString &domain)
{
    return id.endsWith(domain) ? id : id + domain;
}

QString KXUtils::getIdFromJid(const QString &jid, const QString &domain)
{
    return textBefore(jid, domain);
}

QString KXUtils::getRoomJid(const QString &id, const QString &mucDomain)
{
    return id.indexOf(kRoomMarker) > 0 ? id : id + mucDomain;
}

QString KXUtils::getRoomIdFromJid(const QString &jid)
{
    return textBefore(jid, kRoomMarker);
}

QString KXUtils::createObjGuid()
{
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::Id128));
}

bool KXUtils::isImgFile(const KXFileInfo &file)
{
    static const QStringList imageSuffixes = {QStringLiteral("png"), QStringLiteral("bmp"),
                                              QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                              QStringLiteral("gif")};
    const QString suffix = QFileInfo(file.m_localPath).suffix();
    return imageSuffixes.contains(suffix, Qt::CaseInsensitive);
}

QChar KXUtils::getRandChar()
{
    return kRandAlphabet.at(static_cast<int>(QRandomGenerator::global()->bounded(quint32(kRandAlphabet.size()))));
}

int KXUtils::getRandomInterger(int low, int high)
{
    if (high <= low)
        return low;
    const auto range = static_cast<quint32>(qint64(high) - qint64(low));
    return static_cast<int>(qint64(low) + QRandomGenerator::global()->bounded(range));
}

quint64 KXUtils::getCurrentTimestamp()
{
    // What getTimestamp() gives for the current time, without building the
    // date and time: every new message is stamped with it.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return now < 0 ? 0 : quint64(now);
}

quint64 KXUtils::getTimestamp(QDateTime time)
{
    // Whole seconds as a 64-bit count, so times past 2106 neither wrap nor
    // stop at a 32-bit limit; times before 1970 (or invalid ones) read as 0.
    if (!time.isValid())
        return 0;
    const qint64 secs = time.toSecsSinceEpoch();
    if (secs < 0)
        return 0;
    return quint64(secs) * 1000u + quint64(qMax(0, time.time().msec()));
}

bool waitForCondition(std::function<bool()> condition, int timeoutSecs, int intervalMs)
{
    const bool onGuiThread = isWindowThread();
    if (onGuiThread)
        warnWindowThreadWait(QStringLiteral("A wait in %1").arg(functionAt(__builtin_return_address(0))));
    const QDeadlineTimer deadline(qint64(timeoutSecs) * 1000);
    for (;;) {
        if (onGuiThread) {
            // A short event loop rather than processEvents(), which returns at
            // once when nothing is pending and would spin the CPU.
            QEventLoop loop;
            QTimer::singleShot(intervalMs, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            QThread::msleep(static_cast<unsigned long>(qMax(intervalMs, 0)));
        }
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        if (QCoreApplication::closingDown())
            return false;
    }
}
