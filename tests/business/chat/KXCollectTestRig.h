#pragma once

#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CollectMsgDlg;
class KXMessage;

// What the tests of collecting share: a room whose messages are a text, a
// file, a face, a stranger's text and the user's own text ("t1", "f1", "e1",
// "t2", "t3"), and an API fake that answers with yes: twelve file groups in
// pages of five, a new group with id 88, each collect, three collected
// merchants and a merchant's cancel.
class KXCollectTestRig
{
public:
    static const QString kRoom;
    static const QString kProjectsPath;
    static const QString kNewProjectPath;
    static const QString kCollectPath;
    static const QString kOrgansPath;
    static const QString kCancelPath;

    // For initTestCase: the platform, the fake and the messages.
    bool start();
    // For init: the fake's answers as above, its records and the shell's events cleared.
    bool reset();

    // A page of file groups "P<id>" named "组<id>", ids from first on.
    static QString projects(int first, int count, int total);
    // A page of collected merchants "商家<n>" (entry 500 + n, organisation 60 + n).
    static QString collected(int count, int total);
    // A refusal of the back end.
    static QString failed();
    // The texts of the group table's number column, the new-group row first.
    static QStringList tableNumbers(CollectMsgDlg &dialog);
    // Lets every pool task end and every reply it posted arrive.
    static void drainReplies();

    template<typename T>
    static T *child(QObject &parent, const char *name)
    {
        return parent.findChild<T *>(QString::fromLatin1(name));
    }

    KXChatTestRig chat;
    KXJsonApiFake fake;

private:
    static void addMessage(KXMessage message, const QString &id, const QString &sender);

    QTemporaryDir m_dir;
};
