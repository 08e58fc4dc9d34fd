// The baseline of bench_startup: a bare Qt program that opens a main window
// and reads the same local store with one query. Writes "main-window" to the
// file KX_PROBE_OUT names once the window is shown and the rows are read.
//   bench_startup_baseline STORE_FILE

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QMainWindow window;
    window.resize(850, 720);
    window.show();

    qint64 rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("store"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        if (db.open()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec(QStringLiteral("select * from kx_message"));
            while (query.next())
                ++rows;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
    window.setCentralWidget(new QLabel(QString::number(rows)));

    // Once the shown window has been through the event loop.
    QTimer::singleShot(0, &app, [rows] {
        QFile out(QString::fromLocal8Bit(qgetenv("KX_PROBE_OUT")));
        if (out.open(QIODevice::WriteOnly | QIODevice::Append))
            out.write(QStringLiteral("main-window\nrows %1\n").arg(rows).toUtf8());
    });
    return app.exec();
}
