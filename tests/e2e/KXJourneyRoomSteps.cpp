/*
 * Builds polled steps that work a chat room through its real widgets: adding a member, leaving,
 * writing after leaving, making a room and finding it again later. A step's polled function
 * returns the thing it still waits for, or an empty string when it is done. Progress between polls
 * sits in shared state captured by the step's functions, mostly as a phase number that moves on
 * after a press. Presses are queued and take effect after the poll returns, so their result is
 * looked for in a later poll. makeRoom appends a line to a file and roomKept reads it back, so the
 * line must be there before roomKept builds its step.
 */
#include "tests/e2e/KXJourneyRoomSteps.h"

#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/TextMessage.h"
#include "platform/core/KXMessage.h"
#include "tests/e2e/KXJourneyWidgets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QStackedWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWebEngineView>

#include <memory>

namespace {

using W = KXJourneyWidgets;
using Step = KXJourneyProbe::Step;

// Null stands for three cases: another conversation is shown, the chat has no such widget, or the
// panel is hidden. Callers look the panel up again in each poll instead of keeping the pointer.
QWidget *memberPanel(const QString &room)
{
    CMsgChatView *view = W::shownChat(room);
    QWidget *panel = view ? view->findChild<QWidget *>(QStringLiteral("widgetChatRoom")) : nullptr;
    return panel && panel->isVisible() ? panel : nullptr;
}

// Opens the room and its member panel; empty once the panel is shown.
QString awaitPanel(const QString &room)
{
    // An empty answer here means that shownChat(room) was just found, which is why it is
    // dereferenced below without a test. Keep the two in this order.
    const QString awaited = W::awaitChat(room);
    if (!awaited.isEmpty())
        return awaited;
    if (!memberPanel(room)) {
        // The press is queued, so the panel cannot be visible yet in this call; a later call
        // checks for it and presses again if it is still hidden.
        W::clickLater(W::shownChat(room)->findChild<QAbstractButton *>(QStringLiteral("pushButtonChatMember")));
        return QStringLiteral("the member panel");
    }
    return QString();
}

// The count in the panel's title, "聊天成员(3)"; -1 without one. The
// member rows have labels of the same name.
int shownCount(QWidget *panel)
{
    // Anchored at both ends, so a row label that merely contains these words is not taken for the
    // title. A title without a number in brackets does not match either.
    const QRegularExpression count(QStringLiteral("^聊天成员\\((\\d+)\\)$"));
    for (QLabel *title : panel->findChildren<QLabel *>(QStringLiteral("labelTitle"))) {
        const QRegularExpressionMatch match = count.match(title->text());
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return -1;
}

// The panel's own 添加: the first of that name, made before the rows,
// whose widgets have buttons of the same name.
QAbstractButton *addButton(QWidget *panel)
{
    return panel ? qobject_cast<QAbstractButton *>(panel->findChild<QWidget *>(QStringLiteral("pushButtonAdd")))
                 : nullptr;
}

// Whether a member row shows the name: its own text or its widget's labels.
bool listsMember(QWidget *panel, const QString &name)
{
    // The tree has two levels: top-level items are groups and their children are the members. A
    // missing tree ends the loop at once and counts as not listed.
    auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("treeWidgetChatMemberList"));
    for (int group = 0; tree && group < tree->topLevelItemCount(); ++group) {
        QTreeWidgetItem *organ = tree->topLevelItem(group);
        for (int i = 0; i < organ->childCount(); ++i) {
            QTreeWidgetItem *member = organ->child(i);
            // Matching is by substring, so a row reading "Ann (admin)" counts for "Ann". The name
            // given to a step has to be distinctive among the room's members.
            if (member->text(0).contains(name))
                return true;
            // A row may have no widget set on it; the loop below then runs over an empty list.
            QWidget *widget = tree->itemWidget(member, 0);
            for (QLabel *label : widget ? widget->findChildren<QLabel *>() : QList<QLabel *>()) {
                if (label->text().contains(name))
                    return true;
            }
        }
    }
    return false;
}

// Returned as a plain QWidget because the box may be a QTextEdit or a QPlainTextEdit; callers cast
// it to the one they find.
QWidget *inputBox(CMsgChatView *view)
{
    return view ? view->findChild<QWidget *>(QStringLiteral("textEditSendMsg")) : nullptr;
}

// True when a text could be both typed and sent: the box and the send button must be visible and
// enabled, and the box must not be read-only. A null view gives false, which the steps on left
// rooms take as nowhere to write.
bool writable(CMsgChatView *view)
{
    QWidget *edit = inputBox(view);
    auto *send = view ? view->findChild<QAbstractButton *>(QStringLiteral("pushButtonSendMsg")) : nullptr;
    if (!edit || !edit->isVisible() || !edit->isEnabled() || !send || !send->isVisible() || !send->isEnabled())
        return false;
    // The two edit classes have no common base that offers isReadOnly(), so each is tried in turn.
    // A box of another class passes on being visible and enabled alone.
    if (auto *rich = qobject_cast<QTextEdit *>(edit))
        return !rich->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(edit))
        return !plain->isReadOnly();
    return true;
}

// Ticks the person's box in the choose-people dialog, then presses 确定:
// empty once both clicks went in, else what is awaited.
QString choosePerson(QWidget *window, W::PageClick &box, W::PageClick &confirm)
{
    // Null while the dialog has no web view; poll() then answers that it waits for the page's
    // view.
    auto *view = window->findChild<QWebEngineView *>();
    // The confirm click is not polled until the box is done, so 确定 is not pressed before the
    // person is ticked. A finished PageClick answers empty at once, so calling this in each poll
    // does not click the box again.
    QString awaited = box.poll(window, view);
    if (awaited.isEmpty())
        awaited = confirm.poll(window, view);
    return awaited;
}

} // namespace

// The first match in the session's order wins, so a caller that asks about its own message needs a
// text not used in the room before. An unknown session gives null.
KXMessage *KXJourneyRoomSteps::messageWithText(const QString &room, const QString &text)
{
    ChatSession *session = ChatSession::getSession(room);
    for (KXMessage *message : session ? session->getSortedMessages() : QList<KXMessage *>()) {
        // The context's messages are used through the view of their type.
        if (message->getType() == KXMessageType::Text && static_cast<TextMessage *>(message)->text() == text)
            return message;
    }
    return nullptr;
}

// Phase 0 opens the panel and presses 添加, phase 1 works the choose-people dialog, phase 2 waits
// for the result in the panel. The userId picks the box on the page while the name is what the
// panel is searched for, so both must belong to the same person. With a title count of 3 at the
// start, the step ends when the name is listed and the title shows 4.
Step KXJourneyRoomSteps::addMember(const QString &room, const QString &userId, const QString &name)
{
    // In turns of the probe's polling: a press of 添加 that opened no
    // dialog is made again.
    constexpr int kPollsPerPress = 50;
    struct State
    {
        int phase = 0;
        // The title's count, read just before 添加 is pressed and read again if the press is
        // repeated.
        int before = -1;
        int waited = 0; // polls since 添加 was pressed
        int presses = 0;
        bool seen = false; // the dialog was shown
        W::PageClick box;
        W::PageClick confirm{QStringLiteral("confirm")};
        // The box is found by its element id: user "u7" gives "user-u7".
        explicit State(const QString &user) : box(QStringLiteral("user-") + user) {}
    };
    // Shared, because the polling function and the refusal check below must see the same phase,
    // also when the step is copied.
    auto state = std::make_shared<State>(userId);
    const auto dialog = [] { return W::shownWindowOf("SelectUsersDlg"); };
    return {QStringLiteral("add-member"), [room] { W::openSession(room); }, W::shownMain,
            [state, dialog, room, name]() -> QString {
                // Entered again from phase 1 when a press brought no dialog, so everything in here
                // must bear being repeated.
                if (state->phase == 0) {
                    const QString awaited = awaitPanel(room);
                    if (!awaited.isEmpty())
                        return awaited;
                    QWidget *panel = memberPanel(room);
                    // A person already listed would make the final check meaningless, so the step
                    // does not go on while the name is in the panel.
                    if (listsMember(panel, name))
                        return QStringLiteral("a room without %1 to add him to").arg(name);
                    // Must be read before the press: the end of the step is measured against this
                    // number.
                    state->before = shownCount(panel);
                    QAbstractButton *add = addButton(panel);
                    if (!add || !add->isVisible())
                        return QStringLiteral("the panel's 添加 button");
                    state->phase = 1;
                    state->waited = 0;
                    ++state->presses;
                    W::clickLater(add);
                    return QStringLiteral("the choose-people dialog");
                }
                if (state->phase == 1) {
                    QWidget *window = dialog();
                    // Gone once seen: 确定 closed it before the page could
                    // tell that its click arrived.
                    if (!window && state->seen)
                        state->phase = 2;
                    else if (!window) {
                        // Counts polls without a dialog. The 50th sets the phase back to 0, and
                        // the next poll goes through the panel again and presses 添加 once more.
                        if (++state->waited >= kPollsPerPress)
                            state->phase = 0;
                        return QStringLiteral("the choose-people dialog after %1 presses of 添加").arg(state->presses);
                    }
                    if (window) {
                        // Tells a dialog that was confirmed and closed from one that has not
                        // opened yet. Without it, a dialog closing on 确定 would look like a failed
                        // press and 添加 would be pressed again.
                        state->seen = true;
                        const QString awaited = choosePerson(window, state->box, state->confirm);
                        if (!awaited.isEmpty())
                            return awaited;
                        // No return here: the checks below run in the same poll.
                        state->phase = 2;
                    }
                }
                // The page can report the 确定 click before the window has gone, so its closing is
                // waited for separately.
                if (dialog())
                    return QStringLiteral("the choose-people dialog to close after 确定");
                QWidget *panel = memberPanel(room);
                if (!panel)
                    return QStringLiteral("the member panel after adding %1").arg(name);
                const int count = shownCount(panel);
                // Both are required, because the rows and the title are separate widgets and one
                // may show the change before the other.
                if (!listsMember(panel, name) || count != state->before + 1)
                    return QStringLiteral("%1 in the member panel and its count %2 (shows %3)")
                            .arg(name)
                            .arg(state->before + 1)
                            .arg(count);
                return QString();
            },
            [dialog] {
                // Dismisses a choose-people window that is still shown. With no window, or one
                // that is not a QDialog, the cast gives null and nothing happens.
                if (auto *window = qobject_cast<QDialog *>(dialog()))
                    window->reject();
            },
            [state, room]() -> QString {
                // The chat page's passing tip on a refusal from the room service.
                CMsgChatView *view = state->phase == 2 ? W::shownChat(room) : nullptr;
                // Outside phase 2 the view is null and the list is empty, so a tip shown before
                // the dialog was worked is not reported as a refusal.
                for (QLabel *label : view ? view->findChildren<QLabel *>() : QList<QLabel *>()) {
                    if (label->isVisible() && label->text().contains(QStringLiteral("添加聊天成员失败")))
                        return QStringLiteral("the room refused the new member: \"%1\" shown").arg(label->text());
                }
                return QString();
            }};
}

// Phase 0 presses 退出主题群 in the panel, phase 1 answers the question with yes, phase 2 waits until
// the question is gone and the panel offers neither leaving nor adding.
Step KXJourneyRoomSteps::leave(const QString &room)
{
    // A fragment, not the whole question: message boxes are matched by contained text. The same
    // fragment later shows that the box has closed.
    const QString question = QStringLiteral("退出");
    auto phase = std::make_shared<int>(0);
    return {QStringLiteral("leave-room"), [room] { W::openSession(room); }, W::shownMain,
            [phase, room, question]() -> QString {
                if (*phase == 0) {
                    const QString awaited = awaitPanel(room);
                    if (!awaited.isEmpty())
                        return awaited;
                    // The panel needs no null test, since awaitPanel() has just found it visible
                    // in this same poll.
                    auto *button = memberPanel(room)->findChild<QAbstractButton *>(
                            QStringLiteral("pushButtonDelAndExit"));
                    // The label is compared as well as the object name, so a button of that name
                    // with another label is not pressed.
                    if (!button || !button->isVisible() || button->text() != QStringLiteral("退出主题群"))
                        return QStringLiteral("the panel's 退出主题群 button");
                    *phase = 1;
                    W::clickLater(button);
                    return QStringLiteral("the question before leaving");
                }
                if (*phase == 1) {
                    // False while the box or its button is not shown yet, and the phase then stays
                    // at 1. Once it is true the click is merely queued, so the box is still up and
                    // the poll has to end here.
                    if (!W::answerMessageBox(question, QStringLiteral("msgBox_btnYes")))
                        return QStringLiteral("the question before leaving");
                    *phase = 2;
                    return QStringLiteral("the room left");
                }
                // The panel is not judged while the question is still open.
                if (W::messageBox(question))
                    return QStringLiteral("the question to close");
                // The user is out of the room as its panel shows it: no
                // longer listed, so neither 添加 nor 退出主题群 is offered.
                QWidget *panel = memberPanel(room);
                // Only a visible button holds the step up. If the conversation is no longer shown
                // or its panel is hidden, both buttons are null and the step ends.
                auto *leave = panel ? panel->findChild<QAbstractButton *>(QStringLiteral("pushButtonDelAndExit")) : nullptr;
                if (leave && leave->isVisible())
                    return QStringLiteral("the panel of the left room without its 退出主题群 button");
                QAbstractButton *add = panel ? addButton(panel) : nullptr;
                if (add && add->isVisible())
                    return QStringLiteral("the panel of the left room without its 添加 button");
                return QString();
            },
            nullptr};
}

// Sends the text at most once and then watches what becomes of it. Three things end the polling:
// there is nowhere to write, the text is still in the box with no message made, or the message is
// no longer being sent. The text should be new to the room, since the message is found by its text
// alone.
Step KXJourneyRoomSteps::sendAfterLeave(const QString &room, const QString &text)
{
    auto sent = std::make_shared<bool>(false);
    return {QStringLiteral("send-after-leave"), [room] { W::openSession(room); }, W::shownMain,
            [sent, room, text]() -> QString {
                if (!*sent) {
                    CMsgChatView *view = W::shownChat(room);
                    // openSession() is true while the list still has a visible row for the room,
                    // so the view is worth waiting for. When it is false the view stays null,
                    // writable() is false and the step ends.
                    if (!view && W::openSession(room))
                        return QStringLiteral("the left room to open, if the list still holds it");
                    if (!writable(view))
                        return QString(); // nowhere to write: nothing can enter the room again
                    *sent = true;
                    // The flag is set by now, so later polls watch the outcome and do not type
                    // again.
                    W::typeAndSend(view, text);
                    return QStringLiteral("the client's answer to the text sent");
                }
                KXMessage *message = messageWithText(room, text);
                if (!message) {
                    // Refused before a message was made: the text stays for the user.
                    QWidget *edit = inputBox(W::shownChat(room));
                    // The two classes have no common call for their text. If the box is gone, the
                    // text left is an empty string, which does not equal a text that was sent, and
                    // the step keeps waiting.
                    auto *rich = qobject_cast<QTextEdit *>(edit);
                    auto *plain = qobject_cast<QPlainTextEdit *>(edit);
                    const QString left = rich ? rich->toPlainText() : plain ? plain->toPlainText() : QString();
                    return left == text ? QString() : QStringLiteral("the client's answer to the text sent");
                }
                // Sending is the one status waited on. Sent and failed both end the polling; the
                // last function below tells them apart.
                if (message->getSendStatus() == KXMessage::Sending)
                    return QStringLiteral("the text's send to end");
                return QString();
            },
            nullptr,
            [sent, room, text]() -> QString {
                // Until this step has sent its text, an equal message already in the room is not
                // counted as delivered.
                KXMessage *message = *sent ? messageWithText(room, text) : nullptr;
                return message && message->getSendStatus() == KXMessage::Sent
                               ? QStringLiteral("the text written into the left room was delivered")
                               : QString();
            }};
}

// Members "bob@host" and "ann@host" of room tev_1_5 titled "Our team" give "room tev_1_5 ann,bob
// Our team". The title comes last because it may contain spaces, while the fields before it are
// cut out by counting spaces.
QString KXJourneyRoomSteps::roomLine(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return QString();
    QStringList members;
    for (const QString &member : session->members())
        members << member.section(QLatin1Char('@'), 0, 0);
    // Sorted so that two lines can be compared as text, whatever order the session lists its
    // members in.
    members.sort();
    // The strings go in through a single arg() call, so a "%1" inside a title is not itself
    // replaced.
    return QStringLiteral("room %1 %2 %3").arg(sessionId, members.join(QLatin1Char(',')), session->getName());
}

// Phase 0 notes the expected members and presses the button, phase 1 works the dialog, phase 2
// waits for the new room and writes its line, phase 3 is done. The person should not already be in
// the chat, as the expected list holds each member once.
Step KXJourneyRoomSteps::makeRoom(const QString &chat, const QString &userId, const QString &file)
{
    struct State
    {
        int phase = 0;
        QStringList before; // the chat's members and the person
        bool seen = false;  // the dialog was shown
        W::PageClick box;
        W::PageClick confirm{QStringLiteral("confirm")};
        explicit State(const QString &user) : box(QStringLiteral("user-") + user) {}
    };
    auto state = std::make_shared<State>(userId);
    const auto dialog = [] { return W::shownWindowOf("SelectUsersDlg"); };
    return {QStringLiteral("make-room"), [chat] { W::openSession(chat); }, W::shownMain,
            [state, dialog, chat, userId, file]() -> QString {
                if (state->phase == 0) {
                    const QString awaited = W::awaitChat(chat);
                    if (!awaited.isEmpty())
                        return awaited;
                    ChatSession *session = ChatSession::getSession(chat);
                    // awaitChat() came back empty in this poll, so shownChat(chat) is not null
                    // here.
                    auto *button = W::shownChat(chat)->findChild<QAbstractButton *>(QStringLiteral("pushButtonGroupChat"));
                    if (!session || !button || !button->isVisible() || !button->isEnabled())
                        return QStringLiteral("the title bar's 发起主题聊天 button");
                    state->before.clear();
                    for (const QString &member : session->members())
                        state->before << member.section(QLatin1Char('@'), 0, 0);
                    // Made in the form of roomLine()'s member field: a chat of "me" and "ann" with
                    // "bob" added gives "ann,bob,me". Both sides must be cut at the "@" and sorted
                    // alike, or the comparison in phase 2 cannot match.
                    state->before << userId;
                    state->before.removeDuplicates();
                    state->before.sort();
                    state->phase = 1;
                    W::clickLater(button);
                    return QStringLiteral("the choose-people dialog");
                }
                if (state->phase == 1) {
                    QWidget *window = dialog();
                    // Gone once seen: 确定 closed it before the page could
                    // tell that its click arrived.
                    if (!window && !state->seen)
                        return QStringLiteral("the choose-people dialog");
                    // A window that is gone after being seen skips the clicks and goes on to phase
                    // 2.
                    if (window) {
                        state->seen = true;
                        const QString awaited = choosePerson(window, state->box, state->confirm);
                        if (!awaited.isEmpty())
                            return awaited;
                    }
                    state->phase = 2;
                }
                if (state->phase == 2) {
                    if (dialog())
                        return QStringLiteral("the choose-people dialog to close after 确定");
                    // The new room is shown once the service made it.
                    CMsgChatPage *page = W::chatPage();
                    // The new room's id is not known in advance, so the view is taken from
                    // whatever the page shows now.
                    auto *view = page ? qobject_cast<CMsgChatView *>(page->stack()->currentWidget()) : nullptr;
                    const QString id = view ? view->sessionId() : QString();
                    // The chat the step started from can stay in front until the room is made, so
                    // its own id is ruled out, as is any id without the room prefix.
                    if (id.isEmpty() || id == chat || !id.startsWith(QLatin1String("tev_1_")))
                        return QStringLiteral("the new room");
                    const QString awaited = awaitPanel(id);
                    if (!awaited.isEmpty())
                        return awaited;
                    const QString line = roomLine(id);
                    // Field 2, counted from 0, is the member list: "room tev_1_5 ann,bob Our team"
                    // gives "ann,bob". Until it equals the expected list the step waits and
                    // nothing is written.
                    if (line.section(QLatin1Char(' '), 2, 2) != state->before.join(QLatin1Char(',')))
                        return QStringLiteral("the new room with %1 (now \"%2\")").arg(state->before.join(QLatin1Char(',')), line);
                    QFile out(file);
                    // Appending keeps the lines of earlier runs; rememberedRoomLine() takes the
                    // last one.
                    if (!out.open(QIODevice::Append))
                        return QStringLiteral("the file %1 to write").arg(file);
                    out.write((line + QLatin1Char('\n')).toUtf8());
                    // Keeps a further poll from writing the same line twice.
                    state->phase = 3;
                }
                return QString();
            },
            [dialog] {
                if (auto *window = qobject_cast<QDialog *>(dialog()))
                    window->reject();
            },
            [state]() -> QString {
                // A refusal is shown as a passing tip on the chat page.
                CMsgChatPage *page = state->phase == 2 ? W::chatPage() : nullptr;
                // The whole page is searched rather than one chat's view. As in addMember, the
                // list is empty outside phase 2.
                for (QLabel *label : page ? page->findChildren<QLabel *>() : QList<QLabel *>()) {
                    if (label->isVisible() && label->text().contains(QStringLiteral("创建主题聊天失败")))
                        return QStringLiteral("the service refused the room: \"%1\" shown").arg(label->text());
                }
                return QString();
            }};
}

// There is no break in the loop, so a later room line replaces an earlier one. The empty piece
// after the final newline fails the prefix test, and a file that cannot be opened gives an empty
// string.
QString KXJourneyRoomSteps::rememberedRoomLine(const QString &file)
{
    QString remembered;
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("room ")))
                remembered = line;
        }
    }
    return remembered;
}

Step KXJourneyRoomSteps::roomKept(const QString &file)
{
    // Read once, when the step is built and not when it is polled, so a line added to the file
    // afterwards is not noticed.
    const QString remembered = rememberedRoomLine(file);
    const QString room = remembered.section(QLatin1Char(' '), 1, 1);
    return {QStringLiteral("room-kept"), [room] { W::openSession(room); }, W::shownMain,
            [room, remembered]() -> QString {
                if (remembered.isEmpty())
                    return QStringLiteral("a made room in the file of the run before");
                const QString awaited = awaitPanel(room);
                if (!awaited.isEmpty())
                    return awaited;
                // The expected count comes from the member field: "ann,bob,me" splits into 3.
                const int members = remembered.section(QLatin1Char(' '), 2, 2).split(QLatin1Char(',')).size();
                // Comparing whole lines covers the id, the members and the title in the session's
                // data; the panel's own count is checked besides, as that is what the user sees.
                if (roomLine(room) != remembered || shownCount(memberPanel(room)) != members)
                    return QStringLiteral("the room as before: \"%1\" (now \"%2\", the panel counts %3)")
                            .arg(remembered, roomLine(room))
                            .arg(shownCount(memberPanel(room)));
                return QString();
            },
            nullptr};
}

// Unlike sendAfterLeave, this needs a message that was made and failed, and a notice offering to
// join. Text that merely stays in the box does not end it.
Step KXJourneyRoomSteps::joinOffered(const QString &room, const QString &text)
{
    // The text may have been written there before: only a message made by
    // this step counts.
    struct Sent
    {
        bool done = false;
        // Ids of the messages in the room just before sending, whatever their type.
        QStringList before;
    };
    auto sentState = std::make_shared<Sent>();
    // Captures the shared state and not a copy of the ids, so it sees the list filled in later by
    // the poll.
    const auto ours = [sentState](const QString &room, const QString &text) -> KXMessage * {
        ChatSession *session = ChatSession::getSession(room);
        for (KXMessage *message : session ? session->getSortedMessages() : QList<KXMessage *>()) {
            if (message->getType() == KXMessageType::Text && static_cast<TextMessage *>(message)->text() == text
                && !sentState->before.contains(message->getID()))
                return message;
        }
        return nullptr;
    };
    return {QStringLiteral("join-offered"), [room] { W::openSession(room); }, W::shownMain,
            [sentState, ours, room, text]() -> QString {
                if (!sentState->done) {
                    CMsgChatView *view = W::shownChat(room);
                    if (!view && W::openSession(room))
                        return QStringLiteral("the left room to open, if the list still holds it");
                    if (!writable(view))
                        return QString(); // nowhere to write: nothing can enter the room again
                    ChatSession *session = ChatSession::getSession(room);
                    // Must run before typeAndSend(): the new message's id would otherwise land in
                    // this list and the message would not be recognised as this step's own.
                    for (KXMessage *message : session ? session->getSortedMessages() : QList<KXMessage *>())
                        sentState->before << message->getID();
                    sentState->done = true;
                    W::typeAndSend(view, text);
                    return QStringLiteral("the client's answer to the text sent");
                }
                KXMessage *message = ours(room, text);
                if (!message)
                    return QStringLiteral("the text sent in the conversation");
                // Sending and Sent both keep the poll waiting here; the last function reports a
                // Sent message as delivered.
                if (message->getSendStatus() != KXMessage::SendFailed)
                    return QStringLiteral("the text's send to fail");
                ChatSession *session = ChatSession::getSession(room);
                for (KXMessage *shown : session ? session->getSortedMessages() : QList<KXMessage *>()) {
                    if (shown->getType() != KXMessageType::Notice)
                        continue;
                    // The offer is recognised by its exact link text, and either of the two
                    // wordings will do.
                    const QString link = ChatMessage(*shown).linkText();
                    if (link == QStringLiteral("立即加入") || link == QStringLiteral("申请加入"))
                        return QString();
                }
                return QStringLiteral("the offer to join the room");
            },
            nullptr,
            [sentState, ours, room, text]() -> QString {
                // Nothing is looked up before the text went out, because until then the list of
                // earlier ids is empty and an old message could pass for this step's.
                KXMessage *message = sentState->done ? ours(room, text) : nullptr;
                return message && message->getSendStatus() == KXMessage::Sent
                               ? QStringLiteral("the text written into the room left before the restart was delivered")
                               : QString();
            }};
}
