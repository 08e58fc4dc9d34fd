// Widget-library figures, each beside a plain Qt baseline measured in the
// same run. Prints "name value unit" lines and "ratio" lines.

#include "ui/CKXChatView.h"
#include "ui/CKXChatViewItem.h"
#include "ui/IChatViewItemData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

constexpr int kMessages = 2000;

// A text bubble as the client draws one: measured by the base's text
// measurement, painted line by line.
class BenchTextItem : public CKXChatViewItem
{
public:
    explicit BenchTextItem(const QString &text)
        : CKXChatViewItem(QString(), new IChatViewItemData(QStringList{text}), nullptr)
        , m_text(text)
    {
        m_itemType = 1;
        setFlag(QGraphicsItem::ItemIsSelectable);
    }

    QSize calcSize(const QSize &layoutSize) override
    {
        m_lines = m_text;
        const QSize text = getTextMeasureSize(qMax(100, layoutSize.width() - 120), m_lines);
        return QSize(layoutSize.width(), text.height() + 30);
    }
    QRectF getContentRect() override { return rect().adjusted(60, 10, -60, -10); }
    QString getSelectedText() override { return m_text; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->drawText(getContentRect(), m_lines);
    }

private:
    QString m_text;
    QString m_lines;
};

class BenchChatView : public CKXChatView
{
public:
    BenchChatView() : CKXChatView(nullptr) {}
    void setMultiSelect(bool, bool) override {}
};

QString messageText(int i)
{
    return QStringLiteral("消息 %1: the quick brown fox jumps over the lazy dog, 敏捷的棕色狐狸跳过了懒狗。").arg(i);
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

double transcriptAppend(int count)
{
    BenchChatView view;
    view.resize(600, 800);
    view.show();
    QCoreApplication::processEvents();
    return timeMs([&] {
        for (int i = 0; i < count; ++i)
            view.addItem(new BenchTextItem(messageText(i)), 0);
    });
}

double transcriptInsertTop(int count)
{
    BenchChatView view;
    view.resize(600, 800);
    view.show();
    QCoreApplication::processEvents();
    return timeMs([&] {
        for (int i = 0; i < count; ++i)
            view.addItem(new BenchTextItem(messageText(i)), 1);
    });
}

double transcriptResize(int count)
{
    BenchChatView view;
    view.resize(600, 800);
    view.show();
    for (int i = 0; i < count; ++i)
        view.addItem(new BenchTextItem(messageText(i)), 0);
    QCoreApplication::processEvents();
    return timeMs([&] { view.resize(500, 800); });
}

double transcriptRemoveAll(int count)
{
    BenchChatView view;
    view.resize(600, 800);
    view.show();
    for (int i = 0; i < count; ++i)
        view.addItem(new BenchTextItem(messageText(i)), 0);
    QCoreApplication::processEvents();
    return timeMs([&] { view.removeAllItems(); });
}

double listAppend(int count)
{
    QListWidget list;
    list.resize(600, 800);
    list.show();
    QCoreApplication::processEvents();
    return timeMs([&] {
        for (int i = 0; i < count; ++i)
            list.addItem(messageText(i));
    });
}

double listInsertTop(int count)
{
    QListWidget list;
    list.resize(600, 800);
    list.show();
    QCoreApplication::processEvents();
    return timeMs([&] {
        for (int i = 0; i < count; ++i)
            list.insertItem(0, messageText(i));
    });
}

void transcriptFigures()
{
    const double append = transcriptAppend(kMessages);
    const double top = transcriptInsertTop(kMessages);
    const double listAppendMs = listAppend(kMessages);
    const double listTopMs = listInsertTop(kMessages);
    print("transcript_append_2000", append, "ms");
    print("transcript_insert_top_2000", top, "ms");
    print("qlistwidget_append_2000", listAppendMs, "ms");
    print("qlistwidget_insert_top_2000", listTopMs, "ms");
    print("ratio transcript_append_vs_qlistwidget", append / listAppendMs, "x");
    print("ratio transcript_insert_top_vs_qlistwidget", top / listTopMs, "x");
    // Growth check: a linear cost doubles with the count, a quadratic one
    // quadruples.
    print("ratio transcript_insert_top_4000_vs_2000", transcriptInsertTop(2 * kMessages) / top, "x");
    const double resize2000 = transcriptResize(kMessages);
    print("transcript_resize_2000", resize2000, "ms");
    print("ratio transcript_resize_4000_vs_2000", transcriptResize(2 * kMessages) / resize2000, "x");
    const double clear2000 = transcriptRemoveAll(kMessages);
    print("transcript_remove_all_2000", clear2000, "ms");
    print("ratio transcript_remove_all_4000_vs_2000", transcriptRemoveAll(2 * kMessages) / clear2000, "x");
}

// The list-widget figures (10,000 rows scrolled through the shared row-widget
// pool against a plain QListWidget) belong here, called from main.
void listFigures()
{
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    transcriptFigures();
    listFigures();
    return 0;
}
