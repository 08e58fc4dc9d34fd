/*
 * Checks that an introduction card takes its texts from the logged-in user at the moment
 * initData() runs. The one-time setup starts the platform on in-memory and stub fixtures, and the
 * single test then takes one card through three states: no login, a first fill and a refill after
 * the user changed. The order matters: the platform is initialised before the context service is
 * fetched, and the login ID is set before GetMySelf() is asked for the user.
 */
#include "business/organisations/CCardsIntroducePage.h"

#include "business/widgets/editors/CLineEditNoFrame.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class tst_CCardsIntroducePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheOwnUserOfTheMoment();

private:
    // A member, so the directory lasts as long as the test object; QTemporaryDir removes it on
    // destruction.
    QTemporaryDir m_dir;
};

void tst_CCardsIntroducePage::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
}

void tst_CCardsIntroducePage::showsTheOwnUserOfTheMoment()
{
    IContextService *context = KXPlatform::instance()->getContextService();
    QVERIFY(context);
    CCardsIntroducePage card;
    QCOMPARE(card.size(), QSize(248, 150));
    QVERIFY(card.windowFlags().testFlag(Qt::Popup));
    // Nobody logged in yet: the fields keep what they had.
    QCOMPARE(card.labelNick()->text(), QString());
    QCOMPARE(card.labelPhoneVal()->text(), QString());

    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context->OnSetLoginInfo(login);
    KXUser *self = context->GetMySelf();
    QVERIFY(self);
    self->setName(QStringLiteral("王经理"));
    self->setPhone(QStringLiteral("13800000000"));
    const QString longName = QStringLiteral("宁波市江北区顺达汽车配件贸易有限公司第二分公司");
    self->setOrgName(longName);
    card.initData();
    QCOMPARE(card.labelNick()->text(), QStringLiteral("王经理"));
    QCOMPARE(card.labelPhoneVal()->text(), QStringLiteral("13800000000"));
    // U+2026 is the ellipsis: the long name is cut to fit the label, and the tooltip has to carry
    // it in full.
    QVERIFY(card.labelOrganizationVal()->text().endsWith(QChar(0x2026)));
    QVERIFY(card.labelOrganizationVal()->toolTip().contains(longName));
    QVERIFY(card.labelPhoneVal()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(card.labelOrganizationVal()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    // The next opening shows the data of that moment, markup as typed.
    self->setName(QStringLiteral("<b>新</b>"));
    self->setOrgName(QStringLiteral("短名"));
    card.initData();
    QCOMPARE(card.labelNick()->text(), QStringLiteral("<b>新</b>"));
    QCOMPARE(card.labelOrganizationVal()->text(), QStringLiteral("短名"));
    // text() returns the same string in either format, so only this check shows that markup would
    // be displayed literally and not rendered.
    QCOMPARE(card.labelOrganizationVal()->textFormat(), Qt::PlainText);
}

QTEST_MAIN(tst_CCardsIntroducePage)
#include "tst_CCardsIntroducePage.moc"
