// Scrolling a 10,000-row list from top to bottom, repainting after every
// step: rows that show a custom widget through the shared row-widget pool,
// against a plain QListWidget of text rows of the same height. Also made:
// the number of row widgets the pool needed.
//
// Usage: bench_list_scroll [rows = 10000] [step in pixels = 90]
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "ui/QtListItemWidgetSharedManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRowHeight = 60;
constexpr int kListWidth = 320;
constexpr int kListHeight = 600;

// A row as the conversation list shows one: avatar, title and a summary.
class RowWidget : public QWidget
{
public:
    RowWidget()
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

void fillRows(QListWidget &list, int rows, bool withText)
{
    for (int i = 0; i < rows; ++i) {
        auto *item = new QListWidgetItem;
        item->setData(Qt::UserRole, QStringLiteral("会话 %1").arg(i));
        if (withText)
            item->setText(QStringLiteral("会话 %1  最后一条消息").arg(i));
        item->setSizeHint(QSize(kListWidth, kRowHeight));
        list.addItem(item);
    }
}

void prepare(QListWidget &list)
{
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.resize(kListWidth, kListHeight);
}

// Milliseconds to scroll from top to bottom, painting every step.
double scrollThrough(QListWidget &list, int step)
{
    QScrollBar *bar = list.verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        list.viewport()->repaint();
    }
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int step = argc > 2 ? std::atoi(argv[2]) : 90;

    QListWidget shared;
    prepare(shared);
    auto *manager = new QtListItemWidgetSharedManager(&shared);
    int made = 0;
    manager->setItemWidgetFactory([&made](QListWidgetItem *) {
        ++made;
        return new RowWidget;
    });
    manager->setItemWidgetDataHandler([](QListWidgetItem *item, QWidget *widget) {
        static_cast<RowWidget *>(widget)->fill(item->data(Qt::UserRole).toString());
    });
    QElapsedTimer fillTimer;
    fillTimer.start();
    fillRows(shared, rows, false);
    shared.show();
    QCoreApplication::processEvents();
    const double sharedFillMs = fillTimer.nsecsElapsed() / 1e6;

    QListWidget plain;
    prepare(plain);
    fillTimer.restart();
    fillRows(plain, rows, true);
    plain.show();
    QCoreApplication::processEvents();
    const double plainFillMs = fillTimer.nsecsElapsed() / 1e6;

    const double sharedMs = scrollThrough(shared, step);
    const double plainMs = scrollThrough(plain, step);

    std::printf("list_fill_shared_pool %.1f ms\n", sharedFillMs);
    std::printf("list_fill_plain_text %.1f ms\n", plainFillMs);
    std::printf("list_scroll_shared_pool %.1f ms\n", sharedMs);
    std::printf("list_scroll_plain_text %.1f ms\n", plainMs);
    std::printf("list_scroll_steps %d count\n", shared.verticalScrollBar()->maximum() / step + 1);
    std::printf("list_shared_pool_widgets %d count\n", made);
    std::printf("ratio %.2f\n", plainMs > 0 ? sharedMs / plainMs : 0.0);
    return 0;
}
