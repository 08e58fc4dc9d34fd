#pragma once

#include "platform/core/KXMessage.h"

#include <QList>
#include <QString>

// A conversation holding every kind of message the transcript shows: texts
// (short, long, mixed-script, a sticker code), emoticons, pictures, files,
// voice, inquiry, quote, order, goods, business-card and packed cards, and
// notice lines, from the user ("100") and from peers in turn, one second apart.
// Pictures point at small images written into pictureDir.
QList<KXMessage> mixedConversation(const QString &sessionId, int count, const QString &pictureDir);

// How many messages one round of every kind takes.
int mixedKindCount();

// The messages filed in the context as the messages of a room conversation
// (replacing any conversation of that id).
void fileConversation(const QString &sessionId, const QList<KXMessage> &messages);
