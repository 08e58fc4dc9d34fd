/*
 * Keeps the character data of a received kxstamp element as the stamp's text and can write it back
 * as an element of the same name; made from a null tag, it simply holds an empty text.
 */
#include "platform/im/KXStamp.h"

#include <gloox/tag.h>

KXStamp::KXStamp()
    : gloox::StanzaExtension(kType)
{
}

KXStamp::KXStamp(const gloox::Tag *tag)
    : gloox::StanzaExtension(kType)
{
    if (tag)
        m_text = tag->cdata();
}

KXStamp::KXStamp(const KXStamp &other)
    : gloox::StanzaExtension(kType)
    , m_text(other.m_text)
{
}

const std::string &KXStamp::filterString() const
{
    static const std::string filter = "/message/kxstamp";
    return filter;
}

gloox::StanzaExtension *KXStamp::newInstance(const gloox::Tag *tag) const
{
    return new KXStamp(tag);
}

gloox::Tag *KXStamp::tag() const
{
    return m_text.empty() ? nullptr : new gloox::Tag("kxstamp", m_text);
}

gloox::StanzaExtension *KXStamp::clone() const
{
    return new KXStamp(*this);
}
