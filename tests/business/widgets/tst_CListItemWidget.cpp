/*
 * Checks a list row widget in three kinds, 0, 1 and 2, and in its normal and compact sizes:
 * geometry, shortened name, buttons and the signal it sends on selection changes. The tests reach
 * the row's inner buttons through two helpers that search its children, then click them or send
 * events to the row itself. Every test builds its own row, so none depends on another's state.
 */
#include "business/widgets/CListItemWidget.h"

#include "business/widgets/KXAvatar.h"
#include "tests/fixtures/KXShownToolTip.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The first checkable button counts as the check box; callers use the result without a null test,
// so each row is expected to have one even when it is hidden.
QPushButton *checkButton(CListItemWidget &row)
{
    for (QPushButton *button : row.findChildren<QPushButton *>()) {
        if (button->isCheckable())
            return button;
    }
    return nullptr;
}

// Recognised by its exact tool tip, so changing that text in the widget makes this return null.
QPushButton *deleteButton(CListItemWidget &row)
{
    for (QPushButton *button : row.findChildren<QPushButton *>()) {
        if (button->toolTip() == QStringLiteral("删除"))
            return button;
    }
    return nullptr;
}

} // namespace

class tst_CListItemWidget : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void deleteButtonFollowsTheMouse_data();
    void deleteButtonFollowsTheMouse();
    void picks();
    void nameIsPlainText();
};

void tst_CListItemWidget::layout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("avatar");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<bool>("checkShown");

    // In these rows compact goes with the smaller height and avatar but the wider name, 140
    // instead of 120, while the check button shows for kind 1 alone.
    QTest::newRow("organisation, contacts list") << 0 << false << 60 << 40 << 120 << false;
    QTest::newRow("user, compact") << 1 << true << 46 << 30 << 140 << true;
    QTest::newRow("picked entry, compact") << 2 << true << 46 << 30 << 140 << false;
}

void tst_CListItemWidget::layout()
{
    QFETCH(int, kind);
    QFETCH(bool, compact);
    QFETCH(int, height);
    QFETCH(int, avatar);
    QFETCH(int, nameWidth);
    QFETCH(bool, checkShown);

    const QString name = QStringLiteral("宁波顺达汽车配件有限公司宁波顺达汽车配件有限公司");
    QWidget host;
    CListItemWidget row(kind, QStringLiteral("601"), name, compact, &host);
    // The host passed to the constructor does not become the parent, so the row is a window of its
    // own when shown.
    QVERIFY(!row.parent());
    row.show();
    QCOMPARE(row.height(), height);
    QCOMPARE(row.findChild<KXAvatar *>()->size(), QSize(avatar, avatar));
    QLabel *label = nullptr;
    // The avatar is skipped by the cast, which leaves the name label among the row's direct
    // children.
    for (QLabel *child : row.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<KXAvatar *>(child))
            label = child;
    }
    QVERIFY(label);
    QCOMPARE(shownToolTip(label->toolTip()), name);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= nameWidth);
    // Compares two conditions: the font is 10 points exactly when the row is not compact.
    QCOMPARE(label->font().pointSize() == 10, !compact);
    QCOMPARE(checkButton(row)->isVisible(), checkShown);
    QVERIFY(!deleteButton(row)->isVisible());
    QCOMPARE(row.id(), QStringLiteral("601"));
    QCOMPARE(row.name(), name);
}

void tst_CListItemWidget::deleteButtonFollowsTheMouse_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("shownInside");
    QTest::newRow("organisation") << 0 << false;
    QTest::newRow("user") << 1 << false;
    QTest::newRow("picked entry") << 2 << true;
}

void tst_CListItemWidget::deleteButtonFollowsTheMouse()
{
    QFETCH(int, kind);
    QFETCH(bool, shownInside);

    CListItemWidget row(kind, QStringLiteral("u1"), QStringLiteral("张三"), true);
    row.show();
    // Sent straight to the row, so the result does not depend on the real pointer, and the button
    // can be checked as soon as sendEvent() returns.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&row, &enter);
    QCOMPARE(deleteButton(row)->isVisible(), shownInside);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    QVERIFY(!deleteButton(row)->isVisible());
}

void tst_CListItemWidget::picks()
{
    CListItemWidget row(1, QStringLiteral("u2"), QStringLiteral("李四"), true);
    QSignalSpy updates(&row, &CListItemWidget::sgUpdateSelectList);
    checkButton(row)->click();
    checkButton(row)->click();
    // Checks the button without a signal: the two clicks and the deletion already account for the
    // three updates counted below.
    row.setChecked(true);
    QVERIFY(checkButton(row)->isChecked());
    // Deleting reports the entry as unselected, with the same arguments as unchecking it.
    deleteButton(row)->click();
    QCOMPARE(updates.count(), 3);
    QCOMPARE(updates.at(0), QList<QVariant>({"u2", "李四", true}));
    QCOMPARE(updates.at(1), QList<QVariant>({"u2", "李四", false}));
    QCOMPARE(updates.at(2), QList<QVariant>({"u2", "李四", false}));
}

void tst_CListItemWidget::nameIsPlainText()
{
    const QString name = QStringLiteral("<b>x</b>");
    CListItemWidget row(1, QStringLiteral("u3"), name, true);
    // A label left to detect the format itself would take this name for markup and show a bold x,
    // so the format must be plain text.
    for (QLabel *label : row.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<KXAvatar *>(label))
            continue;
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), name);
    }
}

QTEST_MAIN(tst_CListItemWidget)
#include "tst_CListItemWidget.moc"
