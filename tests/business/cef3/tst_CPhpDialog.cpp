/*
 * Checks a dialog that hosts a browser frame, from its place on the screen to its destruction on
 * closing. The frame runs on a recording runtime, so a test can send messages as the page would
 * and read back the addresses loaded and scripts run. Such a message closes the dialog, hides its
 * loading overlay or releases a print that was waiting. The dialog deletes itself when closed, so
 * the tests hold it in a QPointer and, where destruction matters, wait for that to become null.
 */
#include "business/cef3/CLoadingWnd.h"
#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXBrowserFrame.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class tst_CPhpDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void createPlacesResizableDialog();
    void pageClosewindowClosesAndDestroys();
    void printBarRunsPrintInReadyPage();
    void removeloadingHidesOverlayOnlyWhenShown();
    void overlayFollowsResizeAndAsksForReload();
    void replacedContentIsDeleted();

private:
    // A frame in a new dialog, with its recording view created.
    KXRecordingBrowserView *hostFrame(CPhpDialog *dialog, KXBrowserFrame **frame);
    // The type goes into the JSON text unescaped, so it must hold no quotes or backslashes:
    // removeloading becomes {"type":"removeloading"}.
    static void sendCommand(KXRecordingBrowserView *view, const QString &type)
    {
        view->sendMessage(QStringLiteral("{\"type\":\"%1\"}").arg(type));
    }

    // A member, so that it outlives the dialogs and frames of the single tests.
    KXRecordingBrowserRuntime m_runtime;
};

void tst_CPhpDialog::initTestCase()
{
    // The dialog puts this name before its own title, which gives 客户端-公告 in the first test.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("客户端"));
}

// Returns null when the view is not created or has loaded nothing within the default wait; callers
// verify the result before they use it.
KXRecordingBrowserView *tst_CPhpDialog::hostFrame(CPhpDialog *dialog, KXBrowserFrame **frame)
{
    *frame = new KXBrowserFrame;
    // Taken straight after the frame is constructed, because the runtime hands out its latest view
    // and a further frame would replace it.
    KXRecordingBrowserView *view = m_runtime.lastView();
    dialog->setContentWidget(*frame);
    (*frame)->loadUrl(QStringLiteral("http://127.0.0.1:9999/static/page.html"));
    dialog->show();
    if (!QTest::qWaitFor([view] { return view->isCreated() && !view->loads().isEmpty(); }))
        return nullptr;
    return view;
}

void tst_CPhpDialog::createPlacesResizableDialog()
{
    QPointer<CPhpDialog> dialog = CPhpDialog::create(480, 320, nullptr, Qt::NonModal);
    dialog->setTitle(QStringLiteral("公告"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("客户端-公告"));
    // The size given to create() is also the lower limit, so the dialog can grow but not shrink
    // below it.
    QCOMPARE(dialog->minimumSize(), QSize(480, 320));
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The dialog is centred by halving what is left of the available size: on 1920 by 1040 a 480
    // by 320 dialog starts at 720, 360.
    QCOMPARE(dialog->geometry(),
             QRect((available.width() - 480) / 2, (available.height() - 320) / 2, 480, 320));
    dialog->close();
    // Deletion on close is deferred to the event loop, hence the wait.
    QTRY_VERIFY(dialog.isNull());
}

void tst_CPhpDialog::pageClosewindowClosesAndDestroys()
{
    QPointer<CPhpDialog> dialog = CPhpDialog::create(480, 320, nullptr, Qt::NonModal);
    KXBrowserFrame *frame = nullptr;
    KXRecordingBrowserView *view = hostFrame(dialog, &frame);
    QVERIFY(view);
    // The content belongs to the dialog, so the frame must be gone as soon as the dialog is.
    QPointer<KXBrowserFrame> frameGuard = frame;
    sendCommand(view, QStringLiteral("CloseWindow"));
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(frameGuard.isNull());
}

void tst_CPhpDialog::printBarRunsPrintInReadyPage()
{
    QPointer<CPhpDialog> dialog = CPhpDialog::create(600, 400, nullptr, Qt::NonModal);
    dialog->setPrinterVisible(true); // before the page, as callers do
    KXBrowserFrame *frame = nullptr;
    KXRecordingBrowserView *view = hostFrame(dialog, &frame);
    QVERIFY(view);
    auto *printer = dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxPrinter"));
    QVERIFY(printer->isVisible());
    QCOMPARE(printer->text(), QStringLiteral("打印"));
    QCOMPARE(printer->parentWidget()->height(), 50);
    // The frame may be less than 60 pixels shorter than the content area, which leaves room for
    // the 50-pixel bar and a small margin.
    QVERIFY(frame->height() > dialog->findChild<QWidget *>(QStringLiteral("frameContent"))->height() - 60);
    dialog->setPrinterVisible(false);
    QVERIFY(!printer->isVisible());
    dialog->setPrinterVisible(true);

    printer->click(); // waits for the page
    QVERIFY(!view->scripts().contains(QStringLiteral("window.print()")));
    // This message marks the page as ready and sets off the print asked for above.
    sendCommand(view, QStringLiteral("removeloading"));
    QTRY_VERIFY(view->scripts().contains(QStringLiteral("window.print()")));
    dialog->close();
}

void tst_CPhpDialog::removeloadingHidesOverlayOnlyWhenShown()
{
    QPointer<CPhpDialog> dialog = CPhpDialog::create(600, 400, nullptr, Qt::NonModal);
    KXBrowserFrame *frame = nullptr;
    KXRecordingBrowserView *view = hostFrame(dialog, &frame);
    QVERIFY(view);
    // The frame passes the message on even when there is no overlay to hide; the dialog must then
    // leave the frame itself visible.
    QSignalSpy removed(frame, &KXBrowserFrame::removeLoading);
    sendCommand(view, QStringLiteral("removeloading"));
    QTRY_COMPARE(removed.count(), 1);
    // The overlay does not exist until showLoading() has been called.
    QVERIFY(!dialog->loadingWnd());
    QVERIFY(frame->isVisible());

    dialog->showLoading();
    CLoadingWnd *overlay = dialog->loadingWnd();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->loadingState(), 1);
    // With the minimum display time out of the way, the message below can hide the overlay without
    // a further delay.
    overlay->setMinimumDisplayInterval(1);
    QTRY_VERIFY(overlay->minimumTimePassed());
    sendCommand(view, QStringLiteral("removeloading"));
    QTRY_VERIFY(!overlay->isVisible());
    QCOMPARE(overlay->loadingState(), 2);
    dialog->close();
}

void tst_CPhpDialog::overlayFollowsResizeAndAsksForReload()
{
    QPointer<CPhpDialog> dialog = CPhpDialog::create(600, 400, nullptr, Qt::NonModal);
    KXBrowserFrame *frame = nullptr;
    KXRecordingBrowserView *view = hostFrame(dialog, &frame);
    QVERIFY(view);
    dialog->showLoading();
    CLoadingWnd *overlay = dialog->loadingWnd();
    QWidget *content = dialog->findChild<QWidget *>(QStringLiteral("frameContent"));
    QCOMPARE(overlay->geometry(), content->rect());
    dialog->resize(900, 700);
    // The content area gets its new size through the layout, which may need a turn of the event
    // loop, and the overlay has to follow.
    QTRY_COMPARE(overlay->geometry(), content->rect());
    QVERIFY(content->width() > 600);

    // The reload link of a timed-out load reloads the page.
    QSignalSpy reload(dialog.data(), &CPhpDialog::phpurlreload);
    // hostFrame() has already caused a load, so the click is measured against this count.
    const int loads = view->loads().size();
    overlay->setTimeoutInterval(1);
    overlay->setLoadingState(1);
    QTRY_COMPARE(overlay->loadingState(), 3);
    overlay->findChild<QPushButton *>(QStringLiteral("pushButtonReload"))->click();
    QCOMPARE(reload.count(), 1);
    QCOMPARE(view->loads().size(), loads + 1);
    dialog->close();
}

void tst_CPhpDialog::replacedContentIsDeleted()
{
    QPointer<CPhpDialog> dialog = CPhpDialog::create(300, 200, nullptr, Qt::NonModal);
    QPointer<QWidget> first = new QWidget;
    dialog->setContentWidget(first);
    dialog->setContentWidget(new QWidget);
    // Checked without waiting: the old content is deleted within the second setContentWidget()
    // call.
    QVERIFY(first.isNull());
    dialog->onPrinter(); // not a browser frame: nothing
    dialog->close();
    QTRY_VERIFY(dialog.isNull());
}

QTEST_MAIN(tst_CPhpDialog)
#include "tst_CPhpDialog.moc"
