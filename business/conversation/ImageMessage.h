/*
 * Views a file message as a picture; it stores everything in the message's parameters and adds no
 * data members.
 */
#pragma once

#include "business/conversation/FileMessage.h"

class ImageMessage : public FileMessage
{
public:
    ImageMessage();
    unsigned picWidth() const;
    unsigned picHeight() const;
    void setPicWidth(unsigned width);
    void setPicHeight(unsigned height);
    QString thumbLocalPath() const;
    void setThumbLocalPath(const QString &path);
};
