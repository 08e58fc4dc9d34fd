#pragma once

#include "tests/business/account/KXAccountTestRig.h"

#include <QJsonArray>
#include <QJsonObject>

class CRegisteraccountWnd;
class QAbstractButton;
class QButtonGroup;
class QLineEdit;

// The registration window's tests: the account rig, the service's canned
// catalogue and answers, and the window opened and filled as a user does.
// A test class derives from it, after QObject.
class KXRegistrationTestRig
{
protected:
    static constexpr char kBucket[] = "kx-test";
    static constexpr char kLookup[] = "/trv2/grpos005";
    static constexpr char kInvite[] = "/trv2/sys106";
    static constexpr char kRegister[] = "/trv2/oum112";
    static constexpr char kCode[] = "/trv2/sys011";
    static constexpr char kSeries[] = "/lun/car013";
    static constexpr char kMarkets[] = "/lun/are006";
    static constexpr char kMakers[] = "/lun/car012";

    static QString ok(const QJsonValue &result);
    static QJsonObject role(int id, const char *name, const QJsonArray &types = {});
    static QJsonObject roleType(int id, const char *name, const char *explain);
    // The company the service keeps for the phone 13912345678.
    static QJsonObject organOnRecord();
    static QJsonObject nothingOnRecord();
    static void drainJobs();
    static void finishEditing(QLineEdit *edit);
    static QAbstractButton *buttonNamed(QButtonGroup *group, const QString &text);

    // Every operation the window asks answered as a plain registration
    // expects. Checks as a test does: look at QTest::currentTestFailed().
    void serveCatalogue();
    CRegisteraccountWnd *openWindow();
    void fillValidForm(CRegisteraccountWnd &window);
    void fillCompany(CRegisteraccountWnd &window);

    KXAccountTestRig m_rig;
    QTemporaryDir &m_dir = m_rig.dir;
    QTemporaryDir &m_storeDir = m_rig.storeDir;
    KXJsonApiFake &m_fake = m_rig.fake;
    KXObjectStoreFake &m_store = m_rig.store;
};
