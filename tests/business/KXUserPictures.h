#pragma once

#include "tests/fixtures/KXObjectStoreFake.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class KXUser;

// Users' pictures as the client finds them after a restart: the object store
// holds them (at the size the client asks for, as the service's does), and the
// own user's picture folder holds what an earlier run left there. start()
// points the client's object storage at the store and gives the own user the
// phone that names the picture folder; the destructor undoes both.
class KXUserPictures
{
public:
    KXUserPictures() = default;
    ~KXUserPictures();
    KXUserPictures(const KXUserPictures &) = delete;
    KXUserPictures &operator=(const KXUserPictures &) = delete;

    bool start(); // needs a logged-in platform
    // Stores the picture of the user with database id dbId. leftOnDisk: the
    // client's file already holds it, as the last run left it; otherwise
    // there is no file.
    bool put(int dbId, const QByteArray &picture, bool leftOnDisk);
    static QString fileOf(int dbId); // the client's file of the user's picture

private:
    QTemporaryDir m_objects;
    KXObjectStoreFake m_store;
    bool m_ossUp = false;
    KXUser *m_self = nullptr;
};
