// Reply conversion cost: a 10,000-contact list reply and a login reply go
// from JSON text to typed responses (parse, header, body records), against
// the same texts only parsed with QJsonDocument into maps. The ratio is the
// price of the records on top of the parse the client pays anyway.
//
// Usage: bench_records [contacts = 10000] [rounds = 20]

#include "business/api/ApiResponses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace {

// Builds the text from the index alone, so the same count gives the same reply on every run.
// Contact 5, for example, gets user ID 20005 and organisation ID 6005.
QByteArray contactListReply(int count)
{
    QJsonArray friends;
    for (int i = 0; i < count; ++i) {
        // The user name pads the index to eight digits, so 42 becomes 13900000042 and the length
        // stays at eleven characters up to index 99,999,999. The work status alternates between 1
        // and 2.
        const QJsonObject user{{QStringLiteral("userID"), 20000 + i},
                               {QStringLiteral("userName"), QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))},
                               {QStringLiteral("avatar"), QStringLiteral("avatar/%1.png").arg(20000 + i)},
                               {QStringLiteral("bnsNo"), QStringLiteral("B%1").arg(20000 + i)},
                               {QStringLiteral("jid"), QStringLiteral("u%1@im.example.com").arg(20000 + i)},
                               {QStringLiteral("nickName"), QStringLiteral("联系人%1").arg(i)},
                               {QStringLiteral("buID"), QStringLiteral("u%1").arg(20000 + i)},
                               {QStringLiteral("workStatus"), 1 + i % 2}};
        // Each organisation carries exactly one user, so count is the number of both and the
        // record work grows in step with it.
        friends.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("汽配商行%1有限公司").arg(i)},
                                   {QStringLiteral("organAbbr"), QStringLiteral("商行%1").arg(i)},
                                   {QStringLiteral("id"), 6000 + i},
                                   {QStringLiteral("unionID"), 0},
                                   {QStringLiteral("type"), 1},
                                   {QStringLiteral("logoPath"), QStringLiteral("logo/%1.png").arg(6000 + i)},
                                   {QStringLiteral("py"), QStringLiteral("QPSH%1").arg(i)},
                                   {QStringLiteral("unionName"), QString()},
                                   {QStringLiteral("unionType"), QString()},
                                   {QStringLiteral("mark"), QString()},
                                   {QStringLiteral("users"), QJsonArray{user}}});
    }
    // The contacts sit under "result", the key toRecords passes to setBody; the other fields form
    // the header part.
    const QJsonObject reply{{QStringLiteral("retCode"), QStringLiteral("200")},
                            {QStringLiteral("retMsg"), QStringLiteral("成功")},
                            {QStringLiteral("total"), count},
                            {QStringLiteral("result"), QJsonObject{{QStringLiteral("friends"), friends}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The fixture directory is a string literal joined to the path at compile time. A file that cannot
// be opened gives an empty array, which main rejects before timing anything.
QByteArray loginReply()
{
    QFile file(QStringLiteral(KX_FIXTURES_DIR "/api/login.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first step is the same parse as in toMaps, so the difference between the two timings is the
// cost of filling the header and the body records of type T. The 1 or 0 returned serves both as
// main's check and as input to the sink.
template<typename T>
int toRecords(const QByteArray &text)
{
    const QVariantMap reply = QJsonDocument::fromJson(text).object().toVariantMap();
    ApiResponse<T> response;
    response.setIgnoreErrors(true);
    response.setHeaders(reply);
    response.setBody(reply, QStringLiteral("result"));
    return response.isSuccess() ? 1 : 0;
}

int toMaps(const QByteArray &text)
{
    const QVariantMap reply = QJsonDocument::fromJson(text).object().toVariantMap();
    // Returns the number of top-level keys, 4 for the contact reply. Text that does not parse
    // gives an empty map and so 0.
    return reply.size();
}

// Best of the rounds, in milliseconds per conversion.
template<typename F>
double bestMs(int rounds, int repeat, F convert, int &sink)
{
    // Starts above any real time so that the first round replaces it. With no rounds this value
    // would be returned as it is, which main prevents by raising rounds to at least 1.
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        // Short conversions are timed as a batch and divided afterwards: 1,000 of them in
        // 5,000,000 ns make 0.005 ms each.
        for (int i = 0; i < repeat; ++i)
            sink += convert();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6 / repeat);
    }
    return best;
}

// The ratio is records over maps, so 30 ms against 20 ms prints 1.50, meaning the records add half
// the cost of the parse.
void report(const char *name, double recordsMs, double mapsMs)
{
    std::printf("%s_records %.3f ms\n", name, recordsMs);
    std::printf("%s_maps %.3f ms\n", name, mapsMs);
    std::printf("%s_ratio %.2f ratio\n", name, recordsMs / mapsMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max lifts zero and negative values to 1.
    const int contacts = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    const QByteArray list = contactListReply(contacts);
    const QByteArray login = loginReply();
    // Both replies must convert once before any timing, so that the figures do not describe a
    // quick failure path.
    if (login.isEmpty() || toRecords<FFriendsBody>(list) != 1 || toRecords<LoginRespBody>(login) != 1) {
        std::fprintf(stderr, "bench_records: a reply did not convert\n");
        return 1;
    }
    std::printf("contact_reply_size %d bytes\n", int(list.size()));
    std::printf("login_reply_size %d bytes\n", int(login.size()));

    // Gathers every conversion's result, so that the timed work has a visible use and cannot be
    // optimised away.
    int sink = 0;
    const double listRecords = bestMs(rounds, 1, [&] { return toRecords<FFriendsBody>(list); }, sink);
    const double listMaps = bestMs(rounds, 1, [&] { return toMaps(list); }, sink);
    report("contacts", listRecords, listMaps);

    // What a response pays to keep the reply text for display with
    // credentials masked.
    const QString listText = QString::fromUtf8(list);
    // Capped at five rounds: the default 20 becomes 5, while 3 stays 3. The conversion to QString
    // happens before the timer, so only storing and reading back the text are measured.
    const double mask = bestMs(std::min(rounds, 5), 1, [&] {
        ApiResponse<FFriendsBody> response;
        response.setResp(listText);
        return response.getResp().isEmpty() ? 0 : 1;
    }, sink);
    std::printf("contacts_resp_mask %.3f ms\n", mask);

    // The login reply is converted 1,000 times per round, against once for the contact list,
    // because a single small conversion is too short to time well.
    const double loginRecords = bestMs(rounds, 1000, [&] { return toRecords<LoginRespBody>(login); }, sink);
    const double loginMaps = bestMs(rounds, 1000, [&] { return toMaps(login); }, sink);
    report("login", loginRecords, loginMaps);
    // Exits with 0 only if the conversions added something to the sink, which also makes its final
    // value count.
    return sink > 0 ? 0 : 1;
}
