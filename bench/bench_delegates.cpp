// Contact-row delegates against a plain QStyledItemDelegate, measured in the
// same run. Prints "name value unit" lines and a "ratio" line: the medians of
// 9 repetitions (bench_delegates [repetitions]; see BenchFigures.h).
//
// A 4,000-row, two-column table of contact rows (50 px) in a 600-pixel view
// is scrolled top to bottom in 200-pixel steps with the viewport repainted
// after every step: once painted through the contact-row delegates (simple
// row with avatar or letter tile and presence, detail row with two lines),
// once through QStyledItemDelegate showing the same name texts. A repetition
// scrolls both tables, one after the other. Avatars come from a few picture
// files, as in a real list where many rows share pictures.
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench/BenchFigures.h"
#include "business/constants/KXBusiStatics.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/CUserDetailInfoDelegate.h"
#include "business/widgets/delegates/CUserSimpleInfoDelegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Every repaint shows the same number of rows whatever the table's length;
// 4,000 keep nine repetitions of both tables within a couple of minutes.
constexpr int kRows = 4000;
constexpr int kRowHeight = 50;
constexpr int kStep = 200;

// Stands for the contact table model; the delegates know it by its class
// name.
class CFriendDataBaseModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // withDisplayText: the plain table's model, which shows the names as text.
    CFriendDataBaseModel(const QStringList &avatars, bool withDisplayText)
        : m_avatars(avatars), m_withDisplayText(withDisplayText)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
            return m_withDisplayText ? data(index, ContactRoles::Name) : QVariant();
        case ContactRoles::Name:
            return QStringLiteral("联系人 %1").arg(row);
        case Qt::SizeHintRole:
            return QSize(0, kRowHeight);
        case ContactRoles::AvatarPath:
            return row % 5 == 0 ? PERSON_SMALL_AVATAR : m_avatars[row % m_avatars.size()];
        case ContactRoles::Detail:
            return QStringLiteral("武汉汽配城 %1 号").arg(row % 300);
        case ContactRoles::NameColor:
            return QStringLiteral("#222222");
        case ContactRoles::DetailColor:
            return QStringLiteral("#999999");
        case ContactRoles::AvatarKind:
            return -7;
        case ContactRoles::Presence:
            return row % 3;
        case ContactRoles::ShowBossMark:
            return row % 7 == 0;
        default:
            return QVariant();
        }
    }

private:
    QStringList m_avatars;
    bool m_withDisplayText;
};

qint64 scrollThrough(CTableView &view)
{
    QElapsedTimer timer;
    timer.start();
    QScrollBar *bar = view.verticalScrollBar();
    bar->setValue(0);
    for (int value = 0; value <= bar->maximum(); value += kStep) {
        bar->setValue(value);
        view.viewport()->repaint();
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadAvatarMasks();

    QTemporaryDir dir;
    QStringList avatars;
    for (int i = 0; i < 8; ++i) {
        QImage picture(100, 100, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 40, 160, 220));
        avatars << dir.filePath(QStringLiteral("avatar%1.png").arg(i));
        picture.save(avatars.last());
    }
    CFriendDataBaseModel contactModel(avatars, false);
    CFriendDataBaseModel plainModel(avatars, true);

    CTableView contacts;
    auto *simple = new CUserSimpleInfoDelegate(&contacts);
    simple->setDrawOnlineState(true);
    simple->drawBottomBorder(true);
    contacts.setItemDelegateForColumn(0, simple);
    contacts.setItemDelegateForColumn(1, new CUserDetailInfoDelegate(&contacts));
    CTableView plain;
    plain.setItemDelegate(new QStyledItemDelegate(&plain));
    contacts.setModel(&contactModel);
    plain.setModel(&plainModel);
    for (CTableView *view : {&contacts, &plain}) {
        view->installColumnWidth({-1, -1});
        view->setUniformRowHeights(true);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->resize(640, 600);
        view->show();
    }
    QApplication::processEvents();

    const int repetitions = BenchFigures::repetitions(argc, argv);
    std::vector<qint64> contactMs(static_cast<size_t>(repetitions));
    std::vector<qint64> plainMs(static_cast<size_t>(repetitions));
    BenchFigures::inTurns(
        repetitions, [&](int i) { contactMs[size_t(i)] = scrollThrough(contacts); },
        [&](int i) { plainMs[size_t(i)] = scrollThrough(plain); });
    BenchFigures figures;
    for (int i = 0; i < repetitions; ++i) {
        figures.add("delegates_contact_rows_scroll", contactMs[size_t(i)], "ms");
        figures.add("delegates_plain_scroll", plainMs[size_t(i)], "ms");
    }
    for (int i = 0; i < repetitions; ++i)
        figures.addRatio(contactMs[size_t(i)], plainMs[size_t(i)]);
    std::printf("repetitions %d count\n", repetitions);
    figures.print();
    return 0;
}

#include "bench_delegates.moc"
