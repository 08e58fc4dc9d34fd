/*
 * Adds picture size and thumbnail path to the file fields, again as named parameters: the size as
 * content, the thumbnail path as a local parameter.
 */
#include "business/conversation/ImageMessage.h"

#include "business/constants/KXBusiConstants.h"

ImageMessage::ImageMessage()
{
    // The base constructor has already set the type to File, so this must run after it.
    setType(KXMessageType::Image);
}

unsigned ImageMessage::picWidth() const
{
    // A missing or non-numeric width gives 0, so check before dividing by it.
    return getParam(QStringLiteral("picWidth")).toUInt();
}

unsigned ImageMessage::picHeight() const
{
    return getParam(QStringLiteral("picHeight")).toUInt();
}

void ImageMessage::setPicWidth(unsigned width)
{
    setContentParam(QStringLiteral("picWidth"), width);
}

void ImageMessage::setPicHeight(unsigned height)
{
    setContentParam(QStringLiteral("picHeight"), height);
}

QString ImageMessage::thumbLocalPath() const
{
    return getLocalParam(QStringLiteral("thumbLocalPath"));
}

void ImageMessage::setThumbLocalPath(const QString &path)
{
    setLocalParam(QStringLiteral("thumbLocalPath"), path);
}

// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(ImageMessage) == sizeof(FileMessage), "a view adds no data");
