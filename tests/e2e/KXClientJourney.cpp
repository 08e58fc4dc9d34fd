#include "tests/e2e/KXClientJourney.h"

#include "business/cef3/KXBrowserFrame.h"
#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/conversation/ChatSession.h"
#include "business/imaging/QtScreenshot.h"
#include "business/shell/CTRVMainWindow.h"
#include "business/shell/TRVStart.h"
#include "business/widgets/QIconMenuButton.h"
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

const QString kMessagesKey = QStringLiteral("mmMsg");
const QString kContactsKey = QStringLiteral("mmFriends");
const QString kMineKey = QStringLiteral("mmMine");
const QString kText = QStringLiteral("样品已寄出，请查收");
// The person the choose-people step clicks, by the check box of the page.
const QString kPersonBox = QStringLiteral("user-u20488");

CTRVMainWindow *mainWindow()
{
    return qobject_cast<CTRVMainWindow *>(TRV::getMainWindow());
}

CMsgChatPage *chatPage()
{
    CTRVMainWindow *main = mainWindow();
    return main ? main->findChild<CMsgChatPage *>() : nullptr;
}

QWidget *shownMain()
{
    return mainWindow();
}

// Clicks from the event loop: a button that opens a modal loop returns
// only when the window closes.
void clickLater(QAbstractButton *button)
{
    if (button)
        QTimer::singleShot(0, button, &QAbstractButton::click);
}

void clickMenu(const QString &key)
{
    if (CTRVMainWindow *main = mainWindow())
        clickLater(main->menuButton(key));
}

// Opens the conversation's row; false while the list does not hold it.
bool openSession(const QString &id)
{
    CMsgChatPage *page = chatPage();
    CKXListItem *row = page ? page->chatList()->findSessionItem(id) : nullptr;
    if (!row || row->isHidden())
        return false;
    if (page->chatList()->currentListItem() != row)
        page->chatList()->OnItemClicked(row);
    return true;
}

CMsgChatView *shownChat(const QString &id)
{
    CMsgChatPage *page = chatPage();
    auto *view = page ? qobject_cast<CMsgChatView *>(page->stack()->currentWidget()) : nullptr;
    return view && view->isVisible() && view->sessionId() == id ? view : nullptr;
}

QString awaitChat(const QString &id)
{
    if (!chatPage() || !chatPage()->isVisible())
        return QStringLiteral("the message page");
    if (!shownChat(id)) {
        openSession(id);
        return QStringLiteral("the conversation %1 to open").arg(id);
    }
    // The header names who the conversation is with.
    for (const char *name : {"labelTitle", "labelOrgan1", "labelNick1"}) {
        auto *label = shownChat(id)->findChild<QLabel *>(QLatin1String(name));
        if (label && label->isVisible() && !label->text().trimmed().isEmpty())
            return QString();
    }
    return QStringLiteral("a name in the conversation's header");
}

// The shown window of the class, or the one holding a shown widget of it
// (a dialog frame around its content); the main window is not searched.
QWidget *shownWindowOf(const char *className)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->inherits(className))
            return window;
        if (window == mainWindow())
            continue;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->inherits(className) && child->isVisible())
                return window;
        }
    }
    return nullptr;
}

QWidget *toolsWindow()
{
    CTRVMainWindow *main = mainWindow();
    return main ? main->getToolsetWnd() : nullptr;
}

void hideTools()
{
    if (QWidget *tools = toolsWindow())
        clickLater(tools->findChild<QAbstractButton *>(QStringLiteral("pushButtonWebToolsHide")));
}

void closeWindowOf(const char *className)
{
    if (QWidget *window = shownWindowOf(className))
        window->close();
}

// The messages the context took in per conversation, to see a sent one
// arrive in the conversation.
int messageCount(const QString &id)
{
    ChatSession *session = ChatSession::getSession(id);
    return session ? session->getSortedMessages().size() : -1;
}

void typeAndSend(CMsgChatView *view, const QString &text)
{
    QWidget *edit = view->findChild<QWidget *>(QStringLiteral("textEditSendMsg"));
    if (auto *rich = qobject_cast<QTextEdit *>(edit))
        rich->setPlainText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(edit))
        plain->setPlainText(text);
    clickLater(view->findChild<QAbstractButton *>(QStringLiteral("pushButtonSendMsg")));
}

// A step whose window a button of a conversation opens: the conversation
// is opened, the button (found by the object names, each inside the last)
// pressed once, and the window then found by its class.
Step buttonStep(const QString &name, const QString &sessionId, const QStringList &buttonPath, const char *windowClass,
                const std::function<void()> &leave)
{
    auto pressed = std::make_shared<bool>(false);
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

Step chatStep(const KXClientJourney::Data &data)
{
    // What the step has done so far, shared by its functions.
    struct State
    {
        int before = -1;
        bool sent = false;
    };
    auto state = std::make_shared<State>();
    return {QStringLiteral("chat"), [id = data.chat] { openSession(id); }, shownMain,
            [state, id = data.chat, picture = data.picture]() -> QString {
                const QString awaited = awaitChat(id);
                if (!awaited.isEmpty())
                    return awaited;
                CMsgChatView *view = shownChat(id);
                if (!state->sent) {
                    state->sent = true;
                    state->before = messageCount(id);
                    typeAndSend(view, kText);
                    QTimer::singleShot(0, view, [view, picture] { view->sendPicture(picture); });
                    return QStringLiteral("the text and the picture sent");
                }
                if (messageCount(id) < state->before + 2)
                    return QStringLiteral("the text and the picture in the conversation (%1 messages, %2 before)")
                            .arg(messageCount(id))
                            .arg(state->before);
                return QString();
            },
            nullptr};
}

Step roomStep(const KXClientJourney::Data &data)
{
    return {QStringLiteral("room"), [id = data.room] { openSession(id); }, shownMain, [id = data.room]() -> QString {
                const QString awaited = awaitChat(id);
                if (!awaited.isEmpty())
                    return awaited;
                QWidget *panel = shownChat(id)->findChild<QWidget *>(QStringLiteral("widgetChatRoom"));
                if (!panel || !panel->isVisible()) {
                    clickLater(shownChat(id)->findChild<QAbstractButton *>(QStringLiteral("pushButtonChatMember")));
                    return QStringLiteral("the member panel");
                }
                auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("treeWidgetChatMemberList"));
                if (!tree || tree->topLevelItemCount() == 0 || tree->topLevelItem(0)->childCount() == 0)
                    return QStringLiteral("members in the member panel");
                return QString();
            },
            nullptr};
}

// Clicks the person's check box where the page shows it, with a mouse
// click through the window as the window system delivers one, and reads
// the box back from the page. The page counts the clicks that reach the
// box: a click that never arrived (sent before the page took input, or
// onto a place the box had left) is sent again, while one still on its way
// is waited for. A question the page never answered is asked again.
Step choosePeopleStep(const KXClientJourney::Data &data)
{
    // In turns of the probe's polling.
    constexpr int kClickArrivalPolls = 20;
    constexpr int kAnswerPolls = 50;
    struct State
    {
        bool asked = false;
        int unanswered = 0;   // polls since the question went out
        int clicksSent = 0;
        int staleAnswers = 0; // answers since the last click that do not count it yet
        bool checked = false;
    };
    auto state = std::make_shared<State>();
    const auto dialog = [] { return shownWindowOf("SelectUsersDlg"); };
    Step step = buttonStep(QStringLiteral("choose-people"), data.room,
                           {QStringLiteral("widgetChatRoom"), QStringLiteral("pushButtonAdd")}, "SelectUsersDlg",
                           [dialog] {
                               if (auto *window = qobject_cast<QDialog *>(dialog()))
                                   window->reject();
                           });
    step.pending = [state, dialog]() -> QString {
                QWidget *window = dialog();
                auto *view = window->findChild<QWebEngineView *>();
                if (!view)
                    return QStringLiteral("the page's view");
                if (state->checked)
                    return QString();
                if (state->asked && ++state->unanswered < kAnswerPolls)
                    return QStringLiteral("the page's answer");
                state->asked = true;
                state->unanswered = 0;
                QPointer<QWebEngineView> guard(view);
                // The box's centre, whether it is checked and the clicks it received.
                const QString question = QStringLiteral(
                        "(function(){var b=document.getElementById('%1');if(!b)return null;"
                        "if(b.kxClicks===undefined){b.kxClicks=0;b.addEventListener('click',function(){b.kxClicks++;});}"
                        "var r=b.getBoundingClientRect();"
                        "return [r.left+r.width/2,r.top+r.height/2,b.checked,b.kxClicks];})()")
                                                 .arg(kPersonBox);
                view->page()->runJavaScript(question, [state, guard, window](const QVariant &result) {
                    const QVariantList answer = result.toList();
                    state->asked = false;
                    if (!guard || answer.size() != 4)
                        return;
                    state->checked = answer.at(2).toBool();
                    const int received = answer.at(3).toInt();
                    if (state->checked)
                        return;
                    if (received < state->clicksSent && ++state->staleAnswers < kClickArrivalPolls)
                        return;
                    state->staleAnswers = 0;
                    state->clicksSent = received + 1;
                    const QPoint at = guard->mapTo(window, QPoint(answer.at(0).toInt(), answer.at(1).toInt()));
                    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
                });
                return state->clicksSent == 0 ? QStringLiteral("the person's place on the page")
                                              : QStringLiteral("the person checked after the click");
    };
    return step;
}

Step historyStep(const KXClientJourney::Data &data)
{
    return buttonStep(QStringLiteral("history"), data.room, {QStringLiteral("pushButtonMsgRecord")}, "CHistoryRecord",
                      [] { closeWindowOf("CHistoryRecord"); });
}

CFriendsInfoPage *contactsPage()
{
    CTRVMainWindow *main = mainWindow();
    auto *page = main ? main->findChild<CFriendsInfoPage *>() : nullptr;
    return page && page->isVisible() ? page : nullptr;
}

Step contactDetailsStep(const KXClientJourney::Data &data)
{
    return {QStringLiteral("contact-details"),
            [organ = data.organId] {
                if (CFriendsInfoPage *page = contactsPage())
                    QMetaObject::invokeMethod(page, "onShowOrganPage", Q_ARG(int, -1), Q_ARG(int, organ));
            },
            shownMain,
            []() -> QString {
                CFriendsInfoPage *page = contactsPage();
                QWidget *organ = page ? page->organPage() : nullptr;
                if (!organ || !organ->isVisible())
                    return QStringLiteral("the company's details");
                // The details of a company and of a person have tabs of their own.
                for (QTabWidget *tabs : organ->findChildren<QTabWidget *>()) {
                    if (!tabs->isVisible())
                        continue;
                    for (int i = 0; i < tabs->count(); ++i) {
                        if (tabs->tabText(i) != QStringLiteral("交易记录"))
                            continue;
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

QMenu *shownMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void openSettingsMenu()
{
    if (CTRVMainWindow *main = mainWindow())
        clickLater(main->findChild<QAbstractButton *>(QStringLiteral("pushButtonLogout")));
}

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
                                menu->setActiveAction(action);
                                QTest::keyClick(menu, Qt::Key_Return);
                            });
                        }
                    }
                    return nullptr;
                }
                return shownWindowOf("CTRVAboutWnd");
            },
            nullptr,
            [] {
                if (auto *window = qobject_cast<QDialog *>(shownWindowOf("CTRVAboutWnd")))
                    window->reject();
            }};
}

QList<Step> noticeSteps(const KXClientJourney::Data &data)
{
    QList<Step> steps;
    for (int type : data.noticeTypes) {
        const QString id = QStringLiteral("pushSession_%1").arg(type);
        steps.append({QStringLiteral("notices-%1").arg(type), [id] { openSession(id); }, shownMain,
                      [id, type]() -> QString {
                          CMsgChatPage *page = chatPage();
                          if (!page || !page->isVisible())
                              return QStringLiteral("the message page");
                          QWidget *view = page->noticeView(type);
                          if (!view || page->stack()->currentWidget() != view) {
                              openSession(id);
                              return QStringLiteral("the notice view of %1").arg(id);
                          }
                          return QString();
                      },
                      nullptr});
    }
    return steps;
}

// The details of a trade notice open in the tools window.
Step noticeDetailsStep()
{
    auto clicked = std::make_shared<bool>(false);
    return {QStringLiteral("notice-details"), [] { openSession(QStringLiteral("pushSession_100")); },
            [clicked]() -> QWidget * {
                if (!*clicked) {
                    CMsgChatPage *page = chatPage();
                    QWidget *view = page ? page->noticeView(100) : nullptr;
                    for (QWidget *card : view ? view->findChildren<QWidget *>(QStringLiteral("DealMsgItemWidget"))
                                              : QList<QWidget *>()) {
                        auto *detail = card->findChild<QAbstractButton *>(QStringLiteral("pushButtonDetail"));
                        if (card->isVisible() && detail && detail->isVisible()) {
                            *clicked = true;
                            clickLater(detail);
                            break;
                        }
                    }
                    return nullptr;
                }
                return toolsWindow();
            },
            nullptr, hideTools};
}

Step captureStep(const KXClientJourney::Data &data)
{
    return buttonStep(QStringLiteral("capture"), data.chat, {QStringLiteral("pushButtonCap")}, "QtScreenshot", [] {
        if (QtScreenshot *overlay = QtScreenshot::running()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(overlay, &escape);
        }
    });
}

} // namespace

void KXClientJourney::startIfAsked(QObject *parent)
{
    const QString out = qEnvironmentVariable("KX_JOURNEY_OUT");
    if (out.isEmpty())
        return;
    KXJourneyProbe::Settings settings;
    settings.outFile = out;
    settings.goFile = qEnvironmentVariable("KX_JOURNEY_GO");
    settings.screensDir = qEnvironmentVariable("KX_JOURNEY_SCREENS");
    Data data;
    data.chat = qEnvironmentVariable("KX_JOURNEY_CHAT");
    data.room = qEnvironmentVariable("KX_JOURNEY_ROOM");
    data.organId = qEnvironmentVariableIntValue("KX_JOURNEY_ORGAN");
    data.toolsMenu = qEnvironmentVariable("KX_JOURNEY_TOOLS");
    data.picture = qEnvironmentVariable("KX_JOURNEY_PICTURE");
    for (const QString &type : qEnvironmentVariable("KX_JOURNEY_NOTICES").split(QLatin1Char(','), Qt::SkipEmptyParts))
        data.noticeTypes.append(type.toInt());
    auto *probe = new KXJourneyProbe(settings, steps(data), parent);
    probe->setUnreadReader(&KXClientJourney::readUnread);
}

bool KXClientJourney::readUnread(int *shown, int *sum)
{
    CTRVMainWindow *main = mainWindow();
    CMsgChatPage *page = chatPage();
    QIconMenuButton *button = main ? main->menuButton(kMessagesKey) : nullptr;
    if (!button || !page)
        return false;
    *shown = button->msgNum();
    *sum = 0;
    for (CKXListItem *row : page->chatList()->sessionItems()) {
        ChatSession *session = row->isHidden() ? nullptr : ChatSession::getSession(row->getSessionID());
        if (session)
            *sum += int(session->getInc());
    }
    if (CKXListItem *service = page->chatList()->getServiceItem()) {
        if (ChatSession *session = ChatSession::getSession(service->getSessionID()))
            *sum += int(session->getInc());
    }
    return true;
}

QList<KXJourneyProbe::Step> KXClientJourney::steps(const Data &data)
{
    QList<Step> steps;
    steps.append({QStringLiteral("messages"), [] { clickMenu(kMessagesKey); }, shownMain,
                  []() -> QString {
                      CMsgChatPage *page = chatPage();
                      if (!page || !page->isVisible())
                          return QStringLiteral("the message page");
                      return page->chatList()->sessionItems().isEmpty() ? QStringLiteral("conversations in the list")
                                                                        : QString();
                  },
                  nullptr});
    steps.append(chatStep(data));
    steps.append(roomStep(data));
    steps.append(choosePeopleStep(data));
    steps.append(historyStep(data));
    steps.append({QStringLiteral("contacts"), [] { clickMenu(kContactsKey); }, shownMain,
                  [] { return contactsPage() ? QString() : QStringLiteral("the contacts page"); }, nullptr});
    steps.append(contactDetailsStep(data));
    steps.append({QStringLiteral("tools"),
                  [code = data.toolsMenu] {
                      if (CTRVMainWindow *main = mainWindow())
                          clickLater(main->findChild<QAbstractButton *>(code));
                  },
                  toolsWindow, nullptr, hideTools});
    steps.append({QStringLiteral("mine"), [] { clickMenu(kMineKey); }, shownMain,
                  [] {
                      QWidget *mine = mainWindow()->findChild<QWidget *>(QStringLiteral("pageMinePage"));
                      return mine && mine->isVisible() ? QString() : QStringLiteral("the mine page");
                  },
                  nullptr});
    steps.append({QStringLiteral("settings-menu"), openSettingsMenu, [] { return static_cast<QWidget *>(shownMenu()); },
                  nullptr, [] {
                      if (QMenu *menu = shownMenu())
                          menu->close();
                  }});
    steps.append(aboutStep());
    steps.append({QStringLiteral("messages-again"), [] { clickMenu(kMessagesKey); }, shownMain,
                  [] { return chatPage() && chatPage()->isVisible() ? QString() : QStringLiteral("the message page"); },
                  nullptr});
    steps.append(noticeSteps(data));
    steps.append(noticeDetailsStep());
    steps.append(captureStep(data));
    return steps;
}
