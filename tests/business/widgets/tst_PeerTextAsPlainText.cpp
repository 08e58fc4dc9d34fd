/*
 * Builds six kinds of row widget from three marked-up strings, 18 cases in all, and looks at how
 * each one presents the text. A case carries a factory and the number of labels and tool tips
 * expected to show the string. The test shows the widget, walks through it and its children,
 * checks each match and then compares the totals. Without the totals, a widget that shows the text
 * nowhere would pass.
 */
#include "business/contacts/CAddFriendItemWidget.h"
#include "business/contacts/CFriendGroupItem.h"
#include "business/contacts/CTagItemWidget.h"
#include "business/widgets/CListItemWidget.h"
#include "business/widgets/editors/CCompanyNameItemWidget.h"
#include "business/widgets/KXItemWidget.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Maker = std::function<QWidget *(const QString &peerText)>;

} // namespace

// Test data columns hold their values as QVariant, which needs the type declared. The macro has to
// stand at global scope, so it comes after the namespace closes.
Q_DECLARE_METATYPE(Maker)

// Names, company names and details from peers and servers, in the rows that
// show them: every label shows them as text, every tool tip shows them
// literally, so a peer's markup is never rendered (nor a local file read for
// a picture).
class tst_PeerTextAsPlainText : public QObject
{
    Q_OBJECT
private slots:
    void shownAsText_data();
    void shownAsText();
};

void tst_PeerTextAsPlainText::shownAsText_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<int>("labels"); // labels showing the text
    QTest::addColumn<int>("tips");   // tool tips showing the text
    QTest::addColumn<QString>("peerText");

    const QList<QPair<const char *, QString>> texts{
            {"heading", QStringLiteral("<h1>大标题</h1>")},
            {"local picture", QStringLiteral("<img src='file:///etc/passwd'>")},
            {"link and entity", QStringLiteral("<a href='https://x.example'>点</a> &amp;")},
    };
    // The two numbers are the expected labels, then the expected tool tips.
    const QList<std::tuple<const char *, Maker, int, int>> widgets{
            {"add-friend row",
             [](const QString &text) { return new CAddFriendItemWidget(5, text, 0, false, text, 0); }, 2, 1},
            {"list row",
             [](const QString &text) {
                 // No label is expected to carry the name in this row; just the tool tip is.
                 KXItemWidgetParam param;
                 param.kind = 1;
                 param.id = QStringLiteral("u1");
                 param.name = text;
                 return new KXItemWidget(param);
             },
             0, 1},
            {"chooser row", [](const QString &text) { return new CListItemWidget(1, QStringLiteral("7"), text, false); },
             1, 1},
            {"friend group", [](const QString &text) { return new CFriendGroupItem(1, text, 3); }, 1, 1},
            {"tag", [](const QString &text) { return new CTagItemWidget(1, text); }, 1, 1},
            {"company name",
             [](const QString &text) {
                 auto *row = new CCompanyNameItemWidget;
                 // The text goes into two of the three fields, hence two labels.
                 row->setRowData({QString(), text, text});
                 return row;
             },
             2, 0},
    };
    for (const auto &widget : widgets) {
        for (const auto &text : texts)
            QTest::addRow("%s, %s", std::get<0>(widget), text.first)
                    << std::get<1>(widget) << std::get<2>(widget) << std::get<3>(widget) << text.second;
    }
}

void tst_PeerTextAsPlainText::shownAsText()
{
    QFETCH(Maker, make);
    QFETCH(int, labels);
    QFETCH(int, tips);
    QFETCH(QString, peerText);
    // The factories pass no parent, so this pointer owns the widget and its children go with it.
    std::unique_ptr<QWidget> widget(make(peerText));
    widget->resize(400, 60);
    widget->show();

    int shownLabels = 0;
    // Every text starts with "<"; a shortened one keeps its start.
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (!label->text().startsWith(QLatin1Char('<')))
            continue;
        ++shownLabels;
        // A label's default format lets Qt guess, and a leading tag would make it rich text, so
        // the format must be set to plain explicitly.
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + QLatin1Char(' ') + label->text()));
    }
    QCOMPARE(shownLabels, labels);

    int shownTips = 0;
    QList<QWidget *> all = widget->findChildren<QWidget *>();
    // findChildren() leaves out the widget itself, and the tool tip may be set on the row.
    all << widget.get();
    for (QWidget *child : all) {
        if (child->toolTip().isEmpty() || !child->toolTip().contains(QLatin1Char('<')))
            continue;
        ++shownTips;
        // Line breaks are dropped before comparing. The peer texts contain none, so nothing of
        // theirs is lost.
        QCOMPARE(shownToolTip(child->toolTip()).remove(QLatin1Char('\n')), peerText);
    }
    QCOMPARE(shownTips, tips);
}

QTEST_MAIN(tst_PeerTextAsPlainText)
#include "tst_PeerTextAsPlainText.moc"
