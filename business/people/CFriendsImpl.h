#pragma once

#include "platform/core/KXFileInfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class KXOrganize;
class WriteVerdict;
struct BusinessGroupInfo;
struct EmployeeExt;
struct FriendInfo;
struct FriendRequest;
struct OrganDetails;
struct OrganEmployeeInfo;
struct OrganFriendInfo;
struct OrganFullInfoBody;
struct OrganInfo;
struct SimpleOrgan;
struct UserInfo;
template<typename T>
class ApiResponse;

// The picture kinds of the contact store. Each fixes a local file under the
// user's folder, an object key and a download rule.
enum TRV_IMGTYPE {
    TRV_IMG_USER = 0,        // user avatar
    TRV_IMG_ORGAN = 1,       // company logo
    TRV_IMG_ORGAN_PHOTO = 2, // company picture
    TRV_IMG_UNION = 3,       // union logo
    TRV_IMG_BUSINESS = 4,    // business picture
    TRV_IMG_MESSAGE = 5,     // message picture
    TRV_IMG_CARLOGO = 6,     // car logo of a vehicle make
};

// The contact store: turns the back end's records of companies, people,
// friend requests and business groups into context objects (it keeps no data
// of its own), and names, keys and fetches their pictures.
//
// Threads: the GUI thread only. Save operations are synchronous; getOrganInfo
// asks the back end on the global pool and saves when the reply comes back.
// The one instance lives until the process exits.
class CFriendsImpl : public QObject
{
    Q_OBJECT
public:
    static CFriendsImpl *instance();
    ~CFriendsImpl() override;

    // Friend companies (type 1 or 4) and unions (2 or 3) of a contact group;
    // other types are skipped.
    void OnSaveFriends(QList<FriendInfo> friends);
    // Requests whose type text is "1" (company) or "2" (union).
    void OnSaveFriends(QList<FriendRequest> requests);
    void OnSaveFriends(QList<OrganFriendInfo> organs);
    void OnSaveFriends(QList<SimpleOrgan> organs);
    void OnSaveUser(QString organId, QString organName, QString organShortName, QList<OrganEmployeeInfo> staff);
    void OnSaveUser(QString organId, QString organName, QString organShortName, QList<EmployeeExt> staff);
    void OnSaveUser(UserInfo user);
    void OnSaveOrganize(OrganFullInfoBody body);
    void OnSaveOrganize(OrganInfo organ);
    void OnSaveOrganize(OrganFriendInfo organ);
    void OnSaveOrganize(OrganDetails organ);
    void OnSaveBusinessGroups(QList<BusinessGroupInfo> groups); // joined or managed
    void OnSaveBusinessGroup(QList<BusinessGroupInfo> groups);  // found by a search
    // Fetches and saves one company's full information; the user's own
    // company record is replaced too when it is the user's own. done, when
    // given, runs on the GUI thread with the read's verdict, after the save:
    // for the one who asked to tell the user.
    void getOrganInfo(int organId, std::function<void(const WriteVerdict &)> done = {});

    // The local file of a picture: always under the user's folder of its
    // kind. An id or a file name that is not a plain name is hashed. Empty
    // when no user folder exists (nobody logged in).
    QString getImgName(TRV_IMGTYPE kind, QString id, QString url);
    // The object key of a picture; kinds 2, 4 and 5 give a new key on every
    // call (never the same twice in this process). Empty for other kinds.
    QString getImgUrl(TRV_IMGTYPE kind, QString id);
    // Queues the download when needed and returns the local file at once.
    // Addresses are fetched over https.
    QString DownloadImage(TRV_IMGTYPE kind, QString id, QString url);
    QString DownloadOperateLogo(); // the chat guide banner picture
    QString getRandomString(int count); // count decimal digits
    QString getSericesName(int); // empty: the store keeps no service names

signals:
    void sgImageDownloaded(int type, QString imgName);
    void sgOperateLogoDownloaded();

public slots:
    // Every finished download of the object store arrives here. Only a
    // download this store queued is cleaned up when it left an empty file.
    void OnDownloadedImage(const KXFileInfo &file, uint ret);

private:
    CFriendsImpl();
    static CFriendsImpl *createInstance();
    void on_apiGetOrganInfo_finished(std::unique_ptr<ApiResponse<OrganFullInfoBody>> reply);

    // A company record's fields and logo, shared by both forms of it.
    KXOrganize organFrom(const OrganInfo &info);
    // absent: local is a clean path known not to exist (see fileIn).
    // remember: local joins the downloads whose failure is cleaned up here;
    // logos need not, as their names tell (isLogoFile).
    void queueDownload(const QString &local, const QString &url, bool overrideOld, bool absent = false,
                       bool remember = true);
    // A clean path of a logo file as this store names them, in the user's
    // folder it keeps them in; no other part of the client writes such files.
    static bool isLogoFile(const QString &path);
    // What the object store is given for a download queueDownload() took.
    static KXFileInfo downloadInfo(const QString &local, const QString &url, bool overrideOld, bool absent);
    // The user's folder of a kind of picture (KXBusiUtils::GetUserPath).
    // While a SaveBatch lives the answer is remembered: every look-up makes
    // and checks the folders on disk, once per contact of a long reply.
    QString userFolder(const QString &name);
    // The standard key of kinds 0, 1, 3 and 6 followed by suffix; empty for
    // other kinds.
    static QString logoKey(TRV_IMGTYPE kind, const QString &id, const QString &suffix);

    // getImgName; absent (when given) tells whether the name was answered
    // without the disk as one its folder does not hold (see fileIn).
    QString imageName(TRV_IMGTYPE kind, const QString &id, const QString &url, bool *absent);
    // KXAppPaths::childPath, answered without the disk while a SaveBatch
    // lives for a plain name its folder did not hold when the batch began;
    // absent is then set.
    QString fileIn(const QString &folder, const QString &name, bool *absent);
    static bool isPlainName(const QString &name); // letters, digits, "_-.@"; not "." or ".."
    // fileIn(folder, head + the id made plain + tail); head and tail are
    // plain names or empty.
    QString logoFile(const QString &folder, QLatin1String head, const QString &id, QLatin1String tail, bool *absent);

    struct SaveBatch
    {
        SaveBatch(CFriendsImpl *store, int records); // records: the pictures to expect, at most
        ~SaveBatch();
        CFriendsImpl *m_store;
    };

    int m_batchDepth = 0;
    QHash<QString, QString> m_batchFolders;
    // The last answers of userFolder() and batchListing() in this batch,
    // with the texts asked for (kept so that their data stay theirs).
    QString m_lastFolderName;
    const QString *m_lastFolder = nullptr;
    QString m_lastListingFolder;
    struct FolderListing
    {
        QString clean;         // the folder, cleaned
        QSet<QString> names;   // its entries when first asked in the batch
    };
    QHash<QString, FolderListing> m_batchListings; // by the folder as asked for
    const FolderListing *m_lastListing = nullptr;
    // The folder's listing in this batch, read when first asked for.
    const FolderListing &batchListing(const QString &folder);
    // A download queueDownload() took while a SaveBatch lives; its file info
    // is made when the batch ends.
    struct BatchDownload
    {
        QString local;
        QString url;
        bool overrideOld;
        bool absent;
    };
    static void queueBatch(const QVector<BatchDownload> &downloads);
    QVector<BatchDownload> m_batchDownloads; // queued together when the batch ends

    // Local files of downloads this store queued and not yet seen finish,
    // but for logos.
    QSet<QString> m_pending;
    // The done callbacks of getOrganInfo, by the number its reply carries.
    QHash<quint64, std::function<void(const WriteVerdict &)>> m_organInfoDone;
    quint64 m_organInfoRequests = 0;
};
