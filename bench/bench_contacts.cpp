// The contact store and the contact views against a plain QStandardItemModel,
// measured in the same run. Prints "name value unit" lines and a "ratio" line:
// the medians of 9 repetitions, each the two sides back to back
// (bench_contacts [repetitions]; see BenchFigures.h).
//
// One reply of 20,000 contacts (the contact list's organisation search, as
// JSON text) is parsed, saved into the store (context objects, logo names and
// queued downloads) and shown: as rows of a table model on the contact table
// model base in a table view, and as the contact list's search results. The
// baseline parses the same reply and puts the same texts into a
// QStandardItemModel shown in a table view. The ratio compares the store and
// model path with the baseline; the contact list, one row widget per
// contact, is printed beside it. Memory per contact is the growth of the
// resident set over the first store and model path. Every repetition saves
// contacts of its own ids into a context emptied of the previous ones, as
// after a login, and so queues downloads of its own. The object store is not
// started, so downloads stay queued. Runs under the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.

#include "bench/BenchFigures.h"
#include "business/api/ApiResponse.h"
#include "business/api/records/SimpleOrganBody.h"
#include "business/contacts/CFriendsList.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/people/CFriendDataBaseModel.h"
#include "business/people/CFriendsImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kContacts = 20000;

// The table a contacts page makes on the base: id, name and abbreviation.
class ContactTable : public CFriendDataBaseModel
{
public:
    ContactTable()
    {
        m_headerLabels << QStringLiteral("名称") << QStringLiteral("简称");
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid()) {
            const QStringList &row = m_rows.at(index.row());
            if (role == Qt::DisplayRole)
                return rowField(row, index.column() + 1);
            if (role == Qt::UserRole + 1)
                return rowField(row, 0);
            if (role == Qt::UserRole + 18)
                return m_userType;
        }
        return CFriendDataBaseModel::data(index, role);
    }
};

QByteArray makeReply(int firstId)
{
    QJsonArray organs;
    for (int i = 0; i < kContacts; ++i) {
        organs.append(QJsonObject{{QStringLiteral("id"), firstId + i},
                                  {QStringLiteral("organName"), QStringLiteral("武汉汽配城第%1号配件商行").arg(i)},
                                  {QStringLiteral("organAbbr"), QStringLiteral("配件%1").arg(i)}});
    }
    const QJsonObject reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                            {QStringLiteral("result"), QJsonObject{{QStringLiteral("organs"), organs}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

SimpleOrganBody parse(const QByteArray &reply)
{
    SimpleOrganBody body;
    body.loadMap(QJsonDocument::fromJson(reply).object().value(QStringLiteral("result")).toObject().toVariantMap());
    return body;
}

void showAndPaint(QAbstractItemView &view)
{
    view.resize(640, 600);
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

struct StoreRun
{
    qint64 storeMs = 0;
    qint64 totalMs = 0;
    std::unique_ptr<ContactTable> model;
    std::unique_ptr<QTableView> view;
};

StoreRun storeAndModel(const QByteArray &reply)
{
    StoreRun run;
    QElapsedTimer timer;
    timer.start();
    const SimpleOrganBody body = parse(reply);
    CFriendsImpl::instance()->OnSaveFriends(body.organs);
    run.storeMs = timer.elapsed();
    QList<QStringList> rows;
    rows.reserve(body.organs.size());
    for (const SimpleOrgan &organ : body.organs)
        rows.append({QString::number(organ.id), organ.organName, organ.organAbbr});
    run.model = std::make_unique<ContactTable>();
    run.model->InsertItems(rows);
    run.view = std::make_unique<QTableView>();
    run.view->setModel(run.model.get());
    showAndPaint(*run.view);
    run.totalMs = timer.elapsed();
    return run;
}

qint64 plainModel(const QByteArray &reply)
{
    QElapsedTimer timer;
    timer.start();
    const SimpleOrganBody body = parse(reply);
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("简称")});
    for (const SimpleOrgan &organ : body.organs) {
        auto *name = new QStandardItem(organ.organName);
        name->setData(QString::number(organ.id), Qt::UserRole + 1);
        model.appendRow({name, new QStandardItem(organ.organAbbr)});
    }
    QTableView view;
    view.setModel(&model);
    showAndPaint(view);
    return timer.elapsed();
}

qint64 contactList(const QByteArray &reply, int *rows)
{
    CFriendsList list;
    list.resize(243, 600);
    list.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    // The list's own reply path for a reply to its latest search (none was
    // sent, so the reply carries the list's first sequence number).
    list.setSearching(true);
    auto response = std::make_unique<ApiResponse<SimpleOrganBody>>();
    response->setBody(parse(reply));
    response->setSuccess(true);
    response->getUserMap().insert(QStringLiteral("searchSequence"), 0);
    list.OnSearchMyFriends(std::move(response));
    QApplication::processEvents();
    list.searchTree()->viewport()->repaint();
    const qint64 ms = timer.elapsed();
    *rows = list.searchTree()->topLevelItemCount();
    return ms;
}

// Takes the contacts of a reply out of the context again.
void forgetContacts(int firstId)
{
    IContextService *context = KXPlatform::instance()->getContextService();
    for (int i = 0; i < kContacts; ++i) {
        if (KXOrganize *organ = context->GetOrg(QString::number(firstId + i)))
            context->OnDeleteOrg(organ);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    KXAppPaths::setAppDir(dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));

    // The warm-up leaves the context empty: the store's run starts on a
    // fresh context, as after a login.
    plainModel(makeReply(1000000));

    const int repetitions = BenchFigures::repetitions(argc, argv);
    BenchFigures figures;
    std::vector<double> store(static_cast<size_t>(repetitions));
    std::vector<double> baseline(static_cast<size_t>(repetitions));
    qint64 grown = 0;
    BenchFigures::inTurns(
        repetitions,
        [&](int i) {
            const int firstId = 1 + i * kContacts;
            const QByteArray reply = makeReply(firstId);
            const qint64 before = residentKb();
            {
                const StoreRun run = storeAndModel(reply);
                // Later repetitions reuse what the earlier ones gave back.
                if (i == 0)
                    grown = residentKb() - before;
                store[size_t(i)] = run.totalMs;
                figures.add("contacts_store_save", run.storeMs, "ms");
                figures.add("contacts_model_and_view", run.totalMs - run.storeMs, "ms");
                figures.add("contacts_store_and_model", run.totalMs, "ms");
            }
            int rows = 0;
            figures.add("contact_list_search_results", contactList(reply, &rows), "ms");
            figures.add("contact_list_rows", rows, "rows");
            forgetContacts(firstId);
        },
        [&](int i) {
            baseline[size_t(i)] = plainModel(makeReply(1 + i * kContacts));
            figures.add("plain_standard_item_model", baseline[size_t(i)], "ms");
        },
        // The store first, right after the warm-up: after a baseline run it
        // would reuse the heap that run gave back, and seem to grow less.
        true);
    figures.add("memory_per_contact", double(grown) * 1024.0 / kContacts, "bytes");
    for (int i = 0; i < repetitions; ++i)
        figures.addRatio(store[size_t(i)], baseline[size_t(i)]);
    std::printf("repetitions %d count\n", repetitions);
    figures.print();
    return 0;
}
