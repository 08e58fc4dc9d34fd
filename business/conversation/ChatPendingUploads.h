#pragma once

#include "platform/core/KXFileInfo.h"
#include "platform/core/KXMessage.h"

#include <QHash>
#include <QObject>

// File-like messages (pictures, files, voice) that were stored and shown but
// wait for their upload before they go to the IM account. It outlives the
// chat pages: a message whose upload ends well after its page was closed is
// still sent. A failed upload leaves the message waiting, so that a later
// successful upload of the same message id sends it; so does an upload that
// ends while there is no IM account, which marks the message failed.
//
// Threads: made and used on the GUI thread; the object store's finished
// events arrive queued on it.
class ChatPendingUploads : public QObject
{
    Q_OBJECT
public:
    static ChatPendingUploads *instance(); // lives until the process exits

    // Keeps an independent copy of the message under its id; the message
    // carries the session it is sent to.
    void add(const KXMessage &message);
    bool contains(const QString &messageId) const;

public slots:
    // ret 200: the upload is done; anything else: it failed.
    void onUploadFinished(const KXFileInfo &file, uint ret);

private:
    ChatPendingUploads();

    QHash<QString, KXMessage> m_pending;
};
