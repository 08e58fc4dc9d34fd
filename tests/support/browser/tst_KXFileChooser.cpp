/*
 * Checks the filter lists built from a page's accepted types, and the dialog that shows them. The
 * filter test is table-driven, while the dialog test runs a real modal QFileDialog and answers it
 * from a timer.
 */
#include "support/browser/KXFileChooser.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

bool hasChinese(const QString &text)
{
    // One character in the range is enough, so "所有文件 (*)" passes despite its Latin punctuation.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
}

} // namespace

class tst_KXFileChooser : public QObject
{
    Q_OBJECT
private slots:
    void nameFilters_data();
    void nameFilters();
    void dialogSpeaksChinese();
};

void tst_KXFileChooser::nameFilters_data()
{
    // The first filter must start with "first" and contain "pattern"; the catch-all must come last
    // in each row.
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("picture types") << QStringList{"image/png", "image/jpeg"} << "图片 (" << "*.jpg";
    QTest::newRow("every picture") << QStringList{"image/*"} << "图片 (" << "*.gif";
    QTest::newRow("extensions") << QStringList{".xlsx", ".xls"} << "可选文件 (*.xlsx *.xls)" << "*.xls";
    QTest::newRow("picture and document") << QStringList{"image/png", ".pdf"} << "可选文件 (" << "*.pdf";
    // With no types given, the same catch-all filter can satisfy both the first and the last
    // check.
    QTest::newRow("nothing named") << QStringList() << "所有文件 (*)" << "*";
}

void tst_KXFileChooser::nameFilters()
{
    QFETCH(QStringList, accepted);
    QFETCH(QString, first);
    QFETCH(QString, pattern);
    const QStringList filters = KXFileChooser::nameFilters(accepted);
    QVERIFY2(filters.first().startsWith(first), qPrintable(filters.join(QLatin1String(" | "))));
    QVERIFY2(filters.first().contains(pattern), qPrintable(filters.first()));
    QCOMPARE(filters.last(), QStringLiteral("所有文件 (*)"));
}

void tst_KXFileChooser::dialogSpeaksChinese()
{
    // What the user reads in the dialog the page opens, and the file the
    // user picks comes back.
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("me.png"));
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList texts;
    QTimer answer;
    answer.setInterval(10);
    // choose() does not return until the dialog closes, so the answer has to come from a timer
    // running in the dialog's own event loop. Ticks that find no modal file dialog return and
    // leave the timer running for another try.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        texts << dialog->windowTitle() << dialog->nameFilters();
        dialog->selectFile(picked);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start();
    const QStringList chosen = KXFileChooser::choose(nullptr, false, {picked}, {QStringLiteral("image/png")});
    QCOMPARE(chosen, QStringList{picked});
    // One title plus two filters, the pictures and the catch-all, make 3; an unanswered dialog
    // would leave 0.
    QCOMPARE(texts.size(), 3);
    for (const QString &text : texts)
        QVERIFY2(hasChinese(text), qPrintable(text));
}

QTEST_MAIN(tst_KXFileChooser)
#include "tst_KXFileChooser.moc"
