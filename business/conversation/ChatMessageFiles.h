#pragma once

#include <QString>

class KXMessage;

// File handling of file-like messages (types 5, 6, 7) and goods links.
// Every function takes a message pointer; null, or a message of another
// type, does nothing and yields false. They only read the transfer queue and
// queue transfers; results arrive as object-storage events.

// Fills a missing "localPath" from "url"; true when that file has content.
bool hasLocalFile(KXMessage *message);
// Brings "localPath", "file_state", "file_progress", "size", "ext" and
// "audio_state" in line with the disk and the transfer queue.
void refreshFileState(KXMessage *message);
// Queues the download of the message's file (or a goods link's picture).
void downloadMessageFile(KXMessage *message);
// Gives an image its local path and starts its preview download.
void loadImageThumb(KXMessage *message);
// Marks the message as uploading, gives it an object key when it has none
// and queues the upload. Keys made in one process never repeat.
void startMessageUpload(KXMessage *message);
// The key of an upload: "message/<own id>_<ms>_<4 digits>.<ext>".
QString makeMessageUploadKey(const QString &ownId, const QString &ext);
