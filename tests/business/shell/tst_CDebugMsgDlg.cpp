/*
 * Checks what the dialog for a failed interface call shows of its three texts: address, request
 * and reply. One table-driven test builds the dialog, compares a single field found by object
 * name, then searches the text fields for the raw secrets. The other shows the dialog with empty
 * texts and pins down its size, style sheet, captions, frames and row heights. The dialog masks
 * its constructor arguments itself, so the fields can be read as soon as it is built.
 */
#include "business/shell/CDebugMsgDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

class tst_CDebugMsgDlg : public QObject
{
    Q_OBJECT
private slots:
    void showsMaskedTextsOnly_data();
    void showsMaskedTextsOnly();
    void emptyTextsKeepTheForm();
};

void tst_CDebugMsgDlg::showsMaskedTextsOnly_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("field"); // object name of the field looked at
    QTest::addColumn<QString>("shown"); // what it must show
    QTest::addColumn<QStringList>("secrets"); // what no field may show

    const QString request =
        QStringLiteral(R"({"accessToken":"0123456789abcdef0123456789abcdef","param":{"account":"13800000000",)"
                       R"("passWord":"hunter2","vcode":"654321"}})");
    // Just the value is masked: channel=pc and the parameter's name stay. The mask is six
    // asterisks whatever the length, so the four letters of im-7 below give the same result as a
    // 32-character token.
    QTest::newRow("token in the address query")
        << "http://127.0.0.1:8080/trv2/user/login?channel=pc&accessToken=tok-42" << QString() << QString()
        << "lineEditUrl" << "http://127.0.0.1:8080/trv2/user/login?channel=pc&accessToken=******"
        << QStringList{"tok-42"};
    QTest::newRow("posted body with password, token and code")
        << QString() << request << QString() << "textEditInParam"
        << R"({"accessToken":"******","param":{"account":"13800000000","passWord":"******","vcode":"******"}})"
        << QStringList{"0123456789abcdef", "hunter2", "654321"};
    QTest::newRow("reply with a token")
        << QString() << QString()
        << "{\"retCode\":\"500\",\"retMsg\":\"失败\\u0021\",\n\"result\":{\"imToken\":\"im-7\"}}"
        << "textEditOutParam"
        << "{\"retCode\":\"500\",\"retMsg\":\"失败\\u0021\",\n\"result\":{\"imToken\":\"******\"}}"
        << QStringList{"im-7"};
    // Not JSON, and with tags, a tab and a literal backslash-n that must show as plain characters.
    // The empty list makes the search for secrets a no-op.
    QTest::newRow("reply kept exactly as received")
        << QString() << QString() << "<html>\n\t502 \\n Bad Gateway</html>" << "textEditOutParam"
        << "<html>\n\t502 \\n Bad Gateway</html>" << QStringList();
}

void tst_CDebugMsgDlg::showsMaskedTextsOnly()
{
    QFETCH(QString, url);
    QFETCH(QString, request);
    QFETCH(QString, response);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QStringList, secrets);

    CDebugMsgDlg dialog(url, request, response);
    // Looked up as a plain QWidget because the name decides the type: the casts below hold only
    // while lineEditUrl is the sole line edit among the rows.
    QWidget *widget = dialog.findChild<QWidget *>(field);
    QVERIFY(widget);
    const QString text = field == QLatin1String("lineEditUrl") ? static_cast<QLineEdit *>(widget)->text()
                                                               : static_cast<QTextEdit *>(widget)->toPlainText();
    QCOMPARE(text, shown);
    // Other fields are searched too, not just the one compared. The request row lists 16
    // characters of its token, which repeats them, so either half left readable is caught.
    for (const QString &secret : secrets) {
        for (auto *edit : dialog.findChildren<QTextEdit *>())
            QVERIFY2(!edit->toPlainText().contains(secret), qPrintable(secret));
        QVERIFY(!dialog.findChild<QLineEdit *>(QStringLiteral("lineEditUrl"))->text().contains(secret));
    }
}

void tst_CDebugMsgDlg::emptyTextsKeepTheForm()
{
    // Declared before the dialog so that it is destroyed after it; the other way round the parent
    // would delete a child living on the stack.
    QWidget parent;
    CDebugMsgDlg dialog(QString(), QString(), QString(), &parent);
    // The heights checked below are settled by the layout once the window is shown.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.size(), QSize(650, 580));
    QCOMPARE(dialog.styleSheet(), QString::fromUtf8(qss_dialog_universal));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("dialogbase_titleText"))->text(),
             QStringLiteral("接口调用错误"));

    const std::pair<const char *, const char *> labels[] = {
        {"label", "接口名称："}, {"label_2", "请求参数："}, {"label_3", "响应参数："}};
    for (const auto &[name, caption] : labels) {
        auto *label = dialog.getParent()->findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString::fromUtf8(caption));
        QCOMPARE(label->size(), QSize(70, 30));
    }
    for (const char *name : {"mainFrame", "frame_3", "frame", "frame_2"})
        QVERIFY2(dialog.getParent()->findChild<QFrame *>(QLatin1String(name)), name);

    auto *url = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditUrl"));
    QVERIFY(url->text().isEmpty());
    QVERIFY(!url->isReadOnly());
    QCOMPARE(url->height(), 30);
    for (const char *name : {"textEditInParam", "textEditOutParam"}) {
        auto *edit = dialog.findChild<QTextEdit *>(QLatin1String(name));
        QVERIFY2(edit, name);
        QVERIFY(edit->toPlainText().isEmpty());
        QVERIFY(!edit->isReadOnly());
        QVERIFY(!edit->acceptRichText());
    }
    // The request row is fixed; the reply row takes what is left.
    auto *requestFrame = dialog.findChild<QFrame *>(QStringLiteral("frame"));
    auto *replyFrame = dialog.findChild<QFrame *>(QStringLiteral("frame_2"));
    QCOMPARE(requestFrame->height(), 100);
    QVERIFY(replyFrame->height() > requestFrame->height());
}

QTEST_MAIN(tst_CDebugMsgDlg)
#include "tst_CDebugMsgDlg.moc"
