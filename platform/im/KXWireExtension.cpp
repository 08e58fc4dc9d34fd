#include "platform/im/KXWireExtension.h"

#include <gloox/tag.h>

KXWireExtension::KXWireExtension(int type, std::string filter, const gloox::Tag *tag)
    : gloox::StanzaExtension(type)
    , m_filter(std::move(filter))
    , m_tag(tag ? tag->clone() : nullptr)
{
}

KXWireExtension::KXWireExtension(const KXWireExtension &other)
    : gloox::StanzaExtension(other.extensionType())
    , m_filter(other.m_filter)
    , m_tag(other.m_tag ? other.m_tag->clone() : nullptr)
{
}

KXWireExtension::~KXWireExtension() = default;

const std::string &KXWireExtension::filterString() const
{
    return m_filter;
}

gloox::StanzaExtension *KXWireExtension::newInstance(const gloox::Tag *tag) const
{
    return new KXWireExtension(extensionType(), m_filter, tag);
}

gloox::Tag *KXWireExtension::tag() const
{
    return m_tag ? m_tag->clone() : nullptr;
}

gloox::StanzaExtension *KXWireExtension::clone() const
{
    return new KXWireExtension(*this);
}
