#include "platform/im/KXStanzaExtensions.h"

#include "platform/im/KXRoommates.h"
#include "platform/im/KXStamp.h"
#include "platform/im/KXWireExtension.h"

#include <gloox/capabilities.h>
#include <gloox/carbons.h>
#include <gloox/delayeddelivery.h>
#include <gloox/error.h>
#include <gloox/forward.h>
#include <gloox/gloox.h>
#include <gloox/mucroom.h>
#include <gloox/nickname.h>
#include <gloox/softwareversion.h>
#include <gloox/tag.h>

namespace {

const std::string kXmlnsAmp = "http://jabber.org/protocol/amp";
const std::string kXmlnsPubSubEvent = "http://jabber.org/protocol/pubsub#event";
const std::string kXmlnsUnique = "http://jabber.org/protocol/muc#unique";
const std::string kXmlnsAdmin = "http://jabber.org/protocol/muc#admin";

bool isDelay(const std::string &name, const std::string &xmlns)
{
    return (name == "delay" && xmlns == gloox::XMLNS_DELAY) || (name == "x" && xmlns == gloox::XMLNS_X_DELAY);
}

// The library's filters select these by the element's own xmlns attribute.
bool declares(const gloox::Tag *tag, const std::string &xmlns)
{
    return tag->hasAttribute("xmlns", xmlns);
}

// The library's extensions that sit on presences and messages alike.
gloox::StanzaExtension *sharedLibraryExtension(const gloox::Tag *tag, const std::string &name)
{
    if (name == "error")
        return new gloox::Error(tag);
    if (name == "x" && declares(tag, gloox::XMLNS_MUC_USER))
        return new gloox::MUCRoom::MUCUser(tag);
    if (name == "nick" && declares(tag, gloox::XMLNS_NICKNAME))
        return new gloox::Nickname(tag);
    return nullptr;
}

} // namespace

const std::array<int, 7> &KXStanzaExtensions::libraryTypes()
{
    static const std::array<int, 7> types = {gloox::ExtError,   gloox::ExtDelay,    gloox::ExtMUCUser, gloox::ExtMUC,
                                             gloox::ExtCaps,    gloox::ExtNickname, gloox::ExtVersion};
    return types;
}

KXStanzaExtensions::KXStanzaExtensions()
    : gloox::StanzaExtension(kType)
{
}

const std::string &KXStanzaExtensions::filterString() const
{
    // Every child of every stanza: the shortest text to parse, which the
    // library does for each stanza; newInstance() picks by name.
    static const std::string filter = "/*/*";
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
        if (gloox::StanzaExtension *shared = sharedLibraryExtension(tag, name))
            return shared;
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
    if (parent == "presence") {
        if (gloox::StanzaExtension *shared = sharedLibraryExtension(tag, name))
            return shared;
        if (name == "x" && declares(tag, gloox::XMLNS_MUC))
            return new gloox::MUCRoom::MUC(tag);
        if (name == "c" && declares(tag, gloox::XMLNS_CAPS))
            return new gloox::Capabilities(tag);
        return isDelay(name, tag->xmlns()) ? new gloox::DelayedDelivery(tag) : nullptr;
    }
    if (parent != "iq")
        return nullptr;
    if (name == "error")
        return new gloox::Error(tag);
    if (name == "query" && declares(tag, gloox::XMLNS_VERSION))
        return new gloox::SoftwareVersion(tag);
    if (name == "unique" && tag->xmlns() == kXmlnsUnique)
        return new KXWireExtension(KXWireExtension::MucUnique, tag);
    // The room's affiliation lists; the library's own extension reads them
    // only for its room objects, which hand them to nobody.
    if (name == "query" && tag->xmlns() == kXmlnsAdmin)
        return new KXWireExtension(KXWireExtension::MucAdmin, tag);
    return nullptr;
}
