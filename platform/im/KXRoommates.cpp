/*
 * Carries the text of a room message's roommates child through gloox as a stanza extension: the
 * library matches stanzas by the filter, has newInstance read the matching tag's text, and uses
 * tag and clone to write or copy it.
 */
#include "platform/im/KXRoommates.h"

#include <gloox/tag.h>

KXRoommates::KXRoommates()
    : gloox::StanzaExtension(kType)
{
}

KXRoommates::KXRoommates(const gloox::Tag *tag)
    : gloox::StanzaExtension(kType)
{
    if (tag)
        m_text = tag->cdata();
}

KXRoommates::KXRoommates(const KXRoommates &other)
    : gloox::StanzaExtension(kType)
    , m_text(other.m_text)
{
}

const std::string &KXRoommates::filterString() const
{
    // Static, because callers get a reference that must outlive the call.
    static const std::string filter = "/message/roommates";
    return filter;
}

gloox::StanzaExtension *KXRoommates::newInstance(const gloox::Tag *tag) const
{
    return new KXRoommates(tag);
}

gloox::Tag *KXRoommates::tag() const
{
    return m_text.empty() ? nullptr : new gloox::Tag("roommates", m_text);
}

gloox::StanzaExtension *KXRoommates::clone() const
{
    return new KXRoommates(*this);
}
