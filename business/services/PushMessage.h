#pragma once

#include "platform/core/IMapConvertible.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class KXMessage;

// One push notice of the service, built from the notice map that the codec
// keeps on the notify message. A value; copies copy every field.
struct PushMessage : public IMapConvertible
{
    QString seq;
    int type = 0;
    QString busiType;
    QString title;
    QString content;
    QString icon;
    QVariantMap params;
    QDateTime createTime;
    QVariantList contentList;
    QString distinct;  // params "distinct"
    int busiTypeNo = 0; // busiType as a number, 0 when not numeric
    int noticeType = 0;
    KXMessage *sourceMessage = nullptr; // not owned

    // Writes seq, type, busiType, title, content, params, createTime, icon
    // and noticeType.
    QVariantMap toMap() const override;
    // params "roomId" becomes a room address.
    void loadMap(const QVariantMap &map) override;
};
Q_DECLARE_METATYPE(PushMessage)
