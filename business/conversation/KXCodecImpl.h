#pragma once

#include "platform/core/IKXCodec.h"

#include <QHash>
#include <QString>

// The chat-message body: one compact JSON object with "sendMsgKey", "type",
// "content", "user" (the sender card) and, when received, "roommates".
// Publish-subscribe notices carry their JSON under "content".
//
// Threads: any; the two type tables are filled by the first construction
// (before the platform starts threads) and only read afterwards.
class KXCodecImpl : public IKXCodec
{
public:
    KXCodecImpl();

    QString encode(KXMessage message) override;
    // A body that is not a JSON object, or has an unknown type, leaves the
    // message as it was (logged).
    void decode(KXMessage *message, QString body) override;
    void decodeEvent(KXMessage *message, QHash<QString, QVariant> fields) override;

    static QString typeName(int type); // empty for a number without a name
    static int typeNumber(const QString &name, bool *known);

private:
    static QHash<int, QString> s_names;
    static QHash<QString, int> s_numbers;
};
