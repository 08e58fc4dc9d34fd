/*
 * Finds the client's live widgets for the journey steps and presses them. Lookups start from the
 * main window or the application's top-level windows on each call and give null, false or a text
 * naming what is missing, so a caller can simply ask again in its next poll. Clicks on Qt buttons
 * are queued for the event loop. Clicks inside a web page go through PageClick, which asks the
 * page by script where an element is and then sends a mouse click to the window.
 */
#include "tests/e2e/KXJourneyWidgets.h"

#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/conversation/ChatSession.h"
#include "business/shell/CTRVMainWindow.h"
#include "business/shell/TRVStart.h"
#include "business/widgets/QIconMenuButton.h"
#include "ui/CKXChatView.h"
#include "ui/CKXChatViewItem.h"
#include "ui/CKXListItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest/QTest>

CTRVMainWindow *KXJourneyWidgets::mainWindow()
{
    return qobject_cast<CTRVMainWindow *>(TRV::getMainWindow());
}

QWidget *KXJourneyWidgets::shownMain()
{
    return mainWindow();
}

CMsgChatPage *KXJourneyWidgets::chatPage()
{
    CTRVMainWindow *main = mainWindow();
    return main ? main->findChild<CMsgChatPage *>() : nullptr;
}

QAbstractButton *KXJourneyWidgets::mainTitleButton(const QString &name)
{
    CTRVMainWindow *main = mainWindow();
    for (QAbstractButton *button : main ? main->findChildren<QAbstractButton *>(name) : QList<QAbstractButton *>()) {
        // A separate window parented to the main window is also searched by findChildren(), so
        // buttons that live in such a window are passed over.
        if (button->window() == main && button->isVisible())
            return button;
    }
    return nullptr;
}

QWidget *KXJourneyWidgets::toolsWindow()
{
    CTRVMainWindow *main = mainWindow();
    return main ? main->getToolsetWnd() : nullptr;
}

void KXJourneyWidgets::clickLater(QAbstractButton *button)
{
    // The click runs from the event loop after the caller has returned, so a handler that opens a
    // modal dialog does not block the poll that asked for it. The button is also the timer's
    // context: if it is destroyed first, the click is dropped.
    if (button)
        QTimer::singleShot(0, button, &QAbstractButton::click);
}

void KXJourneyWidgets::clickMenu(const QString &key)
{
    if (CTRVMainWindow *main = mainWindow())
        clickLater(main->menuButton(key));
}

// True means that the list has a visible row for the session, not that its view is already shown;
// shownChat() tells that. A row that is already current is not clicked again.
bool KXJourneyWidgets::openSession(const QString &id)
{
    CMsgChatPage *page = chatPage();
    CKXListItem *row = page ? page->chatList()->findSessionItem(id) : nullptr;
    if (!row || row->isHidden())
        return false;
    if (page->chatList()->currentListItem() != row)
        page->chatList()->OnItemClicked(row);
    return true;
}

CMsgChatView *KXJourneyWidgets::shownChat(const QString &id)
{
    CMsgChatPage *page = chatPage();
    auto *view = page ? qobject_cast<CMsgChatView *>(page->stack()->currentWidget()) : nullptr;
    return view && view->isVisible() && view->sessionId() == id ? view : nullptr;
}

// Opens the conversation itself if another is shown, and may be called in each poll. An empty
// result means that shownChat(id) is not null at that moment, and callers rely on this.
QString KXJourneyWidgets::awaitChat(const QString &id)
{
    if (!chatPage() || !chatPage()->isVisible())
        return QStringLiteral("the message page");
    if (!shownChat(id)) {
        openSession(id);
        return QStringLiteral("the conversation %1 to open").arg(id);
    }
    // The header names who the conversation is with.
    for (const char *name : {"labelTitle", "labelOrgan1", "labelNick1"}) {
        // One visible label with some text is enough; which of the three is filled does not
        // matter.
        auto *label = shownChat(id)->findChild<QLabel *>(QLatin1String(name));
        if (label && label->isVisible() && !label->text().trimmed().isEmpty())
            return QString();
    }
    return QStringLiteral("a name in the conversation's header");
}

// Returns the top-level window, either because it is of the class itself or because it holds a
// visible child of it. A caller that needs the class must therefore cast the result.
QWidget *KXJourneyWidgets::shownWindowOf(const char *className)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->inherits(className))
            return window;
        // The main window's children are not searched, so a widget of the class embedded there
        // does not count as a window.
        if (window == mainWindow())
            continue;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->inherits(className) && child->isVisible())
                return window;
        }
    }
    return nullptr;
}

void KXJourneyWidgets::closeWindowOf(const char *className)
{
    if (QWidget *window = shownWindowOf(className))
        window->close();
}

void KXJourneyWidgets::hideTools()
{
    if (QWidget *tools = toolsWindow())
        clickLater(tools->findChild<QAbstractButton *>(QStringLiteral("pushButtonWebToolsHide")));
}

int KXJourneyWidgets::messageCount(const QString &id)
{
    ChatSession *session = ChatSession::getSession(id);
    // -1 tells an unknown session from one with 0 messages.
    return session ? session->getSortedMessages().size() : -1;
}

// The view must not be null. The text replaces what was in the box and is set before the click is
// queued, so the send button acts on the new text.
void KXJourneyWidgets::typeAndSend(CMsgChatView *view, const QString &text)
{
    QWidget *edit = view->findChild<QWidget *>(QStringLiteral("textEditSendMsg"));
    if (auto *rich = qobject_cast<QTextEdit *>(edit))
        rich->setPlainText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(edit))
        plain->setPlainText(text);
    clickLater(view->findChild<QAbstractButton *>(QStringLiteral("pushButtonSendMsg")));
}

bool KXJourneyWidgets::transcriptShows(const QString &id, const QString &messageId)
{
    return transcriptRow(id, messageId) >= 0;
}

int KXJourneyWidgets::transcriptRow(const QString &id, const QString &messageId)
{
    CMsgChatView *chat = shownChat(id);
    const auto *view = chat ? chat->findChild<CKXChatView *>(QStringLiteral("graphicsViewChat")) : nullptr;
    for (int i = 0; view && i < view->getCount(); ++i) {
        if (view->getItem(i) && view->getItem(i)->getMsgID() == messageId)
            return i;
    }
    return -1;
}

QWidget *KXJourneyWidgets::messageBox(const QString &words)
{
    // A box made with a parent is found among that window's children.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QLabel *text : window->findChildren<QLabel *>(QStringLiteral("msgBox_text"))) {
            // The label's own window is returned, which may be a dialog parented to the window
            // being searched.
            if (text->isVisible() && text->text().contains(words))
                return text->window();
        }
    }
    return nullptr;
}

// True means that the click was queued. The box is still open then, so a caller that needs it
// closed has to check messageBox() again.
bool KXJourneyWidgets::answerMessageBox(const QString &words, const QString &buttonName)
{
    QWidget *box = messageBox(words);
    auto *button = box ? box->findChild<QAbstractButton *>(buttonName) : nullptr;
    if (!button || !button->isVisible())
        return false;
    clickLater(button);
    return true;
}

// The press happens while the step looks for its window: the conversation is opened, the button is
// pressed once, and later calls wait for a window of the class to appear.
KXJourneyWidgets::Step KXJourneyWidgets::buttonStep(const QString &name, const QString &sessionId,
                                                    const QStringList &buttonPath, const char *windowClass,
                                                    const std::function<void()> &leave)
{
    auto pressed = std::make_shared<bool>(false);
    // The captures are copies, but for windowClass that copies just the pointer, so the string
    // must outlive the step, as a literal does.
    return {name, nullptr,
            [=]() -> QWidget * {
                if (QWidget *window = shownWindowOf(windowClass))
                    return window;
                if (*pressed)
                    return nullptr;
                CMsgChatView *view = shownChat(sessionId);
                if (!view) {
                    openSession(sessionId);
                    return nullptr;
                }
                // Each name is looked up inside the widget found for the one before, so a name
                // need only be unique within its parent. One missing link makes the result null
                // and the lookup is tried again on the next call.
                QWidget *inside = view;
                for (const QString &object : buttonPath)
                    inside = inside ? inside->findChild<QWidget *>(object) : nullptr;
                if (auto *button = qobject_cast<QAbstractButton *>(inside); button && button->isVisible()) {
                    *pressed = true;
                    clickLater(button);
                }
                return nullptr;
            },
            nullptr, leave};
}

// Shared with the script callback, which may run after the poll, or even the PageClick, is gone.
struct KXJourneyWidgets::PageClick::State
{
    bool asked = false;
    int unanswered = 0;   // polls since the question went out
    int clicksSent = 0;
    int staleAnswers = 0; // answers since the last click that do not count it yet
    bool done = false;
};

KXJourneyWidgets::PageClick::PageClick(const QString &elementId)
    : m_elementId(elementId)
    , m_state(std::make_shared<State>())
{
}

// Keeps one question open at a time. The click is made in the callback and confirmed by a later
// answer, so at least two answers are needed unless a checkbox is already ticked.
QString KXJourneyWidgets::PageClick::poll(QWidget *window, QWebEngineView *view)
{
    // In turns of the probe's polling.
    constexpr int kClickArrivalPolls = 20;
    constexpr int kAnswerPolls = 50;
    const std::shared_ptr<State> state = m_state;
    if (state->done)
        return QString();
    if (!window || !view)
        return QStringLiteral("the page's view");
    // After a question goes out, 49 polls wait for its answer; the 50th gives up on it and asks
    // again, for instance when the page was reloaded.
    if (state->asked && ++state->unanswered < kAnswerPolls)
        return QStringLiteral("the page's answer");
    state->asked = true;
    state->unanswered = 0;
    // The callback runs later, when either widget may have been deleted; these pointers then turn
    // null.
    QPointer<QWebEngineView> guard(view);
    QPointer<QWidget> windowGuard(window);
    // The element's centre, whether it is done and the clicks it received.
    const QString question = QStringLiteral(
            "(function(){var b=document.getElementById('%1');if(!b)return null;"
            "if(b.kxClicks===undefined){b.kxClicks=0;b.addEventListener('click',function(){b.kxClicks++;});}"
            "var r=b.getBoundingClientRect();"
            "return [r.left+r.width/2,r.top+r.height/2,b.type==='checkbox'?b.checked:b.kxClicks>0,b.kxClicks];})()")
                                     .arg(m_elementId);
    view->page()->runJavaScript(question, [state, guard, windowGuard](const QVariant &result) {
        const QVariantList answer = result.toList();
        state->asked = false;
        // An element that is not on the page yet gives null, thus an empty list, and the next poll
        // asks again.
        if (!guard || !windowGuard || answer.size() != 4)
            return;
        // For a checkbox this is its ticked state, so a box that is already ticked is not clicked
        // and cleared again. For other elements it means at least one click was received.
        state->done = answer.at(2).toBool();
        const int received = answer.at(3).toInt();
        if (state->done)
            return;
        // With 1 click sent and 0 received, 19 answers are let pass and the 20th clicks again.
        // With 1 received but the box still not ticked, the click is repeated at once and
        // clicksSent becomes 2.
        if (received < state->clicksSent && ++state->staleAnswers < kClickArrivalPolls)
            return;
        state->staleAnswers = 0;
        state->clicksSent = received + 1;
        // The script's position is relative to the web view, while the click is sent to the
        // window, so it has to be mapped.
        const QPoint at = guard->mapTo(windowGuard, QPoint(answer.at(0).toInt(), answer.at(1).toInt()));
        QTest::mouseClick(windowGuard->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    });
    return state->clicksSent == 0 ? QStringLiteral("the place of %1 on the page").arg(m_elementId)
                                  : QStringLiteral("%1 done after the click").arg(m_elementId);
}
