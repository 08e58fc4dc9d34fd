/*
 * Checks that installing the imaging set-up connects the general picture calls of MessagePictures
 * to the viewer window, and that the pictures used by the imaging widgets are present in the
 * resources. initTestCase builds the environment once for the whole run. The viewer test then goes
 * through the public entry point, finds the window that appeared, pages it and releases it again.
 */
#include "business/imaging/QtImagingSetup.h"

#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/MessagePictures.h"
#include "business/imaging/QtImageViewer.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The client's tools show pictures in this viewer once it is installed.
class tst_QtImagingSetup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void toolsShowLocalFilesInTheViewer();
    void picturesAreInTheBundle_data();
    void picturesAreInTheBundle();

private:
    QTemporaryDir m_dir;
};

void tst_QtImagingSetup::initTestCase()
{
    // The directory comes first, then the configuration, the platform with its stub services, and
    // the login that the context service needs before GetMySelf is used. The set-up is installed
    // last, on top of a running platform.
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("kx.ini")));
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);
    KXPlatform::instance()->getContextService()->GetMySelf()->setPhone(QStringLiteral("13800000000"));
    QtImagingSetup::install();
}

void tst_QtImagingSetup::toolsShowLocalFilesInTheViewer()
{
    QStringList paths;
    // Different widths tell the two pictures apart: index 1 is the one 50 wide.
    for (int width : {30, 50}) {
        QImage image(width, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        paths << m_dir.filePath(QStringLiteral("picture%1.png").arg(width));
        QVERIFY(image.save(paths.last()));
    }
    MessagePictures::showImages(paths, 1);
    // A QPointer turns null when its object is destroyed, which lets the end of the test check
    // that release really deletes the window, and does so before returning.
    QPointer<QtImageViewer> viewer;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<QtImageViewer *>(window))
            viewer = found;
    }
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("图片查看"));
    QTRY_COMPARE(viewer->displayedImage().size(), QSize(50, 20));
    QCOMPARE(viewer->imageList().at(1), paths.at(1));

    // The second of two entries is showing, so next wraps round to the first, 30 wide.
    viewer->findChild<QPushButton *>(QStringLiteral("pushButtonNext"))->click();
    QTRY_COMPARE(viewer->displayedImage().size(), QSize(30, 20));

    MessagePictures::release();
    QVERIFY(viewer.isNull());
}

void tst_QtImagingSetup::picturesAreInTheBundle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    QTest::newRow("close button") << ":/ImageView/Resources/close_normal_picfile.png" << QSize(40, 40);
    QTest::newRow("next button") << ":/ImageView/Resources/right_hover.png" << QSize(54, 54);
    QTest::newRow("full screen off") << ":/ImageView/Resources/fullscreen_out_click.png" << QSize(24, 24);
    QTest::newRow("loading animation") << ":/ImageView/Resources/loading.gif" << QSize(70, 70);
    QTest::newRow("capture finish icon") << ":/Screenshot/Resources/screenshot/Finish.png" << QSize(18, 18);
    QTest::newRow("widest line") << ":/Screenshot/Resources/screenshot/line_weight_5.png" << QSize(14, 14);
}

void tst_QtImagingSetup::picturesAreInTheBundle()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // A missing or unreadable resource gives a null image of size 0 x 0, so this one comparison
    // covers presence, decoding and dimensions.
    QCOMPARE(QImage(name).size(), size);
}

QTEST_MAIN(tst_QtImagingSetup)
#include "tst_QtImagingSetup.moc"
