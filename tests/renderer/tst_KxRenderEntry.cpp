#include "renderer/ClientAppRenderer.h"
#include "renderer/KxRenderEntry.h"

#include <QtTest>

#include <dlfcn.h>

namespace {

// Does no rendering. Its result 7 differs from the refusal value -1, so a 7 from run() shows that
// the renderer's own result was handed back.
class RecordingRenderer : public ClientAppRenderer
{
public:
    int execute(const QStringList &arguments) override
    {
        ++runs;
        return 7;
    }
    int runs = 0;
};

} // namespace

class tst_KxRenderEntry : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void exportedMainRefusesOtherProcesses();
};

void tst_KxRenderEntry::dispatch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("result");

    QTest::newRow("render process") << QStringList{QStringLiteral("--type=renderer"), QStringLiteral("--lang=en")} << 7;
    QTest::newRow("value as next argument") << QStringList{QStringLiteral("--type"), QStringLiteral("renderer")} << 7;
    // The value is compared case-sensitively.
    QTest::newRow("other letter case") << QStringList{QStringLiteral("--type=Renderer")} << -1;
    QTest::newRow("gpu process") << QStringList{QStringLiteral("--type=gpu-process")} << -1;
    QTest::newRow("utility process") << QStringList{QStringLiteral("--type=utility")} << -1;
    QTest::newRow("no switch") << QStringList{QStringLiteral("renderer")} << -1;
    QTest::newRow("switch without value") << QStringList{QStringLiteral("--type")} << -1;
    QTest::newRow("no arguments") << QStringList{} << -1;
}

void tst_KxRenderEntry::dispatch()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, result);
    RecordingRenderer renderer;
    QCOMPARE(KxRenderEntry::run(arguments, renderer), result);
    // A refusal must not touch the renderer at all, and an accepted command line must run it
    // exactly once.
    QCOMPARE(renderer.runs, result == -1 ? 0 : 1);
}

void tst_KxRenderEntry::exportedMainRefusesOtherProcesses()
{
    // RTLD_NOW makes a missing symbol fail here and not at the first call. RTLD_LOCAL keeps the
    // library's symbols, its main among them, out of the global scope.
    void *library = dlopen(KX_RENDERER_PATH, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    using Entry = int (*)();
    // Looked up through the library's handle, so this is its main and not the one of the test
    // program.
    auto entry = reinterpret_cast<Entry>(dlsym(library, "main"));
    QVERIFY(entry);
    // This test process has no "--type" switch.
    QCOMPARE(entry(), -1);
    dlclose(library);
}

QTEST_GUILESS_MAIN(tst_KxRenderEntry)
#include "tst_KxRenderEntry.moc"
