/*
 * Opens Qt's own file dialog on a folder with one small file and checks the language of the date
 * and size columns. An application-wide KXFileDialogDates filter should make them follow the
 * default locale, but must leave a dialog alone that brings its own proxy model.
 */
#include "business/shell/KXFileDialogDates.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

namespace {

// One character between U+4E00 and U+9FFF is enough, such as 年 (U+5E74) in a date or 字 (U+5B57) in
// a size.
bool hasChinese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
}

} // namespace

// The process runs under the C locale, as the client does on a computer
// with none set; the default locale is Chinese, as the client sets it.
class tst_KXFileDialogDates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void datesAndSizesFollowDefaultLocale_data();
    void datesAndSizesFollowDefaultLocale();

private:
    QTemporaryDir m_dir;
};

void tst_KXFileDialogDates::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(m_dir.filePath(QStringLiteral("报价单.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1");
    file.close();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Installed on the application, so it sees the events of dialogs created later; the
    // application also owns it.
    qApp->installEventFilter(new KXFileDialogDates(qApp));
}

void tst_KXFileDialogDates::datesAndSizesFollowDefaultLocale_data()
{
    QTest::addColumn<bool>("ownView");
    QTest::newRow("dialog with Qt's view") << false;
    QTest::newRow("dialog with a view of its own") << true;
}

void tst_KXFileDialogDates::datesAndSizesFollowDefaultLocale()
{
    QFETCH(bool, ownView);
    QFileDialog dialog(nullptr, QStringLiteral("打开"), m_dir.path());
    // A native dialog would have no Qt tree view to read from, and only the detail mode shows the
    // columns.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    // Made in both cases but set in only one; the dialog owns it either way.
    auto *own = new QIdentityProxyModel(&dialog);
    if (ownView)
        dialog.setProxyModel(own);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(view);
    // Qt's file model reads the folder in the background, so the row may appear only after a
    // while.
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
    // In Qt's file system model column 3 is the modification date and column 1 the size.
    const QString date = view->model()->index(0, 3, view->rootIndex()).data().toString();
    const QString size = view->model()->index(0, 1, view->rootIndex()).data().toString();
    QVERIFY2(!date.isEmpty(), "no date shown");
    if (ownView) {
        // The dialog's own view is kept: its dates stay as Qt writes them.
        QCOMPARE(dialog.proxyModel(), own);
        QCOMPARE(date, QLocale::system().toString(QFileInfo(m_dir.filePath(QStringLiteral("报价单.txt"))).lastModified(),
                                                  QLocale::ShortFormat));
    } else {
        QVERIFY2(hasChinese(date), qPrintable(date));
        QVERIFY2(hasChinese(size), qPrintable(size)); // "1 字节", not "1 bytes"
    }
}

QTEST_MAIN(tst_KXFileDialogDates)
#include "tst_KXFileDialogDates.moc"
