#pragma once

#include "platform/services/KxMp3Player.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class KXFileInfo;

// Opens a local file for the user: an mp3 file plays in the built-in player
// when playing is enabled, every other file goes to the desktop's default
// handler. Only files inside the client's own trees (the application
// directory and the roots added with addTrustedRoot) are opened, and never a
// file that would run: programs, scripts, desktop entries, or anything
// marked executable. A GUI-thread object.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    explicit FileOpener(bool deleteAfterOpen = false, bool playMedia = true);
    ~FileOpener() override;

    // The first opener made while none was registered; null once it is gone.
    static FileOpener *instance();

    static bool isMedia(const QString &path); // ends with ".mp3", case-sensitive

    // Another folder whose files may be opened (for example a download
    // folder the user chose).
    static void addTrustedRoot(const QString &root);
    // Whether open() would hand the file on: it exists, lies inside a trusted
    // root once links are resolved, and is not of an executable type.
    static bool mayOpen(const QString &path);
    // The same for a file the user picked in the client (a file to send,
    // by the path the client recorded then): it may lie anywhere, but is
    // still refused when of an executable type. Never for a name that a
    // peer, a server or a page supplied.
    static bool mayOpenChosen(const QString &path);

    // Hands a local file to the desktop's default handler. False when the
    // desktop has no program for it: logged, and handed to the handler of
    // setNotOpenedHandler. Checks nothing: callers check mayOpen first.
    static bool openWithDesktop(const QString &path);
    // Who tells the user that a file found no program on the desktop: called
    // on the GUI thread with the file's name. The client installs it at
    // start-up (this library shows no windows); null removes it.
    static void setNotOpenedHandler(std::function<void(const QString &fileName)> handler);

    // Does nothing for a missing or refused file (a refusal is logged).
    void open(const QString &path);
    // open() for a file the user picked (see mayOpenChosen).
    void openChosen(const QString &path);
    void stopMedia();

signals:
    void mediaStatusChanged(MediaStatus status);
    void openning(KXFileInfo *file);
    void openned(KXFileInfo *file);

public slots:
    // Takes a KXFileInfo* made by the caller (or null): announces it, opens
    // its local path and deletes it. Receivers of the two signals must not
    // keep the pointer.
    void on_open_file(void *file);
    void onMediaStatusChanged(MediaStatus status);

private:
    void hand(const QString &path);

    bool m_deleteAfterOpen;
    bool m_playMedia;
    KxMp3Player *m_player = nullptr;
    static FileOpener *s_instance;
};
