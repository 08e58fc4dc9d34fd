// A conversation's transcript against the widget library's transcript of
// plain text entries, measured in the same run. Prints "name value unit"
// lines and a "ratio" line.
//
// 5,000 messages of every kind (texts, stickers, pictures, files, voice,
// cards, notices) are filed in one room conversation; the transcript opens
// it (every message, as "show all" does) while shown, then is scrolled from
// top to bottom a page at a time, each page painted. The baseline is the
// widget library's view holding 5,000 plain text entries measured and drawn
// with its own text helpers, opened and scrolled the same way. Memory per
// message is the growth of the resident set while the conversation is filed
// in the context and while the transcript opens it. Runs under the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/KXCodecImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "tests/business/chat/KXMixedConversation.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "ui/CKXChatView.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewItem.h"
#include "ui/IChatViewItemData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kMessages = 5000;
const QString kSession = QStringLiteral("organ_0_12_1001_5_20001@muc.kx.bench");

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// A plain text entry: measured and wrapped with the library's helper,
// drawn as one block of text.
class PlainTextItem : public CKXChatViewItem
{
public:
    explicit PlainTextItem(const QString &id, const QString &text)
        : CKXChatViewItem(id, new IChatViewItemData(QStringList()), nullptr)
        , m_text(text)
    {
        m_itemType = 1;
    }

    QSize calcSize(const QSize &layoutSize) override
    {
        m_textSize = getTextMeasureSize(qMax(layoutSize.width() - 120, 40), m_text);
        return QSize(layoutSize.width(), m_textSize.height() + 30);
    }
    QRectF getContentRect() override { return QRectF(rect().topLeft() + QPointF(60, 10), QSizeF(m_textSize)); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->drawText(getContentRect(), Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
    QSize m_textSize;
};

class PlainView : public CKXChatView
{
public:
    PlainView() : CKXChatView(nullptr) {}
    void setMultiSelect(bool, bool) override {}
};

struct Times
{
    qint64 openMs = 0;
    qint64 scrollMs = 0;
    int pages = 0;
};

// The view scrolls itself to the bottom a little after it is resized; that
// must have happened before the pages are counted, or it cuts a run short.
constexpr int kSettleMs = 300;

// Scrolls from the top to the bottom a page at a time, painting each page.
void scrollThrough(CKXChatView &view, Times &times)
{
    QScrollBar *bar = view.verticalScrollBar();
    view.updateItems();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < kSettleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kSettleMs);
    QElapsedTimer timer;
    timer.start();
    bar->setValue(bar->minimum());
    view.viewport()->repaint();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        view.viewport()->repaint();
        QCoreApplication::processEvents();
        ++times.pages;
    }
    times.scrollMs = timer.elapsed();
}

void showView(CKXChatView &view)
{
    view.resize(600, 700);
    view.show();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

Times transcript(qint64 *openBytes)
{
    Times times;
    const qint64 before = residentBytes();
    QElapsedTimer timer;
    timer.start();
    CTRVGraphicsView view(nullptr);
    view.configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 0, new MyChatViewModelAccess(kSession), 1));
    showView(view);
    view.loadSessionMessages(kSession, CTRVGraphicsView::kAllTypes);
    view.updateItems();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    times.openMs = timer.elapsed();
    *openBytes = residentBytes() - before;
    if (view.getCount() < kMessages * 9 / 10)
        std::printf("chat_transcript_items_missing %d count\n", kMessages - view.getCount());
    scrollThrough(view, times);
    return times;
}

Times plainTranscript(const QList<KXMessage> &messages)
{
    Times times;
    QElapsedTimer timer;
    timer.start();
    PlainView view;
    view.configure(new CKXChatViewConfiguration(CKXChatViewMode(0), 0, nullptr, 1));
    showView(view);
    int n = 0;
    for (const KXMessage &message : messages)
        view.addItem(new PlainTextItem(message.getID(), QStringLiteral("消息 message %1").arg(n++)), 0);
    view.updateItems();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    times.openMs = timer.elapsed();
    scrollThrough(view, times);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    QTemporaryDir dir;
    KXAppPaths::setAppDir(dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);

    const QList<KXMessage> messages = mixedConversation(kSession, kMessages, dir.path());
    const qint64 beforeFiling = residentBytes();
    fileConversation(kSession, messages);
    const qint64 filedBytes = residentBytes() - beforeFiling;

    const Times baseline = plainTranscript(messages);
    qint64 openBytes = 0;
    const Times chat = transcript(&openBytes);
    const qint64 chatTotal = chat.openMs + chat.scrollMs;
    const qint64 baselineTotal = baseline.openMs + baseline.scrollMs;
    std::printf("chat_transcript_open %lld ms\n", static_cast<long long>(chat.openMs));
    std::printf("chat_transcript_scroll %lld ms\n", static_cast<long long>(chat.scrollMs));
    std::printf("chat_transcript_pages %d pages\n", chat.pages);
    std::printf("plain_transcript_open %lld ms\n", static_cast<long long>(baseline.openMs));
    std::printf("plain_transcript_scroll %lld ms\n", static_cast<long long>(baseline.scrollMs));
    std::printf("plain_transcript_pages %d pages\n", baseline.pages);
    std::printf("chat_transcript_total %lld ms\n", static_cast<long long>(chatTotal));
    std::printf("plain_transcript_total %lld ms\n", static_cast<long long>(baselineTotal));
    std::printf("memory_per_message_context %lld bytes\n", static_cast<long long>(filedBytes / kMessages));
    std::printf("memory_per_message_transcript %lld bytes\n", static_cast<long long>(openBytes / kMessages));
    std::printf("ratio %.2f\n", baselineTotal > 0 ? double(chatTotal) / double(baselineTotal) : 0.0);
    return 0;
}
