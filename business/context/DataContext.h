#pragma once

#include "business/api/records/AppMenuRoot.h"
#include "business/api/records/BusinessGroupInfo.h"
#include "business/api/records/FriendRequest.h"
#include "business/api/records/LatestNews.h"
#include "business/api/records/LoginRespBody.h"
#include "business/api/records/MakerInfo.h"
#include "business/api/records/OrganEmployeeInfo.h"
#include "business/api/records/OrganGroups.h"
#include "business/api/records/OrganInfo.h"
#include "business/api/records/QuickReply.h"
#include "business/api/records/QuickReplyFrequency.h"
#include "business/api/records/SensitiveWord.h"
#include "business/api/records/ServiceOrganInfo.h"
#include "business/api/records/UserInfo.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class KXUser;

// Kind of the own organisation: the number of its first kind. Only these two
// values mean something to the client; any other number may be stored.
enum TRV_ORGANIZE_SCOPE : int {
    TRV_ORGANIZE_SCOPE_NONE = 0,
    TRV_ORGANIZE_SCOPE_FIRST = 1,
    TRV_ORGANIZE_SCOPE_SERVICE_PROVIDER = 12,
};

// What the client knows about the logged-in user, for the whole process.
// Nothing clears it: logging out restarts the program.
//
// Threads: the access token and the own user record are written on the login
// task and the GUI thread while pool threads read them for every request;
// they are guarded and handed out as copies (edit the own user in place with
// updateMyself). Every other member is written during login, before the main
// window starts, and later only on the GUI thread, which is also where the
// reference-returning getters may be used.
class DataContext
{
public:
    DataContext() = delete;

    static UserInfo getMyself();
    // Stores a copy; in the single-group edition the stored "buID" gets "a"
    // and the group id appended, unless it already contains an "a".
    static void setMyself(const UserInfo &user);
    // Changes fields of the stored own user under the guard (the edit must not
    // call back into DataContext).
    static void updateMyself(const std::function<void(UserInfo &)> &edit);

    static QString getAccessToken();
    static void setAccessToken(const QString &token);

    static LoginRespBody getLoginResp();
    static void setLoginResp(const LoginRespBody &reply);
    static OrganInfo &getMyOrganInfo();
    static void setMyOrganInfo(const OrganInfo &organ);
    static QList<OrganEmployeeInfo> &getMyColleagues();
    static void setMyColleague(QList<OrganEmployeeInfo> colleagues);
    static KXUser *getBoss(); // not owned
    static void setBoss(KXUser *boss);

    static QMap<int, OrganGroups> getGroups();
    static void setGroups(QMap<int, OrganGroups> groups);
    // Adds an empty group under id when there is none, and returns a copy.
    static OrganGroups getGroup(int id);
    static void setGroup(OrganGroups group);
    static QString getGroupName(int id); // empty when there is no such group
    static int getGroupDefault(int id);  // 0 when there is no such group
    static void Setbusinessgroup(QMap<int, BusinessGroupInfo> groups);

    static QList<SensitiveWord> getSensitiveWords();
    static void setSensitiveWords(QList<SensitiveWord> words);
    static LatestNews getLatestNews();
    static void setLatestNews(LatestNews news);
    static TRV_ORGANIZE_SCOPE organType();
    static void setOrganType(TRV_ORGANIZE_SCOPE type);
    static bool isServiceProvider();
    static ServiceOrganInfo getStickOrgan();
    static void setStickOrgan(ServiceOrganInfo organ);

    static bool isZibUser();
    static void setZibUser(bool zib);
    static bool isPap();
    static void setIsPap(bool pap);
    static bool isServiceStaff();
    static void setServiceStaff(bool staff);
    static QString &getServicePhone();
    static void setServicePhone(const QString &phone);
    static QString &getServiceWorkTime();
    static void setServiceWorkTime(const QString &workTime);
    static QString &getServiceHelpCenterUrl();
    static void setServiceHelpCenterUrl(const QString &url);
    static bool isFirstLogin();
    static void setFirstLogin(bool first);

    static QMap<int, FriendRequest> &getFriendApply();
    static void setFriendApply(QMap<int, FriendRequest> requests);
    static QList<QuickReply> &getQuickReplyList();
    // Replaces the list and sets every use count back to 0.
    static void setQuickReplyList(const QList<QuickReply> &replies);
    static QMap<int, QuickReplyFrequency> &getQuickReplyFrequency();
    static AppMenuRoot &getAppMenus();
    static void setAppMenus(AppMenuRoot menus);
    static int getNewAccount();
    static void setNewAccount(int marker);
    static QHash<long, MakerInfo> &makersHash();
};
