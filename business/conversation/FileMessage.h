/*
 * Gives a chat message typed access to its file details, its local copy and its transfer state.
 * The accessors work on the message's parameters, so the class must not gain data members of its
 * own.
 */
#pragma once

#include "business/conversation/ChatMessage.h"

// A file, picture (ImageMessage) or voice message (type 7).
class FileMessage : public ChatMessage
{
public:
    // Stored as a plain int under "file_state"; FileNone has to stay 0 because that is what an
    // unset state reads as.
    enum FileState {
        FileNone = 0,
        FileDownloading = 1,
        FileLocal = 2,
        FileUploadFailed = 3,
        FileUploading = 4,
        FileUploaded = 5,
    };

    FileMessage();

    QString url() const;
    void setUrl(const QString &url);
    QString ext() const;
    void setExt(const QString &ext);
    int size() const;
    void setSize(int size);
    QString name() const;
    void setName(const QString &name);
    QString audioLength() const;

    QString localPath() const;
    void setLocalPath(const QString &path);
    int fileState() const;
    void setFileState(int state);
    unsigned fileProgress() const;
    void setFileProgress(unsigned percent);
    int audioState() const;
    void setAudioState(int state);
    QString thumb1000LocalPath() const;
    void setThumb1000LocalPath(const QString &path);
};
