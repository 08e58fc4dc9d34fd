/*
 * Sends mouse events to a label and checks that each press emits clicked once with the stored
 * image reference, whatever the button or position. The press must stop at the label and start
 * neither a link nor a text selection. A last test shows that the reference and the pixmap are set
 * and cleared independently.
 */
#include "business/organisations/QIconLabel.h"

#include <QtTest>

namespace {

// Counts the presses that reach it past its child.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class tst_QIconLabel : public QObject
{
    Q_OBJECT
private slots:
    void everyPressEmits_data();
    void everyPressEmits();
    void doubleClickEmitsTwice();
    void referenceAndPictureAreApart();
};

void tst_QIconLabel::everyPressEmits_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("reference");

    QTest::newRow("left, middle") << int(Qt::LeftButton) << QPoint(20, 10) << "https://oss.example/a.png";
    QTest::newRow("right, corner") << int(Qt::RightButton) << QPoint(0, 0) << "rec/files/b.png";
    // Without a call to setImagePath the signal must still come, carrying an empty string.
    QTest::newRow("middle, never set") << int(Qt::MiddleButton) << QPoint(39, 19) << "";
}

void tst_QIconLabel::everyPressEmits()
{
    QFETCH(int, button);
    QFETCH(QPoint, position);
    QFETCH(QString, reference);

    PressCounter parent;
    auto *label = new QIconLabel(&parent);
    label->setGeometry(0, 0, 40, 20);
    // Selectable text and a link give a plain QLabel something to do with a press, so the link and
    // selection checks below can really fail.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setText(QStringLiteral("<a href='x'>link</a>"));
    if (!reference.isEmpty())
        label->setImagePath(reference);
    QSignalSpy clicked(label, &QIconLabel::clicked);
    QSignalSpy links(label, &QLabel::linkActivated);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(label, Qt::MouseButton(button), Qt::NoModifier, position);
    QTest::mouseRelease(label, Qt::MouseButton(button), Qt::NoModifier, position);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), reference);
    // A mouse event that a child ignores goes on to its parent widget, so zero here proves that
    // the label accepted the press.
    QCOMPARE(parent.presses, 0);
    QCOMPARE(links.count(), 0);
    QVERIFY(!label->hasSelectedText());
}

void tst_QIconLabel::doubleClickEmitsTwice()
{
    QIconLabel label;
    label.setImagePath(QStringLiteral("a.png"));
    QSignalSpy clicked(&label, &QIconLabel::clicked);
    // What the window system delivers for a double click: press, release,
    // double click, release.
    const QPoint at(5, 5);
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, label.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(&label, &second);
    QTest::mouseRelease(&label, Qt::LeftButton, Qt::NoModifier, at);
    // One signal comes from the first press and one from the double-click event; the two releases
    // add none.
    QCOMPARE(clicked.count(), 2);
}

void tst_QIconLabel::referenceAndPictureAreApart()
{
    QIconLabel label;
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    label.setPixmap(picture);
    label.setImagePath(QStringLiteral("first.png"));
    label.setImagePath(QStringLiteral("second.png"));
    QCOMPARE(label.pixmap(Qt::ReturnByValue).toImage(), picture.toImage());
    // Clearing the picture must leave the reference in place, and it is the later of the two
    // references.
    label.setPixmap(QPixmap());
    QCOMPARE(label.imagePath(), QStringLiteral("second.png"));
}

QTEST_MAIN(tst_QIconLabel)
#include "tst_QIconLabel.moc"
