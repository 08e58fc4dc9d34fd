#pragma once

#include "platform/core/KXContextServiceImpl.h"
#include "platform/core/KXMessage.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXXmppClient.h"
#include "tests/fixtures/KXStubCodec.h"

#include <QStringList>

#include <gloox/jid.h>

// The account as its managers see it: a library client that never
// connects, a context of its own and the test codec. Deferred work runs when
// the test says so, as the IM thread would run it.
class KXImAccountStandIn : public IKXImAccount
{
public:
    static constexpr char kRoomDomain[] = "@muc.kx.test";

    KXImAccountStandIn()
        : m_client(gloox::JID("alice@kx.test/tavo"), "unused", -1)
    {
        m_context.setRoomDomainSource([] { return QString::fromLatin1(kRoomDomain); });
    }

    KXXmppClient *getClient() override { return &m_client; }
    QString ownId() const override { return QStringLiteral("alice"); }
    IContextService *context() const override { return &m_context; }
    IKXCodec *codec() const override { return &m_codec; }
    void trackSend(const KXMessage &message, bool) override { tracked.append(message.getID()); }
    void confirmSend(const QString &messageId) override { confirmed.append(messageId); }
    void fetchVcard(QString) override {}
    bool deliversStored() const override { return storedDelivery; }

    QStringList tracked;
    QStringList confirmed;
    bool storedDelivery = false; // what deliversStored() answers

private:
    KXXmppClient m_client;
    mutable KXContextServiceImpl m_context;
    mutable KXStubCodec m_codec;
};
