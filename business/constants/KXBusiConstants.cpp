/*
 * Defines the shared suffix lists, the sticker codes and two texts at namespace scope. They are
 * built during static initialisation, so a static initialiser in another source file cannot rely
 * on them being filled yet.
 */
#include "business/constants/KXBusiConstants.h"

const QStringList AUDIO_SUFFIXES = {
    QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("wma"),
};

const QStringList WORD_SUFFIXES = {
    QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("docm"), QStringLiteral("dotx"),
    QStringLiteral("dotm"),
};

const QStringList EXCEL_SUFFIXES = {
    QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("xltx"), QStringLiteral("xltm"),
    QStringLiteral("xlsb"), QStringLiteral("xlam"), QStringLiteral("xls"),  QStringLiteral("csv"),
};

// Positions count from 0, so "[尴尬]" is sticker 0 and "[好耶]" is sticker 1. A new code goes at the
// end, since inserting one would renumber those after it.
const QStringList FACE_CODES = {
    QStringLiteral("[尴尬]"),     QStringLiteral("[好耶]"),     QStringLiteral("[难受想哭]"),
    QStringLiteral("[让我想想]"), QStringLiteral("[我来啦]"),   QStringLiteral("[谢谢老板]"),
    QStringLiteral("[这么贵啊]"), QStringLiteral("[真棒]"),     QStringLiteral("[真火大]"),
    QStringLiteral("[震惊]"),     QStringLiteral("[正在忙]"),
};

const QStringList PICTURE_SUFFIXES = {
    QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
    QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("ico"),
};

const QString USER_INI_FILE = QStringLiteral("config.ini");
const QString ALREADY_LOGGED_IN_TEXT = QStringLiteral("该用户已经登录");

const QStringList VIDEO_SUFFIXES = {
    QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("rmvb"), QStringLiteral("rm"),
};
