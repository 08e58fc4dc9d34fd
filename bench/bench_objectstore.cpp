// Object-storage transfer rates: a 64 MiB object downloaded and uploaded
// through KXOssClient against the fake store on 127.0.0.1, and the same
// transfers by curl in the same run. Each figure is the median of a few rounds;
// the ratio of the two uploads that take turns is the median of the ratios of
// the rounds, each pair of transfers run back to back (see BenchFigures.h).
//
// Downloads and the single upload are compared with the curl command-line
// program. The multipart upload is compared with the same multipart sequence
// (initiate, the parts on as many threads, complete) written directly over
// libcurl with the client's part size and buffer size, so that both sides
// pay for the same requests and the same work in the store.
//
// Usage: bench_objectstore [MiB = 64] [rounds = 15]

#include "bench/BenchFigures.h"
#include "support/objectstore/KXOssClient.h"
#include "tests/fixtures/KXObjectStoreFake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kBucket = QStringLiteral("bench");
const QString kKey = QStringLiteral("objects/big.bin");
// The client's own upload buffer size, given to the libcurl baseline too.
constexpr long kCurlBufferSize = 512 * 1024;

// Median rates in MiB/s of rounds runs of each transfer, which returns false
// on failure (rate -1). The transfers take turns, each round starting with
// the next one, so that a change in the machine's load falls on all of them
// alike. The median, not the best: on a shared machine the best of a few
// rounds is whichever happened to run alone.
// rates: when given, each transfer's rate of every round (-1 where it failed).
std::vector<double> medianRatesInTurn(qint64 bytes, int rounds,
                                      const std::vector<std::function<bool()>> &transfers,
                                      std::vector<std::vector<double>> *rates = nullptr)
{
    std::vector<std::vector<double>> byRound(transfers.size(), std::vector<double>(size_t(rounds), -1));
    std::vector<bool> failed(transfers.size(), false);
    for (int i = 0; i < rounds; ++i) {
        for (size_t turn = 0; turn < transfers.size(); ++turn) {
            const size_t t = (turn + size_t(i)) % transfers.size();
            if (failed[t])
                continue;
            QElapsedTimer timer;
            timer.start();
            if (!transfers[t]()) {
                failed[t] = true;
                continue;
            }
            const double secs = std::max<qint64>(timer.nsecsElapsed(), 1) / 1e9;
            byRound[t][size_t(i)] = bytes / 1048576.0 / secs;
        }
    }
    std::vector<double> medians(transfers.size(), -1);
    for (size_t t = 0; t < transfers.size(); ++t) {
        if (!failed[t] && rounds > 0)
            medians[t] = BenchFigures::medianOf(byRound[t]);
    }
    if (rates)
        *rates = byRound;
    return medians;
}

// The median over the rounds of the first transfer's rate against the
// second's in the same round; -1 when either failed.
double medianRatioOfRounds(const std::vector<std::vector<double>> &rates)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < rates[0].size(); ++i) {
        if (rates[0][i] <= 0 || rates[1][i] <= 0)
            return -1;
        ratios.push_back(rates[0][i] / rates[1][i]);
    }
    return ratios.empty() ? -1 : BenchFigures::medianOf(ratios);
}

double medianRate(qint64 bytes, int rounds, const std::function<bool()> &transfer)
{
    return medianRatesInTurn(bytes, rounds, {transfer}).front();
}

bool runCurl(const QStringList &arguments)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sSf")} + arguments);
    return curl.waitForFinished(-1) && curl.exitStatus() == QProcess::NormalExit
           && curl.exitCode() == 0;
}

bool sameSize(const QString &path, qint64 size)
{
    return QFile(path).size() == size;
}

// The libcurl baseline's reading of one part of the file: what is left of
// the range and the ETag the store answers.
struct CurlRange
{
    int fd = -1;
    off_t offset = 0;
    off_t left = 0;
    std::string etag;
};

size_t curlReadRange(char *data, size_t size, size_t count, void *user)
{
    auto *range = static_cast<CurlRange *>(user);
    const size_t wanted = size_t(std::min<off_t>(off_t(size * count), range->left));
    const ssize_t read = wanted ? pread(range->fd, data, wanted, range->offset) : 0;
    if (read < 0)
        return CURL_READFUNC_ABORT;
    range->offset += read;
    range->left -= read;
    return size_t(read);
}

size_t curlKeepEtag(char *data, size_t size, size_t count, void *user)
{
    const std::string line(data, size * count);
    if (line.size() > 5 && QByteArray(data, 5).toLower() == "etag:") {
        const size_t begin = line.find_first_not_of(' ', 5);
        const size_t end = line.find_last_not_of("\r\n");
        if (begin != std::string::npos && end >= begin)
            static_cast<CurlRange *>(user)->etag = line.substr(begin, end + 1 - begin);
    }
    return size * count;
}

size_t curlKeepBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<std::string *>(user)->append(data, size * count);
    return size * count;
}

// Options of every baseline request, those of the client that bear on
// speed: no signals (threads), no proxy, the headers (Expect switched off),
// the upload buffer size.
void curlCommonOptions(CURL *curl, curl_slist *headers, const std::string &url)
{
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, kCurlBufferSize);
}

bool curlSucceeded(CURL *curl, CURLcode code)
{
    long status = 0;
    return code == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK
           && status == 200;
}

// POST of body to url; the answer lands in reply.
bool curlPost(CURL *curl, curl_slist *headers, const std::string &url, const std::string &body,
              std::string *reply)
{
    curlCommonOptions(curl, headers, url);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &curlKeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, reply);
    return curlSucceeded(curl, curl_easy_perform(curl));
}

// PUT of size bytes of fd from offset to url; the store's ETag lands in etag.
bool curlPutRange(CURL *curl, curl_slist *headers, const std::string &url, int fd, off_t offset,
                  off_t size, std::string *etag)
{
    CurlRange range{fd, offset, size, std::string()};
    curlCommonOptions(curl, headers, url);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &curlReadRange);
    curl_easy_setopt(curl, CURLOPT_READDATA, &range);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &curlKeepEtag);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &range);
    const bool ok = curlSucceeded(curl, curl_easy_perform(curl)) && !range.etag.empty();
    *etag = range.etag;
    return ok;
}

// The multipart upload of file to url by libcurl alone, structured as the
// client is: parts of partSize taken in turn by parallel threads, each with
// its own handle (and so its own kept connection).
bool curlMultipart(const QString &url, const QString &file, qint64 partSize, int parallel)
{
    const int fd = open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const off_t size = lseek(fd, 0, SEEK_END);
    const int count = int((size + partSize - 1) / partSize);
    const std::string base = url.toStdString();
    curl_slist *headers = curl_slist_append(nullptr, "Expect:");
    headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
    CURL *curl = curl_easy_init();

    std::string reply;
    bool ok = curlPost(curl, headers, base + "?uploads", std::string(), &reply);
    const size_t idBegin = reply.find("<UploadId>") + 10;
    const std::string uploadId = reply.substr(idBegin, reply.find("</UploadId>") - idBegin);
    std::vector<std::string> etags(size_t(count) + 1);
    std::atomic<int> next{1};
    std::atomic_bool failed{!ok};
    auto worker = [&](CURL *handle) {
        for (int number = next++; number <= count && !failed; number = next++) {
            const off_t offset = off_t(number - 1) * partSize;
            const std::string target = base + "?partNumber=" + std::to_string(number)
                                       + "&uploadId=" + uploadId;
            if (!curlPutRange(handle, headers, target, fd, offset,
                              std::min<off_t>(partSize, size - offset), &etags[size_t(number)]))
                failed = true;
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; ok && i < std::min(parallel, count); ++i) {
        helpers.emplace_back([&]() {
            CURL *handle = curl_easy_init();
            worker(handle);
            curl_easy_cleanup(handle);
        });
    }
    if (ok)
        worker(curl);
    for (std::thread &helper : helpers)
        helper.join();

    std::string complete = "<CompleteMultipartUpload>";
    for (int number = 1; number <= count; ++number)
        complete += "<Part><PartNumber>" + std::to_string(number) + "</PartNumber><ETag>"
                    + etags[size_t(number)] + "</ETag></Part>";
    complete += "</CompleteMultipartUpload>";
    reply.clear();
    ok = !failed && curlPost(curl, headers, base + "?uploadId=" + uploadId, complete, &reply);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    close(fd);
    return ok;
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (qEnvironmentVariableIsEmpty("KX_FIXTURES_DIR"))
        qputenv("KX_FIXTURES_DIR", KX_FIXTURES_DIR);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 64;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 15;
    const qint64 bytes = mib * 1024 * 1024;

    QTemporaryDir dir;
    const QString storeDir = dir.filePath(QStringLiteral("store"));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    const QString checkpoints = dir.filePath(QStringLiteral("checkpoint"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 done = 0; done < bytes; done += block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()),
                                                  block.size() / 4);
            file.write(block);
        }
    }
    KXObjectStoreFake fake;
    if (!fake.start(storeDir, QStringLiteral("bench-id"), QStringLiteral("bench-secret"))) {
        std::fprintf(stderr, "fake store: %s\n", qPrintable(fake.errorString()));
        return 1;
    }
    QFile::remove(fake.objectFile(kBucket, kKey));
    QDir().mkpath(QFileInfo(fake.objectFile(kBucket, kKey)).absolutePath());
    QFile::copy(source, fake.objectFile(kBucket, kKey));
    const QString url = fake.url(kBucket, kKey);
    KXOssClient client(fake.endpoint(), QStringLiteral("bench-id"), QStringLiteral("bench-secret"));

    const double clientResumable = medianRate(bytes, rounds, [&]() {
        return client.downloadObject(kBucket, kKey, target, checkpoints, 1024 * 1024, 2).ok
               && sameSize(target, bytes);
    });
    const double clientSingle = medianRate(bytes, rounds, [&]() {
        QFile file(target);
        return file.open(QIODevice::WriteOnly)
               && client.getObject(kBucket, kKey, QString(), &file).ok && file.size() == bytes;
    });
    const double curlDownload = medianRate(bytes, rounds, [&]() {
        return runCurl({QStringLiteral("-o"), target, url}) && sameSize(target, bytes);
    });
    const KXOssClient::Settings settings = client.settings();
    // Each upload in turn with its own baseline only, so that neither of a
    // pair always follows the other pair's transfers.
    std::vector<std::vector<double>> multipartRates;
    const std::vector<double> multipart = medianRatesInTurn(bytes, rounds, {
        [&]() {
            return client.uploadObject(kBucket, QStringLiteral("up/multipart.bin"), source,
                                       checkpoints).ok;
        },
        [&]() {
            return curlMultipart(fake.url(kBucket, QStringLiteral("up/libcurl.bin")), source,
                                 settings.uploadPartSize, settings.uploadThreads);
        },
    }, &multipartRates);
    std::vector<std::vector<double>> singleRates;
    const std::vector<double> single = medianRatesInTurn(bytes, rounds, {
        [&]() {
            QFile file(source);
            return file.open(QIODevice::ReadOnly)
                   && client.putObject(kBucket, QStringLiteral("up/single.bin"), &file).ok;
        },
        [&]() {
            return runCurl({QStringLiteral("-T"), source,
                            fake.url(kBucket, QStringLiteral("up/curl.bin"))});
        },
    }, &singleRates);
    const double clientMultipart = multipart[0];
    const double libcurlMultipart = multipart[1];
    const double clientPut = single[0];
    const double curlUpload = single[1];
    if (!sameSize(fake.objectFile(kBucket, QStringLiteral("up/multipart.bin")), bytes)
        || !sameSize(fake.objectFile(kBucket, QStringLiteral("up/single.bin")), bytes)
        || !sameSize(fake.objectFile(kBucket, QStringLiteral("up/libcurl.bin")), bytes))
        std::fprintf(stderr, "an upload arrived incomplete\n");

    print("download_client_resumable_1MiB_x2", clientResumable, "MiB/s");
    print("download_client_single_request", clientSingle, "MiB/s");
    print("download_curl_cli", curlDownload, "MiB/s");
    print("ratio_download_resumable_vs_curl", clientResumable / curlDownload, "x");
    print("ratio_download_single_vs_curl", clientSingle / curlDownload, "x");
    print("upload_client_multipart_8MiB_x3", clientMultipart, "MiB/s");
    print("upload_client_single_put", clientPut, "MiB/s");
    print("upload_libcurl_multipart_8MiB_x3", libcurlMultipart, "MiB/s");
    print("upload_curl_cli", curlUpload, "MiB/s");
    print("ratio_upload_multipart_vs_libcurl_multipart", medianRatioOfRounds(multipartRates), "x");
    print("ratio_upload_single_vs_curl", medianRatioOfRounds(singleRates), "x");
    return 0;
}
