#pragma once

#include "platform/core/KXFileInfo.h"

#include <QObject>

// The kinds of transfer report; the values are compared as whole numbers.
enum RegisterType {
    RegisterUploadProcess = 1,
    RegisterDownloadProcess = 2,
    RegisterUploadFinished = 4,
    RegisterDownloadFinished = 8,
};

// The one object through which object-storage transfers report. Signals are
// sent on the thread running the transfer (a worker, a caller of the
// synchronous operations, or a part thread of a resumable transfer); receivers
// on other threads get them queued. Finished codes: 200 done, otherwise
// uint(-1). Progress: whole per cents 0..100, sent only when the value moves.
class KXOssEvent : public QObject
{
    Q_OBJECT
public:
    KXOssEvent();

signals:
    void DownloadFinished(const KXFileInfo &file, uint ret);
    void DownloadProcess(const KXFileInfo &file, uint progress);
    void UploadFinished(const KXFileInfo &file, uint ret);
    void UploadProcess(const KXFileInfo &file, uint progress);
};
