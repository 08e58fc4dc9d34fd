/*
 * Checks that KXFontRegistry registers a font file with Qt, replaces an earlier registration of
 * the same file, and on removal also deletes the resource file it is given. Files that are missing
 * or hold no font must give -1.
 */
#include "platform/os/KXFontRegistry.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kFallbackFont = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
}

class tst_KXFontRegistry : public QObject
{
    Q_OBJECT
private slots:
    void addThenRemoveDeletesResource();
    void fileWithoutFontIsRefused();
};

void tst_KXFontRegistry::addThenRemoveDeletesResource()
{
    if (!QFile::exists(kFallbackFont))
        QSKIP("fonts-wqy-microhei is not installed");
    QTemporaryDir dir;
    const QString font = dir.filePath(QStringLiteral("wqy-microhei.ttc"));
    QVERIFY(QFile::copy(kFallbackFont, font));
    const QString resource = dir.filePath(QStringLiteral("WenQuanYi Micro Hei.FOT"));
    // Creates an empty file, so that removeFont() has something to delete.
    QFile(resource).open(QIODevice::WriteOnly);

    const int id = KXFontRegistry::addFont(font);
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("WenQuanYi Micro Hei")));
    // Adding the same file again replaces the first registration.
    const int again = KXFontRegistry::addFont(font);
    QVERIFY(QFontDatabase::applicationFontFamilies(again).contains(QStringLiteral("WenQuanYi Micro Hei")));
    // Qt may hand out the same id again. Only when the ids differ can the old one be checked for
    // having lost its families.
    if (again != id)
        QVERIFY(QFontDatabase::applicationFontFamilies(id).isEmpty());

    QVERIFY(KXFontRegistry::removeFont(font, resource));
    QVERIFY(QFontDatabase::applicationFontFamilies(again).isEmpty());
    QVERIFY(!QFile::exists(resource));
    // The first removal ended the registration, so a second one has nothing to remove and reports
    // false.
    QVERIFY(!KXFontRegistry::removeFont(font));
}

void tst_KXFontRegistry::fileWithoutFontIsRefused()
{
    QTemporaryDir dir;
    const QString notAFont = dir.filePath(QStringLiteral("note.ttf"));
    QFile file(notAFont);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    file.close();

    QCOMPARE(KXFontRegistry::addFont(notAFont), -1);
    QCOMPARE(KXFontRegistry::addFont(dir.filePath(QStringLiteral("missing.ttf"))), -1);
}

// QFontDatabase needs a QGuiApplication, which the guiless main does not create.
QTEST_MAIN(tst_KXFontRegistry)
#include "tst_KXFontRegistry.moc"
