#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CMsgChatPage;
class CMsgChatView;
class CTRVMainWindow;
class QAbstractButton;
class QWebEngineView;
class QWidget;

// What the journey's steps share: finding the client's windows by their
// classes and object names, pressing buttons and answering message boxes as
// a user would, and clicking an element of a web page with the mouse.
//
// Threads: GUI thread.
class KXJourneyWidgets
{
public:
    using Step = KXJourneyProbe::Step;

    KXJourneyWidgets() = delete;

    static CTRVMainWindow *mainWindow();
    static QWidget *shownMain(); // the main window, as a step's window
    static CMsgChatPage *chatPage();
    // A shown button of the main window's own title bar ("pushButtonClose");
    // the tools window's title bar has buttons of the same names.
    static QAbstractButton *mainTitleButton(const QString &name);
    static QWidget *toolsWindow();

    // Clicks from the event loop: a button that opens a modal loop returns
    // only when the window closes.
    static void clickLater(QAbstractButton *button);
    static void clickMenu(const QString &key); // a button of the main window's menu column
    // Opens the conversation's row; false while the list does not hold it.
    static bool openSession(const QString &id);
    static CMsgChatView *shownChat(const QString &id);
    // Empty once the conversation is shown with a name in its header, else
    // what is awaited (opening it meanwhile).
    static QString awaitChat(const QString &id);
    // The shown window of the class, or the one holding a shown widget of it
    // (a dialog frame around its content); the main window is not searched.
    static QWidget *shownWindowOf(const char *className);
    static void closeWindowOf(const char *className);
    static void hideTools();
    // The messages the context holds for the conversation; -1 without it.
    static int messageCount(const QString &id);
    static void typeAndSend(CMsgChatView *view, const QString &text);
    // Whether the shown conversation's transcript holds the message's bubble.
    static bool transcriptShows(const QString &id, const QString &messageId);
    // The message's row in the shown chat's transcript, -1 when it has none.
    static int transcriptRow(const QString &id, const QString &messageId);

    // The shown message box whose text contains the words; null when none.
    static QWidget *messageBox(const QString &words);
    // Presses the box's button of that object name ("msgBox_btnYes"); false
    // while there is no such box or button.
    static bool answerMessageBox(const QString &words, const QString &buttonName);

    // A step whose window a button of a conversation opens: the conversation
    // is opened, the button (found by the object names, each inside the last)
    // pressed once, and the window then found by its class.
    static Step buttonStep(const QString &name, const QString &sessionId, const QStringList &buttonPath,
                           const char *windowClass, const std::function<void()> &leave);

    // Clicks an element of a web page where the page shows it, with a mouse
    // click through the window as the window system delivers one, and reads
    // the element back from the page. The page counts the clicks that reach
    // the element: a click that never arrived (sent before the page took
    // input, or onto a place the element had left) is sent again, while one
    // still on its way is waited for. A question the page never answered is
    // asked again. A check box is done once checked, anything else once a
    // click arrived.
    class PageClick
    {
    public:
        explicit PageClick(const QString &elementId);
        // Empty once done, else what is awaited; call at every poll.
        QString poll(QWidget *window, QWebEngineView *view);

    private:
        struct State;
        QString m_elementId;
        std::shared_ptr<State> m_state;
    };
};
