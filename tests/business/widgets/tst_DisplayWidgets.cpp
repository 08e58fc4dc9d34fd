/*
 * Exercises the client's small display widgets one by one: avatars, tool tips, tab widgets, a flow
 * layout, an overlay, text highlighting, buttons, picture tiles and list rows. Most tests build a
 * widget, drive it through its public calls or simulated input, and compare sizes, texts,
 * visibility or signal counts. The avatar tests share the users registered in initTestCase(),
 * which runs before them; the other tests set up what they need themselves. Many widgets are never
 * shown, so visibility is often read with isHidden(), which reports the widget's own flag rather
 * than that of its parents.
 */
#include "business/constants/KXBusiStatics.h"
#include "business/hubs/EventUpdateUI.h"
#include "business/widgets/CPushButtonCarSeries.h"
#include "business/widgets/CPushButtonLicense.h"
#include "business/widgets/CPushButtonOnlineState.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/CShopPhotoFrame.h"
#include "business/widgets/CStyleSheetTabWidget.h"
#include "business/widgets/CTabWidget.h"
#include "business/widgets/editors/CInputEdit.h"
#include "business/widgets/EnclosureWidget.h"
#include "business/widgets/FlowLayout.h"
#include "business/widgets/Highlighter.h"
#include "business/widgets/ImgWidget.h"
#include "business/widgets/KXAvatar.h"
#include "business/widgets/KXItemWidget.h"
#include "business/widgets/KXToolTip.h"
#include "business/widgets/QIconMenuButton.h"
#include "business/widgets/QLightBoxWidget.h"
#include "business/widgets/TGPlainTextEdit.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

namespace {

// Counts its paint events.
class CountingAvatar : public KXAvatar
{
public:
    using KXAvatar::KXAvatar;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        KXAvatar::paintEvent(event);
    }
};

// The marked ranges of the document, as "start+length" per block.
QStringList marks(QTextDocument *doc)
{
    QStringList result;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Highlighting lives in the block's layout, not in the document's text formats. Ranges
        // count from the start of their block, so the block's position is added: a range at 1 in a
        // block starting at 8 reads as 9.
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            result << QStringLiteral("%1+%2").arg(block.position() + range.start).arg(range.length);
    }
    return result;
}

// Returned without a parent; the layout it is added to gives it one, which then owns it.
QWidget *fixedItem(int w, int h)
{
    auto *widget = new QWidget;
    widget->setFixedSize(w, h);
    return widget;
}

} // namespace

class tst_DisplayWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void avatarKinds();
    void avatarRepaintsOnProfileChange();
    void avatarClicked();
    void toolTipSize_data();
    void toolTipSize();
    void toolTipPlacement_data();
    void toolTipPlacement();
    void tabWidgetStyles();
    void styleSheetTabWidget();
    void flowLayoutGeometry_data();
    void flowLayoutGeometry();
    void flowLayoutItems();
    void lightBox();
    void highlighter_data();
    void highlighter();
    void plainTextViewerFind();
    void menuButtonBadge();
    void buttons();
    void pictureTiles();
    void enclosure();
    void listRow();
    void shopPhotos();
    void tagButtons();
};

void tst_DisplayWidgets::initTestCase()
{
    // Done once, before any avatar in these tests is painted.
    loadAvatarMasks();
    IContextService *context = KXPlatform::instance()->getContextService();
    QVERIFY(context);
    KXUser withPicture;
    withPicture.setID(QStringLiteral("u-pic"));
    withPicture.setNick(QStringLiteral("王五"));
    withPicture.setAvatar(QStringLiteral(":/Resources/alliance_bigdefaultavater.png"));
    context->OnAddUser(withPicture);
    KXUser withoutPicture;
    withoutPicture.setID(QStringLiteral("u-default"));
    withoutPicture.setNick(QStringLiteral("李四"));
    // Carries the default picture, which the avatar tests expect to be replaced by a coloured
    // tile; the id "nobody" is never registered and stands for an unknown user.
    withoutPicture.setAvatar(PERSON_SMALL_AVATAR);
    context->OnAddUser(withoutPicture);
}

void tst_DisplayWidgets::avatarKinds()
{
    const QColor tile(0x32, 0x96, 0xfa);
    const QColor green(0xdc, 0xf3, 0xe2); // the soft ground of the bundle's union picture
    struct Case
    {
        int kind;
        QStringList ids;
        // Expected colour of the pixel at (6, 20), near the left edge at half height; an invalid
        // colour means that neither the tile nor the green may appear there.
        QColor centre;
    };
    const QList<Case> cases = {
        {0, {QStringLiteral(":/Resources/alliance_bigdefaultavater.png")}, green},
        {0, {}, QColor()},                                     // nothing painted
        {1, {QStringLiteral("u-pic")}, green},                 // the user's picture
        {1, {QStringLiteral("u-default")}, tile},              // default picture: letter tile
        {1, {QStringLiteral("nobody")}, tile},                 // unknown user: blank tile
        {3, {QStringLiteral("g1")}, green},                    // no logo file: union default
    };
    for (const Case &c : cases) {
        KXAvatar avatar(c.kind, c.ids);
        avatar.setFixedSize(40, 40);
        // grab() renders the widget without showing it.
        const QImage image = avatar.grab().toImage();
        const QColor corner(image.pixel(6, 20));
        if (c.centre.isValid())
            QVERIFY2(corner == c.centre, qPrintable(QStringLiteral("kind %1 %2: %3").arg(c.kind).arg(c.ids.join(',')).arg(corner.name())));
        else
            QVERIFY(corner != tile && corner != green);
    }
    // Two users: a grey-blue tile with two cells in its vertical middle.
    KXAvatar pair(1, {QStringLiteral("u-default"), QStringLiteral("nobody"), QStringLiteral("u-pic")});
    pair.setFixedSize(40, 40);
    const QImage image = pair.grab().toImage();
    // At y = 3 the ground above the cells is visible; at y = 12 the points x = 2 and x = 22 fall
    // into the left and the right cell.
    QCOMPARE(QColor(image.pixel(20, 3)), QColor(0xa0, 0xb5, 0xcc));
    QCOMPARE(QColor(image.pixel(2, 12)), tile);
    QCOMPARE(QColor(image.pixel(22, 12)), tile);
}

void tst_DisplayWidgets::avatarRepaintsOnProfileChange()
{
    CountingAvatar avatar(1, {QStringLiteral("u-pic")});
    avatar.setFixedSize(40, 40);
    avatar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&avatar));
    // The first paint may come after the window is exposed, so the count is taken only once it has
    // arrived; otherwise that paint could pass for a repaint.
    QTRY_VERIFY(avatar.paints > 0);
    const int before = avatar.paints;
    EventUpdateUI::instance()->postUpdateUI(QStringLiteral("U-PIC")); // other case: no repaint
    // A repaint would only be scheduled, so the event loop runs for a while before the count is
    // compared.
    QTest::qWait(50);
    QCOMPARE(avatar.paints, before);
    EventUpdateUI::instance()->postUpdateUI(QStringLiteral("u-pic"));
    QTRY_VERIFY(avatar.paints > before);
}

void tst_DisplayWidgets::avatarClicked()
{
    KXAvatar avatar;
    QSignalSpy clicked(&avatar, &KXAvatar::clicked);
    // The press alone emits the signal; no release is sent.
    QTest::mousePress(&avatar, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void tst_DisplayWidgets::toolTipSize_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("textWidth"); // in units of "m"
    QTest::addColumn<int>("maxWidth");

    QTest::newRow("right, short") << 0 << 5 << 300;
    QTest::newRow("below, short") << 1 << 5 << 300;
    QTest::newRow("left, wraps") << 2 << 60 << 300;
    QTest::newRow("above, narrow maximum counts as 100") << 3 << 30 << 50;
}

void tst_DisplayWidgets::toolTipSize()
{
    QFETCH(int, direction);
    QFETCH(int, textWidth);
    QFETCH(int, maxWidth);
    // Has to match the font the tip draws with, since the expected size is computed from these
    // metrics.
    QFont font(UI_FONT_FAMILY);
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString text(textWidth, QLatin1Char('m'));
    KXToolTip tip(direction, text);
    tip.setMaxWidth(maxWidth);
    const int limit = qMax(100, maxWidth);
    int w = metrics.horizontalAdvance(text);
    int h = metrics.height();
    // A text wider than the limit takes the full limit as its width and one line height for each
    // started multiple: 620 pixels with a limit of 300 give ceil(2.07) = 3 lines.
    if (w > limit) {
        h *= int(std::ceil(double(w) / limit));
        w = limit;
    }
    // Tips to the right or left of the anchor are 6 pixels wider, those above or below 6 pixels
    // taller. A text of 50 by 15 gives 68 by 23 beside the anchor and 62 by 29 above or below it.
    const bool side = direction == 0 || direction == 2;
    QCOMPARE(tip.size(), QSize(w + 12 + (side ? 6 : 0), h + 8 + (side ? 0 : 6)));
}

void tst_DisplayWidgets::toolTipPlacement_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("topLeft");

    const QSize size(100, 30);
    Q_UNUSED(size)
    QTest::newRow("right of the anchor") << 0 << QPoint(500, 300) << QPoint(500, 285);
    // The tip touches the anchor and is centred on the other axis: with 100 by 30, x = 500 - 50 =
    // 450 here, and y = 300 - 15 = 285 for the side directions.
    QTest::newRow("below") << 1 << QPoint(500, 300) << QPoint(450, 300);
    QTest::newRow("left") << 2 << QPoint(500, 300) << QPoint(400, 285);
    QTest::newRow("above") << 3 << QPoint(500, 300) << QPoint(450, 270);
    // Positions are not pulled back onto the screen, so negative coordinates are expected.
    QTest::newRow("left at the screen's left edge") << 2 << QPoint(0, 300) << QPoint(-100, 285);
    QTest::newRow("above at the top edge") << 3 << QPoint(40, 0) << QPoint(-10, -30);
    QTest::newRow("unknown direction") << 7 << QPoint(500, 300) << QPoint(0, 0);
}

void tst_DisplayWidgets::toolTipPlacement()
{
    QFETCH(int, direction);
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, topLeft);
    QCOMPARE(KXToolTip::placement(direction, anchor, QSize(100, 30)), topLeft);
    // A real tip has the size of its own text, so its position is compared with placement() for
    // that size and not with the column.
    KXToolTip tip(direction, QStringLiteral("提示"));
    tip.showAt(anchor);
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.pos(), KXToolTip::placement(direction, anchor, tip.size()));
}

void tst_DisplayWidgets::tabWidgetStyles()
{
    CTabWidget tabs;
    auto *first = new QLabel(QStringLiteral("一"));
    auto *second = new QLabel(QStringLiteral("二"));
    // The tab bar's style follows the number of tabs: one tab has the single style, two have the
    // other, and adding or removing a tab sets it anew.
    QCOMPARE(tabs.addTab(first, QStringLiteral("会话")), 0);
    QCOMPARE(tabs.tabBar()->styleSheet(), CTabWidget::singleTabStyle());
    QCOMPARE(tabs.addTab(second, QStringLiteral("群组")), 1);
    QCOMPARE(tabs.tabBar()->styleSheet(), CTabWidget::multiTabStyle());
    tabs.setCurrentIndex(1);
    QCOMPARE(tabs.currentWidget(), second);
    tabs.setCurrentWidget(first);
    QCOMPARE(tabs.currentIndex(), 0);

    QLabel stranger;
    tabs.removeTab(&stranger); // not a page: nothing removed, still restyled
    QCOMPARE(tabs.count(), 2);
    tabs.removeTab(first);
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.indexOf(second), 0);
    QCOMPARE(tabs.tabBar()->styleSheet(), CTabWidget::singleTabStyle());
    // Removal leaves the page alive, which is why the same pointer can be added again below.
    QVERIFY(first->parent() != nullptr); // kept for the caller

    tabs.addTab(first, QStringLiteral("会话"));
    QCOMPARE(tabs.tabBar()->styleSheet(), CTabWidget::multiTabStyle());
    tabs.clear(); // keeps the style it had
    QCOMPARE(tabs.count(), 0);
    QCOMPARE(tabs.tabBar()->styleSheet(), CTabWidget::multiTabStyle());
    // Matches the rule character by character, so even a change in the order of its properties
    // fails here.
    QVERIFY(CTabWidget::singleTabStyle().contains(QStringLiteral("QTabBar::tab:!selected{color:#999999;font:14px;"
                                                                 "margin-left:10px;margin-right:-10px;max-width:78px")));
}

void tst_DisplayWidgets::styleSheetTabWidget()
{
    CStyleSheetTabWidget tabs;
    auto *page = new QLabel;
    tabs.addTab(page, QStringLiteral("页"));
    QLabel stranger;
    tabs.removeTab(&stranger);
    QCOMPARE(tabs.count(), 1);
    tabs.removeTab(page);
    QCOMPARE(tabs.count(), 0);
    // Taking a page out does not delete it, so the test does.
    delete page;
}

void tst_DisplayWidgets::flowLayoutGeometry_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("layoutWidth");
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<int>("height");

    // With gaps of 10 the second item spans 70 to 130; the third would start at 140 and end at
    // 200, past 150, so it opens a line at y = 20 + 10 = 30 and the total height is 50.
    QTest::newRow("two then one") << QList<int>{60, 60, 60} << 150
                                  << QList<QPoint>{{0, 0}, {70, 0}, {0, 30}} << 50;
    QTest::newRow("all on one line") << QList<int>{40, 40, 40} << 200
                                     << QList<QPoint>{{0, 0}, {50, 0}, {100, 0}} << 20;
    // The 300 pixel item is neither shrunk nor dropped: it takes the line at y = 30 and pushes the
    // next item to y = 60, for a height of 80.
    QTest::newRow("too wide item keeps its own line") << QList<int>{30, 300, 30} << 150
                                                      << QList<QPoint>{{0, 0}, {0, 30}, {0, 60}} << 80;
    // The items need 70 + 10 + 70 = 150 pixels of the 151.
    QTest::newRow("fits with a pixel to spare") << QList<int>{70, 70} << 151 << QList<QPoint>{{0, 0}, {80, 0}} << 20;
}

void tst_DisplayWidgets::flowLayoutGeometry()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, layoutWidth);
    QFETCH(QList<QPoint>, positions);
    QFETCH(int, height);
    QWidget host;
    auto *layout = new FlowLayout(&host, 0, 10, 10);
    QList<QWidget *> items;
    for (int w : widths) {
        items << fixedItem(w, 20);
        layout->addWidget(items.last());
    }
    // Asked before any geometry is set, so the height has to follow from the given width alone.
    QCOMPARE(layout->heightForWidth(layoutWidth), height);
    // Places the items directly, without showing the host or waiting for a layout event.
    layout->setGeometry(QRect(0, 0, layoutWidth, 200));
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->pos(), positions[i]);
        QCOMPARE(items[i]->width(), widths[i]);
    }
}

void tst_DisplayWidgets::flowLayoutItems()
{
    auto *layout = new FlowLayout(4, 10, 10);
    // An index outside the list, here -1 and below count(), yields null and takes nothing out.
    QVERIFY(!layout->takeAt(-1));
    layout->addItem(new QSpacerItem(10, 10));
    layout->addItem(new QSpacerItem(30, 20));
    QVERIFY(!layout->takeAt(layout->count()));
    // The largest item decides, plus the margin of 4 on both sides; the items are not added up.
    QCOMPARE(layout->minimumSize(), QSize(30 + 8, 20 + 8));
    QCOMPARE(layout->horizontalSpacing(), 10);
    FlowLayout styled(nullptr);
    QCOMPARE(styled.horizontalSpacing(), -1); // no parent: the items' styles decide
    delete layout; // deletes the items still in it (checked by the sanitizer build)
}

void tst_DisplayWidgets::lightBox()
{
    QWidget window;
    auto *covered = new QWidget(&window);
    covered->setGeometry(10, 10, 200, 100);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = new QLightBoxWidget(covered);
    // The overlay starts hidden even though the widget it covers is already on screen.
    QVERIFY(!box->isVisible());
    box->show();
    QVERIFY(box->isVisible());
    QCOMPARE(box->size(), QSize(200, 100));
    covered->resize(250, 120);
    // Retried, so the overlay may follow the resize at once or on a later event.
    QTRY_COMPARE(box->size(), QSize(250, 120));
    box->hide();
    covered->resize(260, 130);
    QCOMPARE(box->size(), QSize(250, 120)); // hidden: not followed

    box->show();
    auto *later = new QLabel(covered);
    later->show();
    QVERIFY(!box->isVisible()); // restacked, hidden until shown again
    box->show();
    QVERIFY(box->isVisible());
    // The last child is the topmost sibling, so showing the box again has raised it above the
    // label added after it.
    QCOMPARE(covered->children().last(), box);

    // With the second argument the box becomes a child of the whole window and takes its size, 400
    // by 300 here, instead of that of the covered widget.
    auto *top = new QLightBoxWidget(covered, true);
    QCOMPARE(top->parentWidget(), &window);
    top->show();
    QCOMPARE(top->size(), window.size());
}

void tst_DisplayWidgets::highlighter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");

    // The line break is at position 7, so the second block starts at 8 and its match, after the x,
    // at 9.
    QTest::newRow("every occurrence") << "abc abc\nxabc" << "abc" << QStringList{"0+3", "4+3", "9+3"};
    QTest::newRow("case-sensitive") << "Abc abc" << "abc" << QStringList{"4+3"};
    QTest::newRow("empty keyword") << "abc" << "" << QStringList();
    QTest::newRow("parenthesis is text") << "f(x) and (" << "(" << QStringList{"1+1", "9+1"};
    // Taken as a pattern, this keyword would match the whole line; as text it is found once, at
    // position 1.
    QTest::newRow("dot-star is text") << "a.*b axb" << ".*" << QStringList{"1+2"};
    QTest::newRow("dot matches only a dot") << "a.b axb" << "a.b" << QStringList{"0+3"};
    QTest::newRow("brackets and backslash") << "[\\d] 5" << "[\\d]" << QStringList{"0+4"};
}

void tst_DisplayWidgets::highlighter()
{
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    QTextDocument doc(text);
    Highlighter highlighter(&doc);
    highlighter.setHighlightFormat();
    highlighter.setKeyword(keyword);
    // Runs the highlighting immediately, so the marks can be read without returning to the event
    // loop.
    highlighter.rehighlight();
    QCOMPARE(marks(&doc), expected);
}

void tst_DisplayWidgets::plainTextViewerFind()
{
    TGPlainTextEdit viewer;
    viewer.resize(600, 300);
    viewer.setPlainText(QStringLiteral("error at 10\nok\nerror again"));
    viewer.show();
    QCOMPARE(viewer.findBar()->pos(), QPoint(280, 0));
    viewer.resize(700, 300);
    // The bar keeps its distance from the right edge: 600 - 280 and 700 - 380 are both 320.
    QCOMPARE(viewer.findBar()->pos(), QPoint(380, 0));

    // The spaces around the keyword are ignored: with them it would match nowhere, yet two marks
    // are expected.
    viewer.findField()->setText(QStringLiteral("  error "));
    viewer.findText();
    QCOMPARE(marks(viewer.document()).size(), 2);

    int warnings = 0;
    // Queued before the search because the warning blocks findText() until it is closed; the timer
    // fires inside the dialog's own event loop. Without it the test would wait there for good.
    QTimer::singleShot(0, [&warnings] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            ++warnings;
            box->close();
        }
    });
    // The search is case-sensitive, so this finds nothing, and the marks of the previous search
    // must go as well.
    viewer.findField()->setText(QStringLiteral("ERROR"));
    viewer.findText();
    QCOMPARE(warnings, 1);
    QCOMPARE(marks(viewer.document()).size(), 0);

    viewer.findField()->setText(QStringLiteral("("));
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    viewer.findText(); // not in the text: a warning, no marks, no failure
    QCOMPARE(marks(viewer.document()).size(), 0);

    QTest::keyClick(&viewer, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(viewer.findBar()->isVisible());
    viewer.findField()->setText(QStringLiteral("x"));
    // Closing the bar also empties its field.
    QTest::keyClick(&viewer, Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!viewer.findBar()->isVisible());
    QCOMPARE(viewer.findField()->text(), QString());
    // Sent to the search field, yet it clears the text of the viewer.
    QTest::keyClick(viewer.findField(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(viewer.toPlainText(), QString());
}

void tst_DisplayWidgets::menuButtonBadge()
{
    QIconMenuButton button;
    button.resize(50, 60);
    button.SetMsgNum(150);
    // The button itself is never shown, so isVisible() would be false for the bubble in either
    // case.
    QVERIFY(!button.bubbleLabel()->isHidden());
    QCOMPARE(button.bubbleLabel()->text(), QStringLiteral("150"));
    // The bubble sits 5 pixels from the top and right edges: 50 - 20 - 5 = 25.
    QCOMPARE(button.bubbleLabel()->geometry(), QRect(25, 5, 20, 20));
    // Adds to the stored number, so 150 - 150 = 0, and at zero the bubble disappears.
    button.AppendMsgNum(-150);
    QVERIFY(button.bubbleLabel()->isHidden());
    // An empty text creates no tip at all, whatever the width.
    button.setTipInfo(1, QString(), 300);
    QVERIFY(!button.tip());
    button.setTipInfo(1, QStringLiteral("消息"), 50);
    QVERIFY(button.tip());
    // A large icon is scaled down to the icon size, a small one kept.
    button.SetIcon(QStringLiteral(":/Resources/alliance_bigdefaultavater.png"), QString(), QString(), 30);
    QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).size(), QSize(30, 30));
    button.SetIcon(QStringLiteral(":/Resources/mine/additem.png"), QString(), QString(), 30);
    QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
}

void tst_DisplayWidgets::buttons()
{
    CPushButtonSelect select(QStringLiteral("汽配"));
    // The button's own font at 14 pixels, as the expected width is the text's advance in it plus
    // 32.
    QFont measure = select.font();
    measure.setPixelSize(14);
    QCOMPARE(select.size(), QSize(QFontMetrics(measure).horizontalAdvance(QStringLiteral("汽配")) + 32, 30));
    // Each click toggles the selection, and the tick follows it.
    select.click();
    QVERIFY(!select.tickLabel()->isHidden());
    select.click();
    QVERIFY(select.tickLabel()->isHidden());

    CPushButtonOnlineState presence;
    presence.setOnlineState(7);
    QCOMPARE(presence.text(), QStringLiteral("在线"));
    // State 0 disables the button and takes its arrow away.
    presence.setOnlineState(0);
    QVERIFY(!presence.isEnabled());
    QVERIFY(presence.arrowLabel()->isHidden());
}

void tst_DisplayWidgets::pictureTiles()
{
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(wide));

    CPushButtonLicense licence;
    QCOMPARE(licence.size(), QSize(90, 30));
    // A file that cannot be loaded is reported by the return value and leaves the button without a
    // picture.
    QVERIFY(!licence.setImage(dir.filePath(QStringLiteral("missing.png"))));
    QCOMPARE(licence.hasPicture(), 0);
    QVERIFY(licence.setImage(wide));
    // The picture keeps its 2 to 1 shape: 1000 by 500 becomes 142 by 71, and the button is 8
    // pixels larger each way.
    QCOMPARE(licence.pictureLabel()->size(), QSize(142, 71));
    QCOMPARE(licence.size(), QSize(150, 79));
    licence.resetState();
    QCOMPARE(licence.size(), QSize(90, 30));

    ImgWidget tile;
    QImage strip(400, 100, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    const QString stripFile = dir.filePath(QStringLiteral("strip.png"));
    QVERIFY(strip.save(stripFile));
    tile.setImgName(stripFile);
    QVERIFY(tile.isVisible() || !tile.isHidden());
    QCOMPARE(tile.pictureLabel()->height(), 15);
    QSignalSpy closed(&tile, &ImgWidget::sgImgWidgetClose);
    // Closing hides the tile and tells the listener once; it does not delete the tile.
    tile.closeButton()->click();
    QVERIFY(tile.isHidden());
    QCOMPARE(closed.count(), 1);
}

void tst_DisplayWidgets::enclosure()
{
    EnclosureWidget chip;
    const QString before = chip.iconLabel()->styleSheet();
    // Empty information leaves the icon as it was and the name blank.
    chip.setEnclosureInfo(QString(), QString());
    QCOMPARE(chip.iconLabel()->styleSheet(), before);
    QCOMPARE(chip.nameLabel()->text(), QString());
    const QString longName = QStringLiteral("二零二六年全年客户导入名单.xlsx");
    chip.setEnclosureInfo(QString(), longName);
    QCOMPARE(shownToolTip(chip.nameLabel()->toolTip()), longName);
    // The label shows a shortened name ending in an ellipsis, while the tool tip keeps the whole
    // one.
    QVERIFY(chip.nameLabel()->text().endsWith(QChar(0x2026)));
    QSignalSpy close(&chip, &EnclosureWidget::sgCloseEnclosure);
    chip.closeButton()->click();
    QCOMPARE(close.count(), 1);
}

void tst_DisplayWidgets::listRow()
{
    KXItemWidgetParam param;
    param.kind = 2;
    param.id = QStringLiteral("12");
    param.name = QStringLiteral("武汉某某汽配有限公司");
    KXItemWidget row(param);
    row.resize(400, 46);
    row.show();
    // A new row shows neither the check button nor the frames for extra controls until they are
    // asked for.
    QVERIFY(row.checkButton()->isHidden());
    QVERIFY(row.frameLabel()->isHidden());
    QVERIFY(row.frameButton()->isHidden());
    QSignalSpy operations(&row, &KXItemWidget::sgItemOperator);
    QVERIFY(row.detailButton()->testAttribute(Qt::WA_TransparentForMouseEvents)); // kind 2: name not clickable

    // The third flag turns on deletion. That shows the frame at once, but the delete button itself
    // appears only between an Enter and a Leave event.
    row.setItemButtons(false, false, true);
    QVERIFY(!row.frameButton()->isHidden());
    QVERIFY(row.delButton()->isHidden());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&row, &enter);
    QVERIFY(!row.delButton()->isHidden());
    row.delButton()->click();
    QCOMPARE(operations.count(), 1);
    // The second signal argument tells which operation was asked for.
    QCOMPARE(operations.first().at(1).value<KXItemWidgetOperator>(), ItemOperatorDelete);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    QVERIFY(row.delButton()->isHidden());

    // The same parameters with kind 3 give a row whose name can be clicked, marked by the hand
    // cursor.
    param.kind = 3;
    KXItemWidget group(param);
    QSignalSpy groupOperations(&group, &KXItemWidget::sgItemOperator);
    group.detailButton()->click();
    QCOMPARE(groupOperations.count(), 1);
    QCOMPARE(groupOperations.first().at(1).value<KXItemWidgetOperator>(), ItemOperatorDetail);
    QCOMPARE(group.detailButton()->cursor().shape(), Qt::PointingHandCursor);

    auto *first = new QWidget;
    first->setFixedWidth(80);
    group.addOperatorWidget(true, first);
    // The flag chose this frame, and its limit is 10 pixels more than the 80 of the widget added.
    QCOMPARE(group.frameName()->maximumWidth(), 90);
    auto *second = new QWidget;
    second->setFixedWidth(50);
    group.addOperatorWidget(false, second);
    QCOMPARE(group.frameLabel()->maximumWidth(), 140);
}

void tst_DisplayWidgets::shopPhotos()
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        QImage photo(142, 120, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 60, 200, 200));
        files << dir.filePath(QStringLiteral("shop%1.png").arg(i));
        QVERIFY(photo.save(files.last()));
    }
    CShopPhotoFrame strip;
    QCOMPARE(strip.size(), QSize(90, 30));
    QSignalSpy heights(&strip, &CShopPhotoFrame::sg_frameHeight);
    QSignalSpy uploads(&strip, &CShopPhotoFrame::sg_uploadingshopphoto);
    QSignalSpy deletes(&strip, &CShopPhotoFrame::sg_delshopphoto);
    // An empty strip already holds its upload tile, which is the last one; clicking it only asks
    // for an upload.
    strip.tiles().last()->button()->click();
    QCOMPARE(uploads.count(), 1);

    strip.setUploadState(false, QStringLiteral("正在上传…"));
    // A failed upload adds no photo and puts the tile's usual text back in place of the progress
    // text.
    strip.uploadFinished(false, QString());
    QCOMPARE(strip.tiles().size(), 1);
    QCOMPARE(strip.tiles().last()->button()->text(), QStringLiteral("上传"));

    strip.uploadFinished(true, files[0]);
    // The new photo goes in front of the upload tile, which stays last.
    QCOMPARE(strip.tiles().size(), 2);
    QCOMPARE(strip.size(), QSize(250, 128));
    // The first change of height is announced here; the failed upload before it sent nothing.
    QCOMPARE(heights.count(), 1);
    QCOMPARE(heights.first().first().toInt(), 128);

    strip.tiles().first()->button()->click(); // asks, removes nothing
    QCOMPARE(deletes.count(), 1);
    // The signal carries the tile's index; the photo goes only when deleteFinished() confirms it.
    QCOMPARE(deletes.first().first().toInt(), 0);
    QCOMPARE(strip.tiles().size(), 2);

    strip.setPhotos(files); // four files: three photos, no upload tile
    QCOMPARE(strip.tiles().size(), 3);
    QVERIFY(strip.tiles().last()->hasPicture());
    strip.deleteFinished(true, 1); // an upload tile comes back
    // Two photos and the returned upload tile make three again, so the last tile is checked for
    // having no picture.
    QCOMPARE(strip.tiles().size(), 3);
    QVERIFY(!strip.tiles().last()->hasPicture());
    strip.deleteFinished(true, 0); // one photo left: still one upload tile
    QCOMPARE(strip.tiles().size(), 2);
    strip.deleteFinished(true, 9); // no such tile: nothing
    QCOMPARE(strip.tiles().size(), 2);
}

void tst_DisplayWidgets::tagButtons()
{
    CPushButtonCarSeries<1, 16, 6, qss_btn_orgalltag_del, 1, qss_btn_orgalltag_main> withDelete(QStringLiteral("奥迪"),
                                                                                             QStringLiteral("7"));
    const QSize hint = withDelete.button()->sizeHint();
    // The delete button sticks out over the corner: a main button of 40 by 20 makes the whole 50
    // by 26, with the delete button at x = 34.
    QCOMPARE(withDelete.size(), QSize(hint.width() + 10, hint.height() + 6));
    QCOMPARE(withDelete.delButton()->pos(), QPoint(hint.width() - 6, 0));
    QCOMPARE(withDelete.id(), QStringLiteral("7"));
    // With 0 as the first template argument there is no delete button, delButton() is null, and
    // the widget is exactly as large as its main button.
    CPushButtonCarSeries<0, 16, 6, qss_btn_orgalltag_del, 1, qss_btn_orgalltag_main> plain(QStringLiteral("奥迪"),
                                                                                          QStringLiteral("7"));
    QCOMPARE(plain.size(), plain.button()->sizeHint());
    QVERIFY(!plain.delButton());
    QVERIFY(plain.button()->isCheckable());
}

QTEST_MAIN(tst_DisplayWidgets)
#include "tst_DisplayWidgets.moc"
