// A conversation's transcript against the widget library's transcript of
// plain text entries, measured in the same run. Prints "name value unit"
// lines and a "ratio" line: the medians of 9 repetitions, each the two sides
// back to back (bench_chat_page [repetitions]; see BenchFigures.h).
//
// 5,000 messages of every kind (texts, stickers, pictures, files, voice,
// cards, notices) are filed in one room conversation; the transcript opens
// it (every message, as "show all" does) while shown, then is scrolled from
// top to bottom a page at a time, each page painted. The baseline is the
// widget library's view holding 5,000 plain text entries measured and drawn
// with its own text helpers, opened and scrolled the same way. Memory per
// message is the growth of the resident set while the conversation is filed
// in the context and while the transcript first opens it. Runs under the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench/BenchFigures.h"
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
#include <vector>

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

    const int repetitions = BenchFigures::repetitions(argc, argv);
    std::vector<Times> chat(static_cast<size_t>(repetitions));
    std::vector<Times> baseline(static_cast<size_t>(repetitions));
    qint64 openBytes = 0;
    BenchFigures::inTurns(
        repetitions,
        [&](int i) {
            qint64 bytes = 0;
            chat[size_t(i)] = transcript(&bytes);
            // The first opening is the one that grows the process; later ones
            // reuse what the earlier views gave back.
            if (i == 0)
                openBytes = bytes;
        },
        [&](int i) { baseline[size_t(i)] = plainTranscript(messages); });

    BenchFigures figures;
    for (int i = 0; i < repetitions; ++i) {
        const Times &c = chat[size_t(i)];
        const Times &b = baseline[size_t(i)];
        const qint64 chatTotal = c.openMs + c.scrollMs;
        const qint64 baselineTotal = b.openMs + b.scrollMs;
        figures.add("chat_transcript_open", c.openMs, "ms");
        figures.add("chat_transcript_scroll", c.scrollMs, "ms");
        figures.add("chat_transcript_pages", c.pages, "pages");
        figures.add("plain_transcript_open", b.openMs, "ms");
        figures.add("plain_transcript_scroll", b.scrollMs, "ms");
        figures.add("plain_transcript_pages", b.pages, "pages");
        figures.add("chat_transcript_total", chatTotal, "ms");
        figures.add("plain_transcript_total", baselineTotal, "ms");
    }
    figures.add("memory_per_message_context", double(filedBytes / kMessages), "bytes");
    figures.add("memory_per_message_transcript", double(openBytes / kMessages), "bytes");
    for (int i = 0; i < repetitions; ++i)
        figures.addRatio(chat[size_t(i)].openMs + chat[size_t(i)].scrollMs,
                         baseline[size_t(i)].openMs + baseline[size_t(i)].scrollMs);
    std::printf("repetitions %d count\n", repetitions);
    figures.print();
    return 0;
}
