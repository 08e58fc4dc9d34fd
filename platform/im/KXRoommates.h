#pragma once

#include <gloox/stanzaextension.h>

#include <string>

namespace gloox {
class Tag;
}

// The "roommates" child the server adds to the room messages it delivers:
// the member list of the room, as received.
class KXRoommates : public gloox::StanzaExtension
{
public:
    static constexpr int kType = 101;

    KXRoommates();
    explicit KXRoommates(const gloox::Tag *tag);
    KXRoommates(const KXRoommates &other);

    const std::string &filterString() const override;
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override; // null when the text is empty
    gloox::StanzaExtension *clone() const override;

    const std::string &text() const { return m_text; }

private:
    std::string m_text;
};
