#pragma once

#include "ui/IChatViewItemData.h"

#include <QString>

// The data every message bubble carries: whose message it is, whether a title
// line shows, and the time label. The item that receives it owns it.
class IChatViewTalkItemData : public IChatViewItemData
{
public:
    IChatViewTalkItemData(bool mine, bool showTitle, const QString &time);

    bool isMine() const;
    bool isShowTitle() const;
    QString getTime() const;

private:
    bool m_mine;
    bool m_showTitle;
    QString m_time;
};
