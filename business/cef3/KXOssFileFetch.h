#pragma once

#include "platform/core/BackgroundWorker.h"
#include "platform/core/KXFileInfo.h"
#include "platform/services/KXOssInterface.h"

#include <QFile>
#include <QString>

#include <memory>

// Fetches object-store files for windows that open them. Only one fetch of an
// address runs at a time in the whole process: a request for an address that
// is being fetched is dropped without an answer.
class KXOssFileFetch
{
public:
    // The local path of an object-store address: the path of an earlier
    // download of it, else its place in the user's file tree.
    static QString localPath(const QString &address);

    // Marks the address as being fetched; false when it already is.
    static bool begin(const QString &address);
    // Removes every mark of the address.
    static void end(const QString &address);
    static bool isFetching(const QString &address);
};

// Fills in info's local path when it is empty. When that file exists, calls
// receiver->*slot at once with a copy of info; otherwise fetches it on the
// global pool with the given store access and delivers the copy (whether the
// fetch worked or not) to the slot on the receiver's thread. GUI thread;
// receiver lives there.
template<typename Receiver>
void downloadOssFileAsync(KXFileInfo &info, const OssConfigInfo &config, Receiver *receiver,
                          void (Receiver::*slot)(std::unique_ptr<KXFileInfo>))
{
    if (info.m_localPath.isEmpty())
        info.m_localPath = KXOssFileFetch::localPath(info.m_url);
    if (!info.m_localPath.isEmpty() && QFile::exists(info.m_localPath)) {
        (receiver->*slot)(std::make_unique<KXFileInfo>(info));
        return;
    }
    const QString address = info.m_url;
    if (!KXOssFileFetch::begin(address))
        return;
    BackgroundWorker::instance()->startWithSlot(
            [copy = info, config, address]() mutable {
                auto *file = new KXFileInfo(copy);
                KXOssInterface::GetInstance()->DownloadFile(*file, config);
                KXOssFileFetch::end(address);
                return file;
            },
            receiver, slot);
}
