/*
 * Runs sample stanzas through gloox's own parser and passes the first child element of each to
 * KXStanzaExtensions::newInstance(). Each table row pairs a stanza with the extension type that
 * must come back, or -1 when the factory must return nothing. Whatever type is made must also be
 * listed by libraryTypes(), which keeps the factory and its list in step.
 */
#include "platform/im/KXStanzaExtensions.h"

#include <QtTest>

#include <algorithm>
#include <memory>

#include <gloox/parser.h>
#include <gloox/stanzaextension.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

namespace {

// The first element of a stanza's text, as the library hands it on.
class FirstChild : public gloox::TagHandler
{
public:
    // Parsing finishes inside the constructor: feed() calls handleTag() once the outer element
    // closes. feed() takes a non-const reference, hence the copy of the text.
    explicit FirstChild(const std::string &xml)
    {
        gloox::Parser parser(this);
        std::string copy = xml;
        parser.feed(copy);
    }
    // The clone belongs to this object, so it remains valid after the local parser is gone.
    void handleTag(gloox::Tag *tag) override { m_stanza.reset(tag->clone()); }
    // Null when the text did not parse to a complete element or the stanza has no children. The
    // pointer is borrowed from m_stanza and must not outlive this object.
    const gloox::Tag *tag() const
    {
        return m_stanza && !m_stanza->children().empty() ? m_stanza->children().front() : nullptr;
    }

private:
    std::unique_ptr<gloox::Tag> m_stanza;
};

} // namespace

// The one registered extension makes, for each element the library's own
// filters would select, the library's extension object, and nothing for
// anything else.
class tst_KXStanzaExtensions : public QObject
{
    Q_OBJECT
private slots:
    void libraryElements_data();
    void libraryElements();
};

void tst_KXStanzaExtensions::libraryElements_data()
{
    QTest::addColumn<QString>("stanza");
    QTest::addColumn<int>("type"); // -1: no extension

    QTest::newRow("error of a message") << "<message type='error'><error type='cancel'/></message>" << int(gloox::ExtError);
    QTest::newRow("error of a presence") << "<presence type='error'><error type='auth'/></presence>" << int(gloox::ExtError);
    QTest::newRow("error of an iq") << "<iq type='error' id='1'><error type='cancel'/></iq>" << int(gloox::ExtError);
    QTest::newRow("room user element of a presence")
        << "<presence><x xmlns='http://jabber.org/protocol/muc#user'><status code='110'/></x></presence>"
        << int(gloox::ExtMUCUser);
    QTest::newRow("room user element of a message")
        << "<message><x xmlns='http://jabber.org/protocol/muc#user'/></message>" << int(gloox::ExtMUCUser);
    QTest::newRow("room entry element") << "<presence><x xmlns='http://jabber.org/protocol/muc'/></presence>"
                                        << int(gloox::ExtMUC);
    QTest::newRow("capabilities")
        << "<presence><c xmlns='http://jabber.org/protocol/caps' hash='sha-1' node='n' ver='v'/></presence>"
        << int(gloox::ExtCaps);
    QTest::newRow("nickname of a presence")
        << "<presence><nick xmlns='http://jabber.org/protocol/nick'>Bob</nick></presence>" << int(gloox::ExtNickname);
    QTest::newRow("nickname of a message")
        << "<message><nick xmlns='http://jabber.org/protocol/nick'>Bob</nick></message>" << int(gloox::ExtNickname);
    QTest::newRow("software version") << "<iq type='result' id='1'><query xmlns='jabber:iq:version'/></iq>"
                                      << int(gloox::ExtVersion);
    QTest::newRow("delay of a presence")
        << "<presence><delay xmlns='urn:xmpp:delay' stamp='2024-01-02T03:04:05Z'/></presence>" << int(gloox::ExtDelay);
    QTest::newRow("roster query") << "<iq type='result' id='1'><query xmlns='jabber:iq:roster'/></iq>" << -1;
    // The namespace is the one for room users, but the element is "y" instead of "x". With the
    // capabilities row below, it shows that name and namespace must both match.
    QTest::newRow("unknown element of a presence")
        << "<presence><y xmlns='http://jabber.org/protocol/muc#user'/></presence>" << -1;
    QTest::newRow("capabilities element without its namespace") << "<presence><c hash='sha-1'/></presence>" << -1;
    QTest::newRow("message body") << "<message><body>hi</body></message>" << -1;
}

void tst_KXStanzaExtensions::libraryElements()
{
    QFETCH(QString, stanza);
    QFETCH(int, type);

    const FirstChild parsed(stanza.toStdString());
    QVERIFY(parsed.tag());
    const KXStanzaExtensions factory;
    // The caller owns the object that newInstance() returns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<gloox::StanzaExtension> made(factory.newInstance(parsed.tag()));
    QCOMPARE(made ? made->extensionType() : -1, type);
    // begin and end come from separate calls, so libraryTypes() has to return the same container
    // each time and not a fresh copy.
    if (made)
        QVERIFY(std::find(KXStanzaExtensions::libraryTypes().cbegin(), KXStanzaExtensions::libraryTypes().cend(),
                          type)
                != KXStanzaExtensions::libraryTypes().cend());
}

QTEST_GUILESS_MAIN(tst_KXStanzaExtensions)
#include "tst_KXStanzaExtensions.moc"
