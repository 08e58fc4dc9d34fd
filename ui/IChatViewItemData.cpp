/*
 * Keeps a list of strings by value and hands it out by mutable reference, so what a caller changes
 * there changes the entry itself.
 */
#include "ui/IChatViewItemData.h"

IChatViewItemData::IChatViewItemData(const QStringList &content)
    : m_content(content)
{
}

IChatViewItemData::IChatViewItemData(const IChatViewItemData &other) = default;
IChatViewItemData &IChatViewItemData::operator=(const IChatViewItemData &other) = default;
IChatViewItemData::~IChatViewItemData() = default;

QStringList &IChatViewItemData::getContent()
{
    return m_content;
}

int IChatViewItemData::getType()
{
    return -1;
}
