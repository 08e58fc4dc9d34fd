/*
 * Builds the list of user interface steps for an end-to-end run of the client and hands it to a
 * KXJourneyProbe. startIfAsked does nothing unless KX_JOURNEY_OUT is set; otherwise it fills Data
 * from the environment and steps() picks the list for the asked part of the run. A step carries
 * its name, an action that opens something, a lookup of the window, a pending function that names
 * what is still awaited (empty when done) and an action that closes it. Pending functions and
 * lookups may also act, so their progress lives in shared state. The steps share one running
 * client, so their order matters.
 */
#include "tests/e2e/KXClientJourney.h"

#include "business/cef3/KXBrowserFrame.h"
#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/conversation/ChatSession.h"
#include "business/imaging/QtScreenshot.h"
#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/shell/CTRVMainWindow.h"
#include "business/shell/TRVStart.h"
#include "business/widgets/QIconMenuButton.h"
#include "tests/e2e/KXJourneyChatSteps.h"
#include "tests/e2e/KXJourneyRestartSteps.h"
#include "tests/e2e/KXJourneyRoomSteps.h"
#include "tests/e2e/KXJourneyWidgets.h"
#include "tests/e2e/KXJourneyWindowSteps.h"
#include "tests/e2e/KXOpenedFiles.h"
#include "ui/CKXListItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>

namespace {

using Step = KXJourneyProbe::Step;
using W = KXJourneyWidgets;

// The same key clicks the menu entry in steps() and finds the button whose number readUnread
// compares, so both must mean the same entry.
const QString kMessagesKey = QStringLiteral("mmMsg");
const QString kContactsKey = QStringLiteral("mmFriends");
const QString kMineKey = QStringLiteral("mmMine");
const QString kText = QStringLiteral("样品已寄出，请查收");
// The person the choose-people step clicks, by the check box of the page.
const QString kPersonBox = QStringLiteral("user-u20488");

// Sends a text and a picture once, then waits until the conversation has grown by two messages.
// With 5 messages before, the step is done at 7 or more; at 6 it still reports the text and the
// picture as awaited.
Step chatStep(const KXClientJourney::Data &data)
{
    // What the step has done so far, shared by its functions.
    struct State
    {
        // Read only after sent is true, by which time the real count has replaced the -1.
        int before = -1;
        bool sent = false;
    };
    // The pending function outlives this call and its by-value captures are const, so what it has
    // to remember between calls sits behind a shared pointer.
    auto state = std::make_shared<State>();
    return {QStringLiteral("chat"), [id = data.chat] { W::openSession(id); }, W::shownMain,
            [state, id = data.chat, picture = data.picture]() -> QString {
                const QString awaited = W::awaitChat(id);
                if (!awaited.isEmpty())
                    return awaited;
                CMsgChatView *view = W::shownChat(id);
                if (!state->sent) {
                    // Set before anything is sent, so that a later call goes on to the count
                    // instead of sending again.
                    state->sent = true;
                    // Must be taken before the text goes out: a count that already held the text
                    // could rise by only one more, and the step would never be done.
                    state->before = W::messageCount(id);
                    W::typeAndSend(view, kText);
                    // The picture is sent from the event loop, after this function has returned.
                    // The view is the timer's context, so the call is dropped if the view is
                    // destroyed first.
                    QTimer::singleShot(0, view, [view, picture] { view->sendPicture(picture); });
                    return QStringLiteral("the text and the picture sent");
                }
                if (W::messageCount(id) < state->before + 2)
                    return QStringLiteral("the text and the picture in the conversation (%1 messages, %2 before)")
                            .arg(W::messageCount(id))
                            .arg(state->before);
                return QString();
            },
            nullptr};
}

// Opens the room and waits until its member panel lists somebody. The pending function works in
// stages: the chat, then the panel, then the tree's content; it starts from the top on each call
// and names the first stage not yet reached.
Step roomStep(const KXClientJourney::Data &data)
{
    return {QStringLiteral("room"), [id = data.room] { W::openSession(id); }, W::shownMain, [id = data.room]() -> QString {
                const QString awaited = W::awaitChat(id);
                if (!awaited.isEmpty())
                    return awaited;
                QWidget *panel = W::shownChat(id)->findChild<QWidget *>(QStringLiteral("widgetChatRoom"));
                if (!panel || !panel->isVisible()) {
                    // Requested on each call that finds the panel missing or hidden; the panel
                    // itself is looked at again on the next call.
                    W::clickLater(W::shownChat(id)->findChild<QAbstractButton *>(QStringLiteral("pushButtonChatMember")));
                    return QStringLiteral("the member panel");
                }
                auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("treeWidgetChatMemberList"));
                // Members are expected one level down, under the first top-level item. A tree that
                // has only its top-level items so far does not end the step.
                if (!tree || tree->topLevelItemCount() == 0 || tree->topLevelItem(0)->childCount() == 0)
                    return QStringLiteral("members in the member panel");
                return QString();
            },
            nullptr};
}

// Clicks the person's check box on the page (see KXJourneyWidgets::PageClick)
// and leaves the dialog without choosing.
Step choosePeopleStep(const KXClientJourney::Data &data)
{
    // Made once, outside the pending function, so that successive polls work on the same click and
    // not on a new one each time.
    auto box = std::make_shared<W::PageClick>(kPersonBox);
    const auto dialog = [] { return W::shownWindowOf("SelectUsersDlg"); };
    Step step = W::buttonStep(QStringLiteral("choose-people"), data.room,
                              {QStringLiteral("widgetChatRoom"), QStringLiteral("pushButtonAdd")}, "SelectUsersDlg",
                              [dialog] {
                                  if (auto *window = qobject_cast<QDialog *>(dialog()))
                                      window->reject();
                              });
    // Replaces whatever pending function buttonStep has set; the step is now done when the click
    // on the page reports nothing more to wait for.
    step.pending = [box, dialog]() -> QString {
        QWidget *window = dialog();
        return box->poll(window, window->findChild<QWebEngineView *>());
    };
    return step;
}

Step historyStep(const KXClientJourney::Data &data)
{
    return W::buttonStep(QStringLiteral("history"), data.room, {QStringLiteral("pushButtonMsgRecord")}, "CHistoryRecord",
                      [] { W::closeWindowOf("CHistoryRecord"); });
}

// Gives null for a page that is not made yet as well as for a hidden one, so callers can treat
// both as not there.
CFriendsInfoPage *contactsPage()
{
    CTRVMainWindow *main = W::mainWindow();
    auto *page = main ? main->findChild<CFriendsInfoPage *>() : nullptr;
    return page && page->isVisible() ? page : nullptr;
}

// Shows a company's details and brings its trade-records tab to the front. It relies on the
// contacts step before it: the open action does nothing while the contacts page is hidden, and the
// pending function does not ask for the details again, it would just go on waiting for them.
Step contactDetailsStep(const KXClientJourney::Data &data)
{
    return {QStringLiteral("contact-details"),
            [organ = data.organId] {
                // The method is called by its name, so renaming it or changing its two int
                // arguments shows up only at run time, as details that never appear.
                if (CFriendsInfoPage *page = contactsPage())
                    QMetaObject::invokeMethod(page, "onShowOrganPage", Q_ARG(int, -1), Q_ARG(int, organ));
            },
            W::shownMain,
            []() -> QString {
                CFriendsInfoPage *page = contactsPage();
                QWidget *organ = page ? page->organPage() : nullptr;
                if (!organ || !organ->isVisible())
                    return QStringLiteral("the company's details");
                // The details of a company and of a person have tabs of their own.
                for (QTabWidget *tabs : organ->findChildren<QTabWidget *>()) {
                    // Tab widgets that are not shown are passed over, so a tab with the same title
                    // in a hidden one cannot end the step.
                    if (!tabs->isVisible())
                        continue;
                    for (int i = 0; i < tabs->count(); ++i) {
                        if (tabs->tabText(i) != QStringLiteral("交易记录"))
                            continue;
                        // Switching the tab and checking its page are split over two calls. The
                        // first selects the tab and reports it as awaited; the next finds it
                        // current and looks for the browser frame in it.
                        if (tabs->currentIndex() != i) {
                            tabs->setCurrentIndex(i);
                            return QStringLiteral("the trade-records tab");
                        }
                        auto *records = tabs->currentWidget()->findChild<KXBrowserFrame *>();
                        return records && records->isVisible() ? QString() : QStringLiteral("the trade records' page");
                    }
                }
                return QStringLiteral("a trade-records tab");
            },
            nullptr};
}

// Null when no popup is open and also when the open popup is not a menu.
QMenu *shownMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void openSettingsMenu()
{
    if (CTRVMainWindow *main = W::mainWindow())
        W::clickLater(main->findChild<QAbstractButton *>(QStringLiteral("pushButtonLogout")));
}

// Reaches the about window through the settings menu. The window lookup drives the choice: while a
// menu is open it queues the choice of the entry and returns null, and once the menu is gone it
// looks for the window itself.
Step aboutStep()
{
    return {QStringLiteral("about"), openSettingsMenu,
            []() -> QWidget * {
                if (QMenu *menu = shownMenu()) {
                    for (QAction *action : menu->actions()) {
                        if (action->text() == QStringLiteral("关于")) {
                            // Chosen with the keyboard, from the event loop:
                            // the menu's own loop then ends.
                            QTimer::singleShot(0, menu, [menu, action] {
                                // Return triggers the active action, so the entry has to be made
                                // active first.
                                menu->setActiveAction(action);
                                QTest::keyClick(menu, Qt::Key_Return);
                            });
                        }
                    }
                    return nullptr;
                }
                return W::shownWindowOf("CTRVAboutWnd");
            },
            nullptr,
            [] {
                if (auto *window = qobject_cast<QDialog *>(W::shownWindowOf("CTRVAboutWnd")))
                    window->reject();
            }};
}

// Makes one step for each asked notice type. Type 200, for example, gives the step notices-200,
// which opens the session pushSession_200 and waits until the view for 200 is the stack's current
// page.
QList<Step> noticeSteps(const KXClientJourney::Data &data)
{
    QList<Step> steps;
    for (int type : data.noticeTypes) {
        const QString id = QStringLiteral("pushSession_%1").arg(type);
        steps.append({QStringLiteral("notices-%1").arg(type), [id] { W::openSession(id); }, W::shownMain,
                      [id, type]() -> QString {
                          CMsgChatPage *page = W::chatPage();
                          if (!page || !page->isVisible())
                              return QStringLiteral("the message page");
                          QWidget *view = page->noticeView(type);
                          // That the view exists is not enough, the stack must also be showing it.
                          // Until then each call opens the session again.
                          if (!view || page->stack()->currentWidget() != view) {
                              W::openSession(id);
                              return QStringLiteral("the notice view of %1").arg(id);
                          }
                          return QString();
                      },
                      nullptr});
    }
    return steps;
}

// The business groups' announcement card of the notice view, while shown.
BusiGroupMsgItemWidget *announcementCard()
{
    CMsgChatPage *page = W::chatPage();
    // The type here must match the session pushSession_200 that announcementSteps opens. Without a
    // page or a view the loop below runs over an empty list and the result is null.
    QWidget *view = page ? page->noticeView(200) : nullptr;
    for (auto *card : view ? view->findChildren<BusiGroupMsgItemWidget *>() : QList<BusiGroupMsgItemWidget *>()) {
        if (card->isVisible() && card->getNotice().busiType == QLatin1String("8006"))
            return card;
    }
    return nullptr;
}

// The group announcement is opened from its card and read; then neither
// its card nor the 生意群消息 conversation counts it as unread.
QList<Step> announcementSteps()
{
    const QString id = QStringLiteral("pushSession_200");
    // Set at the first click on the card's button. Before it the lookup searches for the card,
    // after it for the dialog, so later calls neither click again nor take the dialog for open too
    // early.
    auto clicked = std::make_shared<bool>(false);
    Step open{QStringLiteral("announcement"), [id] { W::openSession(id); },
              [clicked]() -> QWidget * {
                  if (!*clicked) {
                      BusiGroupMsgItemWidget *card = announcementCard();
                      auto *detail = card ? card->findChild<QAbstractButton *>(QStringLiteral("pushButtonDetail")) : nullptr;
                      if (detail && detail->isVisible()) {
                          *clicked = true;
                          W::clickLater(detail);
                      }
                      return nullptr;
                  }
                  return W::shownWindowOf("BusiGroupDlg");
              },
              nullptr, [] {
                  if (auto *dialog = qobject_cast<QDialog *>(W::shownWindowOf("BusiGroupDlg")))
                      dialog->reject();
              }};
    // Has to follow the step that opens the card, because it checks what reading has changed: the
    // session's count must be 0 and the card's dot hidden. A session that cannot be found counts
    // as not done, not as read.
    Step read{QStringLiteral("announcement-read"), [id] { W::openSession(id); }, W::shownMain,
              [id]() -> QString {
                  ChatSession *session = ChatSession::getSession(id);
                  if (!session || session->getInc() != 0)
                      return QStringLiteral("no unread notice left in %1").arg(id);
                  BusiGroupMsgItemWidget *card = announcementCard();
                  const auto *dot = card ? card->findChild<QWidget *>(QStringLiteral("labelUnread")) : nullptr;
                  // A card without a dot label passes as read, but a missing card does not;
                  // otherwise a view still without its cards would end the step.
                  if (!card || (dot && dot->isVisible()))
                      return QStringLiteral("the announcement's card without its unread dot");
                  return QString();
              },
              nullptr};
    return {open, read};
}

// The details of a trade notice open in the tools window.
Step noticeDetailsStep()
{
    // Works like the flag of the announcement step: the lookup clicks one card's button, then only
    // waits for the tools window.
    auto clicked = std::make_shared<bool>(false);
    return {QStringLiteral("notice-details"), [] { W::openSession(QStringLiteral("pushSession_100")); },
            [clicked]() -> QWidget * {
                if (!*clicked) {
                    CMsgChatPage *page = W::chatPage();
                    QWidget *view = page ? page->noticeView(100) : nullptr;
                    for (QWidget *card : view ? view->findChildren<QWidget *>(QStringLiteral("DealMsgItemWidget"))
                                              : QList<QWidget *>()) {
                        auto *detail = card->findChild<QAbstractButton *>(QStringLiteral("pushButtonDetail"));
                        // Both the card and its button must be shown. The break keeps it to the
                        // first such card, so just one set of details is opened.
                        if (card->isVisible() && detail && detail->isVisible()) {
                            *clicked = true;
                            W::clickLater(detail);
                            break;
                        }
                    }
                    return nullptr;
                }
                return W::toolsWindow();
            },
            nullptr, W::hideTools};
}

Step captureStep(const KXClientJourney::Data &data)
{
    return W::buttonStep(QStringLiteral("capture"), data.chat, {QStringLiteral("pushButtonCap")}, "QtScreenshot", [] {
        if (QtScreenshot *overlay = QtScreenshot::running()) {
            // Sent straight to the overlay, so closing it does not depend on which window has the
            // keyboard focus. sendEvent delivers the event before it returns and does not take
            // ownership, which is why it can live on the stack.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(overlay, &escape);
        }
    });
}

} // namespace

// The entry point. It reads the whole environment once, so later changes to the variables do not
// reach the steps, which hold copies of their values.
void KXClientJourney::startIfAsked(QObject *parent)
{
    const QString out = qEnvironmentVariable("KX_JOURNEY_OUT");
    if (out.isEmpty())
        return;
    KXJourneyProbe::Settings settings;
    settings.outFile = out;
    settings.goFile = qEnvironmentVariable("KX_JOURNEY_GO");
    settings.screensDir = qEnvironmentVariable("KX_JOURNEY_SCREENS");
    // An unset or non-numeric variable reads as 0, which leaves the default of the settings in
    // place.
    if (const int first = qEnvironmentVariableIntValue("KX_JOURNEY_FIRST_PICTURE"); first > 0)
        settings.firstPicture = first;
    Data data;
    // An unset or unknown name leaves data.part at its default.
    const QString part = qEnvironmentVariable("KX_JOURNEY_PART");
    if (part == QLatin1String("before-restart"))
        data.part = Part::BeforeRestart;
    else if (part == QLatin1String("after-restart"))
        data.part = Part::AfterRestart;
    else if (part == QLatin1String("after-sandbox-restart"))
        data.part = Part::AfterSandboxRestart;
    data.kept = qEnvironmentVariable("KX_JOURNEY_KEPT");
    data.roomMemberId = qEnvironmentVariable("KX_JOURNEY_ROOM_MEMBER");
    data.remembered = qEnvironmentVariable("KX_JOURNEY_REMEMBERED");
    data.chat = qEnvironmentVariable("KX_JOURNEY_CHAT");
    data.room = qEnvironmentVariable("KX_JOURNEY_ROOM");
    data.organId = qEnvironmentVariableIntValue("KX_JOURNEY_ORGAN");
    data.toolsMenu = qEnvironmentVariable("KX_JOURNEY_TOOLS");
    data.reopenMenu = qEnvironmentVariable("KX_JOURNEY_REOPEN");
    data.picture = qEnvironmentVariable("KX_JOURNEY_PICTURE");
    data.file = qEnvironmentVariable("KX_JOURNEY_FILE");
    data.searchWord = qEnvironmentVariable("KX_JOURNEY_SEARCH");
    const QString member = qEnvironmentVariable("KX_JOURNEY_MEMBER");
    // The variable has the form id:name and is cut at the first colon only, so a name may contain
    // colons: u7:A:B gives the id u7 and the name A:B. Without a colon the whole text is the id
    // and the name is empty.
    data.memberId = member.section(QLatin1Char(':'), 0, 0);
    data.memberName = member.section(QLatin1Char(':'), 1);
    data.leftRoomText = qEnvironmentVariable("KX_JOURNEY_LEFT_TEXT");
    data.writtenText = qEnvironmentVariable("KX_JOURNEY_WRITTEN_TEXT");
    data.pairText = qEnvironmentVariable("KX_JOURNEY_PAIR_TEXT");
    data.pairReply = qEnvironmentVariable("KX_JOURNEY_PAIR_REPLY");
    // Split at line breaks, so each earlier message may contain commas but must fit on one line.
    // Empty lines are dropped.
    data.pairEarlier = qEnvironmentVariable("KX_JOURNEY_PAIR_EARLIER").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Anything that is not a number becomes 0, and steps() then leaves out the step with the
    // stopped API.
    data.apiPid = qEnvironmentVariable("KX_JOURNEY_API_PID").toLongLong();
    data.stoppedChat = qEnvironmentVariable("KX_JOURNEY_STOPPED_CHAT");
    data.stoppedStored = qEnvironmentVariable("KX_JOURNEY_STOPPED_STORED").split(QLatin1Char(','), Qt::SkipEmptyParts);
    data.stoppedRead = qEnvironmentVariable("KX_JOURNEY_STOPPED_READ").split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The value 100,200 gives the types 100 and 200, in that order, which is also the order of the
    // notice steps. An entry that is no number becomes type 0.
    for (const QString &type : qEnvironmentVariable("KX_JOURNEY_NOTICES").split(QLatin1Char(','), Qt::SkipEmptyParts))
        data.noticeTypes.append(type.toInt());
    // Before any step: the client may open a file at any of them.
    KXOpenedFiles::install(parent);
    auto *probe = new KXJourneyProbe(settings, steps(data), parent);
    probe->setUnreadReader(&KXClientJourney::readUnread);
}

// Reads the two numbers that should agree: the one on the messages button goes to shown, the total
// over the conversations to sum. With unread counts of 2 and 3 in the list and 1 in the service
// item, sum is 6.
bool KXClientJourney::readUnread(int *shown, int *sum)
{
    CTRVMainWindow *main = W::mainWindow();
    CMsgChatPage *page = W::chatPage();
    QIconMenuButton *button = main ? main->menuButton(kMessagesKey) : nullptr;
    // Returning here leaves both results unwritten, so a caller must not use them after false.
    if (!button || !page)
        return false;
    *shown = button->msgNum();
    *sum = 0;
    for (CKXListItem *row : page->chatList()->sessionItems()) {
        // A hidden row adds nothing, as does a row whose session does not exist.
        ChatSession *session = row->isHidden() ? nullptr : ChatSession::getSession(row->getSessionID());
        if (session)
            *sum += int(session->getInc());
    }
    // The service item is fetched apart from the session rows and adds its count too; it may be
    // absent.
    if (CKXListItem *service = page->chatList()->getServiceItem()) {
        if (ChatSession *session = ChatSession::getSession(service->getSessionID()))
            *sum += int(session->getInc());
    }
    return true;
}

// Puts the steps together for the asked part. The parts before the restart and after the sandbox
// restart return short lists of their own; the part after the restart adds its checks and then
// goes on with the full journey. Optional steps are left out when the value they need is empty.
QList<KXJourneyProbe::Step> KXClientJourney::steps(const Data &data)
{
    QList<Step> steps;
    // Comes first in each part of the run, because the steps after it work on conversations and
    // need the message page shown and its list filled.
    steps.append({QStringLiteral("messages"), [] { W::clickMenu(kMessagesKey); }, W::shownMain,
                  []() -> QString {
                      CMsgChatPage *page = W::chatPage();
                      if (!page || !page->isVisible())
                          return QStringLiteral("the message page");
                      return page->chatList()->sessionItems().isEmpty() ? QStringLiteral("conversations in the list")
                                                                        : QString();
                  },
                  nullptr});
    if (data.part == Part::BeforeRestart) {
        if (!data.pairText.isEmpty())
            steps.append(KXJourneyChatSteps::bothWays(QStringLiteral("one-to-one"), data.chat, data.pairText,
                                                      data.pairReply));
        steps.append(KXJourneyRestartSteps::pin(data.chat));
        steps.append(KXJourneyRestartSteps::remember(data.remembered, data.chat, data.noticeTypes));
        // Must stay last in this part, as no step can run in a client that has quit.
        steps.append(KXJourneyRestartSteps::quit());
        return steps;
    }
    if (data.part == Part::AfterSandboxRestart) {
        steps.append(KXJourneyRestartSteps::restored(data.kept, QStringLiteral("after-sandbox-restart")));
        // What another member writes into the made room arrives before this
        // run first opens that room.
        if (!data.writtenText.isEmpty()) {
            steps.append(KXJourneyRestartSteps::roomsWritten(QStringLiteral("rooms-written"), data.kept, data.room,
                                                             data.writtenText));
            steps.append(KXJourneyRestartSteps::writtenRoomOpened(data.kept, data.writtenText));
        }
        steps.append(KXJourneyRoomSteps::roomKept(data.kept));
        steps.append(KXJourneyRoomSteps::joinOffered(data.room, data.leftRoomText));
        return steps;
    }
    // Unlike the two parts above this one does not return: its checks go ahead of the common
    // steps, since chatStep and those after it open conversations and add messages.
    if (data.part == Part::AfterRestart) {
        steps.append(KXJourneyRestartSteps::restored(data.remembered));
        if (!data.pairText.isEmpty())
            steps.append(KXJourneyChatSteps::bothWays(QStringLiteral("one-to-one-after-restart"), data.chat,
                                                      data.pairText, data.pairReply, data.pairEarlier));
        // A chat not opened yet in this start: its history has not been read.
        if (data.apiPid > 0 && !data.stoppedChat.isEmpty())
            steps.append(KXJourneyChatSteps::historyWhileApiStopped(data.apiPid, data.stoppedChat,
                                                                    data.stoppedStored, data.stoppedRead));
    }
    steps.append(chatStep(data));
    steps.append(roomStep(data));
    steps.append(choosePeopleStep(data));
    if (!data.memberId.isEmpty())
        steps.append(KXJourneyRoomSteps::addMember(data.room, data.memberId, data.memberName));
    steps.append(historyStep(data));
    if (!data.searchWord.isEmpty())
        steps.append(KXJourneyWindowSteps::historySearch(data.room, data.searchWord));
    // Must stay ahead of the contact details, which can only be asked for while this page is
    // shown.
    steps.append({QStringLiteral("contacts"), [] { W::clickMenu(kContactsKey); }, W::shownMain,
                  [] { return contactsPage() ? QString() : QStringLiteral("the contacts page"); }, nullptr});
    steps.append(contactDetailsStep(data));
    steps.append({QStringLiteral("tools"),
                  [code = data.toolsMenu] {
                      if (CTRVMainWindow *main = W::mainWindow())
                          W::clickLater(main->findChild<QAbstractButton *>(code));
                  },
                  W::toolsWindow, nullptr, W::hideTools});
    if (!data.reopenMenu.isEmpty())
        steps.append(KXJourneyWindowSteps::toolsReopen(data.toolsMenu, data.reopenMenu));
    steps.append({QStringLiteral("mine"), [] { W::clickMenu(kMineKey); }, W::shownMain,
                  [] {
                      QWidget *mine = W::mainWindow()->findChild<QWidget *>(QStringLiteral("pageMinePage"));
                      return mine && mine->isVisible() ? QString() : QStringLiteral("the mine page");
                  },
                  nullptr});
    // The menu itself is the window of this step, and closing it at the end lets the about step
    // open it afresh.
    steps.append({QStringLiteral("settings-menu"), openSettingsMenu, [] { return static_cast<QWidget *>(shownMenu()); },
                  nullptr, [] {
                      if (QMenu *menu = shownMenu())
                          menu->close();
                  }});
    steps.append(aboutStep());
    // The mine page was the last one chosen from the menu, and the notice steps wait for a visible
    // message page, so the journey goes back to it here.
    steps.append({QStringLiteral("messages-again"), [] { W::clickMenu(kMessagesKey); }, W::shownMain,
                  [] { return W::chatPage() && W::chatPage()->isVisible() ? QString() : QStringLiteral("the message page"); },
                  nullptr});
    steps.append(noticeSteps(data));
    // Added only when type 200 is among the asked types, since the card is looked for in that
    // type's view.
    if (data.noticeTypes.contains(200))
        steps.append(announcementSteps());
    steps.append(noticeDetailsStep());
    steps.append(captureStep(data));
    if (!data.file.isEmpty())
        steps.append(KXJourneyWindowSteps::openSentFile(data.chat, data.file));
    // Has to come before the steps below that are given the kept name, because this one makes the
    // room.
    if (!data.kept.isEmpty())
        steps.append(KXJourneyRoomSteps::makeRoom(data.chat, data.roomMemberId, data.kept));
    // Last: the room is gone for the steps after these.
    if (!data.leftRoomText.isEmpty()) {
        // Leaving must come before sendAfterLeave, which tries the same room again, and after the
        // steps above that use data.room.
        steps.append(KXJourneyRoomSteps::leave(data.room));
        steps.append(KXJourneyRoomSteps::sendAfterLeave(data.room, data.leftRoomText));
        // Needs the room made above as well as the one just left, so it is skipped unless both
        // texts are given.
        if (!data.writtenText.isEmpty() && !data.kept.isEmpty())
            steps.append(KXJourneyRestartSteps::roomsWritten(QStringLiteral("written-after-leave"), data.kept,
                                                             data.room, data.writtenText));
    }
    // Stays at the end so that it sees the conversation rows as the whole journey leaves them. The
    // part after the sandbox restart passes the same kept value to its restored step.
    if (!data.kept.isEmpty())
        steps.append(KXJourneyRestartSteps::rememberRows(data.kept));
    return steps;
}
