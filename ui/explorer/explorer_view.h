// One view of the explorer: a widget that draws the run it is shown at its
// own size, lets the user look closer, and tells which sample is under the
// pointer. The explorer window holds one per view and talks to them only
// through this class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QImage>
#include <QWidget>

#include "present/explorer/view_run.h"
#include "present/raster/surface.h"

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

signals:
    // The step of the sample nearest the pointer, -1 when there is none.
    void sampleHovered(std::int64_t step);
    // A click pinned this step's sample.
    void samplePinned(std::int64_t step);

private:
    std::unique_ptr<TQtSurface> base_;
    QImage shown_;
    bool replayStale_ = true;
};
