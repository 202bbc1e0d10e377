// A 2D view of the explorer: any source of curves (present/explorer/view_source.h)
// drawn by the project's raster at the widget's size in device pixels, with
// zoom, pan, a box zoom and a history, and the sample under the pointer.
//
// Mouse: the wheel zooms about the pointer; a drag pans; a drag with Shift
// held zooms into the box it draws; a click pins the nearest sample. Keys: +
// and - zoom about the middle, the arrows pan, Home fits, Backspace or
// Alt+Left go back; Ctrl+Left and Ctrl+Right move the pinned sample a step
// (with Shift, 100 steps).
//
// While a drag or the wheel moves the frame, a view of more than
// kPreviewPoints points in lines is drawn from stretches of them
// (present/explorer/preview_curves.h), so that it follows the pointer; once the frame
// rests for kSettleMs the exact picture is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QTimer>

#include "present/explorer/view_drawing.h"
#include "present/explorer/view_source.h"
#include "qtgui/qt_surface.h"
#include "ui/explorer/explorer_view.h"

inline constexpr int kSettleMs = 150;

class TView2dWidget : public TExplorerView {
    Q_OBJECT

public:
    explicit TView2dWidget(std::unique_ptr<TViewSource> source, QWidget* parent = nullptr);
    ~TView2dWidget() override;

    void ShowRun(std::shared_ptr<const TViewRun> run) override;
    void DrawOn(TSurface& surface) const override;
    void DrawExported(TSurface& surface) const override;
    void ShowReplay(std::int64_t step) override;
    std::string Readout(std::int64_t step, std::string_view separator) const override;

    // The decimal separator of the tick texts.
    void SetSeparator(std::string separator) override;
    // Zoom about the middle, fit, and back to the frame before the last
    // change.
    bool CanZoom() const override { return true; }
    bool ZoomIn() override;
    bool ZoomOut() override;
    void Fit() override;
    bool Back() override;
    bool CanGoBack() const override { return !history_.empty(); }

    const TViewSource& Source() const { return *source_; }
    // The frame shown, in device pixels at the widget's size.
    TViewFrame Frame() const;
    // The step pinned by a click, -1 when none.
    std::int64_t PinnedStep() const { return pinned_; }
    void Pin(std::int64_t step);

protected:
    bool ViewEvent(QEvent* event) override;
    void DrawBase(TSurface& surface) override;
    void DrawReplay(TSurface& surface) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Takes the frame if usable; remember: the frame before goes on the history.
    bool SetFrame(const TViewFrame& frame, bool remember);
    TViewPicture Picture(std::int32_t width, std::int32_t height) const;
    QPointF Device(QPointF logical) const;
    void Hover(QPointF logical);
    // The frame moved under a pointer at rest (wheel, keys, toolbar): the
    // sample under it is looked up again. Not during a drag, which carries
    // the data with the pointer.
    void HoverAgain();
    // Redraws the parts that changed: all (after the frame or run) or the
    // replay alone.
    void Invalidate();
    // The accessible description: how to use the view, and what part of the
    // data it shows now.
    void Describe();

    std::unique_ptr<TViewSource> source_;
    std::shared_ptr<const TViewRun> run_;
    std::vector<TViewCurve> curves_;
    std::vector<TViewMark> marks_;
    TDataBounds bounds_{-1, 1, -1, 1};
    std::string separator_ = ",";
    // The user's frame; none: the source's fit at the current size, kept
    // for that size (it walks the run's extremes).
    std::optional<TViewFrame> frame_;
    mutable std::optional<TViewFrame> fit_;
    std::vector<std::optional<TViewFrame>> history_;
    std::int64_t replay_ = -1;
    std::int64_t pinned_ = -1;
    std::int64_t hovered_ = -1;
    // Where the pointer is over the view (logical pixels); none once it left.
    std::optional<QPointF> pointer_;
    // Whether the frame is moving, and whether the kept picture was drawn from
    // the preview for it; settle_ ends the move.
    void Moving();
    bool moving_ = false;
    bool basePreview_ = false;
    QTimer settle_;
    // A press and what it became: a pan, a box, or (not moved) a click.
    std::optional<QPointF> pressAt_;
    QPointF lastAt_;
    bool boxing_ = false;
    bool moved_ = false;
    std::optional<TViewFrame> frameAtPress_;
};
