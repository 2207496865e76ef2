// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TrendChart.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "model/PlantValues.h"
#include "model/Snapshot.h"
#include "model/Steg.h"
#include "ui/EventRecorder.h"
#include "ui/PlantClock.h"

namespace ui {

namespace {

// Steps in a minute of plant time.
constexpr double kStepsPerMinute = 60.0 * 1000.0 / kTickIntervalMs;

// The history across the span is cut into slices of equal steps, one for
// every two pixels of the plot's width, each drawn as its least and its
// greatest value: about a point per pixel, and no peak lost. Fewer points
// are fewer to lay out and stroke at each redraw, and the slices stay as
// wide while the newest values fill only part of the span.
constexpr double kPixelsPerSlice = 2.0;
// A plot too narrow for this many slices is not laid out yet; its history
// is cut into kSlicesUnlaidOut slices until it is.
constexpr double kLeastSlices = 16.0;
constexpr double kSlicesUnlaidOut = 300.0;

double minutes(std::uint64_t step) {
    return static_cast<double>(step) / kStepsPerMinute;
}

// The time axis lays out a tick every fifth of the span from 0, the finest
// 0.2 min apart. Far enough out, doubles no longer tell such ticks apart and
// the layout never ends (a step of 3e18 made it grow without bound). Up to
// 2^40 minutes ticks are still thousands of representable values apart; the
// axis is moved no further. A plant cannot get near it: the last step a
// snapshot may hold is some 5.3e8 minutes.
constexpr double kLastAxisMinute = 1099511627776.0;  // 2^40
static_assert(static_cast<double>(snapshot::kMaxStep) / kStepsPerMinute < kLastAxisMinute / 1000);

// A marker's tip above the plot area, in pixels.
constexpr double kTipHalfWidth = 4.0;
constexpr double kTipHeight = 6.0;

// Colours that stay apart from each other and from white.
constexpr std::array<QRgb, 8> kPalette = {
    qRgb(31, 119, 180),  qRgb(255, 127, 14), qRgb(44, 160, 44),   qRgb(214, 39, 40),
    qRgb(148, 103, 189), qRgb(140, 86, 75),  qRgb(227, 119, 194), qRgb(23, 190, 207),
};

}  // namespace

const std::vector<TrendGroup>& trend_groups() {
    // Each group holds the row values of its kind, in their column order.
    static const std::vector<TrendGroup> kGroups = [] {
        std::vector<TrendGroup> groups = {
            {ValueGroup::pressure,
             QT_TRANSLATE_NOOP("ui::TrendChart", "Pressures"),
             QT_TRANSLATE_NOOP("ui::TrendChart", "Pressure"),
             {},
             false},
            {ValueGroup::flow,
             QT_TRANSLATE_NOOP("ui::TrendChart", "Flows"),
             QT_TRANSLATE_NOOP("ui::TrendChart", "Flow"),
             {},
             false},
            {ValueGroup::position,
             QT_TRANSLATE_NOOP("ui::TrendChart", "Positions"),
             QT_TRANSLATE_NOOP("ui::TrendChart", "Position"),
             {},
             true},
            {ValueGroup::cleanliness,
             QT_TRANSLATE_NOOP("ui::TrendChart", "Filter"),
             QT_TRANSLATE_NOOP("ui::TrendChart", "Cleanliness"),
             {},
             true},
        };
        const auto row = row_values();
        for (TrendGroup& group : groups) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (row[c]->group == group.kind) {
                    group.columns.push_back(c);
                }
            }
        }
        return groups;
    }();
    return kGroups;
}

QString column_name(std::size_t column) {
    const std::string_view name = row_values()[column]->name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QColor trend_colour(std::size_t group, std::size_t member) {
    // The filter's one trend takes a colour no flow or pressure starts with.
    const std::size_t shift = group == 3 ? 3 : 0;
    return QColor(kPalette[(member + shift) % kPalette.size()]);
}

ValueChooser::ValueChooser(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("valueChooser"));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    const auto& groups = trend_groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto* group = new QTreeWidgetItem(this, {TrendChart::tr(groups[g].name)});
        group->setFlags(Qt::ItemIsEnabled);
        for (std::size_t m = 0; m < groups[g].columns.size(); ++m) {
            auto* item = new QTreeWidgetItem(group, {column_name(groups[g].columns[m])});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            QPixmap swatch(10, 10);
            swatch.fill(trend_colour(g, m));
            item->setIcon(0, QIcon(swatch));
        }
        group->setExpanded(true);
    }
    set_checked(
        {QStringLiteral("N3.tryck"), QStringLiteral("P1.flode"), QStringLiteral("F1.vpos")});
    connect(this, &QTreeWidget::itemChanged, this, [this] { emit selection_changed(); });
}

std::vector<QString> ValueChooser::checked() const {
    std::vector<QString> names;
    for (int g = 0; g < topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = topLevelItem(g);
        for (int m = 0; m < group->childCount(); ++m) {
            if (group->child(m)->checkState(0) == Qt::Checked) {
                names.push_back(group->child(m)->text(0));
            }
        }
    }
    return names;
}

bool ValueChooser::set_checked(const std::vector<QString>& names) {
    for (const QString& name : names) {
        if (findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty()) {
            return false;
        }
    }
    {
        // One signal for the whole change, not one for each box.
        const QSignalBlocker quiet(this);
        for (int g = 0; g < topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = topLevelItem(g);
            for (int m = 0; m < group->childCount(); ++m) {
                const bool on =
                    std::find(names.begin(), names.end(), group->child(m)->text(0)) != names.end();
                group->child(m)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    emit selection_changed();
    return true;
}

TrendView::TrendView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setRenderHint(QPainter::Antialiasing, false);
}

QRgb marker_colour(EventKind kind) {
    switch (kind) {
        case EventKind::command:
        case EventKind::backflush:
            return kMarkerColour;
        case EventKind::malfunction:
            return kMalfunctionColour;
        case EventKind::repair:
            return kRepairColour;
        default:
            return is_alarm_event(kind) ? kAlarmColour : kMarkerColour;
    }
}

void TrendView::set_markers(std::vector<TrendMarker> markers) {
    // Markers stand in the plot area, their tips just above it: only that
    // strip is drawn again. Drawing the whole scene drew the axes' labels,
    // the titles and the legend anew at every refresh, at x50 once a second.
    markers_ = std::move(markers);
    const QRectF strip =
        chart()->plotArea().adjusted(-kTipHalfWidth - 1, -kTipHeight - 1, kTipHalfWidth + 1, 1);
    scene()->update(chart()->mapToScene(strip).boundingRect());
}

void TrendView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const QRectF area = chart()->plotArea();
    const auto axes = chart()->axes(Qt::Horizontal);
    if (axes.isEmpty() || chart()->series().isEmpty()) {
        return;
    }
    const auto* x = static_cast<const QValueAxis*>(axes.first());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const TrendMarker& marker : markers_) {
        const double minute = marker.minute;
        if (minute < x->min() || minute > x->max()) {
            continue;
        }
        painter->setPen(QPen(QColor(marker.colour), 1, Qt::DashLine));
        painter->setBrush(QColor(marker.colour));
        const double at = area.left() + (minute - x->min()) / (x->max() - x->min()) * area.width();
        const QPointF top = chart()->mapToScene(QPointF(at, area.top()));
        const QPointF bottom = chart()->mapToScene(QPointF(at, area.bottom()));
        painter->drawLine(top, bottom);
        const QPointF tip[3] = {top + QPointF(-kTipHalfWidth, -kTipHeight),
                                top + QPointF(kTipHalfWidth, -kTipHeight), top};
        painter->drawPolygon(tip, 3);
    }
    painter->restore();
}

TrendChart::TrendChart(const PlantClock& clock, const EventRecorder& events, QWidget* parent)
    : QWidget(parent), clock_(clock), events_(events) {
    setObjectName(QStringLiteral("trendChart"));
    span_box_ = new QComboBox(this);
    span_box_->setObjectName(QStringLiteral("spanBox"));
    for (int minutes_across : kSpans) {
        span_box_->addItem(tr("%1 min").arg(minutes_across), minutes_across);
    }
    span_box_->setCurrentIndex(1);
    span_box_->setToolTip(tr("Plant time across the charts"));
    connect(span_box_, &QComboBox::currentIndexChanged, this,
            [this](int index) { set_span(span_box_->itemData(index).toInt()); });

    charts_ = new QWidget(this);
    charts_->setObjectName(QStringLiteral("charts"));
    auto* chart_layout = new QVBoxLayout(charts_);
    chart_layout->setContentsMargins(0, 0, 0, 0);
    chart_layout->setSpacing(0);

    const auto& groups = trend_groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto* chart = new QChart;
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setMargins(QMargins(4, 4, 4, 4));
        // A plain white rectangle. The theme's background is a gradient
        // (white to white) with rounded corners, which the raster engine
        // fills line by line and, so tall a fill, with worker threads woken
        // at every redraw; a rectangle of one colour it fills directly.
        chart->setBackgroundBrush(Qt::white);
        chart->setBackgroundRoundness(0);
        chart->legend()->setAlignment(Qt::AlignRight);
        Group group;
        group.x = new QValueAxis;
        group.x->setTitleText(tr("Plant time (min)"));
        group.x->setTickType(QValueAxis::TicksDynamic);
        group.x->setTickAnchor(0.0);
        group.y = new QValueAxis;
        group.y->setTitleText(tr(groups[g].axis_title));
        if (groups[g].unit_range) {
            group.y->setRange(-0.05, 1.05);
            group.y->setTickType(QValueAxis::TicksDynamic);
            group.y->setTickAnchor(0.0);
            group.y->setTickInterval(0.25);
            group.y->setLabelFormat(QStringLiteral("%.2f"));
        }
        chart->addAxis(group.x, Qt::AlignBottom);
        chart->addAxis(group.y, Qt::AlignLeft);
        for (std::size_t m = 0; m < groups[g].columns.size(); ++m) {
            auto* series = new QLineSeries;
            series->setName(column_name(groups[g].columns[m]));
            series->setPen(QPen(trend_colour(g, m), 1));
            chart->addSeries(series);
            series->attachAxis(group.x);
            series->attachAxis(group.y);
            series->setVisible(false);
            group.series.push_back(series);
            group.columns.push_back(groups[g].columns[m]);
        }
        group.view = new TrendView(chart, charts_);
        group.view->setObjectName(
            QStringLiteral("trend%1").arg(QString::fromLatin1(groups[g].name)));
        group.view->setMinimumHeight(150);
        chart_layout->addWidget(group.view);
        groups_.push_back(group);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Span:"), this));
    top->addWidget(span_box_);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(charts_, 1);

    due_ = new QTimer(this);
    due_->setSingleShot(true);
    connect(due_, &QTimer::timeout, this, &TrendChart::refresh);

    // New markers wait for the next redraw, as new values do: at ×50 the
    // plant's events come several times a second, and each marker drawn at
    // once would paint every chart again.
    connect(&events_, &EventRecorder::markers_changed, this, &TrendChart::redraw_when_due);
    set_span(span_);
}

void TrendChart::set_shown(const std::vector<QString>& names) {
    for (Group& group : groups_) {
        bool any = false;
        for (QLineSeries* series : group.series) {
            const bool on = std::find(names.begin(), names.end(), series->name()) != names.end();
            series->setVisible(on);
            any = any || on;
        }
        group.view->setVisible(any);
    }
    refresh();
}

void TrendChart::set_span(int minutes_across) {
    span_ = minutes_across;
    // Five or six ticks across, at whole minutes where the span allows.
    const double tick = minutes_across == 1 ? 0.2 : minutes_across / 5.0;
    for (Group& group : groups_) {
        group.x->setTickInterval(tick);
        group.x->setLabelFormat(minutes_across == 1 ? QStringLiteral("%.1f")
                                                    : QStringLiteral("%.0f"));
    }
    const int index = span_box_->findData(minutes_across);
    if (index >= 0 && index != span_box_->currentIndex()) {
        span_box_->setCurrentIndex(index);
    }
    refresh();
}

void TrendChart::refresh() {
    due_->stop();
    if (!isVisible()) {
        return;
    }
    drawn_.start();
    const PlantHistory& history = clock_.history();
    const std::uint64_t last =
        history.empty() ? clock_.step() : history.step_at(history.size() - 1);
    // The time axis moves on by two of its ticks (two fifths of the span)
    // at a time: laying its labels out again is the dearest part of a
    // refresh, so it is done only when the newest value would leave the
    // view, and at x50 no more than every few seconds.
    const double page = 2.0 * span_ / 5.0;
    const double x_max =
        std::max(std::ceil(minutes(last) / page) * page, static_cast<double>(span_));
    const double x_min = x_max - span_;
    const auto first =
        static_cast<std::uint64_t>(std::max(0.0, std::floor(x_min * kStepsPerMinute)));
    drawn_step_ = last;
    const std::size_t begin = history.first_from(first);
    const std::size_t count = history.size() - begin;
    const double across = std::floor(plot_width() / kPixelsPerSlice);
    const double slices = across >= kLeastSlices ? across : kSlicesUnlaidOut;
    const auto slice =
        static_cast<std::size_t>(std::max(1.0, std::ceil(span_ * kStepsPerMinute / slices)));

    const auto& groups = trend_groups();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Group& group = groups_[g];
        if (!group.view->isVisible()) {
            continue;
        }
        double low = HUGE_VAL;
        double high = -HUGE_VAL;
        std::vector<QList<QPointF>> lines(group.series.size());
        for (std::size_t m = 0; m < group.series.size(); ++m) {
            QLineSeries* series = group.series[m];
            if (!series->isVisible()) {
                continue;
            }
            const std::size_t column = group.columns[m];
            QList<QPointF>& points = lines[m];
            points.reserve(static_cast<qsizetype>(2 * (count / slice + 1)));
            for (std::size_t start = begin; start < history.size(); start += slice) {
                const std::size_t end = std::min(start + slice, history.size());
                std::size_t at_low = start;
                std::size_t at_high = start;
                for (std::size_t i = start + 1; i < end; ++i) {
                    const double value = history.row_at(i)[column];
                    if (value < history.row_at(at_low)[column]) {
                        at_low = i;
                    }
                    if (value > history.row_at(at_high)[column]) {
                        at_high = i;
                    }
                }
                for (std::size_t i : {std::min(at_low, at_high), std::max(at_low, at_high)}) {
                    const double value = history.row_at(i)[column];
                    const QPointF point(minutes(history.step_at(i)), value);
                    // A level stretch is one segment: its last point moves
                    // on instead of a point more on the same line.
                    const qsizetype n = points.size();
                    if (n >= 2 && points[n - 1].y() == value && points[n - 2].y() == value) {
                        points[n - 1] = point;
                    } else {
                        points.append(point);
                    }
                    low = std::min(low, value);
                    high = std::max(high, value);
                    if (at_low == at_high) {
                        break;
                    }
                }
            }
        }
        // A new time range has every line laid out anew, as new points do:
        // the old points go first, so that it is done once.
        if ((group.x->min() != x_min || group.x->max() != x_max) && x_max <= kLastAxisMinute) {
            for (QLineSeries* series : group.series) {
                if (series->isVisible()) {
                    series->clear();
                }
            }
            group.x->setRange(x_min, x_max);
        }
        for (std::size_t m = 0; m < group.series.size(); ++m) {
            if (group.series[m]->isVisible()) {
                group.series[m]->replace(lines[m]);
            }
        }
        // The value axis keeps its range while the values fit it well: while
        // they stay within it and fill more than a quarter of it.
        if (!groups[g].unit_range && low <= high) {
            const double pad = std::max((high - low) * 0.05, 0.05);
            const double wanted = high - low + 2.0 * pad;
            const double shown = group.y->max() - group.y->min();
            if (low < group.y->min() || high > group.y->max() || shown > 4.0 * wanted) {
                group.y->setRange(low - pad, high + pad);
                group.y->applyNiceNumbers();
            }
        }
    }
    refresh_markers();
}

void TrendChart::follow() {
    if (!isVisible()) {
        return;
    }
    // Steps across one pixel of the narrowest chart shown.
    const double per_pixel = span_ * kStepsPerMinute / std::max(plot_width(), 1.0);
    const std::uint64_t now = clock_.step();
    if (now >= drawn_step_ && static_cast<double>(now - drawn_step_) < per_pixel) {
        return;
    }
    redraw_when_due();
}

double TrendChart::plot_width() const {
    double width = 0.0;
    for (const Group& group : groups_) {
        if (group.view->isVisible()) {
            const double w = group.view->chart()->plotArea().width();
            width = width == 0.0 ? w : std::min(width, w);
        }
    }
    return width;
}

void TrendChart::redraw_when_due() {
    if (!isVisible()) {
        return;
    }
    const qint64 waited = drawn_.isValid() ? drawn_.elapsed() : kRedrawMs;
    if (waited >= kRedrawMs) {
        refresh();
    } else if (!due_->isActive()) {
        // While the plant runs, its next tick asks again within a tick's
        // time: the redraw comes with the first tick past its time and
        // shares that tick's repaint, instead of waking the program on its
        // own. The timer, a tick later still, is for when no tick comes.
        const qint64 slack = clock_.running() ? kTickIntervalMs : 0;
        due_->start(static_cast<int>(kRedrawMs - waited + slack));
    }
}

void TrendChart::refresh_markers() {
    std::vector<TrendMarker> at;
    at.reserve(events_.markers().size());
    for (const EventMarker& event : events_.markers()) {
        at.push_back({minutes(event.step), marker_colour(event.kind)});
    }
    for (Group& group : groups_) {
        group.view->set_markers(at);
    }
}

QImage TrendChart::picture() const {
    return charts_->grab().toImage();
}

void TrendChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

}  // namespace ui
