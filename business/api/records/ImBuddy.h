/*
 * Holds one ImBuddy record entirely as text. Even ts is a QString, so comparing two values
 * compares characters: "9" sorts after "10".
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ImBuddy : public IMapConvertible
{
    QString imBuddyType;
    QString owner_id;
    QString buddy_id;
    QString guid;
    QString room_jid;
    QString bjid;
    QString bname;
    QString msg;
    QString ts;
    QString photo_type;
    QString photo_aliyunkey;
    QString join_date;
    QString photo_path;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
