#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the client's "open this file" calls (QDesktopServices::openUrl of a
// file URL) in its own process, in place of the desktop's viewer, and keeps
// them for the journey to see which file the client opened.
//
// Threads: GUI thread.
class KXOpenedFiles : public QObject
{
    Q_OBJECT
public:
    // Made once, as the file URLs' handler, for the life of parent.
    static void install(QObject *parent);
    static QList<QUrl> opened();

public slots:
    void open(const QUrl &url);

private:
    explicit KXOpenedFiles(QObject *parent);
    ~KXOpenedFiles() override;

    QList<QUrl> m_opened;
};
