// One view of the explorer: a widget that draws the run it is shown at its
// own size, lets the user look closer, and tells which sample is under the
// pointer. The explorer window holds one per view and talks to them only
// through this class.
//
// Every event a view gets (paint, resize, mouse, wheel, keys, tool tips)
// enters through one guard here: what a handler throws, std::bad_alloc of a
// picture too large for memory among it, shows in the error box and never
// reaches Qt. A view handles its events in ViewEvent and the QWidget
// handlers it calls, never in event().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QImage>
#include <QList>
#include <QWidget>

#include "present/explorer/view_run.h"
#include "present/raster/surface.h"

class QAction;
class QPainter;
class TQtSurface;

class TExplorerView : public QWidget {
    Q_OBJECT

public:
    explicit TExplorerView(QWidget* parent = nullptr);
    ~TExplorerView() override;

    // The run to show from now on; null: none (the view shows it has none).
    virtual void ShowRun(std::shared_ptr<const TViewRun> run) = 0;
    // The view as the user sees it now (frame or turn, equilibria, replay
    // point; no pointer marks) drawn on a surface of any size: the tests use
    // it. The view's own pixels come the same way.
    virtual void DrawOn(TSurface& surface) const = 0;
    // The same without the replay's point and tail, which move over the view
    // rather than belong to it: what an export writes.
    virtual void DrawExported(TSurface& surface) const = 0;
    // The replay's moving point at this step with its fading tail behind
    // it; -1: no replay point.
    virtual void ShowReplay(std::int64_t step) = 0;
    // What the status line says of the view's point at a step, in the view's
    // own coordinates (TViewSource::Readout); empty where it has none.
    virtual std::string Readout(std::int64_t step, std::string_view separator) const = 0;
    // The decimal separator of the numbers the view writes.
    virtual void SetSeparator(std::string separator) = 0;

    // A view that zooms (the 2D views) has a history, fits and zooms about
    // its middle; each is refused (false) where it would leave no usable
    // frame. The others refuse them all.
    virtual bool CanZoom() const { return false; }
    virtual bool ZoomIn() { return false; }
    virtual bool ZoomOut() { return false; }
    virtual void Fit() {}
    virtual bool Back() { return false; }
    virtual bool CanGoBack() const { return false; }
    // The view's own switches, with their keys, for the window's toolbar
    // while the view is shown.
    virtual QList<QAction*> ViewActions() const { return {}; }
    // What the view keeps beyond the run (the memory budget counts it).
    virtual std::uint64_t Bytes() const { return 0; }

protected:
    // A press that moves less than this (logical pixels) is a click.
    static constexpr double kClickSlack = 3.0;
    // How near (logical pixels) a sample or mark must be to count as under
    // the pointer.
    static constexpr double kPickRadius = 12.0;

    double Scale() const { return devicePixelRatioF(); }  // device pixels per logical one
    std::int32_t DeviceWidth() const;
    std::int32_t DeviceHeight() const;

    // The view's picture at the device size: the base, drawn by DrawBase when
    // none is kept (or the size changed), and the replay over a copy of it,
    // drawn by DrawReplay while replaying; the base is kept, so a replay
    // frame only copies it. Without a run, a note saying how to make one.
    void PaintPicture(QPainter& painter, bool hasRun, bool replaying);
    // The base no longer shows the view (a new run, frame, turn or size).
    void ForgetPicture();
    // Only the replay over the base moved.
    void ForgetReplay();
    // The keyboard's focus, around the view.
    void PaintFocusFrame(QPainter& painter);
    virtual void DrawBase(TSurface& surface) = 0;
    virtual void DrawReplay(TSurface& surface) = 0;

    // The view's handling of an event, inside the guard; QWidget::event
    // (which calls paintEvent, mousePressEvent and the rest) unless a view
    // takes an event itself first.
    virtual bool ViewEvent(QEvent* event) { return QWidget::event(event); }

signals:
    // The step of the sample nearest the pointer, -1 when there is none.
    void sampleHovered(std::int64_t step);
    // A click pinned this step's sample.
    void samplePinned(std::int64_t step);
    // A zooming view's history gained or lost its last frame.
    void historyChanged(bool canGoBack);

private:
    // The guard: every event enters here.
    bool event(QEvent* event) final;

    std::unique_ptr<TQtSurface> base_;
    QImage shown_;
    bool replayStale_ = true;
};
