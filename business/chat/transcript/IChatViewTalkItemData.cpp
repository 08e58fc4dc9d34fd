/*
 * Holds the three values a bubble is given at construction and returns them unchanged; without
 * setters, a different time label needs a new object.
 */
#include "business/chat/transcript/IChatViewTalkItemData.h"

IChatViewTalkItemData::IChatViewTalkItemData(bool mine, bool showTitle, const QString &time)
    : IChatViewItemData(QStringList())
    , m_mine(mine)
    , m_showTitle(showTitle)
    , m_time(time)
{
}

bool IChatViewTalkItemData::isMine() const
{
    return m_mine;
}

bool IChatViewTalkItemData::isShowTitle() const
{
    return m_showTitle;
}

QString IChatViewTalkItemData::getTime() const
{
    return m_time;
}
