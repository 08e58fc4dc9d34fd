/*
 * Drives the viewer window through its public calls and its named child widgets, as a user would:
 * pictures are written to a temporary directory, handed over with setImages, and paged, opened or
 * closed by clicking buttons. Decoded pictures arrive after the call that asks for them, so checks
 * on the displayed image wait with QTRY macros, while the index, button texts and tool states are
 * compared at once. The tests share one directory and one application directory, which
 * initTestCase prepares before any of them runs.
 */
#include "business/imaging/QtImageViewer.h"

#include "platform/core/KXAppPaths.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class tst_QtImageViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowSize_data();
    void windowSize();
    void paging_data();
    void paging();
    void startIndex_data();
    void startIndex();
    void staleDecodeIsDropped();
    void undecodablePictureSaysSo();
    void sourceButtonText_data();
    void sourceButtonText();
    void progressDisablesTheTools();
    void openWith_data();
    void openWith();
    void opensToFitThePicture_data();
    void opensToFitThePicture();

private:
    QString writePicture(const QString &name, const QSize &size, const char *format = "PNG");
    // Shared by the tests and removed with its contents when the object is destroyed. Files stay
    // between rows, so a reused name must stand for the same picture or be written again.
    QTemporaryDir m_dir;
};

void tst_QtImageViewer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Placed inside the temporary directory so that copies made by the viewer disappear with it.
    KXAppPaths::setAppDir(m_dir.path() + QStringLiteral("/app"));
    QDir().mkpath(KXAppPaths::appDir());
}

// The format is given separately from the name, so a file can hold PNG data under a foreign suffix
// or none at all; openWith relies on this.
QString tst_QtImageViewer::writePicture(const QString &name, const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = m_dir.filePath(name);
    image.save(path, format);
    return path;
}

void tst_QtImageViewer::windowSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("window");

    // Inside 1600 x 900, never below 400 x 280.
    QTest::newRow("small: covering rectangle, 120 wider") << QSize(400, 300) << QSize(520, 300);
    // The scale is min(1600 / 3000, 900 / 2000) = 0.45, which gives 1350 x 900, and 120 more in
    // width still stays inside 1600.
    QTest::newRow("large: fitted, 120 wider") << QSize(3000, 2000) << QSize(1470, 900);
    // Fitting gives 1600 x 400, which already uses the full width, so nothing is added.
    QTest::newRow("wide and large: fitted only") << QSize(4000, 1000) << QSize(1600, 400);
    // A picture below the minimum in both directions takes the minimum itself, without the extra
    // 120. The next row shows that the same holds for a picture of exactly that size.
    QTest::newRow("tiny: the minimum") << QSize(300, 200) << QSize(400, 280);
    QTest::newRow("as large as the minimum") << QSize(400, 280) << QSize(400, 280);
}

void tst_QtImageViewer::windowSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, window);
    QCOMPARE(QtImageViewer::calcWindowSize(picture, QSize(1600, 900), QSize(400, 280)), window);
}

void tst_QtImageViewer::paging_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tip");

    QTest::newRow("next") << 3 << 0 << "pushButtonNext" << 1 << "2/3";
    QTest::newRow("next wraps to the first") << 3 << 2 << "pushButtonNext" << 0 << "1/3";
    QTest::newRow("previous wraps to the last") << 3 << 0 << "pushButtonPrev" << 2 << "3/3";
    QTest::newRow("one entry: next stays") << 1 << 0 << "pushButtonNext" << 0 << "1/1";
    QTest::newRow("one entry: previous stays") << 1 << 0 << "pushButtonPrev" << 0 << "1/1";
}

void tst_QtImageViewer::paging()
{
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(QString, tip);
    QStringList paths;
    // Widths of 40, 41 and 42 make it possible to tell from the displayed image which entry was
    // loaded.
    for (int i = 0; i < count; ++i)
        paths << writePicture(QStringLiteral("page%1.png").arg(i), QSize(40 + i, 30));
    QtImageViewer viewer;
    // The spy is attached before setImages because the first index announced there is part of the
    // expected count.
    QSignalSpy changed(&viewer, &QtImageViewer::viewIndexChanged);
    viewer.setImages(paths, start);
    viewer.findChild<QPushButton *>(button)->click();
    QCOMPARE(viewer.currentIndex(), index);
    // The index changes with the click, but the picture follows later, so this waits while events
    // are processed.
    QTRY_COMPARE(viewer.displayedImage().width(), 40 + index);
    QCOMPARE(viewer.findChild<QPushButton *>(QStringLiteral("pushButtonNext"))->toolTip(), tip);
    QCOMPARE(viewer.findChild<QPushButton *>(QStringLiteral("pushButtonPrev"))->toolTip(), tip);
    // One signal comes from setImages and one from the click. With a single entry the click leaves
    // the index where it was and must stay silent.
    QCOMPARE(changed.count(), count > 1 ? 2 : 1);
}

void tst_QtImageViewer::startIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shown");

    QTest::newRow("inside") << 2 << 2;
    QTest::newRow("past the end") << 5 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void tst_QtImageViewer::startIndex()
{
    QFETCH(int, index);
    QFETCH(int, shown);
    QtImageViewer viewer;
    viewer.setImages({QString(), QString(), QString()}, index);
    // Compared without running the event loop, so the index has to be settled inside setImages. An
    // index outside 0 to 2 falls back to the first entry.
    QCOMPARE(viewer.currentIndex(), shown);
    viewer.setImages({}, 1); // an empty list changes nothing
    QCOMPARE(viewer.imageList().size(), 3);
    QCOMPARE(viewer.currentIndex(), shown);
}

void tst_QtImageViewer::staleDecodeIsDropped()
{
    // The large picture decodes slowly, so its result arrives after the
    // user has already moved on to the small one.
    const QString large = writePicture(QStringLiteral("large.png"), QSize(4000, 3000));
    const QString small = writePicture(QStringLiteral("small.png"), QSize(30, 20));
    QtImageViewer viewer;
    viewer.setAutoResize(true);
    // The bounding rectangle is the area in which automatic resizing places the window, so it is
    // set before the first picture is requested.
    viewer.setBoundingRect(QRect(0, 0, 1600, 900));
    viewer.setImages({large, small}, 0);
    // The click follows with no event processing in between, so the request for the large picture
    // is overtaken before a result could be handled through the event loop.
    viewer.findChild<QPushButton *>(QStringLiteral("pushButtonNext"))->click();
    // Waits for the pool threads to finish without processing this thread's events. Results queued
    // for the viewer are therefore still pending when the next line starts to run the event loop.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QTRY_COMPARE(viewer.displayedImage().size(), QSize(30, 20));
    // Gives a late result one more chance to be delivered before the size is compared a second
    // time.
    QCoreApplication::processEvents();
    QCOMPARE(viewer.displayedImage().size(), QSize(30, 20));
    // With auto-resize the small picture takes the minimum size, centred.
    const QSize minimum = viewer.minimumSize();
    QCOMPARE(viewer.geometry(), QRect((1600 - minimum.width()) / 2, (900 - minimum.height()) / 2, minimum.width(),
                                      minimum.height()));
}

void tst_QtImageViewer::undecodablePictureSaysSo()
{
    // Paging from a picture to a file that does not decode left the earlier
    // picture on screen under the new position, without a word.
    const QString good = writePicture(QStringLiteral("good.png"), QSize(30, 20));
    const QString broken = m_dir.filePath(QStringLiteral("broken.png"));
    // The suffix promises a PNG but the content is plain text, so the file exists and can be read,
    // yet decoding fails.
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QtImageViewer viewer;
    viewer.setImages({good, broken}, 0);
    QTRY_COMPARE(viewer.displayedImage().size(), QSize(30, 20));
    viewer.findChild<QPushButton *>(QStringLiteral("pushButtonNext"))->click();
    auto *scale = viewer.findChild<QLabel *>(QStringLiteral("labelScale"));
    // The label that normally shows the scale carries the failure message. Going back must
    // therefore also restore a percentage, which the last check waits for.
    QTRY_COMPARE(scale->text(), QStringLiteral("图片加载失败：文件无法读取"));
    QVERIFY(viewer.displayedImage().isNull());
    viewer.findChild<QPushButton *>(QStringLiteral("pushButtonPrev"))->click();
    QTRY_COMPARE(viewer.displayedImage().size(), QSize(30, 20));
    QTRY_VERIFY(scale->text().endsWith(QLatin1Char('%')));
}

void tst_QtImageViewer::sourceButtonText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");

    // Both limits are exclusive: exactly 1024 bytes shows no size, and exactly 1048576 bytes still
    // counts in K, as 1048576 / 1024 = 1024.0. One byte more switches to M, and 1572864 / 1048576
    // gives 1.5M.
    QTest::newRow("1024") << qint64(1024) << QStringLiteral("查看源图()");
    QTest::newRow("1025") << qint64(1025) << QStringLiteral("查看源图(1.0K)");
    QTest::newRow("1048576") << qint64(1048576) << QStringLiteral("查看源图(1024.0K)");
    QTest::newRow("1048577") << qint64(1048577) << QStringLiteral("查看源图(1.0M)");
    QTest::newRow("1572864") << qint64(1572864) << QStringLiteral("查看源图(1.5M)");
}

void tst_QtImageViewer::sourceButtonText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QtImageViewer viewer;
    viewer.showViewSourceButton(bytes);
    QPushButton *button = viewer.findChild<QPushButton *>(QStringLiteral("pushButtonViewSource"));
    QCOMPARE(button->text(), text);
    // The viewer is never shown here, so isVisible would be false for its children whatever their
    // state. isHidden reports just the child's own setting.
    QVERIFY(!button->isHidden());
    QSignalSpy asked(&viewer, &QtImageViewer::viewSourceImage);
    button->click();
    QCOMPARE(asked.count(), 1);
}

void tst_QtImageViewer::progressDisablesTheTools()
{
    QtImageViewer viewer;
    QWidget *progress = viewer.findChild<QWidget *>(QStringLiteral("widgetProgress"));
    QWidget *tools = viewer.findChild<QWidget *>(QStringLiteral("widgetTools"));
    // Values from 0 to 100 show the progress and lock the tools. A value on either side of that
    // range, here -1 and 101, ends the progress and releases the tools.
    const QList<QPair<int, bool>> steps{{0, true}, {42, true}, {100, true}, {-1, false}, {101, false}};
    for (const auto &step : steps) {
        viewer.showProgress(step.first);
        QCOMPARE(!progress->isHidden(), step.second);
        QCOMPARE(tools->isEnabled(), !step.second);
    }
    viewer.showProgress(42);
    const QList<QLabel *> labels = viewer.findChildren<QLabel *>();
    // The percentage label is found by its text, so the test doesn't depend on its object name.
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *label) { return label->text() == "42%"; }));
}

void tst_QtImageViewer::openWith_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("openedSuffix"); // empty: nothing opened
    QTest::addColumn<bool>("original");        // the file itself, not a copy

    // The file itself is opened when its suffix matches the format found in its content, ignoring
    // case. Otherwise a picture is copied under the suffix of its real format, so PNG data named
    // peer.sh is opened as a .png file, and content that is no picture isn't opened.
    QTest::newRow("picture under its own suffix") << "own.png" << true << "png" << true;
    QTest::newRow("upper-case suffix") << "upper.PNG" << true << "PNG" << true;
    QTest::newRow("picture under another picture suffix") << "other.jpg" << true << "png" << false;
    QTest::newRow("picture without suffix") << "plain" << true << "png" << false;
    QTest::newRow("picture under a script suffix") << "peer.sh" << true << "png" << false;
    QTest::newRow("text under a picture suffix") << "fake.png" << false << "" << false;
}

void tst_QtImageViewer::openWith()
{
    QFETCH(QString, name);
    QFETCH(bool, picture);
    QFETCH(QString, openedSuffix);
    QFETCH(bool, original);
    QString path = m_dir.filePath(name);
    if (picture) {
        path = writePicture(name, QSize(8, 8), "PNG");
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho hello\n");
    }
    QtImageViewer viewer;
    QStringList opened;
    // Replaces the opener with one that records the path, so no outside program starts. The list
    // is checked straight after the click, which means the call must happen within it.
    viewer.setFileOpener([&opened](const QString &file) { opened << file; });
    viewer.setImages({path}, 0);
    viewer.findChild<QPushButton *>(QStringLiteral("pushButtonOpenWith"))->click();
    if (openedSuffix.isEmpty()) {
        QVERIFY(opened.isEmpty());
        return;
    }
    QCOMPARE(opened.size(), 1);
    const QFileInfo file(opened.first());
    QCOMPARE(file.suffix(), openedSuffix);
    // Absolute paths are compared so that a different spelling of the same file isn't taken for a
    // copy.
    QCOMPARE(file.absoluteFilePath() == QFileInfo(path).absoluteFilePath(), original);
    if (!original)
        QVERIFY(file.absoluteFilePath().startsWith(KXAppPaths::appDir()));
    // Proves that the opened file, copied or not, still decodes to the picture that was written.
    QCOMPARE(QImage(file.absoluteFilePath()).size(), QSize(8, 8));
}

void tst_QtImageViewer::opensToFitThePicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("actualSize");
    QTest::newRow("thumbnail") << QSize(200, 150) << true;
    QTest::newRow("photograph larger than the screen") << QSize(4000, 3000) << false;
    QTest::newRow("tall scan") << QSize(900, 5000) << false;
}

void tst_QtImageViewer::opensToFitThePicture()
{
    // Opened as the chat opens it, with no main window: on the screen, at
    // least as wide as its tool bar, and with its close button in sight
    // before the pointer has moved.
    QFETCH(QSize, picture);
    QFETCH(bool, actualSize);
    // The size is part of the name, so the rows don't overwrite each other's files.
    const QString path = writePicture(QStringLiteral("fit%1x%2.png").arg(picture.width()).arg(picture.height()), picture);
    QtImageViewer viewer;
    viewer.setImages({path}, 0);
    viewer.showOver(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // The window's position and size are checked only once the decoded picture has arrived.
    QTRY_COMPARE(viewer.displayedImage().size(), picture);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry includes the window frame, so the title bar and borders must be on the screen
    // too. On failure the message gives the actual geometry.
    QVERIFY2(screen.contains(viewer.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
            .arg(viewer.x()).arg(viewer.y()).arg(viewer.width()).arg(viewer.height())));
    QWidget *tools = viewer.findChild<QWidget *>(QStringLiteral("widgetTools"));
    QVERIFY(viewer.width() >= tools->sizeHint().width());
    if (actualSize)
        QCOMPARE(viewer.findChild<QLabel *>(QStringLiteral("labelScale"))->text(), QStringLiteral("100%"));

    auto *close = viewer.findChild<QPushButton *>(QStringLiteral("pushButtonClose"));
    QVERIFY(close->isVisible());
    // The button's position is relative to its own parent, so mapTo converts its corner to viewer
    // coordinates before the comparison.
    QVERIFY(viewer.rect().contains(QRect(close->mapTo(&viewer, QPoint(0, 0)), close->size())));
    // The pointer at the tool bar, then leaving: the close button stays.
    QTest::mouseMove(&viewer, QPoint(viewer.width() / 2, viewer.height() - 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&viewer, &leave);
    QVERIFY(close->isVisible());
    close->click();
    QVERIFY(!viewer.isVisible());
}

QTEST_MAIN(tst_QtImageViewer)
#include "tst_QtImageViewer.moc"
