#pragma once

#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/FileMessage.h"
#include "tests/business/KXChatTestRig.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewItem.h"

#include <QStringList>
#include <QTemporaryDir>

class IContextService;

// The transcript's item actions' tests: the chat rig with two rooms, one
// holding a text message, and a transcript view of the first that records
// what the user was asked and what went to the desktop. A test class
// derives from it, after QObject, and calls setUp(), finishRun(),
// resetCase() and finishCase() from initTestCase(), cleanupTestCase(),
// init() and cleanup().
class KXTranscriptTestRig
{
protected:
    static const QString kRoom;
    static const QString kOtherRoom;

    static IContextService *context();

    // What the user would answer in the dialogs, and what went to the desktop.
    class ActionView : public CTRVGraphicsView
    {
    public:
        ActionView() : CTRVGraphicsView(nullptr)
        {
            configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 0, new MyChatViewModelAccess(kRoom), 1));
            resize(600, 400);
            loadSessionMessages(kRoom, kAllTypes);
        }
        using CTRVGraphicsView::OnItemNotify;

        CKXChatViewItem *item(const QString &id) const
        {
            for (int i = 0; i < getCount(); ++i) {
                if (getItem(i)->getMsgID() == id)
                    return getItem(i);
            }
            return nullptr;
        }

        QList<ForwardTarget> targets;
        QString savePath;
        QString proposed;
        QStringList infos;
        QStringList opened;
        QStringList pictures;
        int pictureIndex = -1;
        bool realOpener = false; // files go to the client's opener, not to opened

    protected:
        bool chooseForwardTargets(QList<ForwardTarget> &chosen) override
        {
            chosen = targets;
            return !targets.isEmpty();
        }
        QString chooseSaveAsPath(const QString &path, const QString &) override
        {
            proposed = path;
            return savePath;
        }
        void showInformation(const QString &, const QString &text) override { infos.append(text); }
        void openLocalFile(const QString &path, bool chosenByUser) override
        {
            if (realOpener)
                CTRVGraphicsView::openLocalFile(path, chosenByUser);
            else
                opened.append(path);
        }
        void showImages(const QList<FileMessage *> &list, int index) override
        {
            pictures.clear();
            for (FileMessage *picture : list)
                pictures.append(picture->getID());
            pictureIndex = index;
        }
    };

    static KXMessage roomMessage(const QString &id, unsigned type, const QString &sender = QStringLiteral("201"),
                                 int second = 0);
    // A notice of the room with a link, as the room's own notices carry them.
    static void addLinkNotice(const QString &id, const QString &sender, const QString &text, const QString &business,
                              const QString &link);
    static void addRoom(const QString &id);

    void setUp();
    void finishRun();
    void resetCase();
    void finishCase();

    FileMessage *addFile(const QString &id, unsigned type, const QString &name, const QString &localPath, int state);

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
};
