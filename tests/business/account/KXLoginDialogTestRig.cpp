/*
 * Puts the login dialog on a test platform whose service is a local fake, and records what the
 * dialog would tell the user. The platform is set up once in setUp; a test then gets its dialog
 * from makeDialog, which wires recorders that append to m_messages and m_registrations. The
 * helpers that look inside the dialog go through m_dialog, so they work only between makeDialog
 * and finishCase. The records are emptied by resetCase, so flags such as m_clientWindows must be
 * set after it and before makeDialog.
 */
#include "tests/business/account/KXLoginDialogTestRig.h"

#include "business/context/RunConfig.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/editors/CComboBoxLogin.h"
#include "business/widgets/editors/ComboItemWidget.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QLineEdit>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// The password follows from the id, so a test can predict it: id "138" gives "pw-of-138", and an
// empty string when it is not remembered.
KXLoginInfo KXLoginDialogTestRig::remembered(const QString &id, qint64 time, bool rememberPassword, bool autoLogin)
{
    KXLoginInfo info;
    info.setID(id);
    info.setPassword(rememberPassword ? QStringLiteral("pw-of-") + id : QString());
    info.setRememberPwd(rememberPassword);
    info.setAutoLogin(autoLogin);
    info.setLoginTime(time);
    return info;
}

// Reads the ids in the order of the popup's rows. Rows without a ComboItemWidget are skipped, and
// a view that is not a QListWidget gives an empty list.
QStringList KXLoginDialogTestRig::rows(CComboBoxLogin *box)
{
    QStringList ids;
    auto *list = qobject_cast<QListWidget *>(box->view());
    for (int row = 0; list && row < list->count(); ++row) {
        if (auto *item = qobject_cast<ComboItemWidget *>(list->itemWidget(list->item(row))))
            ids.append(item->getItemWidgetData());
    }
    return ids;
}

// Raises the item's own selection signal instead of a mouse click, so the popup need not be open.
// An id that no item carries does nothing.
void KXLoginDialogTestRig::pick(CComboBoxLogin *box, const QString &id)
{
    for (ComboItemWidget *item : box->findChildren<ComboItemWidget *>()) {
        if (item->getItemWidgetData() == id)
            emit item->sgSelectItem(id);
    }
}

QString KXLoginDialogTestRig::ok(const QJsonValue &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

void KXLoginDialogTestRig::setUp()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    // Made on this thread first, as the host does at start-up: making it sets
    // the configuration's debug mode, which this thread reads.
    TRV::RunConfig::instance();
    // The fake starts before its URL goes into the configuration. A failure here returns from
    // setUp alone; the caller goes on unless it checks QTest::currentTestFailed().
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    m_hooks = new KXStubBusiProcess;
    KXPlatform::instance()->init(m_hooks, new KXMemoryPersistence, new KXStubCodec);
    KXPlatform::instance()->setWaits(0, 50);
    KXPlatform::instance()->setImAccountServiceFactory({});
    EventMessageReceiver::instance();
}

void KXLoginDialogTestRig::resetCase()
{
    m_hooks->reset();
    // Assigned after the reset, so a handler put in by the test before is replaced.
    m_hooks->appLogin = KXStubBusiProcess::defaultAppLogin;
    m_messages.clear();
    m_registrations.clear();
    m_clientWindows = false;
}

void KXLoginDialogTestRig::finishCase()
{
    // A login still running would report into the next test.
    QTRY_VERIFY(!KXPlatform::instance()->isLogining());
    // Deleting null is harmless, so a test that made no dialog may end here too.
    delete m_dialog;
    m_dialog = nullptr;
}

frmlogin *KXLoginDialogTestRig::makeDialog(const QList<KXLoginInfo> &logins, int autoLoginDelayMs,
                                   const QStringList &arguments)
{
    m_dialog = new frmlogin;
    m_dialog->setCommandLine(arguments);
    // The list is captured by value, because the dialog may ask for it after the caller's list is
    // gone.
    m_dialog->setLoginSource([logins] { return logins; });
    m_dialog->setAutoLoginDelay(autoLoginDelayMs);
    // Answers 0 at once, so no modal box holds up the test.
    m_dialog->setMessageBox([this](QWidget *, bool question, const QString &title, const QString &text, int) {
        m_messages.append({question, title, text});
        return 0;
    });
    if (!m_clientWindows) {
        // Stands for a registration that was not completed: it returns false and leaves the login
        // info untouched. The entry joins its values as in "13800000001/246810/ver-9".
        m_dialog->setRegistration([this](QWidget *, const QString &phone, const QString &code, const QString &verId,
                                         KXLoginInfo *) {
            m_registrations.append(QStringList{phone, code, verId}.join(QLatin1Char('/')));
            return false;
        });
    }
    m_dialog->show();
    // The update check finds no updater and hands over to the account list.
    auto *remember = child<QPushButton>("pushButtonRegister");
    auto *login = child<QPushButton>("pushButtonLogin");
    // Either sign ends the wait, since an automatic login may already be running by the time the
    // list is there. A time-out only warns, and the dialog is returned all the same.
    if (!QTest::qWaitFor([&] { return remember->isEnabled() || login->text() == QStringLiteral("登录中"); }))
        qWarning("the account list never came");
    return m_dialog;
}

// Tab 0 takes an account and its password; any other index fills the second account box and the
// code field.
void KXLoginDialogTestRig::fill(int tab, const QString &account, const QString &secret)
{
    child<QTabWidget>("tabWidget")->setCurrentIndex(tab);
    if (tab == 0) {
        child<CComboBoxLogin>("comboBoxAccount")->setEditText(account);
        child<QLineEdit>("lineEditPass")->setText(secret);
    } else {
        child<CComboBoxLogin>("comboBoxAccount_2")->setEditText(account);
        child<QLineEdit>("lineEditVercode")->setText(secret);
    }
}

// Tells the countdown from the dialog's other timers by its interval, so the dialog must have been
// given kHandTickMs. At 600000 ms, ten minutes, it does not fire by itself during a test. Null
// means that no countdown is running.
QTimer *KXLoginDialogTestRig::codeTimer() const
{
    for (QTimer *timer : m_dialog->findChildren<QTimer *>()) {
        if (timer->isActive() && timer->interval() == kHandTickMs)
            return timer;
    }
    return nullptr;
}
