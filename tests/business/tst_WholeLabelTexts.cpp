/*
 * Builds real client widgets, puts each into a state with a short text that must be readable, and
 * compares the width of that text in the widget's own font with the width left for it. Each data
 * row pairs a Shown value with the expected text; make() turns the value into a window and picks
 * out the widget holding the text. The window has to be shown and laid out before roomFor()
 * measures, because widths and fonts are settled only then. A text as wide as its room still
 * passes.
 */
#include "business/chat/MsgPhoneWnd.h"
#include "business/contacts/CFriendsList.h"
#include "business/contacts/CTagItemWidget.h"
#include "business/imaging/QtImageViewer.h"
#include "business/widgets/editors/CLineEditSearch.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include <memory>

namespace {

enum class Shown { PhoneNumber, ViewerScale, ViewerLargestScale, ViewerSmallest, TagCount, ContactsSearchHint };

struct Case
{
    // Owns the widget that make() built; text points into it, so it is valid only as long as the
    // window is.
    std::unique_ptr<QWidget> window;
    QWidget *text = nullptr; // a QLabel, or a QLineEdit for its hint
};

void showLaidOut(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Runs a pending layout now rather than on a later event, so the widths read afterwards are
    // the final ones.
    if (window->layout())
        window->layout()->activate();
}

Case make(Shown shown)
{
    Case made;
    switch (shown) {
    case Shown::PhoneNumber: {
        auto *phone = new MsgPhoneWnd;
        // Handed over at once, so the window is freed with the Case however the test function
        // ends.
        made.window.reset(phone);
        phone->setPhone(QStringLiteral("0571-88886666"));
        made.text = phone->findChild<QLabel *>();
        break;
    }
    case Shown::ViewerScale:
    case Shown::ViewerLargestScale:
    case Shown::ViewerSmallest: {
        auto *viewer = new QtImageViewer;
        made.window.reset(viewer);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        viewer->setViewImage(picture);
        // Starts from 100%, whatever scale the viewer chose when it was given the picture.
        viewer->findChild<QPushButton *>(QStringLiteral("pushButtonActualScale"))->click();
        if (shown == Shown::ViewerLargestScale) {
            // The count only has to be high enough to reach the viewer's upper limit, which the
            // data row expects to read 1000%.
            for (int i = 0; i < 100; ++i)
                viewer->findChild<QPushButton *>(QStringLiteral("pushButtonZoomIn"))->click();
        }
        if (shown == Shown::ViewerSmallest)
            viewer->resize(viewer->minimumSize());
        // The tool bar shows while the pointer is over the window's foot.
        viewer->findChild<QWidget *>(QStringLiteral("widgetTools"))->show();
        made.text = viewer->findChild<QLabel *>(QStringLiteral("labelScale"));
        break;
    }
    case Shown::TagCount: {
        auto *row = new CTagItemWidget(3, QStringLiteral("华东客户"));
        made.window.reset(row);
        row->resize(300, 40);
        row->setCount(155);
        made.text = row->countLabel();
        break;
    }
    case Shown::ContactsSearchHint: {
        // As the contacts page holds it: a column 170 pixels wide.
        auto *list = new CFriendsList;
        made.window.reset(list);
        list->setFixedWidth(170);
        list->resize(170, 550);
        made.text = list->searchBox();
        break;
    }
    }
    return made;
}

// The width the widget has for its text: a label's contents, a line edit's
// text area inside its frame, padding and text margins.
int roomFor(QWidget *widget)
{
    // contentsRect() already leaves out the frame, while margin() applies on both sides: 60 pixels
    // of contents with a margin of 2 leave 56.
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->contentsRect().width() - 2 * label->margin();
    auto *edit = qobject_cast<QLineEdit *>(widget);
    // The style works out the contents rectangle from this option, so it needs the edit's state,
    // rectangle and frame width; a frameless edit passes 0.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    constexpr int kLineEditSideMargin = 2; // QLineEdit's own space beside its text
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditSideMargin;
}

QString shownText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return qobject_cast<QLineEdit *>(widget)->placeholderText();
}

} // namespace

// Lets a Shown travel through QVariant, which the data column and QFETCH rely on; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Shown)

// Short texts that must be read whole are not cut by their widget's width.
class tst_WholeLabelTexts : public QObject
{
    Q_OBJECT
private slots:
    void wholeText_data();
    void wholeText();
};

void tst_WholeLabelTexts::wholeText_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("text");

    QTest::newRow("phone pop-up, number with area code") << Shown::PhoneNumber << QStringLiteral("0571-88886666");
    QTest::newRow("picture viewer, actual size") << Shown::ViewerScale << QStringLiteral("100%");
    QTest::newRow("picture viewer, largest zoom") << Shown::ViewerLargestScale << QStringLiteral("1000%");
    QTest::newRow("picture viewer, smallest window") << Shown::ViewerSmallest << QStringLiteral("100%");
    QTest::newRow("tag row, three-digit count") << Shown::TagCount << QStringLiteral("(155)");
    QTest::newRow("contacts search hint") << Shown::ContactsSearchHint << QStringLiteral("搜索企业名称/简称");
}

void tst_WholeLabelTexts::wholeText()
{
    QFETCH(Shown, shown);
    QFETCH(QString, text);
    Case made = make(shown);
    QVERIFY(made.text);
    showLaidOut(made.window.get());
    made.text->clearFocus(); // the client's line edits hide their hint while focused
    // Checked before measuring, so the width below belongs to the text the widget really holds and
    // a label that shortened its own text fails here.
    QCOMPARE(shownText(made.text), text);
    // Applies the style's font first; metrics read from an unpolished widget could belong to
    // another font.
    made.text->ensurePolished();
    const int needed = made.text->fontMetrics().horizontalAdvance(text);
    const int room = roomFor(made.text);
    QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 pixels of text in %2").arg(needed).arg(room)));
}

QTEST_MAIN(tst_WholeLabelTexts)
#include "tst_WholeLabelTexts.moc"
