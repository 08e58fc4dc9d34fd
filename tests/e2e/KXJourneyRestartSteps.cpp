/*
 * Writes down what the message list shows, quits the client, and in a later run compares the same
 * rows with what was written. A text file carries the state across, since the process that held
 * the sessions ends in between; its lines are rebuilt from their first two words and compared as
 * plain text. The helpers return null or an empty string while something is not there yet, and the
 * steps turn that into the text of what is awaited. The probe asks a step's condition again and
 * again, also while the picture settles, so whatever is done inside one must bear repeating.
 */
#include "tests/e2e/KXJourneyRestartSteps.h"

#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/chat/ChatListItemWidget.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXUser.h"
#include "tests/e2e/KXJourneyRoomSteps.h"
#include "tests/e2e/KXJourneyWidgets.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <memory>

namespace {

using W = KXJourneyWidgets;
using Step = KXJourneyProbe::Step;

// Stick ranks from this one on are the user's pins; below it the fixed rows.
constexpr int kFirstUserStickRank = 10;

// Null stands alike for no message page, no such conversation and a hidden row, so callers need
// one check for "the user cannot see it".
CKXListItem *row(const QString &sessionId)
{
    CMsgChatPage *page = W::chatPage();
    CKXListItem *item = page ? page->chatList()->findSessionItem(sessionId) : nullptr;
    return item && !item->isHidden() ? item : nullptr;
}

ChatListItemWidget *rowWidget(const QString &sessionId)
{
    CKXListItem *item = row(sessionId);
    auto *widget = item ? qobject_cast<ChatListItemWidget *>(item->getWidget()) : nullptr;
    // A row's widget is made once the row is on screen: bring it there, for
    // the step's next look.
    if (item && !widget && item->listWidget())
        item->listWidget()->scrollToItem(item);
    return widget;
}

// "-" also comes back when the row's widget is not made yet. That look scrolls the row into view
// through rowWidget(), so a later look may read a real badge where this one read none.
QString badgeOf(const QString &sessionId)
{
    ChatListItemWidget *widget = rowWidget(sessionId);
    auto *badge = widget ? widget->findChild<QLabel *>(QStringLiteral("badge")) : nullptr;
    return badge && badge->isVisible() && !badge->text().isEmpty() ? badge->text() : QStringLiteral("-");
}

// Empty means the session or its visible row is missing, which differs from a count of 0. A count
// of 2 without a badge gives "unread pushSession_7 2 -".
QString unreadLine(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session || !row(sessionId))
        return QString();
    return QStringLiteral("unread %1 %2 %3").arg(sessionId).arg(session->getInc()).arg(badgeOf(sessionId));
}

QString pinnedLine(const QString &sessionId)
{
    CKXListItem *item = row(sessionId);
    // The first user pin has rank 10 itself, so 10 passes and 9 counts as not pinned.
    if (!item || item->getStickRank() < kFirstUserStickRank)
        return QString();
    // A found row implies that the chat page exists, so it is used here without another check.
    return QStringLiteral("pinned %1 %2").arg(sessionId).arg(W::chatPage()->chatList()->list()->row(item));
}

// The peer whose avatar the chat's row shows, once it shows a picture the
// client downloaded (not the letter tile it shows without one).
QString avatarLine(const QString &chat)
{
    const QStringList users = ChatListItemWidget::avatarUsers(chat);
    IContextService *context = contextService();
    KXUser *user = context && !users.isEmpty() ? context->GetUser(users.first()) : nullptr;
    ChatListItemWidget *widget = rowWidget(chat);
    if (!user || !widget || QImage(user->getAvatar()).isNull())
        return QString();
    // One fixed format makes the hash depend on the pixels and not on how the platform stores a
    // pixmap. At four bytes a pixel the lines also carry no padding, whose bytes could differ
    // between runs.
    const QImage picture = widget->grabAvatar().toImage().convertToFormat(QImage::Format_ARGB32);
    // Copies the pixels, 4 bytes each: a 40 by 40 picture gives 6400 bytes to hash.
    const QByteArray bytes(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes()));
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    return QStringLiteral("avatar %1 %2 %3").arg(chat, users.first(), QString::fromLatin1(hash));
}

// The second word of a line: "count room_5 3" gives "room_5". This relies on session ids without
// spaces; an empty line gives an empty id.
QString sessionOf(const QString &line)
{
    return line.section(QLatin1Char(' '), 1, 1);
}

// Rebuilds a remembered line from the present state, in the same format, so that equal text means
// nothing changed. The first word picks the builder; whatever is not named here is taken for an
// avatar line. Empty when the thing is not there now.
QString lineNow(const QString &remembered)
{
    const QString kind = remembered.section(QLatin1Char(' '), 0, 0);
    if (kind == QLatin1String("unread"))
        return unreadLine(sessionOf(remembered));
    if (kind == QLatin1String("pinned"))
        return pinnedLine(sessionOf(remembered));
    // Needs just the session, not its row or badge, so conversations off screen can be compared
    // without scrolling to them.
    if (kind == QLatin1String("count")) {
        ChatSession *session = ChatSession::getSession(sessionOf(remembered));
        return session ? QStringLiteral("count %1 %2").arg(sessionOf(remembered)).arg(session->getInc()) : QString();
    }
    if (kind == QLatin1String("room"))
        return KXJourneyRoomSteps::roomLine(sessionOf(remembered));
    return avatarLine(sessionOf(remembered));
}

// The unread count the file's count line gives the conversation; 0 without one.
qint64 notedCount(const QString &file, const QString &sessionId)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    // The space at the end keeps "room_1" from matching the line of "room_12".
    const QString prefix = QStringLiteral("count %1 ").arg(sessionId);
    for (const QString &line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        // The first matching line wins, should the file hold several for one conversation; text
        // that is no number reads as 0.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).toLongLong();
    }
    return 0;
}

} // namespace

Step KXJourneyRestartSteps::pin(const QString &chat)
{
    // Shared, because the condition is run afresh at each look and must know whether an earlier
    // look already clicked, even through copies of the step.
    auto pressed = std::make_shared<bool>(false);
    return {QStringLiteral("pin"), [chat] { W::openSession(chat); }, W::shownMain,
            [chat, pressed]() -> QString {
                const QString awaited = W::awaitChat(chat);
                if (!awaited.isEmpty())
                    return awaited;
                // Asked before the button is looked for: a conversation that is already pinned
                // finishes the step without a click, and so does the look after a click that
                // worked.
                if (!pinnedLine(chat).isEmpty())
                    return QString();
                // Relies on awaitChat() having come back empty above: the shown chat is used
                // without a null check.
                auto *stick = W::shownChat(chat)->findChild<QAbstractButton *>(QStringLiteral("pushButtonChatStick"));
                if (!*pressed && stick && stick->isVisible()) {
                    *pressed = true;
                    W::clickLater(stick);
                }
                return *pressed ? QStringLiteral("the conversation pinned after 置顶")
                                : QStringLiteral("the title bar's 置顶 button");
            },
            nullptr};
}

// Nothing is written until each notice row, the pin and the avatar can be read in one look. Later
// looks, while the picture settles, write the file anew, so it ends with the values of the last
// look.
Step KXJourneyRestartSteps::remember(const QString &file, const QString &chat, const QList<int> &noticeTypes)
{
    return {QStringLiteral("before-restart"), nullptr, W::shownMain,
            [file, chat, noticeTypes]() -> QString {
                if (!W::chatPage() || !W::chatPage()->isVisible())
                    return QStringLiteral("the message page");
                QStringList lines;
                for (int type : noticeTypes) {
                    const QString id = QStringLiteral("pushSession_%1").arg(type);
                    const QString line = unreadLine(id);
                    if (line.isEmpty())
                        return QStringLiteral("the row of %1").arg(id);
                    lines << line;
                }
                // A pin lasts for the run: the list loaded at the next start
                // pins nothing, so it is not compared after the restart.
                if (pinnedLine(chat).isEmpty())
                    return QStringLiteral("the pinned row of %1").arg(chat);
                const QString avatar = avatarLine(chat);
                if (avatar.isEmpty())
                    return QStringLiteral("the peer's downloaded avatar on the row of %1").arg(chat);
                lines << avatar;
                QFile out(file);
                // Truncating lets repeated looks replace their own lines. It also drops whatever
                // the file held, so steps that append to the same file must come after this one.
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return QStringLiteral("the file %1 to write").arg(file);
                // The closing newline lets lines appended later start on a line of their own.
                out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
                return QString();
            },
            nullptr};
}

// The step's window is the question itself, so it is done once the box is shown and photographed.
// The answer is given in leave, which the probe runs after the picture; answering earlier would
// take away the window to photograph.
Step KXJourneyRestartSteps::quit()
{
    const QString question = QStringLiteral("确认退出");
    return {QStringLiteral("quit"),
            [] { W::clickLater(W::mainTitleButton(QStringLiteral("pushButtonClose"))); },
            [question] { return W::messageBox(question); }, nullptr,
            [question] { W::answerMessageBox(question, QStringLiteral("msgBox_btnYes")); }};
}

Step KXJourneyRestartSteps::rememberRows(const QString &file)
{
    // The step is asked again until its picture is taken: the lines are
    // added once.
    auto written = std::make_shared<bool>(false);
    return {QStringLiteral("before-sandbox-restart"), nullptr, W::shownMain,
            [file, written]() -> QString {
                if (*written)
                    return QString();
                CMsgChatPage *page = W::chatPage();
                if (!page || !page->isVisible())
                    return QStringLiteral("the message page");
                // The counts the badges show; rows off screen have no widget to read.
                QStringList lines;
                for (CKXListItem *item : page->chatList()->sessionItems()) {
                    // Hidden rows are passed over, as the user does not see them, and so are rows
                    // without a session.
                    ChatSession *session = item->isHidden() ? nullptr : ChatSession::getSession(item->getSessionID());
                    if (session)
                        lines << QStringLiteral("count %1 %2").arg(item->getSessionID()).arg(session->getInc());
                }
                if (lines.isEmpty())
                    return QStringLiteral("conversations in the list");
                QFile out(file);
                // Appending keeps the lines that earlier steps wrote. The flag is set after the
                // write, so a file that could not be opened is tried again at the next look.
                if (!out.open(QIODevice::Append))
                    return QStringLiteral("the file %1 to write").arg(file);
                out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
                *written = true;
                return QString();
            },
            nullptr};
}

// The file is read and compared at each look, so counts and avatars that load slowly after the
// start have the step's whole waiting time to become equal.
Step KXJourneyRestartSteps::restored(const QString &file, const QString &name)
{
    return {name, nullptr, W::shownMain, [file]() -> QString {
                if (!W::chatPage() || !W::chatPage()->isVisible())
                    return QStringLiteral("the message page");
                QFile in(file);
                if (!in.open(QIODevice::ReadOnly))
                    return QStringLiteral("what was shown before the restart (%1)").arg(file);
                const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                // Every difference, so one picture and line tell all that changed.
                QStringList changed;
                for (const QString &line : lines) {
                    const QString now = lineNow(line);
                    // With "count room_5 3" in the file and 4 unread now, the lines differ and
                    // both are reported; a conversation that is gone shows as an empty "now".
                    if (now != line)
                        changed << QStringLiteral("\"%1\" as before the restart (now \"%2\")").arg(line, now);
                }
                return changed.join(QLatin1String("; "));
            },
            nullptr};
}

// The probe asks the last function, the failure check, before the window and the condition. The
// text turning up in the left room therefore fails the step even when the made room already meets
// its condition.
Step KXJourneyRestartSteps::roomsWritten(const QString &name, const QString &file, const QString &leftRoom,
                                         const QString &text)
{
    return {name, nullptr, W::shownMain,
            [file, text]() -> QString {
                // Read at each look: the room may be made during this run.
                const QString room = sessionOf(KXJourneyRoomSteps::rememberedRoomLine(file));
                if (room.isEmpty())
                    return QStringLiteral("a made room in the file %1").arg(file);
                if (!W::chatPage() || !W::chatPage()->isVisible())
                    return QStringLiteral("the message page");
                // An opened room could have its messages read at once, and the unread count and
                // badge awaited below would then not appear.
                if (W::shownChat(room))
                    return QStringLiteral("the made room not opened");
                ChatSession *session = ChatSession::getSession(room);
                // The count must have grown: with 2 noted in the file, 3 passes and 2 does not.
                // Without a count line the noted value is 0, so one unread message is enough.
                if (!KXJourneyRoomSteps::messageWithText(room, text) || !session
                    || session->getInc() <= notedCount(file, room) || badgeOf(room) == QLatin1String("-"))
                    return QStringLiteral("\"%1\" in %2, counted unread with a badge (now \"%3\")")
                            .arg(text, room, unreadLine(room));
                return QString();
            },
            nullptr,
            [leftRoom, text]() -> QString {
                return KXJourneyRoomSteps::messageWithText(leftRoom, text)
                               ? QStringLiteral("the text written into the room left reached the client")
                               : QString();
            }};
}

// The room is read from the file when the step is built, not when it runs, so the file must hold
// the room's line by then.
Step KXJourneyRestartSteps::writtenRoomOpened(const QString &file, const QString &text)
{
    const QString room = sessionOf(KXJourneyRoomSteps::rememberedRoomLine(file));
    return {QStringLiteral("written-room"), [room] { W::openSession(room); }, W::shownMain,
            [room, text]() -> QString {
                const QString awaited = W::awaitChat(room);
                if (!awaited.isEmpty())
                    return awaited;
                KXMessage *message = KXJourneyRoomSteps::messageWithText(room, text);
                // Having the message is not enough: it is looked up by its text, then its id must
                // be found in the opened transcript.
                if (!message || !W::transcriptShows(room, message->getID()))
                    return QStringLiteral("\"%1\" in the transcript").arg(text);
                ChatSession *session = ChatSession::getSession(room);
                // Opening the room should bring its count to 0; a missing session counts as not
                // read and keeps the step waiting.
                return session && session->getInc() == 0 ? QString() : QStringLiteral("the room read once opened");
            },
            nullptr};
}
