#pragma once

#include "business/cef3/KXOssFileFetch.h"
#include "platform/services/KxMp3Player.h"

#include <QVariantMap>

#include <memory>

class FileOpener;

// The page command "openfile": fetch a file of the object store with the
// access the page gives (none of it is kept), open it with the frame's file
// opener and tell the page how it went through its notifyOpenFileState.
class KXPageFiles
{
public:
    // States reported to the page.
    enum State { NoReport = 0, Opened = 200, MediaEnded = 210, Missing = 400, MediaFailed = 410 };

    // Starts the fetch of the command's file; the record reaches slot (see
    // downloadOssFileAsync). False, and nothing started, without "filePath".
    template<typename Receiver>
    static bool fetch(const QVariantMap &params, Receiver *receiver, void (Receiver::*slot)(std::unique_ptr<KXFileInfo>))
    {
        if (!params.contains(QStringLiteral("filePath")))
            return false;
        KXFileInfo file;
        file.m_url = params.value(QStringLiteral("filePath")).toString();
        OssConfigInfo store = storeOf(params);
        downloadOssFileAsync(file, store, receiver, slot);
        return true;
    }

    // Opens the fetched file and returns the state to report: Opened for a
    // file handed on, Missing when the fetch left no file, NoReport for
    // audio, whose player reports it.
    static State open(std::unique_ptr<KXFileInfo> file, FileOpener &opener);
    // The state for a status of the audio player; NoReport while it loads.
    static State stateOf(MediaStatus status);
    static OssConfigInfo storeOf(const QVariantMap &params);
};
