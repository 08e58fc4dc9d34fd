// The contact store and the contact views against a plain QStandardItemModel,
// measured in the same run. Prints "name value unit" lines and a "ratio" line.
//
// One reply of 20,000 contacts (the contact list's organisation search, as
// JSON text) is parsed, saved into the store (context objects, logo names and
// queued downloads) and shown: as rows of a table model on the contact table
// model base in a table view, and as the contact list's search results. The
// baseline parses the same reply and puts the same texts into a
// QStandardItemModel shown in a table view. The ratio compares the store and
// model path with the baseline; the contact list, one row widget per
// contact, is printed beside it. Memory per contact is the growth of the
// resident set over the store and model path. The object store is not
// started, so downloads stay queued. Runs under the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.

#include "business/api/ApiResponse.h"
#include "business/api/records/SimpleOrganBody.h"
#include "business/contacts/CFriendsList.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/people/CFriendDataBaseModel.h"
#include "business/people/CFriendsImpl.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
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

qint64 contactList(const QByteArray &reply)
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
    std::printf("contact_list_rows %d rows\n", list.searchTree()->topLevelItemCount());
    return ms;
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

    const QByteArray reply = makeReply(1);
    const qint64 before = residentKb();
    StoreRun run = storeAndModel(reply);
    const qint64 grown = residentKb() - before;
    qint64 baseline = plainModel(reply);
    baseline = qMin(baseline, plainModel(reply));

    std::printf("contacts_store_save %lld ms\n", static_cast<long long>(run.storeMs));
    std::printf("contacts_model_and_view %lld ms\n", static_cast<long long>(run.totalMs - run.storeMs));
    std::printf("contacts_store_and_model %lld ms\n", static_cast<long long>(run.totalMs));
    std::printf("plain_standard_item_model %lld ms\n", static_cast<long long>(baseline));
    std::printf("ratio %.2f\n", baseline > 0 ? double(run.totalMs) / double(baseline) : 0.0);
    std::printf("memory_per_contact %.0f bytes\n", double(grown) * 1024.0 / kContacts);
    std::printf("contact_list_search_results %lld ms\n", static_cast<long long>(contactList(reply)));
    return 0;
}
