#pragma once

#include <gloox/stanzaextension.h>

#include <memory>
#include <string>

namespace gloox {
class Tag;
}

// A stanza child kept as its element tree. The protocol chunks the account
// needs beyond the library (delivery notices, publish-subscribe events,
// unique room names, affiliation changes) are read and written with it, so
// they live in one place (KXXmppClient) instead of one class per element.
class KXWireExtension : public gloox::StanzaExtension
{
public:
    // Types of the registered instances; 100 and 101 are the stamp and roommates.
    enum Type {
        AmpNotice = 102,
        PubSubEvent = 103,
        MucUnique = 104,
        MucAdmin = 105,
    };

    // Instances are made by KXStanzaExtensions for received elements and by
    // the client for the ones it sends; none is registered with a filter.
    KXWireExtension(int type, const gloox::Tag *tag);
    KXWireExtension(const KXWireExtension &other);
    ~KXWireExtension() override;

    const std::string &filterString() const override;
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override;
    gloox::StanzaExtension *clone() const override;

    const gloox::Tag *element() const { return m_tag.get(); } // null for the registered instance

private:
    std::unique_ptr<gloox::Tag> m_tag;
};
