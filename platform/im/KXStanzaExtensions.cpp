#include "platform/im/KXStanzaExtensions.h"

#include "platform/im/KXRoommates.h"
#include "platform/im/KXStamp.h"
#include "platform/im/KXWireExtension.h"

#include <gloox/carbons.h>
#include <gloox/delayeddelivery.h>
#include <gloox/forward.h>
#include <gloox/gloox.h>
#include <gloox/tag.h>

namespace {

const std::string kXmlnsAmp = "http://jabber.org/protocol/amp";
const std::string kXmlnsPubSubEvent = "http://jabber.org/protocol/pubsub#event";
const std::string kXmlnsUnique = "http://jabber.org/protocol/muc#unique";

bool isDelay(const std::string &name, const std::string &xmlns)
{
    return (name == "delay" && xmlns == gloox::XMLNS_DELAY) || (name == "x" && xmlns == gloox::XMLNS_X_DELAY);
}

} // namespace

KXStanzaExtensions::KXStanzaExtensions()
    : gloox::StanzaExtension(kType)
{
}

const std::string &KXStanzaExtensions::filterString() const
{
    static const std::string filter = "/message/*|/presence/delay|/presence/x|/iq/unique";
    return filter;
}

gloox::StanzaExtension *KXStanzaExtensions::newInstance(const gloox::Tag *tag) const
{
    if (!tag || !tag->parent())
        return nullptr;
    // Called for every child of every message (bodies included): names are
    // compared first, the namespace is looked up only for a candidate.
    const std::string &parent = tag->parent()->name();
    const std::string &name = tag->name();
    if (parent == "message") {
        if (name == "kxstamp")
            return new KXStamp(tag);
        if (name == "roommates")
            return new KXRoommates(tag);
        if (name == "body" || name == "thread" || name == "subject")
            return nullptr;
        const std::string xmlns = tag->xmlns();
        if (name == "amp" && xmlns == kXmlnsAmp)
            return new KXWireExtension(KXWireExtension::AmpNotice, tag);
        if (name == "event" && xmlns == kXmlnsPubSubEvent)
            return new KXWireExtension(KXWireExtension::PubSubEvent, tag);
        if (name == "forwarded" && xmlns == gloox::XMLNS_STANZA_FORWARDING)
            return new gloox::Forward(tag);
        if (xmlns == gloox::XMLNS_MESSAGE_CARBONS)
            return new gloox::Carbons(tag);
        return isDelay(name, xmlns) ? new gloox::DelayedDelivery(tag) : nullptr;
    }
    if (parent == "presence")
        return isDelay(name, tag->xmlns()) ? new gloox::DelayedDelivery(tag) : nullptr;
    if (parent == "iq" && name == "unique" && tag->xmlns() == kXmlnsUnique)
        return new KXWireExtension(KXWireExtension::MucUnique, tag);
    return nullptr;
}
