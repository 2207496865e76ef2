// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Live trends of the plant's values over plant time, one chart per kind of
// value (pressures, flows, positions, the filter's cleanliness) so that each
// keeps a scale of its own, with the commands marked where they were given.
//
// The values come from the plant clock's history and the markers from the
// event recorder; both must outlive the widget. The charts follow the plant
// when it steps and when it is put back into an earlier state.
#pragma once

#include <QChartView>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/PlantValues.h"
#include "runner/PlantEvent.h"

class QComboBox;
class QTimer;
class QLineSeries;
class QValueAxis;
class QVBoxLayout;

namespace ui {

class EventRecorder;
class PlantClock;

// A kind of value: its name, the title of its value axis, and the columns
// (as named in the CSV) that belong to it. The name and the title are
// English, shown through TrendChart::tr(). The plant's pressures and flows
// have no units of their own; positions and cleanliness run from 0 to 1.
struct TrendGroup {
    ValueGroup kind;
    const char* name;
    const char* axis_title;
    std::vector<std::size_t> columns;  // columns of a plant row
    bool unit_range;                   // the values lie within 0 to 1
};

// The groups the teacher picks from, in the order they are shown.
const std::vector<TrendGroup>& trend_groups();

// The name of a column of a plant row, as the CSV header has it.
QString column_name(std::size_t column);

// The colour of a trend: fixed for each column, apart from the others of
// its group.
QColor trend_colour(std::size_t group, std::size_t member);

// The colour of the command markers, the operator's and the backflush's.
inline constexpr QRgb kMarkerColour = qRgb(120, 0, 120);
// The colours of the malfunction and repair markers.
inline constexpr QRgb kMalfunctionColour = qRgb(230, 90, 0);
inline constexpr QRgb kRepairColour = qRgb(0, 140, 70);
// The colour of the markers of alarms' changes.
inline constexpr QRgb kAlarmColour = qRgb(190, 150, 0);
// The marker colour of an event of `kind`.
QRgb marker_colour(EventKind kind);

// A marker: where on the time axis, in minutes of plant time, and its colour.
struct TrendMarker {
    double minute;
    QRgb colour;
};

// The values to show, grouped, each with a check box.
class ValueChooser : public QTreeWidget {
    Q_OBJECT

  public:
    // Starts with the filter's cleanliness, the pump's flow and N3's
    // pressure checked.
    explicit ValueChooser(QWidget* parent = nullptr);

    // The checked columns, by name.
    std::vector<QString> checked() const;
    // Checks exactly the columns named. A name that is no trended value is
    // refused: nothing changes and the result is false.
    bool set_checked(const std::vector<QString>& names);

  signals:
    void selection_changed();
};

// One chart, with the command markers drawn over it.
class TrendView : public QChartView {
    Q_OBJECT

  public:
    explicit TrendView(QChart* chart, QWidget* parent = nullptr);
    void set_markers(std::vector<TrendMarker> markers);

  protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

  private:
    std::vector<TrendMarker> markers_;
};

class TrendChart : public QWidget {
    Q_OBJECT

  public:
    // The spans the view can show, in minutes of plant time.
    static constexpr std::array<int, 4> kSpans = {1, 5, 15, 60};

    TrendChart(const PlantClock& clock, const EventRecorder& events, QWidget* parent = nullptr);

    // Shows the columns named (others are hidden).
    void set_shown(const std::vector<QString>& names);
    // Minutes of plant time across the view; one of kSpans.
    void set_span(int minutes);
    // Draws the charts anew from the history, if the widget is visible.
    void refresh();
    // After the plant stepped: draws the charts anew once the newest value
    // has moved on by a pixel or more, at most every kRedrawMs of real time
    // (a redraw due sooner waits for it). New markers wait for the same.
    void follow();

    // The least real time between two redraws while following, in ms. A
    // trend across five minutes moves a few pixels a second at x1; at x50 a
    // redraw is a few milliseconds of the charts' own layout and painting,
    // so one a second keeps them a small part of a core.
    static constexpr int kRedrawMs = 1000;
    // The charts as a picture, as they stand.
    QImage picture() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Group {
        TrendView* view = nullptr;
        QValueAxis* x = nullptr;
        QValueAxis* y = nullptr;
        std::vector<QLineSeries*> series;  // one per member, hidden unless shown
        std::vector<std::size_t> columns;  // the members' columns in the history
    };

    void refresh_markers();
    // The width in pixels of the narrowest plot area shown; 0 if none.
    double plot_width() const;
    // Redraws now if kRedrawMs have passed since the last redraw, else at
    // the first tick after that time, or at that time if the plant is
    // frozen.
    void redraw_when_due();

    const PlantClock& clock_;
    const EventRecorder& events_;
    QWidget* charts_ = nullptr;
    QComboBox* span_box_ = nullptr;
    std::vector<Group> groups_;
    int span_ = 5;
    std::uint64_t drawn_step_ = 0;  // the newest step the charts show
    QElapsedTimer drawn_;           // real time since the last redraw
    QTimer* due_ = nullptr;         // a redraw waiting for its time
};

}  // namespace ui
