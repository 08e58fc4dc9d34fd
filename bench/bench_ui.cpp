// Widget-library figures, each beside a plain Qt baseline measured in the
// same run. Prints "name value unit" lines and "ratio" lines.
//
// Transcript: 2,000 messages appended and 2,000 inserted at the top, against
// a QListWidget of text rows; growth checks at 4,000. Each kind runs twice,
// interleaved, and the faster run counts.
// List: 10,000 rows of 60 pixels in a 600-pixel list scrolled top to bottom
// in 90-pixel steps, the viewport repainted after every step; the rows show
// widgets through the shared row-widget pool (session rows that paint
// themselves, and rows built of labels), against a QListWidget of text rows.
// Each kind runs twice, interleaved, and the faster run counts.
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "ui/CKXChatView.h"
#include "ui/CKXChatViewItem.h"
#include "ui/CKXContentWidget.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"
#include "ui/IChatViewItemData.h"
#include "ui/IListItemWidgetData.h"
#include "ui/QtListItemWidgetSharedManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

#include <cstdio>
#include <functional>

namespace {

constexpr int kMessages = 2000;
constexpr int kListRows = 10000;
constexpr int kRowHeight = 60;
constexpr int kListWidth = 320;
constexpr int kListHeight = 600;
constexpr int kScrollStep = 90; // pixels, about one wheel step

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

// Growth checks compare short runs, which other work on the machine easily
// lengthens: the fastest of a few runs of each count is compared.
constexpr int kGrowthRuns = 5;

double fastest(const std::function<double()> &run)
{
    double best = run();
    for (int i = 1; i < kGrowthRuns; ++i)
        best = qMin(best, run());
    return best;
}

double growth(const std::function<double(int)> &run)
{
    const double single = fastest([&] { return run(kMessages); });
    return fastest([&] { return run(2 * kMessages); }) / single;
}

void transcriptFigures()
{
    // Each kind runs twice, interleaved, and the faster run counts, as in the
    // list figures: the first text measured in the process also pays for
    // loading the font database, whichever kind comes first.
    double append = transcriptAppend(kMessages);
    double top = transcriptInsertTop(kMessages);
    double listAppendMs = listAppend(kMessages);
    double listTopMs = listInsertTop(kMessages);
    append = qMin(append, transcriptAppend(kMessages));
    top = qMin(top, transcriptInsertTop(kMessages));
    listAppendMs = qMin(listAppendMs, listAppend(kMessages));
    listTopMs = qMin(listTopMs, listInsertTop(kMessages));
    print("transcript_append_2000", append, "ms");
    print("transcript_insert_top_2000", top, "ms");
    print("qlistwidget_append_2000", listAppendMs, "ms");
    print("qlistwidget_insert_top_2000", listTopMs, "ms");
    print("ratio transcript_append_vs_qlistwidget", append / listAppendMs, "x");
    print("ratio transcript_insert_top_vs_qlistwidget", top / listTopMs, "x");
    // Growth check: a linear cost doubles with the count, a quadratic one
    // quadruples.
    print("ratio transcript_append_4000_vs_2000", growth(transcriptAppend), "x");
    print("ratio transcript_insert_top_4000_vs_2000", growth(transcriptInsertTop), "x");
    print("transcript_resize_2000", fastest([] { return transcriptResize(kMessages); }), "ms");
    print("ratio transcript_resize_4000_vs_2000", growth(transcriptResize), "x");
    print("transcript_remove_all_2000", fastest([] { return transcriptRemoveAll(kMessages); }), "ms");
    print("ratio transcript_remove_all_4000_vs_2000", growth(transcriptRemoveAll), "x");
}

// --- list: 10,000 rows scrolled through the shared row-widget pool ---

class BenchListData : public IListItemWidgetData
{
public:
    QString getAvatar(CKXListItem *) override { return QString(); }
    QString getTitle(CKXListItem *item) override { return item->getSessionID(); }
    QString getSubTitle(CKXListItem *) override { return QString(); }
    QString getLastMessage(CKXListItem *) override { return QStringLiteral("最后一条消息"); }
    QString getUnionName(CKXListItem *) override { return QString(); }
    QString getTime(CKXListItem *) override { return QStringLiteral("12:30"); }
    int getUnreadCount(CKXListItem *) override { return 3; }
};

// A session row as the conversation list has one: it paints itself from the
// list's theme and item-data object.
class BenchSessionRow : public CKXContentWidget
{
public:
    using CKXContentWidget::CKXContentWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_list || !m_item || !m_list->getItemData())
            return;
        IListItemWidgetData *data = m_list->getItemData();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_list->getDealStatusConsultBkColor());
        painter.drawEllipse(QRect(8, 10, 40, 40));
        painter.setFont(m_list->getNickFont());
        painter.setPen(m_list->getNickColor());
        painter.drawText(QRect(56, 8, width() - 110, 22), Qt::AlignLeft | Qt::AlignVCenter, data->getTitle(m_item));
        painter.setFont(m_list->getTimeFont());
        painter.setPen(m_list->getTimeColor());
        painter.drawText(QRect(width() - 52, 8, 44, 22), Qt::AlignRight | Qt::AlignVCenter, data->getTime(m_item));
        painter.drawText(QRect(56, 32, width() - 64, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         data->getLastMessage(m_item));
    }
};

// The same row made of labels in a layout, the way a form would build it.
class BenchLabelRow : public QWidget
{
public:
    BenchLabelRow()
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        m_avatar = new QLabel(this);
        m_avatar->setFixedSize(40, 40);
        m_avatar->setStyleSheet(QStringLiteral("background:#20a0ff"));
        m_title = new QLabel(this);
        m_summary = new QLabel(this);
        layout->addWidget(m_avatar);
        layout->addWidget(m_title, 1);
        layout->addWidget(m_summary);
    }

    void fill(const QString &title)
    {
        m_title->setText(title);
        m_summary->setText(QStringLiteral("最后一条消息"));
    }

private:
    QLabel *m_avatar;
    QLabel *m_title;
    QLabel *m_summary;
};

QString sessionTitle(int i)
{
    return QStringLiteral("会话 %1").arg(i);
}

void prepareList(QListWidget &list)
{
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.resize(kListWidth, kListHeight);
}

// Milliseconds to scroll from top to bottom, repainting after every step.
struct ListRun
{
    double fillMs = 0;
    double scrollMs = 0;
    int steps = 0;
    int widgets = 0;
};

void scrollThrough(QListWidget &list, ListRun &run)
{
    QScrollBar *bar = list.verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    run.scrollMs = timeMs([&] {
        for (int value = 0; value <= bar->maximum(); value += kScrollStep) {
            bar->setValue(value);
            list.viewport()->repaint();
            ++run.steps;
        }
    });
}

ListRun sessionRowsThroughPool()
{
    ListRun run;
    CKXList list;
    prepareList(list);
    list.setItemData(new BenchListData);
    auto *manager = new QtListItemWidgetSharedManager(&list);
    manager->setItemWidgetFactory([](QListWidgetItem *) { return new BenchSessionRow; });
    manager->setItemWidgetDataHandler([](QListWidgetItem *item, QWidget *widget) {
        auto *row = static_cast<BenchSessionRow *>(widget);
        row->setListItem(static_cast<CKXListItem *>(item));
        row->updateContent();
    });
    run.fillMs = timeMs([&] {
        for (int i = 0; i < kListRows; ++i) {
            CKXListItem *row = list.addListItem(static_cast<CKXContentWidget *>(nullptr));
            row->setSessionID(sessionTitle(i));
            row->setSizeHint(QSize(kListWidth, kRowHeight));
        }
        list.show();
    });
    scrollThrough(list, run);
    run.widgets = manager->poolSize();
    return run;
}

ListRun labelRowsThroughPool()
{
    ListRun run;
    QListWidget list;
    prepareList(list);
    auto *manager = new QtListItemWidgetSharedManager(&list);
    manager->setItemWidgetFactory([](QListWidgetItem *) { return new BenchLabelRow; });
    manager->setItemWidgetDataHandler([](QListWidgetItem *item, QWidget *widget) {
        static_cast<BenchLabelRow *>(widget)->fill(item->data(Qt::UserRole).toString());
    });
    run.fillMs = timeMs([&] {
        for (int i = 0; i < kListRows; ++i) {
            auto *item = new QListWidgetItem(&list);
            item->setData(Qt::UserRole, sessionTitle(i));
            item->setSizeHint(QSize(kListWidth, kRowHeight));
        }
        list.show();
    });
    scrollThrough(list, run);
    run.widgets = manager->poolSize();
    return run;
}

ListRun plainTextRows()
{
    ListRun run;
    QListWidget list;
    prepareList(list);
    run.fillMs = timeMs([&] {
        for (int i = 0; i < kListRows; ++i) {
            auto *item = new QListWidgetItem(sessionTitle(i) + QStringLiteral("  最后一条消息  12:30"), &list);
            item->setSizeHint(QSize(kListWidth, kRowHeight));
        }
        list.show();
    });
    scrollThrough(list, run);
    return run;
}

ListRun faster(const ListRun &a, const ListRun &b)
{
    ListRun run = a;
    run.fillMs = qMin(a.fillMs, b.fillMs);
    run.scrollMs = qMin(a.scrollMs, b.scrollMs);
    run.widgets = qMax(a.widgets, b.widgets);
    return run;
}

void listFigures()
{
    ListRun plain = plainTextRows();
    ListRun session = sessionRowsThroughPool();
    ListRun labels = labelRowsThroughPool();
    plain = faster(plain, plainTextRows());
    session = faster(session, sessionRowsThroughPool());
    labels = faster(labels, labelRowsThroughPool());
    print("qlistwidget_fill_10000", plain.fillMs, "ms");
    print("list_pool_fill_10000", session.fillMs, "ms");
    print("qlistwidget_scroll_10000", plain.scrollMs, "ms");
    print("list_pool_scroll_10000", session.scrollMs, "ms");
    print("list_pool_label_rows_scroll_10000", labels.scrollMs, "ms");
    std::printf("list_scroll_steps %d count\n", session.steps);
    std::printf("list_pool_widgets %d count\n", session.widgets);
    std::printf("list_pool_label_rows_widgets %d count\n", labels.widgets);
    print("ratio list_pool_fill_vs_qlistwidget", session.fillMs / plain.fillMs, "x");
    print("ratio list_pool_scroll_vs_qlistwidget", session.scrollMs / plain.scrollMs, "x");
    print("ratio list_pool_label_rows_scroll_vs_qlistwidget", labels.scrollMs / plain.scrollMs, "x");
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
