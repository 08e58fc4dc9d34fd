/*
 * Shows the update window and carries the update from the download to the restart of the client.
 * The constructor builds the form and the temporary folders and schedules start(), which hands the
 * address to the Downloader; its finished signal leads through on_download_finished() to
 * install(). A final status, good or bad, goes through showStatus() to launchApp(). Waiting is
 * done in waitMs(), which keeps handling events, so slots can run in the middle of install();
 * m_closing and m_installing tell them what is already under way.
 */
#include "updater/auto_updater.h"

#include "support/pagepackage/PackageFiles.h"
#include "updater/PackageSource.h"
#include "updater/UpdateArgument.h"
#include "updater/UpdaterWindowLook.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// The selectors are the object names set in buildForm() and titleButton(); a renamed widget loses
// its rule without any error.
const char kStyle[] = R"(
#frameMain { background: #ffffff; border: none; }
#groupBoxMenu, #groupBoxTitle, #groupBoxContent { background: transparent; border: none; }
#labelTitle { font-size: 16px; font-family: "黑体"; color: #222222; background: transparent; }
#pushButtonMin { border: none; background: transparent; border-image: url(:/Resources/min1.png); }
#pushButtonMin:hover { border-image: url(:/Resources/min2.png); }
#pushButtonMin:pressed { border-image: url(:/Resources/min3.png); }
#pushButtonClose { border: none; background: transparent; border-image: url(:/Resources/X1.png); }
#pushButtonClose:hover { border-image: url(:/Resources/X2.png); }
#pushButtonClose:pressed { border-image: url(:/Resources/X3.png); }
#labelTip { font-size: 18px; font-family: "黑体"; color: #999999; background: transparent; border: none; }
#label { font-weight: bold; font-size: 14px; font-family: "黑体"; color: #666666; }
#progressBar { background: #e8e8e8; border: none; border-radius: 2px; }
#progressBar::chunk { background: #29a1f7; border-radius: 2px; }
#labelProgressVal { font-weight: bold; font-size: 16px; font-family: "黑体"; color: #29a1f7; }
)";

QPushButton *titleButton(const char *name, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(36, 26);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Folders under unpackDir (relative, "/"-led) that do not exist under appDir
// yet: the ones an installation creates.
QStringList foldersToCreate(const QString &unpackDir, const QString &appDir, const QStringList &extracted)
{
    // Paths are cut by the length of unpackDir, so it must be exactly the prefix the extracted
    // paths start with; the rest keeps its leading slash.
    QSet<QString> folders;
    for (const QString &path : extracted) {
        QString relative = QFileInfo(path.mid(unpackDir.size())).path();
        if (path.endsWith(QLatin1Char('/')))
            relative = path.mid(unpackDir.size()).chopped(1);
        // Climbs from the deepest folder until one exists: for /a/b/c/f.txt with only /a present
        // it adds /a/b/c and /a/b. The size test ends the climb at "/".
        while (relative.size() > 1 && !QFileInfo::exists(appDir + relative)) {
            folders.insert(relative);
            relative = QFileInfo(relative).path();
        }
    }
    QStringList result = folders.values();
    // Deepest first, so each is empty when its turn comes.
    std::sort(result.begin(), result.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return result;
}

} // namespace

auto_updater::auto_updater(UpdateArgument *argument, const QString &appDir, QWidget *parent)
    : auto_updater(argument, appDir, Waits(), Downloader::Settings(), parent)
{
}

auto_updater::auto_updater(UpdateArgument *argument, const QString &appDir, const Waits &waits,
                           const Downloader::Settings &download, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_appDir(QDir::cleanPath(appDir))
    , m_argument(argument)
    , m_waits(waits)
    , m_downloader(std::make_unique<Downloader>())
{
    setWindowIcon(QIcon(QStringLiteral(":/Resources/updater_logo.png")));
    setWindowTitle(QStringLiteral("系统升级"));
    setFixedSize(600, 372);
    buildForm();

    auto *logo = findChild<QLabel *>(QStringLiteral("labelTitleIcon"));
    logo->setStyleSheet(QStringLiteral("background: transparent; border: none; border-image: url(%1/Resources/logo.png);")
                            .arg(m_appDir));
    findChild<QLabel *>(QStringLiteral("labelTip"))->setText(m_argument->title);

    // Package, unpacked files and backups all lie below this one folder, so the destructor can
    // remove them in one step. The seconds in the name set separate runs apart.
    m_tempFolder = QStringLiteral("%1/up_temp_%2").arg(m_appDir).arg(QDateTime::currentSecsSinceEpoch());
    m_packagePath = m_tempFolder + QStringLiteral("/up.zip");
    m_unpackFolder = m_tempFolder + QStringLiteral("/unzip");
    m_backupFolder = m_tempFolder + QStringLiteral("/bak");
    recreateDir(m_tempFolder);
    recreateDir(m_unpackFolder);
    recreateDir(m_backupFolder);

    m_status->setText(QStringLiteral("开始下载更新包..."));
    m_progressValue->setText(QStringLiteral("0"));
    qDebug() << m_status->text();

    m_downloader->setSettings(download);
    // Downloader emits from a pool thread; the default connection queues these calls to the
    // window's thread, where the slots may touch widgets.
    connect(m_downloader.get(), &Downloader::signalDownloadProcess, this, &auto_updater::on_download_process);
    connect(m_downloader.get(), &Downloader::signalReplyFinished, this, &auto_updater::on_download_finished);
    connect(m_downloader.get(), &Downloader::signalError, this, &auto_updater::on_donwload_error);
    QTimer::singleShot(m_waits.startDelayMs, this, &auto_updater::start);
}

// The order matters: the transfer writes into the folder that is removed next. The backups go with
// it, so no rollback is possible afterwards.
auto_updater::~auto_updater()
{
    m_downloader.reset(); // cancels the transfer and waits until it lets go of the file
    QDir(m_tempFolder).removeRecursively();
}

void auto_updater::buildForm()
{
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameMain"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *menu = new QFrame(frame);
    menu->setObjectName(QStringLiteral("groupBoxMenu"));
    menu->setFixedHeight(26);
    auto *menuGrid = new QGridLayout(menu);
    menuGrid->setObjectName(QStringLiteral("gridLayoutMenu"));
    menuGrid->setSpacing(0);
    menuGrid->setContentsMargins(10, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("系统升级"), menu);
    title->setObjectName(QStringLiteral("labelTitle"));
    menuGrid->addWidget(title, 0, 0);
    menuGrid->addItem(new QSpacerItem(279, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 1, 2);
    QPushButton *minimise = titleButton("pushButtonMin", QStringLiteral("最小化"), menu);
    QPushButton *close = titleButton("pushButtonClose", QStringLiteral("关闭"), menu);
    menuGrid->addWidget(minimise, 0, 4);
    menuGrid->addWidget(close, 0, 5);
    connect(minimise, &QPushButton::clicked, this, &auto_updater::on_pushButtonMin_clicked);
    connect(close, &QPushButton::clicked, this, &auto_updater::on_pushButtonClose_clicked);
    grid->addWidget(menu, 0, 0);

    auto *titleBox = new QGroupBox(frame);
    titleBox->setObjectName(QStringLiteral("groupBoxTitle"));
    titleBox->setFixedHeight(155);
    auto *titleGrid = new QGridLayout(titleBox);
    titleGrid->setObjectName(QStringLiteral("gridLayoutTitle"));
    titleGrid->setHorizontalSpacing(0);
    titleGrid->setVerticalSpacing(20);
    titleGrid->setContentsMargins(0, 70, 0, 0);
    titleGrid->addItem(new QSpacerItem(56, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    auto *logo = new QLabel(titleBox);
    logo->setObjectName(QStringLiteral("labelTitleIcon"));
    logo->setFixedSize(191, 45);
    titleGrid->addWidget(logo, 0, 1);
    titleGrid->addItem(new QSpacerItem(56, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    auto *tip = new QLabel(titleBox);
    tip->setObjectName(QStringLiteral("labelTip"));
    tip->setFixedHeight(20);
    tip->setAlignment(Qt::AlignCenter);
    titleGrid->addWidget(tip, 1, 0, 1, 3);
    grid->addWidget(titleBox, 1, 0);
    grid->addItem(new QSpacerItem(20, 90, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    auto *content = new QGroupBox(frame);
    content->setObjectName(QStringLiteral("groupBoxContent"));
    auto *contentGrid = new QGridLayout(content);
    contentGrid->setObjectName(QStringLiteral("gridLayout_3"));
    contentGrid->setSpacing(10);
    contentGrid->setContentsMargins(46, 0, 46, 45);
    m_status = new QLabel(QStringLiteral("正在加载……"), content);
    m_status->setObjectName(QStringLiteral("label"));
    contentGrid->addWidget(m_status, 0, 0, 1, 2);
    m_progressBar = new QProgressBar(content);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedSize(460, 16);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    contentGrid->addWidget(m_progressBar, 1, 0);
    m_progressValue = new QLabel(QStringLiteral("0%"), content);
    m_progressValue->setObjectName(QStringLiteral("labelProgressVal"));
    m_progressValue->setMaximumWidth(40);
    m_progressValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentGrid->addWidget(m_progressValue, 1, 1);
    grid->addWidget(content, 3, 0);

    setStyleSheet(QLatin1String(kStyle));
    // These three areas act as the title bar of the frameless window. The labels on them ignore
    // mouse presses, which Qt then passes on to the area; the buttons accept theirs and keep
    // working.
    for (QWidget *watched : {static_cast<QWidget *>(menu), static_cast<QWidget *>(titleBox),
                             static_cast<QWidget *>(content)})
        watched->installEventFilter(this);
}

bool auto_updater::event(QEvent *event)
{
    // Qt sends this when the native window is created or replaced; the shadow hangs on the handle
    // and must be attached anew.
    if (event->type() == QEvent::WinIdChange) {
        UpdaterWindowLook::attachShadow(m_shadow, this);
    }
    return QWidget::event(event);
}

bool auto_updater::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // The distance from the window's corner to the cursor stays fixed during the drag: a
            // press at (320, 215) on a window at (300, 200) gives (20, 15).
            m_dragOffset = mouse->globalPos() - pos();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragging && mouse->buttons() != Qt::NoButton)
            move(UpdaterWindowLook::dragTarget(mouse->globalPos(), m_dragOffset));
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void auto_updater::start()
{
    if (m_closing)
        return;
    // A refusal takes the normal finish path: no package was written, so install() reports a
    // failed download and the client is started again.
    if (!PackageSource::isAllowed(m_argument->url, PackageSource::serviceHosts(m_appDir))) {
        qCritical() << "package address refused:" << m_argument->url;
        on_download_finished(-1);
        return;
    }
    m_downloader->start(m_argument->url, m_packagePath, true);
}

void auto_updater::setProgress(int percent)
{
    m_progressBar->setValue(percent);
    m_progressValue->setText(QString::number(percent));
}

void auto_updater::on_download_process(qint64 received, qint64 total)
{
    const int percent = total > 0 ? qBound(0, int(double(received) * 100.0 / double(total)), 100) : 0;
    if (percent <= m_highestPercent)
        return;
    // Large jumps are shown in stages. Going from 0 to 95 gives 95 / 30 = 3 steps, showing 0, 30
    // and 60 before the final 95; a rise below 30 has none.
    const int steps = (percent - m_highestPercent) / 30;
    // Raised before the loop, because waitMs() may deliver further progress signals and a nested
    // call must compare with the new value.
    m_highestPercent = percent;
    for (int i = 0, value = 0; i < steps; ++i, value += 30) {
        setProgress(value);
        waitMs(m_waits.progressStepMs);
    }
    setProgress(percent);
}

// Waits without freezing the window: events are handled in rounds of at most 100 ms, and the time
// left is measured anew after each. Slots may run inside, so callers must expect state such as
// m_closing to have changed.
void auto_updater::waitMs(int msecs)
{
    QElapsedTimer timer;
    timer.start();
    for (qint64 left = msecs; left > 0; left = msecs - timer.elapsed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMin<qint64>(left, 100)));
}

bool auto_updater::pause()
{
    waitMs(m_waits.pauseMs);
    return !m_closing;
}

// A final status also starts the way out: the text stays for one pause, then launchApp() is
// scheduled. It runs later from the event loop, so the caller must still return by itself.
void auto_updater::showStatus(const QString &text, bool final)
{
    m_status->setText(text);
    qDebug() << text;
    emit sgStatus(text);
    if (!final)
        return;
    waitMs(m_waits.pauseMs);
    m_status->setText(QStringLiteral("正在退出升级程序..."));
    emit sgStatus(m_status->text());
    QTimer::singleShot(m_waits.exitDelayMs, this, &auto_updater::launchApp);
}

// Without a digest in the argument the package counts as matching. Otherwise the texts are
// compared exactly, which relies on parseArguments() having lowered the expected one.
bool auto_updater::packageDigestMatches() const
{
    if (m_argument->sha256.isEmpty())
        return true;
    const QString digest = fileSha256(m_packagePath);
    if (digest == m_argument->sha256)
        return true;
    qCritical() << "package digest differs:" << digest;
    return false;
}

// The code is only logged; install() goes by the package file, which Downloader gives its target
// name only after a complete transfer. m_installing lets just the first call through, so the
// installation cannot be entered twice.
void auto_updater::on_download_finished(qint64 code)
{
    if (m_closing || m_installing)
        return;
    m_installing = true;
    qDebug() << "download finished" << code;
    setProgress(100);
    install();
}

// Runs the whole installation in one call, with pauses in which events are handled. Up to the last
// pause() the installed files are not yet replaced, so a failure or a closed window needs no
// rollback.
void auto_updater::install()
{
    if (!QFileInfo::exists(m_packagePath) || !packageDigestMatches()) {
        showStatus(QStringLiteral("下载失败!"), true);
        return;
    }
    showStatus(QStringLiteral("下载完成!"), false);
    if (!pause())
        return;
    showStatus(QStringLiteral("开始解压升级包..."), false);
    if (!pause())
        return;
    bool unpacked = false;
    const QStringList extracted = unzipArchive(m_packagePath, m_unpackFolder, &unpacked);
    // Only files are counted, since the list may also hold folders; the number is compared with
    // the files moved later.
    const int count = int(std::count_if(extracted.cbegin(), extracted.cend(),
                                        [](const QString &path) { return QFileInfo(path).isFile(); }));
    qDebug() << "unzip files" << count;
    // An archive that unpacks but holds no file is a failure too, or an update that replaces
    // nothing would be reported as successful.
    if (!unpacked || count == 0) {
        showStatus(QStringLiteral("解压升级包失败!"), true);
        return;
    }
    if (!pause())
        return;
    showStatus(QStringLiteral("开始备份文件..."), false);
    if (!pause())
        return;
    QMap<QString, QString> backups;
    if (!backupFiles(m_backupFolder, m_unpackFolder, m_appDir, extracted, backups)) {
        showStatus(QStringLiteral("备份文件失败:") + QStringLiteral("无法复制原文件"), true);
        return;
    }
    if (!pause())
        return;
    showStatus(QStringLiteral("开始更新文件..."), false);
    if (!pause())
        return;

    // From here on the application folder changes: the flow finishes, with
    // the rollback if needed, even when the window is closed meanwhile.
    const QStringList newFolders = foldersToCreate(QDir::cleanPath(m_unpackFolder), m_appDir, extracted);
    // newFolders is computed before moveFiles() runs, because afterwards the new folders exist and
    // could no longer be told from the old ones.
    QStringList moved;
    const bool all = moveFiles(m_unpackFolder, m_appDir, moved);
    qDebug() << "copied files" << moved.size();
    // The count must match as well: with 12 files unpacked and 11 moved the update is rolled back,
    // even if moveFiles() returned true.
    if (all && moved.size() == count) {
        showStatus(QStringLiteral("更新成功!"), true);
        return;
    }
    showStatus(QStringLiteral("更新文件失败, 回退..."), false);
    waitMs(m_waits.pauseMs);
    // Replaced files come back from their backups first. Moved files without a backup were new and
    // are deleted; only then can the new folders go, since rmdir() removes a folder only when it
    // is empty.
    bool restored = restoreFiles(backups, moved);
    for (const QString &path : moved) {
        if (!backups.contains(path) && !QFile::remove(path))
            restored = false;
    }
    for (const QString &folder : newFolders)
        QDir().rmdir(m_appDir + folder);
    if (!restored)
        qCritical() << "rollback left files behind";
    showStatus(QStringLiteral("回退完成"), true);
    waitMs(m_waits.pauseMs);
}

// Runs after a failed update as well, so the user gets the client back either way. After a close
// it does nothing, because on_pushButtonClose_clicked() has already emitted sgFinished().
void auto_updater::launchApp()
{
    if (m_closing)
        return;
    if (QFileInfo(m_argument->appPath).isFile()) {
        const bool started = QProcess::startDetached(m_argument->appPath, {QStringLiteral("skip_update")}, m_appDir);
        qDebug() << "start" << m_argument->appPath << started;
    }
    emit sgFinished();
}

void auto_updater::on_donwload_error()
{
    showStatus(QStringLiteral("下载失败!"), true);
}

void auto_updater::on_pushButtonMin_clicked()
{
    showMinimized();
}

// m_closing is set first, so that later callbacks turn back. cancel() does not wait for the
// transfer to end; the destructor does that.
void auto_updater::on_pushButtonClose_clicked()
{
    m_closing = true;
    m_downloader->cancel();
    emit sgFinished();
}
