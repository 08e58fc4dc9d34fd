/*
 * Runs modal message boxes without a user. A static CKXMessageBox call returns only once its box
 * has ended, so a test first queues a zero-delay timer; it fires inside the box's own event loop,
 * inspects the active modal widget and ends it. actOnNextBox() packages this for the tables of
 * answers and for the remind flag, while two tests queue their own timer and one inspects a box
 * that is never run. The timer has to be queued before the call, or nothing would end the box.
 */
#include "ui/CKXMessageBox.h"

#include "ui/CKXMessageBoxPri.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// What the user does with the box once it runs.
struct Action
{
    QString clickButton;  // object name of a button, or empty
    // Takes precedence over escape, and both take precedence over clickButton.
    bool titleClose = false;
    bool escape = false;
    // Applied before the box is ended, whichever way that happens.
    bool tick = false;
};

// Runs the action on the modal box as soon as it shows, and records the
// texts of its buttons in row order.
void actOnNextBox(const Action &action, QStringList *buttonTexts, bool *iconHidden)
{
    // The action is captured by value, but the two output pointers are used later, so their
    // targets must live until the box has closed. The callers' locals do, because the static call
    // returns only after that.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<CKXMessageBoxPri *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // One push button is enough to find the widget that holds the row; searching its direct
        // children then leaves out buttons placed elsewhere in the box.
        auto *row = box->getParent()->findChild<QPushButton *>()->parentWidget();
        QList<QPushButton *> buttons = row->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
        // Child order is not screen order, so the buttons are sorted by x. All share one parent,
        // which makes their x values comparable.
        std::sort(buttons.begin(), buttons.end(),
                  [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        // Texts and icon state are read before the box is ended, since its widgets may be gone
        // afterwards.
        for (QPushButton *button : buttons)
            *buttonTexts << button->text();
        *iconHidden = box->findChild<QLabel *>(QStringLiteral("msgBox_icon"))->isHidden();
        if (action.tick)
            box->findChild<QCheckBox *>(QStringLiteral("msgChcekBox_question"))->setChecked(true);
        if (action.titleClose)
            static_cast<QPushButton *>(box->getClose())->click();
        else if (action.escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->findChild<QPushButton *>(action.clickButton)->click();
    });
}

} // namespace

class tst_CKXMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void returnValues_data();
    void returnValues();
    void remindFlag_data();
    void remindFlag();
    void partsForStyleSheet();
    void parentGoneWhileWaiting();
    void serverTextShownAsText();
};

// The sizes are static members, so they are set once, before a test builds its first box.
void tst_CKXMessageBox::initTestCase()
{
    CKXMessageBox::m_gWidth = 360;
    CKXMessageBox::m_gHeight = 254;
}

void tst_CKXMessageBox::returnValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("click"); // object name, "title" or "escape"
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("texts");

    const QStringList yesCancel{QStringLiteral("取消"), QStringLiteral("确定")};
    // The button sets are sums of flags: 10 is Yes (2) plus Cancel (8), and the answer is the flag
    // of the clicked button.
    QTest::newRow("question yes") << "question" << 10 << "msgBox_btnYes" << 2 << yesCancel;
    QTest::newRow("question cancel") << "question" << 10 << "msgBox_btnCancel" << 8 << yesCancel;
    // Closing by the title button or by Escape answers 0, which callers can tell from a click on
    // Cancel, 8.
    QTest::newRow("question title close") << "question" << 10 << "title" << 0 << yesCancel;
    QTest::newRow("question escape") << "question" << 10 << "escape" << 0 << yesCancel;
    // The buttons column is a filler for success and error, whose calls take no button set. The
    // button is captioned as close but still answers as Cancel.
    QTest::newRow("success close answers cancel") << "success" << 0 << "msgBox_btnCancel" << 8
                                                  << QStringList{QStringLiteral("关闭")};
    QTest::newRow("success title close") << "success" << 0 << "title" << 0 << QStringList{QStringLiteral("关闭")};
    QTest::newRow("error ok") << "error" << 0 << "msgBox_btnOk" << 1 << QStringList{QStringLiteral("是")};
    QTest::newRow("information ok") << "information" << 1 << "msgBox_btnOk" << 1 << QStringList{QStringLiteral("是")};
    // 5 is Ok (1) plus No (4), and No stands to the left.
    QTest::newRow("warning no") << "warning" << 5 << "msgBox_btnNo" << 4
                                << QStringList{QStringLiteral("否"), QStringLiteral("是")};
    // 127 sets the seven lowest bits, which gives seven buttons; the expected captions fix their
    // order from left to right.
    QTest::newRow("all buttons in row order") << "common" << 127 << "msgBox_btnOfflineQuit" << 32
        << QStringList{QStringLiteral("挂起后退出"), QStringLiteral("离线后退出"), QStringLiteral("否"),
                       QStringLiteral("取消"), QStringLiteral("确定"), QStringLiteral("关闭"), QStringLiteral("是")};
    QTest::newRow("hang-up quit") << "common" << 48 << "msgBox_btnHangupQuit" << 16
        << QStringList{QStringLiteral("挂起后退出"), QStringLiteral("离线后退出")};
}

void tst_CKXMessageBox::returnValues()
{
    QFETCH(QString, kind);
    QFETCH(int, buttons);
    QFETCH(QString, click);
    QFETCH(int, result);
    QFETCH(QStringList, texts);

    Action action;
    action.titleClose = click == QLatin1String("title");
    action.escape = click == QLatin1String("escape");
    // May also hold "title" or "escape". That is harmless, because those flags are tested before a
    // button is looked up by name.
    action.clickButton = click;
    QStringList shown;
    bool iconHidden = false;
    actOnNextBox(action, &shown, &iconHidden);

    const QString title = QStringLiteral("提示");
    const QString text = QStringLiteral("内容");
    // No table entry expects -1, so an answer that was never set would show up.
    int answer = -1;
    if (kind == QLatin1String("question"))
        answer = CKXMessageBox::question(nullptr, title, text, buttons, CKXMessageBox::NoButton, true);
    else if (kind == QLatin1String("success"))
        answer = CKXMessageBox::success(nullptr, title, text);
    else if (kind == QLatin1String("error"))
        answer = CKXMessageBox::error(nullptr, title, text);
    else if (kind == QLatin1String("information"))
        answer = CKXMessageBox::information(nullptr, title, text, buttons, CKXMessageBox::NoButton, true);
    else if (kind == QLatin1String("warning"))
        answer = CKXMessageBox::warning(nullptr, title, text, buttons, CKXMessageBox::NoButton, true);
    else
        answer = CKXMessageBox::common(nullptr, title, text, buttons, CKXMessageBox::NoButton, true);
    QCOMPARE(answer, result);
    QCOMPARE(shown, texts);
    // Of the six kinds, only the common box is expected to hide its icon.
    QCOMPARE(iconHidden, kind == QLatin1String("common"));
}

void tst_CKXMessageBox::remindFlag_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("remind");
    // The flag says whether to ask again, so it is true unless the box was ticked, whichever
    // button ended it.
    QTest::newRow("unticked, yes") << false << "msgBox_btnYes" << true;
    QTest::newRow("unticked, cancel") << false << "msgBox_btnCancel" << true;
    QTest::newRow("ticked, yes") << true << "msgBox_btnYes" << false;
}

void tst_CKXMessageBox::remindFlag()
{
    QFETCH(bool, tick);
    QFETCH(QString, click);
    QFETCH(bool, remind);

    Action action;
    action.clickButton = click;
    action.tick = tick;
    QStringList shown;
    bool iconHidden = false;
    actOnNextBox(action, &shown, &iconHidden);
    // Starts as the opposite of the expected value, so the check passes only if the call really
    // writes the flag.
    bool flag = !remind;
    CKXMessageBox::question(nullptr, QString(), QString(), 10, CKXMessageBox::NoButton, true, true, &flag);
    QCOMPARE(flag, remind);

    // A null flag is left alone.
    actOnNextBox(action, &shown, &iconHidden);
    // The timer had to be queued again, since one timer serves a single box. Returning normally is
    // the whole check here.
    CKXMessageBox::question(nullptr, QString(), QString(), 10, CKXMessageBox::NoButton, true, true, nullptr);
}

void tst_CKXMessageBox::partsForStyleSheet()
{
    // Never run, so no timer is needed. The object names and dynamic properties checked below are
    // what style sheet selectors match on, so renaming one, even the oddly spelled check box,
    // would detach its styling.
    CKXMessageBoxPri box(nullptr, CKXMessageBox::Warning, QStringLiteral("t"), QStringLiteral("x"), 10,
                         CKXMessageBox::NoButton, false, true);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("msgBox_icon"))->property("msgBox_type").toString(),
             QStringLiteral("Warning"));
    QVERIFY(box.findChild<QLabel *>(QStringLiteral("msgBox_text"))->wordWrap());
    QCOMPARE(box.button(CKXMessageBox::Yes)->property("msgBox_btnPositive").toString(), QStringLiteral("function"));
    QCOMPARE(box.button(CKXMessageBox::Cancel)->property("msgBox_btnFun").toString(), QStringLiteral("function"));
    QCOMPARE(box.findChild<QCheckBox *>(QStringLiteral("msgChcekBox_question"))->text(),
             QStringLiteral("以后不再提醒"));
    QVERIFY(box.getClose()->isHidden());
    QCOMPARE(box.getClose()->focusPolicy(), Qt::NoFocus);
}

void tst_CKXMessageBox::serverTextShownAsText()
{
    const QString text = QStringLiteral("<h1>失败</h1><img src='file:///etc/passwd'>");
    // Starts as rich text, so the comparison holds only if the label's real format was read.
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    // Reads the label first and closes the box last, because closing lets the blocked call below
    // return.
    QTimer::singleShot(0, [&format, &shown] {
        auto *label = QApplication::activeModalWidget()->findChild<QLabel *>(QStringLiteral("msgBox_text"));
        format = label->textFormat();
        shown = label->text();
        QApplication::activeModalWidget()->close();
    });
    CKXMessageBox::information(nullptr, QString(), text, CKXMessageBox::Ok, CKXMessageBox::Ok, true);
    // Plain text format keeps the label from interpreting the tags, so the heading shows literally
    // and the image source is not loaded.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

// The slot defined after this macro still runs, because moc finds slots through the class
// declaration.
QTEST_MAIN(tst_CKXMessageBox)
#include "tst_CKXMessageBox.moc"

// A list refilled while a box asks about one of its rows deletes the row, the
// box's parent: the box goes with it and answers as closed.
void tst_CKXMessageBox::parentGoneWhileWaiting()
{
    // A QPointer turns null when its widget is deleted, which lets the end of the test see that
    // the row is gone.
    QPointer<QWidget> row = new QWidget;
    bool boxShown = false;
    QTimer::singleShot(0, [row, &boxShown] {
        // Records that the box was really up, so the answer below cannot come from a call that
        // never showed one.
        boxShown = qobject_cast<CKXMessageBoxPri *>(QApplication::activeModalWidget()) != nullptr;
        // The deletion is deferred until control is back in the event loop, so the row and its box
        // do not vanish in the middle of this callback.
        row->deleteLater();
    });
    const int answer = CKXMessageBox::question(row.data(), QString(), QStringLiteral("delete?"),
                                               CKXMessageBox::Ok | CKXMessageBox::Cancel, CKXMessageBox::NoButton,
                                               true, false);
    QVERIFY(boxShown);
    QCOMPARE(answer, int(CKXMessageBox::NoButton));
    QVERIFY(row.isNull());
}
