#pragma once

#include <QStringList>

// The content of one transcript entry; the entry owns it.
class IChatViewItemData
{
public:
    explicit IChatViewItemData(const QStringList &content);
    IChatViewItemData(const IChatViewItemData &other);
    IChatViewItemData &operator=(const IChatViewItemData &other);
    virtual ~IChatViewItemData();

    virtual QStringList &getContent();
    virtual int getType(); // -1 in the base

protected:
    QStringList m_content;
};
