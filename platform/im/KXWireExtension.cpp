/*
 * Holds its own deep copy of the given element and hands out a fresh copy from tag(), so the
 * source tree and the copies can be freed independently; a null tag gives an extension without an
 * element, and copies keep the type.
 */
#include "platform/im/KXWireExtension.h"

#include <gloox/tag.h>

KXWireExtension::KXWireExtension(int type, const gloox::Tag *tag)
    : gloox::StanzaExtension(type)
    , m_tag(tag ? tag->clone() : nullptr)
{
}

KXWireExtension::KXWireExtension(const KXWireExtension &other)
    : gloox::StanzaExtension(other.extensionType())
    , m_tag(other.m_tag ? other.m_tag->clone() : nullptr)
{
}

KXWireExtension::~KXWireExtension() = default;

const std::string &KXWireExtension::filterString() const
{
    static const std::string none;
    return none;
}

gloox::StanzaExtension *KXWireExtension::newInstance(const gloox::Tag *tag) const
{
    return new KXWireExtension(extensionType(), tag);
}

gloox::Tag *KXWireExtension::tag() const
{
    return m_tag ? m_tag->clone() : nullptr;
}

gloox::StanzaExtension *KXWireExtension::clone() const
{
    return new KXWireExtension(*this);
}
