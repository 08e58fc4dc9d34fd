/*
 * Reads and writes the fields of a file message as named parameters and holds no data itself. What
 * describes the file, such as its url, name and size, is set through content parameters, the same
 * call the decoder uses for the members of a body's "content". What concerns this client, such as
 * paths on disk, transfer state and progress, is set through local parameters.
 */
#include "business/conversation/FileMessage.h"

#include "business/constants/KXBusiConstants.h"

FileMessage::FileMessage()
{
    // Runs only for a message constructed as this class; one viewed through a cast keeps the type
    // it already has.
    setType(KXMessageType::File);
}

QString FileMessage::url() const { return getParam(QStringLiteral("url")).toString(); }
void FileMessage::setUrl(const QString &url) { setContentParam(QStringLiteral("url"), url); }
QString FileMessage::ext() const { return getParam(QStringLiteral("ext")).toString(); }
void FileMessage::setExt(const QString &ext) { setContentParam(QStringLiteral("ext"), ext); }
int FileMessage::size() const { return getParam(QStringLiteral("size")).toInt(); }
void FileMessage::setSize(int size) { setContentParam(QStringLiteral("size"), size); }
QString FileMessage::name() const { return getParam(QStringLiteral("name")).toString(); }
void FileMessage::setName(const QString &name) { setContentParam(QStringLiteral("name"), name); }
QString FileMessage::audioLength() const { return getParam(QStringLiteral("audioLength")).toString(); }

QString FileMessage::localPath() const { return getLocalParam(QStringLiteral("localPath")); }
void FileMessage::setLocalPath(const QString &path) { setLocalParam(QStringLiteral("localPath"), path); }

int FileMessage::fileState() const
{
    // Without a stored value toInt gives 0, which is FileNone. The setter writes a local parameter
    // and this reads the group "business", so the key must stay the same in both.
    return getExtendParam(QStringLiteral("file_state"), QStringLiteral("business")).toInt();
}

void FileMessage::setFileState(int state) { setLocalParam(QStringLiteral("file_state"), state); }

unsigned FileMessage::fileProgress() const
{
    return getExtendParam(QStringLiteral("file_progress"), QStringLiteral("business")).toUInt();
}

void FileMessage::setFileProgress(unsigned percent) { setLocalParam(QStringLiteral("file_progress"), percent); }

int FileMessage::audioState() const
{
    return getExtendParam(QStringLiteral("audio_state"), QStringLiteral("business")).toInt();
}

void FileMessage::setAudioState(int state) { setLocalParam(QStringLiteral("audio_state"), state); }
QString FileMessage::thumb1000LocalPath() const { return getLocalParam(QStringLiteral("thumb1000LocalPath")); }

void FileMessage::setThumb1000LocalPath(const QString &path)
{
    setLocalParam(QStringLiteral("thumb1000LocalPath"), path);
}

// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(FileMessage) == sizeof(ChatMessage), "a view adds no data");
