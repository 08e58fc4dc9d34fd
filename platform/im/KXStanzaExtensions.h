#pragma once

#include <gloox/stanzaextension.h>

#include <array>
#include <string>

// The one stanza extension the account registers for every element it reads
// from received stanzas: the service's stamp and roommates, delays, carbons
// and forwards, delivery notices, publish-subscribe events and unique room
// names. The library matches every registered extension's filter against
// every stanza, parsing the filter text each time; one broad filter that
// picks the element by name costs one match where there were eight. It hands
// out the usual extension objects (KXStamp, DelayedDelivery, Carbons,
// KXWireExtension ...), so readers find them by their own types.
//
// It also hands out the library's own extensions whose classes are public
// (errors, delays, room presence and user elements, capabilities, nicknames,
// software versions), so their filters need not be matched one by one
// either: KXXmppClient removes their registrations (libraryTypes()).
class KXStanzaExtensions : public gloox::StanzaExtension
{
public:
    static constexpr int kType = 106;

    // The library's extension types this one makes, each for exactly the
    // elements the library's own filter selects.
    static const std::array<int, 7> &libraryTypes();

    KXStanzaExtensions();

    const std::string &filterString() const override;
    // The extension object for the element, or null for one the account
    // does not read (the library then adds nothing).
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override { return nullptr; }
    gloox::StanzaExtension *clone() const override { return new KXStanzaExtensions; }
};
