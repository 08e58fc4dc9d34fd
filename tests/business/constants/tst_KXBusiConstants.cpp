/*
 * Checks the shared suffix lists, face codes, default picture paths and avatar masks against exact
 * expected values. The suffix lists are tested twice: once for the form of their entries, once
 * through kindOf(), which sorts a suffix into a kind. The mask test changes process-wide state and
 * needs the masks still unloaded when it starts, so it stands last.
 */
#include "business/constants/KXBusiConstants.h"
#include "business/constants/KXBusiStatics.h"

#include <QSet>
#include <QtTest>

// Qt Test runs the private slots in declaration order and gives the rows of a _data slot to the
// slot of the same name.
class tst_KXBusiConstants : public QObject
{
    Q_OBJECT
private slots:
    void extensionsAreDistinctAndBare();
    void fileKind_data();
    void fileKind();
    void faceCodes_data();
    void faceCodes();
    void userIniFile();
    void sharedStatics();
    void avatarMasksLoadOnce();
};

namespace {

// The reader's order: Word, picture, Excel, audio, video.
QString kindOf(const QString &extension)
{
    // Only the argument is lowered, so the list entries must be lower case themselves: "JPG" is
    // looked up as "jpg".
    const QString lower = extension.toLower();
    if (WORD_SUFFIXES.contains(lower))
        return QStringLiteral("word");
    if (PICTURE_SUFFIXES.contains(lower))
        return QStringLiteral("picture");
    if (EXCEL_SUFFIXES.contains(lower))
        return QStringLiteral("excel");
    if (AUDIO_SUFFIXES.contains(lower) || VIDEO_SUFFIXES.contains(lower))
        return QStringLiteral("media");
    // No list matched; an empty kind stands for an unknown suffix, such as "dot".
    return QString();
}

} // namespace

void tst_KXBusiConstants::extensionsAreDistinctAndBare()
{
    // One set spans all five lists, so a suffix repeated within a list or shared by two lists
    // fails. That keeps the result of kindOf() independent of the order in which it asks them.
    QSet<QString> seen;
    for (const QStringList *list : {&AUDIO_SUFFIXES, &WORD_SUFFIXES, &EXCEL_SUFFIXES, &PICTURE_SUFFIXES, &VIDEO_SUFFIXES}) {
        for (const QString &extension : *list) {
            QCOMPARE(extension, extension.toLower());
            QVERIFY(!extension.startsWith(QLatin1Char('.')));
            QVERIFY2(!seen.contains(extension), qPrintable(extension));
            seen.insert(extension);
        }
    }
}

void tst_KXBusiConstants::fileKind_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("kind");

    QTest::newRow("upper-case picture") << QStringLiteral("JPG") << QStringLiteral("picture");
    QTest::newRow("mixed-case picture") << QStringLiteral("Jpeg") << QStringLiteral("picture");
    QTest::newRow("upper-case audio") << QStringLiteral("MP3") << QStringLiteral("media");
    QTest::newRow("upper-case excel") << QStringLiteral("XLSX") << QStringLiteral("excel");
    QTest::newRow("old excel") << QStringLiteral("xls") << QStringLiteral("excel");
    QTest::newRow("csv") << QStringLiteral("csv") << QStringLiteral("excel");
    QTest::newRow("bare dot") << QStringLiteral("dot") << QString();
    QTest::newRow("word template") << QStringLiteral("dotx") << QStringLiteral("word");
    QTest::newRow("rm") << QStringLiteral("rm") << QStringLiteral("media");
    QTest::newRow("rmvb") << QStringLiteral("rmvb") << QStringLiteral("media");
    // kindOf() strips no dot, so ".png" matches nothing although "png" would be a bare suffix.
    QTest::newRow("leading dot") << QStringLiteral(".png") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_KXBusiConstants::fileKind()
{
    QFETCH(QString, extension);
    QFETCH(QString, kind);
    QCOMPARE(kindOf(extension), kind);
}

void tst_KXBusiConstants::faceCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position");

    QTest::newRow("first") << QStringLiteral("[尴尬]") << 0;
    QTest::newRow("last") << QStringLiteral("[正在忙]") << 10;
    QTest::newRow("great") << QStringLiteral("[真棒]") << 7;
    QTest::newRow("without brackets") << QStringLiteral("尴尬") << -1;
    QTest::newRow("trailing blank") << QStringLiteral("[尴尬] ") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void tst_KXBusiConstants::faceCodes()
{
    QFETCH(QString, code);
    QFETCH(int, position);
    // Eleven entries put the last one at index 10. indexOf() compares whole strings, so missing
    // brackets or an extra blank give -1.
    QCOMPARE(FACE_CODES.size(), 11);
    QCOMPARE(FACE_CODES.indexOf(code), position);
}

void tst_KXBusiConstants::userIniFile()
{
    QCOMPARE(USER_INI_FILE, QStringLiteral("config.ini"));
}

void tst_KXBusiConstants::sharedStatics()
{
    // Travel in chat messages and are compared by painters: exact texts.
    QCOMPARE(NOTICE_DISPLAY_NAMES, (QStringList{"all", "own", "other", "none"}));
    QCOMPARE(UI_FONT_FAMILY, QStringLiteral("微软雅黑"));
    QCOMPARE(PERSON_SMALL_AVATAR, QStringLiteral(":/Resources/person_smalldefaultavater.png"));
    QCOMPARE(ORGANIZATION_BIG_AVATAR, QStringLiteral(":/Resources/organization_bigdefaultavater.png"));
    QCOMPARE(ORGANIZATION_SMALL_AVATAR, QStringLiteral(":/Resources/organization_smalldefaultavater.png"));
    QCOMPARE(ALLIANCE_BIG_AVATAR, QStringLiteral(":/Resources/alliance_bigdefaultavater.png"));
    QCOMPARE(ALLIANCE_SMALL_AVATAR, QStringLiteral(":/Resources/alliance_smalldefaultavater.png"));
    // A correct path can still name a picture that is not built into the test program; QImage is
    // null when it cannot load one.
    for (const QString &path : {PERSON_SMALL_AVATAR, ORGANIZATION_BIG_AVATAR, ORGANIZATION_SMALL_AVATAR,
                                ALLIANCE_BIG_AVATAR, ALLIANCE_SMALL_AVATAR})
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
}

void tst_KXBusiConstants::avatarMasksLoadOnce()
{
    // Holds only while nothing earlier in the process has loaded the masks.
    QVERIFY(MASK_30.isNull());
    loadAvatarMasks();
    QCOMPARE(MASK_30.size(), QSize(30, 30));
    QCOMPARE(MASK_50.size(), QSize(50, 50));
    QCOMPARE(MASK_40.size(), QSize(40, 40));
    // Clearing one mask makes a repeated load visible, because it would fill MASK_30 again. The
    // mask stays null afterwards, so a slot added after this one cannot rely on it.
    MASK_30 = QImage();
    loadAvatarMasks(); // done once per process
    QVERIFY(MASK_30.isNull());
}

// No GUI application is created; QImage works without one.
QTEST_GUILESS_MAIN(tst_KXBusiConstants)
#include "tst_KXBusiConstants.moc"
