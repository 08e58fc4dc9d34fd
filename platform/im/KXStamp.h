#pragma once

#include <gloox/stanzaextension.h>

#include <string>

namespace gloox {
class Tag;
}

// The "kxstamp" child the server adds to the messages it delivers: its UTC
// time stamp of the message, as received.
class KXStamp : public gloox::StanzaExtension
{
public:
    static constexpr int kType = 100;

    KXStamp();
    explicit KXStamp(const gloox::Tag *tag);
    KXStamp(const KXStamp &other);

    const std::string &filterString() const override;
    gloox::StanzaExtension *newInstance(const gloox::Tag *tag) const override;
    gloox::Tag *tag() const override; // null when the text is empty
    gloox::StanzaExtension *clone() const override;

    const std::string &text() const { return m_text; }

private:
    std::string m_text;
};
