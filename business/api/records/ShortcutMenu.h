/*
 * Declares one shortcut menu entry as a value record that can be written to a map and filled from
 * one.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ShortcutMenu : public IMapConvertible
{
    int id = 0;
    QString code;
    QString name;
    QString appIcon;
    QString pcIcon;
    QString appLink;
    QString pcLink;
    QString describe;
    int type = 0;
    QString bindTools;
    /* Both times are 64-bit, so values beyond the int range fit. */
    qint64 createTime = 0;
    qint64 updateTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
