#include "sample_lighting_page.h"

#include "sample_lighting.h"
#include "widgets/base/paint_kit.h"
#include "widgets/lists/zorvik_combobox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

struct effect_entry {
    const char *name;
    u32 effect;
};

const effect_entry effect_entries[] = {
    {"None", 0},
    {"Fully lit", effect_id::fully_lit},
    {"Blink", effect_id::blink},
    {"Breath", effect_id::breath},
    {"Heartbeat", effect_id::heartbeat},
    {"Breath from the centre", effect_id::breath_centre},
    {"Heartbeat sweep", effect_id::heartbeat_sweep},
    {"Snake", effect_id::snake},
    {"Wave", effect_id::wave},
    {"Fade on click", effect_id::fade},
    {"Ripple on click", effect_id::ripple},
    {"Ambient", effect_id::qira},
};

const QRgb swatches[] = {0xFF2828, 0xFF8C00, 0xFFE000, 0x28FF50, 0x00D0FF, 0x2878FF, 0x7538FF, 0xFF3CA0, 0xFFFFFF};

constexpr int cell_size = 44;

// The page's own controls in the suite's dark look.
const char page_style[] =
    "QLabel{color:rgba(255,255,255,204);font-size:14px}"
    "QLabel#lighting_title{color:white;font-size:22px}"
    "QSlider::groove:horizontal{height:4px;background:#303846;border-radius:2px}"
    "QSlider::sub-page:horizontal{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #7538ff,stop:1 #ff3ca0);"
    "border-radius:2px}"
    "QSlider::handle:horizontal{background:white;width:14px;height:14px;margin:-5px 0;border-radius:7px}";
const QColor page_ground(24, 28, 36);
const QColor unlit(48, 54, 66);
constexpr int field_width = 268;

/// A drop-down list of the toolkit, drawn with its own chevron at any scale.
QComboBox *make_combo(const char *name, const QStringList &items = {})
{
    auto *box = new zorvik_combobox_c;
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedSize(field_width, 34);
    box->setFocusPolicy(Qt::NoFocus);
    box->set_dropdown_icon(kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png")));
    box->addItems(items);
    return box;
}

} // namespace

led_preview_c::led_preview_c(sample_lighting_c *lighting, QWidget *parent) : QWidget(parent), m_lighting(lighting)
{
    setObjectName(QStringLiteral("led_preview"));
    setMinimumHeight(220);
}

void led_preview_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), page_ground.lighter(120));
    const led_matrix layout = m_lighting->layout();
    const led_matrix &frame = m_lighting->last_frame();
    int rows = 0;
    for (const led_column &column : layout)
        rows = std::max(rows, int(column.size()));
    const QPoint origin((width() - int(layout.size()) * cell_size) / 2, (height() - rows * cell_size) / 2);
    for (int i = 0; i < layout.size(); ++i) {
        for (int k = 0; k < layout[i].size(); ++k) {
            if (layout[i][k].led_id() == 255)
                continue;
            QColor colour = unlit;
            if (i < frame.size() && k < frame[i].size() && frame[i][k].colour().isValid()) {
                const QColor lit = frame[i][k].colour();
                const double a = lit.alphaF();
                colour = QColor(int(lit.red() * a), int(lit.green() * a), int(lit.blue() * a));
            }
            const QRect cell(origin + QPoint(i * cell_size, k * cell_size), QSize(cell_size, cell_size));
            painter.setPen(QPen(unlit.lighter(150), 1));
            painter.setBrush(colour);
            painter.drawRoundedRect(cell.adjusted(3, 3, -3, -3), 5, 5);
        }
    }
}

sample_lighting_page_c::sample_lighting_page_c(sample_lighting_c *lighting, const QString &device_name, QWidget *parent)
    : QWidget(parent), m_lighting(lighting)
{
    setObjectName(QStringLiteral("sample_lighting_page"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, page_ground);
    setPalette(ground);
    setStyleSheet(QString::fromLatin1(page_style));

    auto *title = new QLabel(QStringLiteral("%1 · Lighting").arg(device_name));
    title->setObjectName(QStringLiteral("lighting_title"));

    m_mode = make_combo("lighting_mode", {QStringLiteral("Mode 1"), QStringLiteral("Mode 2")});
    m_zone = make_combo("lighting_zone", {QStringLiteral("Zone 1"), QStringLiteral("Zone 2")});
    m_effect = make_combo("lighting_effect");
    for (const effect_entry &entry : effect_entries)
        m_effect->addItem(QString::fromLatin1(entry.name), entry.effect);
    m_speed = new QSlider(Qt::Horizontal);
    m_speed->setObjectName(QStringLiteral("lighting_speed"));
    m_speed->setRange(1, 11);
    m_brightness = new QSlider(Qt::Horizontal);
    m_brightness->setObjectName(QStringLiteral("lighting_brightness"));
    m_brightness->setRange(0, 255);
    m_preview = new led_preview_c(lighting);

    for (QWidget *field : {static_cast<QWidget *>(m_speed), static_cast<QWidget *>(m_brightness)})
        field->setFixedWidth(field_width);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setHorizontalSpacing(24);
    form->setVerticalSpacing(14);
    form->addRow(QStringLiteral("Mode"), m_mode);
    form->addRow(QStringLiteral("Zone"), m_zone);
    form->addRow(QStringLiteral("Effect"), m_effect);
    form->addRow(QStringLiteral("Colour"), colour_row());
    form->addRow(QStringLiteral("Speed"), m_speed);
    form->addRow(QStringLiteral("Brightness"), m_brightness);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(20);
    layout->addWidget(title);
    auto *controls = new QHBoxLayout;
    controls->addLayout(form);
    controls->addStretch();
    layout->addWidget(m_preview, 1);
    layout->addLayout(controls);

    m_mode->setCurrentIndex(int(lighting->mode()));
    show_choice();
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_lighting->set_mode(u32(index));
        show_choice();
    });
    connect(m_zone, &QComboBox::currentIndexChanged, this, [this] { show_choice(); });
    connect(m_effect, &QComboBox::currentIndexChanged, this, [this] { store_choice(); });
    connect(m_colours, &QButtonGroup::idClicked, this, [this] { store_choice(); });
    // A slider's choice is taken when it is let go, not at every step of the drag.
    for (QSlider *slider : {m_speed, m_brightness}) {
        connect(slider, &QSlider::sliderReleased, this, [this] { store_choice(); });
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            if (!slider->isSliderDown())
                store_choice();
        });
    }
    m_lighting->set_frame_listener([this] {
        if (m_preview->isVisible())
            m_preview->update();
    });
}

sample_lighting_page_c::~sample_lighting_page_c()
{
    m_lighting->set_frame_listener({});
}

QWidget *sample_lighting_page_c::colour_row()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_colours = new QButtonGroup(row);
    m_colours->setExclusive(true);
    for (int n = 0; n < int(std::size(swatches)); ++n) {
        auto *swatch = new QPushButton;
        swatch->setObjectName(QStringLiteral("lighting_colour_%1").arg(n));
        swatch->setCheckable(true);
        swatch->setFixedSize(26, 26);
        swatch->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:2px solid #303846;border-radius:13px}"
                                             "QPushButton:checked{border:2px solid white}")
                                  .arg(QColor(swatches[n]).name()));
        m_colours->addButton(swatch, n);
        layout->addWidget(swatch);
    }
    layout->addStretch();
    return row;
}

void sample_lighting_page_c::show_choice()
{
    m_showing = true;
    const auto choice = m_lighting->choice(m_lighting->mode(), u32(m_zone->currentIndex()) + 1);
    m_effect->setCurrentIndex(std::max(0, m_effect->findData(choice.effect)));
    // An exclusive group would keep one swatch checked when the colour is none of them.
    m_colours->setExclusive(false);
    for (int n = 0; n < int(std::size(swatches)); ++n)
        m_colours->button(n)->setChecked(QColor(swatches[n]) == choice.colour);
    m_colours->setExclusive(true);
    m_speed->setValue(choice.speed);
    m_brightness->setValue(choice.brightness);
    m_showing = false;
}

void sample_lighting_page_c::store_choice()
{
    if (m_showing)
        return;
    sample_lighting_c::zone_choice choice = m_lighting->choice(m_lighting->mode(), u32(m_zone->currentIndex()) + 1);
    choice.effect = m_effect->currentData().toUInt();
    if (m_colours->checkedId() >= 0)
        choice.colour = QColor(swatches[m_colours->checkedId()]);
    choice.speed = m_speed->value();
    choice.brightness = m_brightness->value();
    m_lighting->set_choice(m_lighting->mode(), u32(m_zone->currentIndex()) + 1, choice);
}
