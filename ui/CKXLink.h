#pragma once

#include <QString>

// One web link found in a chat text by CKXTextUtils.
class CKXLink
{
public:
    CKXLink();
    CKXLink(const CKXLink &other);
    CKXLink &operator=(const CKXLink &other);
    ~CKXLink();

    int m_start;        // index in the text where the link begins
    QString m_strText;  // the link as matched
    // Kept for callers that carry their own values along; the tokenizer never
    // reads or changes them.
    int m_value1;
    int m_value2;
    int m_value3;
};
