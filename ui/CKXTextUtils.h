#pragma once

#include "ui/CKXLink.h"

#include <QList>
#include <QString>

// Cuts a chat text into tokens for drawing: a token is a maximal run of
// Latin-1 letters and digits or exactly one other character. After each
// nextToken() the caller may ask whether that token starts a line break,
// lies in a web link or in an occurrence of the search keyword.
class CKXTextUtils
{
public:
    CKXTextUtils(const QString &text, const QString &keyword, bool searchLinks);
    CKXTextUtils(const CKXTextUtils &other);
    CKXTextUtils &operator=(const CKXTextUtils &other);
    ~CKXTextUtils();

    bool hasMore() const;
    QString nextToken(); // empty only when the text is exhausted

    // The three questions below concern the token nextToken() just returned:
    // they use the current position.
    bool isReturnChar(const QString &token);
    CKXLink *isInLink(const QString &token); // points into getLinks(); null when in none
    bool isInKey(const QString &token);

    static bool isEnChar(const QChar &ch);
    QList<CKXLink> &getLinks(); // filled by the first nextToken() when links are searched

private:
    void linkSearch();
    void keySearch();

    QString m_strText;
    QString m_keyword;
    bool m_bKeySearched;
    int m_pos;
    bool m_bSearchLinks;
    bool m_bLinksSearched;
    QList<int> m_keyPositions;
    QList<CKXLink> m_links;
};
