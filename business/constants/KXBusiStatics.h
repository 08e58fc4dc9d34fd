#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <mutex>

// Statics that many parts of the client library share. The texts hold their
// value from load; the masks are null until the first main window fills them
// (GUI thread); DOWNLOADING_URLS is read and written only under
// DOWNLOADING_MUTEX.

// Position = the notice display type; the names travel in chat messages.
extern const QStringList NOTICE_DISPLAY_NAMES;
// The family of every font the client's painters build.
extern const QString UI_FONT_FAMILY;

// Default avatars. A path equal to one of these stands for an object without
// a picture of its own, and painters compare with them: keep them exact.
extern const QString ALLIANCE_BIG_AVATAR;
extern const QString ALLIANCE_SMALL_AVATAR;
extern const QString ORGANIZATION_BIG_AVATAR;
extern const QString ORGANIZATION_SMALL_AVATAR;
extern const QString PERSON_SMALL_AVATAR;

// Avatar masks: their alpha shapes rounded avatars, their size is the size
// the painters draw avatars at.
extern QImage MASK_30;
extern QImage MASK_40;
extern QImage MASK_50;

// Fills the masks once per process; later calls do nothing, also when a
// picture failed to load.
void loadAvatarMasks();

// URLs of remote files whose download for opening is under way, each once.
extern QStringList DOWNLOADING_URLS;
extern std::mutex DOWNLOADING_MUTEX;
