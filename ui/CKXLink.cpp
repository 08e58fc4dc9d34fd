/*
 * Plain value holder: copies are memberwise, and a new link starts at index 0.
 */
#include "ui/CKXLink.h"

CKXLink::CKXLink()
    : m_start(0)
    , m_value1(-1)
    , m_value2(0)
    , m_value3(0)
{
}

CKXLink::CKXLink(const CKXLink &other) = default;
CKXLink &CKXLink::operator=(const CKXLink &other) = default;
CKXLink::~CKXLink() = default;
