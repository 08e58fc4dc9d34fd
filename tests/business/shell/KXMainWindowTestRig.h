#pragma once

#include "business/shell/CTRVMainWindow.h"
#include "business/shell/KXMainWindowParts.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/shell/StandInContactsPage.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXObjectStoreFake.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>

// The main window's tests: the chat rig, the API and object-store fakes
// (the menu icons in the store), a recording browser runtime and the
// client's parts recorded. A test class derives from it, after QObject, and
// calls setUp(), finishRun(), resetCase() and finishCase() from
// initTestCase(), cleanupTestCase(), init() and cleanup().
class KXMainWindowTestRig
{
protected:
    // Records what the window asks of the rest of the client and of the process.
    class RecordingParts : public KXMainWindowParts
    {
    public:
        QWidget *createContactsPage() override { return contacts = new StandInContactsPage; }
        void setRestartArguments(const QStringList &arguments) override { restartArguments << arguments; }
        void exitEventLoop(int code) override { exits << code; }
        void quit() override { ++quits; }

        StandInContactsPage *contacts = nullptr;
        QList<QStringList> restartArguments;
        QList<int> exits;
        int quits = 0;
    };

    // Answers the message boxes with a button, ticking "以后不再提醒" first when
    // asked, and keeps their texts.
    class BoxAnswerer : public QObject
    {
    public:
        explicit BoxAnswerer(const QString &button, bool tick = false);

        QStringList texts;
        QList<bool> hadCheckBox;
        int debugDialogs = 0;

    private:
        void poll();

        QTimer m_timer;
        QString m_button;
        bool m_tick;
    };

    static const QString kBucket;

    static QJsonObject menuItem(const QString &code, const QString &link, const QString &icon = QString(), int mode = 0,
                                const QString &toolsLink = QString());

    void setUp();
    void finishRun();
    void resetCase();
    void finishCase();

    // The menus as the server sends them, through the API as at login.
    void loadMenus(const QJsonArray &items);
    CTRVMainWindow *makeWindow();
    KXRecordingBrowserView *toolsPage(CKXWindowBase *tools) const
    {
        for (KXRecordingBrowserView *view : m_browser.views()) {
            if (view->parentWidget() && view->parentWidget()->window() == tools)
                return view;
        }
        return nullptr;
    }
    QList<QVariantMap> sent(const QString &path) { return KXApiTestTools::sentParams(m_api, path); }

    QTemporaryDir m_dir;
    QTemporaryDir m_storeDir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_api;
    KXObjectStoreFake m_store;
    KXRecordingBrowserRuntime m_browser;
    RecordingParts *m_parts = nullptr;
    CTRVMainWindow *m_window = nullptr;
};
