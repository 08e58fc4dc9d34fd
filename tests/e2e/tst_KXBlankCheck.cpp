/*
 * Checks the blank detection in two ways: on drawn pictures with a known answer, and on a real
 * window whose stacked pane is grabbed and searched. The data functions fill the rows that the
 * test of the same name then runs through, one call per row. The pane test needs a shown window,
 * hence the widget application at the end.
 */
#include "tests/e2e/KXBlankCheck.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

// The journey's test of a blank page or pane, on pictures as the screen
// gives them and on panes of real widgets.
class tst_KXBlankCheck : public QObject
{
    Q_OBJECT
private slots:
    void isBlank_data();
    void isBlank();
    void blankPane_data();
    void blankPane();
};

void tst_KXBlankCheck::isBlank_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("blank");

    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage grey = white;
    grey.fill(QColor(0xf5, 0xf7, 0xfa));
    QImage text = white;
    {
        // The block ends the painter, and with it the painting, before the picture is copied into
        // a row.
        QPainter painter(&text);
        painter.setPen(Qt::black);
        painter.drawText(QRect(20, 20, 200, 30), Qt::AlignLeft, QStringLiteral("暂无数据"));
    }
    QImage border = white;
    {
        QPainter painter(&border);
        painter.setPen(QColor(0xd3, 0xdc, 0xe6));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height. Cut by one, it runs along columns 0 and 399 and rows 0 and 299 of the 400 x 300
        // picture.
        painter.drawRect(border.rect().adjusted(0, 0, -1, -1));
    }
    QImage small(40, 40, QImage::Format_RGB32);
    small.fill(Qt::white);

    QTest::newRow("white page") << white << true;
    QTest::newRow("page of one colour") << grey << true;
    QTest::newRow("page with a line of text") << text << false;
    QTest::newRow("page with its border only") << border << true;
    // All white like the first row, yet false is expected: what cannot be judged must not be
    // reported as blank.
    QTest::newRow("too small to judge") << small << false;
}

void tst_KXBlankCheck::isBlank()
{
    QFETCH(QImage, picture);
    QFETCH(bool, blank);
    QCOMPARE(KXBlankCheck::isBlank(picture, picture.rect()), blank);
}

void tst_KXBlankCheck::blankPane_data()
{
    QTest::addColumn<QString>("content"); // what the shown pane holds
    QTest::addColumn<bool>("blank");

    QTest::newRow("pane without a child") << QString() << true;
    QTest::newRow("pane with a child that shows nothing is left to the child") << QStringLiteral("empty") << false;
    QTest::newRow("pane with a label") << QStringLiteral("label") << false;
}

void tst_KXBlankCheck::blankPane()
{
    QFETCH(QString, content);
    QFETCH(bool, blank);

    QWidget window;
    window.resize(360, 240);
    auto *layout = new QVBoxLayout(&window);
    auto *stack = new QStackedWidget(&window);
    stack->setObjectName(QStringLiteral("stack"));
    layout->addWidget(stack);
    auto *pane = new QWidget(stack);
    pane->setObjectName(QStringLiteral("pane"));
    auto *paneLayout = new QVBoxLayout(pane);
    // The null content of the first row matches neither name, so that pane stays without a child.
    if (content == QLatin1String("empty"))
        paneLayout->addWidget(new QWidget(pane));
    else if (content == QLatin1String("label"))
        paneLayout->addWidget(new QLabel(QStringLiteral("欢迎使用"), pane));
    stack->addWidget(pane);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage picture = window.grab().toImage();
    // The picture starts at the window's own top left corner, so that corner's screen position
    // goes with it.
    const QString found = KXBlankCheck::firstBlank(&window, picture, window.mapToGlobal(QPoint(0, 0)));
    QCOMPARE(found.isEmpty(), !blank);
    if (blank)
        QVERIFY2(found.contains(QLatin1String("#pane")), qPrintable(found));
}

QTEST_MAIN(tst_KXBlankCheck)
#include "tst_KXBlankCheck.moc"
