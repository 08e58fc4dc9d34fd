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

// The one object through which object-storage transfers report. A report is
// made on the thread running the transfer (a worker, a caller of the
// synchronous operations, or a part thread of a resumable transfer); the
// signals are emitted on the window thread, in the order the reports were
// made, so the windows' receivers are called directly. Without an
// application object they are emitted on the reporting thread. Finished
// codes: 200 done, otherwise uint(-1). Progress: whole per cents 0..100,
// sent only when the value moves.
class KXOssEvent : public QObject
{
    Q_OBJECT
public:
    KXOssEvent();
    ~KXOssEvent() override; // its reports not delivered yet are dropped

    // Any thread. Elsewhere than on the window thread the report waits for
    // the window thread's loop; on it, the reports still waiting and then
    // this one are emitted before the call returns. A kind without
    // receivers is not reported at all.
    void report(RegisterType type, const KXFileInfo &file, uint value);

signals:
    void DownloadFinished(const KXFileInfo &file, uint ret);
    void DownloadProcess(const KXFileInfo &file, uint progress);
    void UploadFinished(const KXFileInfo &file, uint ret);
    void UploadProcess(const KXFileInfo &file, uint progress);

private:
    static bool deliverOldest(); // false when none was waiting
    void emitReport(RegisterType type, const KXFileInfo &file, uint value);
};
