#pragma once

#include "platform/core/KXMessage.h"

#include <QString>

#include <functional>
#include <memory>

class IContextService;
class IImAccountService;

// Builds the outgoing messages of one conversation and hands them on: a
// message is stored in the context, which shows it, and goes to the IM
// account; a file-like one goes only once its upload has succeeded
// (ChatPendingUploads sends it then, even after the page has closed). It
// knows no widgets: the chat page reads the input box, asks the user and
// shows what came of it. GUI thread only, as the context's messages.
class MessageSender
{
public:
    // The IM account of the moment, null when there is none; asked at each
    // send, since the account may be replaced while a page is open.
    using ImAccount = std::function<std::shared_ptr<IImAccountService>()>;

    // A file above this size (bytes) is refused; this size itself is sent.
    static constexpr qint64 kMaxFileSize = 20971520;
    // The side a picture is fitted into: one from the input box gets a
    // small preview, one chosen with the picture button a large view.
    static constexpr int kPreviewSide = 170;
    static constexpr int kLargeSide = 800;

    enum class FileCheck { Sendable, Missing, Empty, TooLarge };

    // context is not owned and outlives the sender.
    MessageSender(QString sessionId, IContextService *context, ImAccount im);

    QString sessionId() const { return m_sessionId; }

    static FileCheck checkFile(const QString &path);
    KXMessage textMessage(const QString &text) const;
    // A picture message with a copy fitted into side x side beside the
    // object store's cache files when the picture is larger; its key is
    // the upload key of the own user.
    KXMessage pictureMessage(const QString &path, int side) const;
    KXMessage fileMessage(const QString &path) const;

    // Gives the message a new id of the own user's, the own user as its
    // sender and the sending state.
    void stamp(KXMessage &message) const;
    // Stores a stamped message and sends it, a file-like one once uploaded.
    void storeAndSend(KXMessage &message) const;
    void send(KXMessage message) const; // stamp, then storeAndSend
    // A stored message whose sending failed goes again: a file-like one is
    // uploaded again (and sent after), any other straight to the account.
    void sendAgain(KXMessage *message) const;
    // Asks the peer to stick the conversation; a notice that is sent, never
    // stored, so it does not show here.
    void sendStickRequest(const QString &ownBuId, const QString &ownNick) const;

private:
    QString ownId() const;

    QString m_sessionId;
    IContextService *m_context;
    ImAccount m_im;
};
