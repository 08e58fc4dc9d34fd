/*
 * Builds three steps out of lambdas that the probe polls. A pending function returns an empty
 * string once its step is done and otherwise the text of what it still awaits; it does not block,
 * but starts an action, returns, and looks at the result on a later call. Progress that must
 * outlast a call sits in a shared_ptr captured by the lambdas, so copies of a step work on the
 * same state.
 */
#include "tests/e2e/KXJourneyWindowSteps.h"

#include "business/chat/CMsgChatView.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/transcript/CKXChatViewItemFile.h"
#include "business/shell/CTRVMainWindow.h"
#include "tests/e2e/KXJourneyWidgets.h"
#include "tests/e2e/KXOpenedFiles.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

namespace {

using W = KXJourneyWidgets;
using Step = KXJourneyProbe::Step;

QWidget *historyWindow()
{
    return W::shownWindowOf("CHistoryRecord");
}

QLineEdit *shownEdit(QWidget *window, const char *name)
{
    auto *edit = window->findChild<QLineEdit *>(QLatin1String(name));
    return edit && edit->isVisible() ? edit : nullptr;
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Screen coordinates, so that a button inside one window can be compared with the frame of
// another.
QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Takes the client's own bubbles only, matched by the name they show; the cast skips other kinds
// of item, and a view without a scene gives null.
CKXChatViewItemFile *sentFileBubble(CTRVGraphicsView *transcript, const QString &name)
{
    for (QGraphicsItem *item : transcript->scene() ? transcript->scene()->items() : QList<QGraphicsItem *>()) {
        auto *file = dynamic_cast<CKXChatViewItemFile *>(item);
        if (file && file->isMine() && file->shownName() == name)
            return file;
    }
    return nullptr;
}

// Compares contents, not paths, so a copy under another name matches. A file that cannot be opened
// matches nothing, not even itself.
bool sameBytes(const QString &one, const QString &other)
{
    QFile a(one);
    QFile b(other);
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
}

} // namespace

Step KXJourneyWindowSteps::historySearch(const QString &room, const QString &word)
{
    // Shared by pending and failed: the word is entered once, and only from then on is a missing
    // window a failure.
    auto entered = std::make_shared<bool>(false);
    Step step = W::buttonStep(QStringLiteral("history-search"), room, {QStringLiteral("pushButtonMsgRecord")},
                              "CHistoryRecord", [] { W::closeWindowOf("CHistoryRecord"); });
    step.pending = [entered, word]() -> QString {
        QWidget *window = historyWindow();
        if (!*entered) {
            QLineEdit *edit = shownEdit(window, "lineEditWideSearchKey");
            if (!edit)
                edit = shownEdit(window, "lineEditPopUpSearchKey");
            if (!edit) {
                auto *show = window->findChild<QAbstractButton *>(QStringLiteral("pushButtonPopupSearchShow"));
                // Clicked only while unchecked, so that a later poll does not toggle the search
                // box shut again.
                if (show && show->isVisible() && !show->isChecked())
                    W::clickLater(show);
                return QStringLiteral("the search box");
            }
            *entered = true;
            edit->setFocus();
            edit->setText(word);
            // As the key reaches the box with the focus, from the event loop.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            return QStringLiteral("the search after Enter");
        }
        auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetChatView"));
        QWidget *page = stack ? stack->currentWidget() : nullptr;
        if (!page || page->objectName() != QLatin1String("pageChatSearch"))
            return QStringLiteral("the search page after Enter");
        auto *found = page->findChild<QLabel *>(QStringLiteral("labelSearchNum"));
        // The zero must not follow a digit: "0条" and "共0条" mean nothing found yet, while "10条"
        // passes because its 0 has a 1 before it.
        if (!found || found->text().contains(QRegularExpression(QStringLiteral("(^|\\D)0条"))))
            return QStringLiteral("messages found for \"%1\" (%2)").arg(word, found ? found->text() : QString());
        return QString();
    };
    step.failed = [entered] {
        return *entered && !historyWindow() ? QStringLiteral("the history window closed on Enter in its search box")
                                            : QString();
    };
    return step;
}

Step KXJourneyWindowSteps::toolsReopen(const QString &toolsMenu, const QString &reopenMenu)
{
    // Each case sets the next phase before it starts its action, so no action is started twice.
    // The phase is shared because the step's window function reads it as well.
    enum Phase { Opening, LaidOut, PutAway, Reopening };
    auto phase = std::make_shared<int>(Opening);
    const auto menuButton = [](const QString &code) -> QAbstractButton * {
        CTRVMainWindow *main = W::mainWindow();
        return main ? main->findChild<QAbstractButton *>(code) : nullptr;
    };
    // A window that exists but is hidden counts as absent; both the wait for 收起 and the wait for
    // the reopening rest on this.
    const auto tools = [] {
        QWidget *window = W::toolsWindow();
        return window && window->isVisible() ? window : nullptr;
    };
    // The main window stands in as the step's window until the tools window has been put away and
    // shown again.
    Step step{QStringLiteral("tools-reopen"), [toolsMenu, menuButton] { W::clickLater(menuButton(toolsMenu)); },
              [phase, tools]() -> QWidget * { return *phase == Reopening && tools() ? tools() : W::shownMain(); },
              [phase, tools, reopenMenu, menuButton]() -> QString {
                  switch (*phase) {
                  case Opening: {
                      QWidget *window = tools();
                      auto *smart = window ? window->findChild<QAbstractButton *>(
                                                     QStringLiteral("pushButtonSmartLayout"))
                                           : nullptr;
                      if (!smart || !smart->isVisible())
                          return QStringLiteral("the tools window's 智能布局 button");
                      *phase = LaidOut;
                      W::clickLater(smart);
                      return QStringLiteral("智能布局");
                  }
                  case LaidOut:
                      *phase = PutAway;
                      W::hideTools();
                      return QStringLiteral("收起");
                  case PutAway:
                      // The second menu button is pressed only once the window is gone; otherwise
                      // the window still open would pass for a reopened one.
                      if (tools())
                          return QStringLiteral("the tools window put away by 收起");
                      *phase = Reopening;
                      W::clickLater(menuButton(reopenMenu));
                      return QStringLiteral("the tools window opened again by %1").arg(reopenMenu);
                  default:
                      break;
                  }
                  QWidget *window = tools();
                  if (!window)
                      return QStringLiteral("the tools window opened again by %1").arg(reopenMenu);
                  // One shared pixel keeps the step waiting: a frame at 900,0 of 400x600 covers x
                  // 900 to 1299 and so hits a 30x30 button at 1250,5, while a frame starting at x
                  // 1280 clears it.
                  for (const QString &name : {QStringLiteral("pushButtonMin"), QStringLiteral("pushButtonClose")}) {
                      QAbstractButton *button = W::mainTitleButton(name);
                      if (button && window->frameGeometry().intersects(globalRect(button)))
                          return QStringLiteral("the tools window (%1) off the main window's %2 (%3)")
                                  .arg(rectText(window->frameGeometry()), name, rectText(globalRect(button)));
                  }
                  return QString();
              },
              [] { W::hideTools(); }};
    step.alongside = W::shownMain;
    return step;
}

Step KXJourneyWindowSteps::openSentFile(const QString &chat, const QString &file)
{
    // In turns of the probe's polling: a click on 查看 that opened nothing
    // (the bubble not yet painted where it was clicked) is made again.
    constexpr int kPollsPerClick = 20;
    struct State
    {
        bool sent = false;
        int polls = 0;
        int clicks = 0;
    };
    auto state = std::make_shared<State>();
    return {QStringLiteral("open-sent-file"), [chat] { W::openSession(chat); }, W::shownMain,
            [state, chat, file]() -> QString {
                const QString awaited = W::awaitChat(chat);
                if (!awaited.isEmpty())
                    return awaited;
                CMsgChatView *view = W::shownChat(chat);
                if (!state->sent) {
                    state->sent = true;
                    // Runs after this poll has returned, and not at all if the view is destroyed
                    // first. sent is set beforehand, so the file goes out once.
                    QTimer::singleShot(0, view, [view, file] { view->sendFile(file); });
                    return QStringLiteral("the file sent");
                }
                // Looked at before a further click, so a click that worked is not repeated.
                for (const QUrl &url : KXOpenedFiles::opened()) {
                    if (url.isLocalFile() && sameBytes(url.toLocalFile(), file))
                        return QString();
                }
                auto *transcript = view->findChild<CTRVGraphicsView *>();
                CKXChatViewItemFile *bubble =
                        transcript ? sentFileBubble(transcript, QFileInfo(file).fileName()) : nullptr;
                if (!bubble)
                    return QStringLiteral("the sent file's bubble");
                // The count starts when the bubble is found: polls 0, 20, 40 and so on click, the
                // ones between only wait.
                if (state->polls++ % kPollsPerClick == 0) {
                    // Scrolled first, because mapFromScene below depends on the scroll position.
                    transcript->ensureVisible(bubble);
                    // 查看 ends 6 px before the bubble's right edge, in its
                    // footer strip 58 px below the bubble's top.
                    const QRectF content = bubble->getContentRect();
                    // With a content rectangle whose right is 300 and top 100 the click lands at
                    // 282,169: 12 px left of where the link ends and 11 px down into the footer
                    // strip.
                    const QPointF link(content.right() - 18, content.top() + 58 + 11);
                    ++state->clicks;
                    QTest::mouseClick(transcript->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      transcript->mapFromScene(link));
                }
                return QStringLiteral("the sent file opened after %1 clicks on 查看 (opened: %2)")
                        .arg(state->clicks)
                        .arg(KXOpenedFiles::opened().size());
            },
            nullptr};
}
