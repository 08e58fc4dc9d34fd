/*
 * Holds one news entry with its identifiers, text, flags, times and attachments. The numeric
 * members start at zero, so a zero may equally mean a value that was not set.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/NewsAppendix.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct NewsDetail : public IMapConvertible
{
    int aID = 0;
    QString organAbbr;
    QString nickName;
    /* An int rather than a bool, as are isOpen and isDelete, so values beyond 0 and 1 fit. */
    int isCollect = 0;
    QString aOrganAbbr;
    int cID = 0;
    QString cName;
    QList<NewsAppendix> organActivityAppends;
    int id = 0;
    QString title;
    int organID = 0;
    QString content;
    int status = 0;
    int isOpen = 0;
    int type = 0;
    QString groups;
    int forwardID = 0;
    int forward = 0;
    int isDelete = 0;
    int sort = 0;
    int aorganID = 0;
    int encryption = 0;
    qint64 stime = 0;
    qint64 etime = 0;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;
    int visibleRang = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
