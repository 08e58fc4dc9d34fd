/*
 * Walks a text once from front to back, cutting it into tokens and telling for each whether it
 * lies in a web link or a keyword match. The first nextToken() searches the whole text, so the
 * later questions only compare positions. They work out the token's start from m_pos, so they must
 * be asked before nextToken() is called again.
 */
#include "ui/CKXTextUtils.h"

#include <QRegularExpression>

CKXTextUtils::CKXTextUtils(const QString &text, const QString &keyword, bool searchLinks)
    : m_strText(text)
    , m_keyword(keyword)
    , m_bKeySearched(false)
    , m_pos(0)
    , m_bSearchLinks(searchLinks)
    , m_bLinksSearched(false)
{
}

CKXTextUtils::CKXTextUtils(const CKXTextUtils &other) = default;
CKXTextUtils &CKXTextUtils::operator=(const CKXTextUtils &other) = default;
CKXTextUtils::~CKXTextUtils() = default;

bool CKXTextUtils::hasMore() const
{
    return m_pos < m_strText.size();
}

QString CKXTextUtils::nextToken()
{
    if (m_bSearchLinks && !m_bLinksSearched)
        linkSearch();
    if (!m_bKeySearched)
        keySearch();

    QString token;
    while (m_pos < m_strText.size()) {
        const QChar ch = m_strText.at(m_pos);
        if (isEnChar(ch)) {
            token += ch;
            ++m_pos;
            continue;
        }
        if (token.isEmpty()) {
            token = ch;
            ++m_pos;
        }
        // The character that ends a run is not consumed; the next call returns it. So "ab, c"
        // gives "ab", ",", " " and "c".
        break;
    }
    return token;
}

bool CKXTextUtils::isReturnChar(const QString &token)
{
    return !token.isEmpty() && (token.at(0) == QLatin1Char('\r') || token.at(0) == QLatin1Char('\n'));
}

CKXLink *CKXTextUtils::isInLink(const QString &token)
{
    // m_pos is already past the token: in "go abc", reading "abc" leaves it at 6, so the start is
    // 6 - 3 = 3.
    const int start = m_pos - token.size();
    for (CKXLink &link : m_links) {
        if (link.m_start <= start && start < link.m_start + link.m_strText.size())
            return &link;
    }
    return nullptr;
}

bool CKXTextUtils::isInKey(const QString &token)
{
    const int start = m_pos - token.size();
    for (int position : qAsConst(m_keyPositions)) {
        // Only the token's start counts: keyword "bc" matches "abc" at 1, but the token starts at
        // 0, so the answer is false.
        if (position <= start && start < position + m_keyword.size())
            return true;
    }
    return false;
}

bool CKXTextUtils::isEnChar(const QChar &ch)
{
    return ch.isLetterOrNumber() && ch.unicode() < 255;
}

QList<CKXLink> &CKXTextUtils::getLinks()
{
    return m_links;
}

void CKXTextUtils::linkSearch()
{
    m_bLinksSearched = true;
    static const QRegularExpression linkPattern(
        QStringLiteral("((http|https|ftp)://|(www)\\.)(\\w+)(\\.?[\\.a-z0-9/:?%&=\\-_+#;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    int from = 0;
    while (from <= m_strText.size()) {
        const QRegularExpressionMatch match = linkPattern.match(m_strText, from);
        if (!match.hasMatch())
            break;
        CKXLink link;
        link.m_start = match.capturedStart();
        link.m_strText = match.captured();
        m_links.append(link);
        from = match.capturedEnd();
        if (match.capturedLength() == 0)
            ++from;
    }
}

void CKXTextUtils::keySearch()
{
    m_bKeySearched = true;
    if (m_keyword.isEmpty())
        return;
    int from = 0;
    while (true) {
        const int index = m_strText.indexOf(m_keyword, from, Qt::CaseSensitive);
        if (index < 0)
            break;
        m_keyPositions.append(index);
        // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2.
        from = index + m_keyword.size();
    }
}
