#pragma once

#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/cef3/KXPageRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class ChatSession;
class IContextService;

// The page operation tests' rig: the chat rig with a few users and the room
// "tev_1_known", the page shell, the API fake serving the operations, and a
// fresh page of the recording browser with a box answerer for every case. A
// test class derives from it, after QObject, and calls setUp(), resetCase()
// and finishCase() from initTestCase(), init() and cleanupTestCase().
class KXPageOperationsTestRig
{
protected:
    static const QString kMuc;

    static IContextService *context();
    static ChatSession *addSession(const QString &id, const QStringList &members = {},
                                   const QStringList &admins = {});
    static QVariant json(const QString &text);

    void setUp();
    void resetCase();
    void finishCase();

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXPageShell m_shell;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXPageRig> m_page;
    std::unique_ptr<KXBoxAnswerer> m_boxes;
};
