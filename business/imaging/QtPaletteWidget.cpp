/*
 * Builds the strip's controls in code and turns their state into numbers for the drawing tools.
 * The controls themselves are the store: getters read the checked button, the combo box, the
 * slider or the colour label's style sheet when called. User changes run through onSizeChanged()
 * or onColorButtonClicked() into one signal without a value, so a listener has to ask the getters
 * for what it needs. setMode() decides which groups of controls can be seen, and hidden ones keep
 * their values.
 */
#include "business/imaging/QtPaletteWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

const QString kPaletteIcons = QStringLiteral(":/Screenshot/Resources/screenshot/");

// Each entry goes into a swatch's style sheet and from there to the colour label, where color()
// parses it, so it must keep the form of three decimal numbers in parentheses. The constructor
// reads 16 entries, laid out as two rows of eight.
const char *const kSwatches[] = {
    "rgb(0, 0, 0)",       "rgb(128, 128, 128)", "rgb(128, 0, 0)",    "rgb(247, 136, 58)",
    "rgb(48, 132, 48)",   "rgb(56, 90, 211)",   "rgb(128, 0, 128)",  "rgb(0, 153, 153)",
    "rgb(255, 255, 255)", "rgb(192, 192, 192)", "rgb(251, 56, 56)",  "rgb(255, 255, 0)",
    "rgb(153, 204, 0)",   "rgb(56, 148, 228)",  "rgb(243, 27, 243)", "rgb(22, 220, 220)",
};

} // namespace

QtPaletteWidget::QtPaletteWidget(QWidget *parent)
    : QWidget(parent), m_lineGroup(new QButtonGroup(this))
{
    resize(525, 36);
    setMinimumSize(247, 36);
    setMaximumSize(847, 36);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QWidget{background-color: rgb(233, 237, 245);}"
                                 "QPushButton{border:none;}"
                                 "QPushButton:hover,QPushButton:checked{border:1px solid #6c6c6c;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 0, 0, 0);

    m_widgetFontSize = new QWidget(this);
    m_widgetFontSize->setObjectName(QStringLiteral("widgetFontSize"));
    m_widgetFontSize->setMaximumWidth(80);
    auto *fontLayout = new QHBoxLayout(m_widgetFontSize);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    auto *fontIcon = new QLabel(m_widgetFontSize);
    fontIcon->setFixedWidth(18);
    fontIcon->setPixmap(QPixmap(kPaletteIcons + QStringLiteral("Text.png")));
    m_comboBox = new QComboBox(m_widgetFontSize);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setFont(QFont(QStringLiteral("微软雅黑")));
    m_comboBox->setFocusPolicy(Qt::NoFocus);
    m_comboBox->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                          QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                          QStringLiteral("20"), QStringLiteral("22")});
    m_comboBox->setCurrentText(QStringLiteral("12"));
    // The single arg() call fills both places marked %1, the closed and the open arrow.
    m_comboBox->setStyleSheet(
        QStringLiteral("QComboBox{border:1px solid #d3dce6;border-radius:3px;background:white;}"
                       "QComboBox:focus,QComboBox:hover,QComboBox:on{border-color:#20a0ff;}"
                       "QComboBox::down-arrow{image:url(%1arrow_down_normal.gft.png);}"
                       "QComboBox::down-arrow:on{image:url(%1arrow_up_normal.gft.png);}"
                       "QComboBox QAbstractItemView::item{height:30px;}"
                       "QComboBox QAbstractItemView::item:selected{background-color:#2087d3;}")
            .arg(kPaletteIcons));
    fontLayout->addWidget(fontIcon);
    fontLayout->addWidget(m_comboBox);
    layout->addWidget(m_widgetFontSize);

    m_widgetLineWidth = new QWidget(this);
    m_widgetLineWidth->setObjectName(QStringLiteral("widgetLineWidth"));
    m_widgetLineWidth->setFixedSize(80, 36);
    auto *lineLayout = new QHBoxLayout(m_widgetLineWidth);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    for (int width : {2, 3, 5}) {
        auto *button = new QPushButton(m_widgetLineWidth);
        // lineWidth() reads the width back from the last character of this name, so widths must
        // have one digit; 10 would come back as 0.
        button->setObjectName(QStringLiteral("pushButtonLine%1").arg(width));
        button->setFixedSize(22, 22);
        button->setCheckable(true);
        button->setChecked(width == 3);
        button->setIcon(QIcon(kPaletteIcons + QStringLiteral("line_weight_%1.png").arg(width)));
        lineLayout->addWidget(button);
    }

    layout->addWidget(m_widgetLineWidth);
    auto *line = new QFrame(this);
    line->setFixedSize(1, 28);
    line->setStyleSheet(QStringLiteral("background-color: rgb(189, 189, 189);"));
    layout->addWidget(line);

    m_widgetBlur = new QWidget(this);
    m_widgetBlur->setObjectName(QStringLiteral("widgetBlur"));
    m_widgetBlur->setFixedWidth(160);
    auto *blurLayout = new QHBoxLayout(m_widgetBlur);
    blurLayout->setContentsMargins(0, 0, 0, 0);
    auto *blurLabel = new QLabel(QStringLiteral("模糊度"), m_widgetBlur);
    blurLabel->setMaximumWidth(50);
    blurLabel->setFont(QFont(QStringLiteral("微软雅黑")));
    m_slider = new QSlider(Qt::Horizontal, m_widgetBlur);
    m_slider->setObjectName(QStringLiteral("horizontalSlider"));
    // No range is set, so the slider keeps Qt's default of 0 to 99, which is also the range of
    // mosaicLevel().
    m_slider->setMaximumWidth(150);
    m_slider->setSingleStep(5);
    m_slider->setValue(50);
    blurLayout->addWidget(blurLabel);
    blurLayout->addWidget(m_slider);
    layout->addWidget(m_widgetBlur);

    m_widgetColor = new QWidget(this);
    m_widgetColor->setObjectName(QStringLiteral("widgetColor"));
    auto *grid = new QGridLayout(m_widgetColor);
    grid->setSpacing(3);
    grid->setContentsMargins(3, 4, 3, 4);
    m_labelColor = new QLabel(m_widgetColor);
    m_labelColor->setObjectName(QStringLiteral("labelColor"));
    m_labelColor->setFixedSize(28, 28);
    m_labelColor->setFrameShape(QFrame::NoFrame);
    m_labelColor->setStyleSheet(QStringLiteral("background-color: rgb(251, 56, 56);"));
    grid->addWidget(m_labelColor, 0, 0);
    for (int i = 0; i < 16; ++i) {
        auto *swatch = new QToolButton(m_widgetColor);
        swatch->setObjectName(i == 0 ? QStringLiteral("toolButton") : QStringLiteral("toolButton_%1").arg(i + 1));
        swatch->setFixedSize(12, 12);
        swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(kSwatches[i])));
        // Column 0 belongs to the colour label, hence the + 1. Swatch 9 lands in row 1, column 2.
        grid->addWidget(swatch, i / 8, i % 8 + 1);
    }
    layout->addWidget(m_widgetColor);
    setMode(ShapeMode);

    // A button group is exclusive by default, so checking one width releases the others. The
    // button for 3 is checked already and becomes the group's checked button as it is added.
    for (QPushButton *button : m_widgetLineWidth->findChildren<QPushButton *>())
        m_lineGroup->addButton(button);
    // Connected last, so the starting values set above announce nothing. buttonClicked is
    // overloaded in Qt 5, so the variant has to be named; the slot takes no arguments and the
    // signals' values are dropped.
    connect(m_lineGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &QtPaletteWidget::onSizeChanged);
    connect(m_comboBox, &QComboBox::currentTextChanged, this, &QtPaletteWidget::onSizeChanged);
    connect(m_slider, &QSlider::valueChanged, this, &QtPaletteWidget::onSizeChanged);
    for (QToolButton *swatch : m_widgetColor->findChildren<QToolButton *>())
        connect(swatch, &QToolButton::clicked, this, &QtPaletteWidget::onColorButtonClicked);
}

// Shapes show line width and colour, text shows font size and colour, and mosaic shows line width
// and blur level. Line width stays for mosaic because mosaicSize() is computed from it.
void QtPaletteWidget::setMode(int mode)
{
    if (mode < ShapeMode || mode > MosaicMode)
        return;
    m_widgetFontSize->setVisible(mode == TextMode);
    m_widgetLineWidth->setVisible(mode != TextMode);
    m_widgetColor->setVisible(mode != MosaicMode);
    m_widgetBlur->setVisible(mode == MosaicMode);
}

// Takes the text between the first pair of parentheses and splits it at the commas:
// "background-color: rgb(251, 56, 56);" yields 251, 56 and 56. The spaces after the commas are
// trimmed away, and a part that is no number counts as 0.
QColor QtPaletteWidget::color() const
{
    const QString style = m_labelColor->styleSheet();
    const int open = style.indexOf(QLatin1Char('('));
    const int close = style.indexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QColor();
    const QStringList parts = style.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return QColor();
    return QColor(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt(), parts.at(2).trimmed().toInt());
}

// Writes the colour in the form color() can parse. Alpha is not stored, so a translucent colour
// comes back opaque.
void QtPaletteWidget::setColor(const QColor &color)
{
    static const QString format = QStringLiteral("background-color:  rgb(%1, %2, %3);");
    m_labelColor->setStyleSheet(format.arg(color.red()).arg(color.green()).arg(color.blue()));
}

int QtPaletteWidget::fontSize() const
{
    return m_comboBox->currentText().toInt();
}

void QtPaletteWidget::setFontSize(int size)
{
    // Matches the whole text of an entry: 14 is found, while 13 gives -1 and leaves the choice
    // alone. Unlike setColor(), a real change here does emit sizeOrColorChanged(), by way of the
    // combo box's signal.
    const int index = m_comboBox->findText(QString::number(size));
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

int QtPaletteWidget::lineWidth() const
{
    // With no button checked the answer is 3, the same width the constructor starts with.
    // Otherwise "pushButtonLine5" gives 5.
    QAbstractButton *checked = m_lineGroup->checkedButton();
    if (!checked)
        return 3;
    return checked->objectName().right(1).toInt();
}

int QtPaletteWidget::mosaicLevel() const
{
    return m_slider->value();
}

void QtPaletteWidget::onColorButtonClicked()
{
    // The clicked swatch is known through sender() alone. When the slot is called directly there
    // is none, so the colour stays as it is, though the signal is still sent.
    if (auto *swatch = qobject_cast<QToolButton *>(sender()))
        m_labelColor->setStyleSheet(swatch->styleSheet());
    emit sizeOrColorChanged();
}

// Shared end point of the width buttons, the font size list and the slider.
void QtPaletteWidget::onSizeChanged()
{
    emit sizeOrColorChanged();
}
